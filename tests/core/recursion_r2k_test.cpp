// The rank-2K recursion (SYR2K and HER2K) with a stand-in leaf that can
// decline: one leaf call when it accepts, cuts only on a decline, the
// report after two declines of a block of order ≤ RB, and what is left
// written when that happens.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "core/recursion.h"
#include "core/recursion_util.h"
#include "support/default_exit.h"
#include "support/recorder.h"

namespace coretest {
namespace {

// Decides, from the call's order and its C pointer, whether the leaf
// declines.
struct R2kLeaf {
  static inline std::function<bool(int N, const void *C)> declines;
  static inline int calls = 0, max_accepted = 0;
  static void reset(std::function<bool(int, const void *)> d) {
    declines = std::move(d);
    calls = max_accepted = 0;
  }
};

// The U triangle of C := alpha·op(A)·op(B)' + a2·op(B)·op(A)' + beta·C,
// in long double: ' the transpose (SYR2K, a2 = alpha) or the conjugate
// transpose (HER2K, a2 = conj(alpha), real beta, real diagonal).
template <class T, Uplo U, bool Tr, bool Herm>
LMat r2k_oracle(int N, int K, const Mat<T> &A, const Mat<T> &B, T alpha, T beta, const Mat<T> &C) {
  const LMat Al = LMat::of(A), Bl = LMat::of(B);
  const LMat opA = Tr ? Al.t(Herm) : Al, opB = Tr ? Bl.t(Herm) : Bl;
  const lcplx al = wide(alpha), a2 = Herm ? std::conj(al) : al;
  LMat r = scaled(al, opA * opB.t(Herm)) + scaled(a2, opB * opA.t(Herm));
  const lcplx be = Herm ? lcplx(wide(beta).real()) : wide(beta);
  for (int j = 0; j < N; ++j)
    for (int i = 0; i < N; ++i) {
      if (be != lcplx(0)) r(i, j) += be * C.w(i, j);
      if (Herm && i == j) r(i, j) = lcplx(r(i, j).real(), 0);
    }
  return r;
}

template <class T, Uplo U, bool Tr, bool Herm>
int r2k_leaf(int N, int K, const void *alpha, const void *A, int lda, const void *B, int ldb,
             const void *beta, void *C, int ldc) {
  ++R2kLeaf::calls;
  if (R2kLeaf::declines && R2kLeaf::declines(N, C)) return 1;
  R2kLeaf::max_accepted = std::max(R2kLeaf::max_accepted, N);
  const T *a = static_cast<const T *>(A), *b = static_cast<const T *>(B);
  T *c = static_cast<T *>(C);
  const lcplx al = wide(*static_cast<const T *>(alpha)), a2 = Herm ? std::conj(al) : al;
  const T bt = *static_cast<const T *>(beta);
  const lcplx be = Herm ? lcplx(bt.real) : wide(bt);
  auto op = [&](const T *p, int ld, int i, int k) {  // op(X)(i, k)
    return Tr ? (Herm ? std::conj(wide(p[k + idx{i} * ld])) : wide(p[k + idx{i} * ld]))
              : wide(p[i + idx{k} * ld]);
  };
  auto cj = [](lcplx v) { return Herm ? std::conj(v) : v; };
  for (int j = 0; j < N; ++j)
    for (int i = U == Uplo::U ? 0 : j; i < (U == Uplo::U ? j + 1 : N); ++i) {
      lcplx s = 0;
      for (int k = 0; k < K; ++k)
        s += al * op(a, lda, i, k) * cj(op(b, ldb, j, k)) + a2 * op(b, ldb, i, k) * cj(op(a, lda, j, k));
      if (be != lcplx(0)) s += be * wide(c[i + idx{j} * ldc]);
      if (Herm && i == j) s = lcplx(s.real(), 0);
      c[i + idx{j} * ldc] = qmtest::narrow<T>(s);
    }
  return 0;
}

template <class T, Uplo U, bool Tr, bool Herm>
TVX_rsyr2k_t r2k_record() {
  constexpr Trans op = Herm ? Trans::C : Trans::T;
  return {sizeof(T), &Consts<T>::one, Tr ? &ref_gemm<T, op, Trans::N> : &ref_gemm<T, Trans::N, op>,
          &r2k_leaf<T, U, Tr, Herm>};
}

template <class T, Uplo U, bool Tr, bool Herm>
int run_r2k(const TVX_rsyr2k_t &rec, int N, int K, const T &alpha, const Mat<T> &A, const Mat<T> &B,
            const T &beta, Mat<T> &C, int RB) {
  if constexpr (Herm) {
    const T calpha{alpha.real, -alpha.imag};
    return qm::core::rher2k<U, Tr>(&rec, N, K, &alpha, &calpha, A.data(), A.ld(), B.data(), B.ld(),
                                   &beta, C.data(), C.ld(), RB);
  } else {
    return qm::core::rsyr2k<U, Tr>(&rec, N, K, &alpha, A.data(), A.ld(), B.data(), B.ld(), &beta,
                                   C.data(), C.ld(), RB);
  }
}

template <Uplo U>
bool in_tri(int i, int j) {
  return U == Uplo::U ? i <= j : i >= j;
}

template <class T, Uplo U, bool Tr, bool Herm>
void check_r2k(int N, int RB, int limit, T beta, unsigned seed) {
  const int K = 3;
  const T alpha = mk<T>(0.8, -0.6);
  Mat<T> A(Tr ? K : N, Tr ? N : K), B(Tr ? K : N, Tr ? N : K), C(N, N);
  A.fill_random(seed), B.fill_random(seed + 1), C.fill_random(seed + 2);
  if (qm::is_zero(beta)) C.fill(mk<T>(kNaN, kNaN));
  for (int j = 0; j < N; ++j)  // the other triangle holds NaN and is never touched
    for (int i = 0; i < N; ++i)
      if (!in_tri<U>(i, j)) C(i, j) = mk<T>(kNaN, kNaN);
  A.snapshot(), B.snapshot(), C.snapshot();
  const LMat want = r2k_oracle<T, U, Tr, Herm>(N, K, A, B, alpha, beta, C);
  const TVX_rsyr2k_t rec = r2k_record<T, U, Tr, Herm>();
  reset_logs();
  R2kLeaf::reset([limit](int n, const void *) { return n > limit; });
  EXPECT_EQ((run_r2k<T, U, Tr, Herm>(rec, N, K, alpha, A, B, beta, C, RB)), 0);
  EXPECT_TRUE(close_to(C, want, 2 * K, in_tri<U>));
  EXPECT_TRUE(C.only_changed(in_tri<U>));
  EXPECT_TRUE(A.unchanged() && B.unchanged());
  EXPECT_FALSE(GemmStandIn::empty_seen);
  if (N <= limit) {
    EXPECT_EQ(R2kLeaf::calls, 1);
    EXPECT_EQ(GemmStandIn::calls, 0);
  } else {
    EXPECT_LE(R2kLeaf::max_accepted, std::max(limit, RB));
  }
}

template <class F>
void for_each_r2k(F &&f) {
  [&]<int... I>(std::integer_sequence<int, I...>) {
    (f.template operator()<Uplo(I / 4 % 2), bool(I / 2 % 2), bool(I % 2)>(), ...);
  }(std::make_integer_sequence<int, 8>{});
}

std::string r2k_name(Uplo u, bool tr, bool herm) {
  return std::string(herm ? "her2k" : "syr2k") + qm::core::letter(u) + (tr ? (herm ? 'C' : 'T') : 'N');
}

TEST(CoreRank2kRecursion, MatchesTheOracleAcceptedWholeOrCut) {
  unsigned seed = 1;
  for_each_r2k([&]<Uplo U, bool Tr, bool Herm>() {
    for (int N : {1, 3, 4, 7, 24})
      for (int limit : {3, INT_MAX})
        for (double br : {0.0, 0.5}) {
          SCOPED_TRACE(::testing::Message() << r2k_name(U, Tr, Herm) << " N " << N << " limit "
                                            << limit << " beta " << br);
          const double bi = Herm ? 0.0 : 0.25;
          check_r2k<ccomplex, U, Tr, Herm>(N, 3, limit, mk<ccomplex>(br, br == 0 ? 0 : bi), seed++);
          check_r2k<zcomplex, U, Tr, Herm>(N, 3, limit, mk<zcomplex>(br, br == 0 ? 0 : bi), seed++);
        }
  });
}

// A block of order ≤ RB that is declined once and accepted on the second
// offer is done, with no report.
TEST(CoreRank2kRecursion, ASecondOfferThatIsAcceptedIsNoFailure) {
  using T = zcomplex;
  const int N = 10, K = 2, RB = 3;
  const T alpha{0.3, 0.9}, beta{-1, 0.5};
  Mat<T> A(N, K), B(N, K), C(N, N);
  A.fill_random(1), B.fill_random(2), C.fill_random(3);
  C.snapshot();
  const LMat want = r2k_oracle<T, Uplo::L, false, false>(N, K, A, B, alpha, beta, C);
  const void *last = nullptr;
  R2kLeaf::reset([&](int n, const void *c) {
    if (n > RB) return true;
    const bool first_offer = c != last;
    last = c;
    return first_offer;
  });
  qmtest::ErrorRecorder rec;
  const TVX_rsyr2k_t r = r2k_record<T, Uplo::L, false, false>();
  EXPECT_EQ((run_r2k<T, Uplo::L, false, false>(r, N, K, alpha, A, B, beta, C, RB)), 0);
  EXPECT_TRUE(rec.calls().empty());
  EXPECT_TRUE(close_to(C, want, 2 * K, in_tri<Uplo::L>));
}

// A leaf that declines everything: the report names the routine, its
// result tells the caller, and C is exactly as it was (the first block
// offered twice is the first that would be written).
template <class T, Uplo U, bool Tr, bool Herm>
void check_declined(int N, int RB, const std::string &path) {
  const int K = 2;
  Mat<T> A(Tr ? K : N, Tr ? N : K), B(Tr ? K : N, Tr ? N : K), C(N, N);
  A.fill_random(4), B.fill_random(5), C.fill_random(6);
  C.snapshot();
  const TVX_rsyr2k_t r = r2k_record<T, U, Tr, Herm>();
  reset_logs();
  R2kLeaf::reset([](int, const void *) { return true; });
  qmtest::ErrorRecorder rec;
  EXPECT_EQ((run_r2k<T, U, Tr, Herm>(r, N, K, mk<T>(1, 1), A, B, mk<T>(0.5, 0), C, RB)), 1);
  EXPECT_EQ(rec.calls(), std::vector<qmtest::ErrorCall>{qmtest::positional(path, 0)});
  EXPECT_TRUE(C.unchanged());
  EXPECT_EQ(GemmStandIn::calls, 0);
}

TEST(CoreRank2kRecursion, TwoDeclinesAtTheSmallestBlockAreReportedAndReturned) {
  const std::string s = "BLAS/Tuned/Level 3/Single/Intel/TVX_rsyr2k",
                    h = "BLAS/Tuned/Level 3/Single Complex/Intel/TVX_rher2k";
  for (int N : {2, 3, 11}) {  // within RB, at RB, and cut down to it
    SCOPED_TRACE(N);
    check_declined<ccomplex, Uplo::L, false, false>(N, 3, s + "LN");
    check_declined<zcomplex, Uplo::L, true, false>(N, 3, s + "LT");
    check_declined<ccomplex, Uplo::U, false, false>(N, 3, s + "UN");
    check_declined<zcomplex, Uplo::U, true, false>(N, 3, s + "UT");
    check_declined<zcomplex, Uplo::L, false, true>(N, 3, h + "LN");
    check_declined<ccomplex, Uplo::L, true, true>(N, 3, h + "LC");
    check_declined<zcomplex, Uplo::U, false, true>(N, 3, h + "UN");
    check_declined<ccomplex, Uplo::U, true, true>(N, 3, h + "UC");
  }
  // N = 11 last: offered 11, its leading 6, that one's leading 3 twice.
  EXPECT_EQ(R2kLeaf::calls, 1 + 1 + 2);
}

// A later block that fails: the blocks done before it keep their final
// values, nothing from the failed block on is written, the result is 1.
TEST(CoreRank2kRecursion, AFailureAfterTheFirstBlockLeavesTheRestUnwritten) {
  using T = zcomplex;
  const int N = 6, K = 2, RB = 3;  // cuts 3 | 3: C11, C12 (upper), then C22 fails
  const T alpha{0.3, 0.9}, beta{0.5, 0};
  Mat<T> A(K, N), B(K, N), C(N, N);
  A.fill_random(1), B.fill_random(2), C.fill_random(3);
  C.snapshot();
  const LMat want = r2k_oracle<T, Uplo::U, true, true>(N, K, A, B, alpha, beta, C);
  const void *c22 = C.data() + RB + idx{RB} * C.ld();
  R2kLeaf::reset([&](int n, const void *c) { return n > RB || c == c22; });
  qmtest::ErrorRecorder rec;
  const TVX_rsyr2k_t r = r2k_record<T, Uplo::U, true, true>();
  EXPECT_EQ((run_r2k<T, Uplo::U, true, true>(r, N, K, alpha, A, B, beta, C, RB)), 1);
  EXPECT_EQ(rec.calls(), std::vector<qmtest::ErrorCall>{qmtest::positional(
                             "BLAS/Tuned/Level 3/Single Complex/Intel/TVX_rher2kUC", 0)});
  auto done = [&](int i, int j) { return i <= j && i < RB; };
  EXPECT_TRUE(close_to(C, want, 2 * K, done));
  EXPECT_TRUE(C.only_changed(done));
}

// A GEMM that fails between the blocks stops the recursion with its result.
TEST(CoreRank2kRecursion, AFailedGemmStopsIt) {
  using T = ccomplex;
  const int N = 7, K = 2, RB = 3;
  Mat<T> A(N, K), B(N, K), C(N, N);
  A.fill_random(1), B.fill_random(2), C.fill_random(3);
  C.snapshot();
  reset_logs();
  GemmStandIn::fail_at = 1;
  R2kLeaf::reset([&](int n, const void *) { return n > RB; });
  const TVX_rsyr2k_t r = r2k_record<T, Uplo::L, false, false>();
  EXPECT_EQ((run_r2k<T, Uplo::L, false, false>(r, N, K, T{1, 0}, A, B, T{1, 0}, C, RB)), 5);
  EXPECT_EQ(GemmStandIn::calls, 2);
  EXPECT_EQ(R2kLeaf::calls, 2);  // the whole (declined) and C11
  EXPECT_TRUE(C.only_changed([](int i, int j) { return i >= j && j < 3; }));
}

QM_CHILD_SCENARIO(rsyr2k_declined) {
  using T = zcomplex;
  Mat<T> A(2, 1), B(2, 1), C(2, 2);
  A.fill_random(1), B.fill_random(2), C.fill_random(3);
  R2kLeaf::reset([](int, const void *) { return true; });
  const TVX_rsyr2k_t r = r2k_record<T, Uplo::L, false, false>();
  run_r2k<T, Uplo::L, false, false>(r, 2, 1, T{1, 0}, A, B, T{1, 0}, C, 4);
  return 0;  // not reached
}

TEST(CoreRank2kRecursion, DefaultHandlerEndsTheProcess) {
  qmtest::expect_default_exit("rsyr2k_declined",
                              "BLAS error: Parameter number 0 passed to BLAS/Tuned/Level 3/Single/"
                              "Intel/TVX_rsyr2kLN had an invalid value\n");
}

}  // namespace
}  // namespace coretest
