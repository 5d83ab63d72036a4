// Workspace refusals of the copy-to-block algorithms: by the 64 MiB cap or
// by a null allocation. Where the loop order allows, the operand copied
// whole goes in passes of fewer panels and the result is still the
// product; otherwise the call declines (1 without a smaller try, -1 when
// the tries ran out), reports nothing and leaves C byte for byte as it was.
#include <gtest/gtest.h>

#include <climits>

#include "split_model.h"
#include "support/alloc_fail.h"
#include "support/guarded.h"
#include "support/recorder.h"

namespace {

using namespace qmtest::core;
using qmtest::count_allocations;
using qmtest::FailAllocations;
using qmtest::FailOneAllocation;
using qmtest::make;

constexpr CBLAS_TRANSPOSE kN = CblasNoTrans, kT = CblasTrans;

// Operands for op(A) M x K and op(B) K x N, C with NaN padding.
template <class T>
struct Problem {
  CBLAS_TRANSPOSE ta, tb;
  int M, N, K;
  Mat<T> A, B;
  qmtest::Guarded<T> C;
  T alpha = make<T>(0.5, -1), beta = make<T>(0.25, 0.5);
  Problem(CBLAS_TRANSPOSE ta_, CBLAS_TRANSPOSE tb_, int M_, int N_, int K_)
      : ta(ta_), tb(tb_), M(M_), N(N_), K(K_), A(ta == kN ? M : K, ta == kN ? K : M, (ta == kN ? M : K) + 1, 1),
        B(tb == kN ? K : N, tb == kN ? N : K, (tb == kN ? K : N) + 1, 2), C(std::size_t(M + 1) * N) {
    Mat<T> c0(M, N, M + 1, 3);
    for (std::size_t t = 0; t < c0.v.size(); ++t) C.set(t, c0.v[t]);
    C.snapshot();
  }
  int run(TVX_mmalg_t<T> *alg) {
    return alg(ta, tb, M, N, K, &alpha, A.v.data(), A.ld, B.v.data(), B.ld, &beta, C.data(), M + 1);
  }
  // Every element of C against the oracle.
  void expect_product() {
    const GemmOracle oracle(ta, tb, M, N, K, alpha, A, B, beta);
    std::set<std::size_t> inside;
    for (int j = 0; j < N; ++j)
      for (int i = 0; i < M; ++i) {
        const std::size_t t = i + std::size_t(j) * (M + 1);
        inside.insert(t);
        const auto e = oracle.at(i, j, C.saved(t));
        ASSERT_TRUE(qmtest::close(C.get(t), e.want, e.mag, K)) << "at (" << i << ", " << j << ")";
      }
    EXPECT_TRUE(C.only_changed(inside));
  }
};

// One way to call an algorithm, with what it must give.
template <class T>
struct Way {
  TVX_mmalg_t<T> *alg;
  CBLAS_TRANSPOSE ta, tb;
  int M, N;
  int result;
  long requests;
};

template <class T>
class CopyToBlockRefusal : public ::testing::Test {};
using Precisions = ::testing::Types<qm::ccomplex, qm::zcomplex>;
TYPED_TEST_SUITE(CopyToBlockRefusal, Precisions);

// np = 5 panels of the operand copied whole, the last a partial one: a
// first refusal gives passes of ceil(5/2) = 3 panels, then the rest.
TYPED_TEST(CopyToBlockRefusal, ARefusedWorkspaceGivesPassesOfFewerPanels) {
  using T = TypeParam;
  constexpr int NB = kNB<T>;
  const int L = 4 * NB + 17;
  using W = Way<T>;
  for (const W &w : {W{Algs<T>::jik, kN, kN, L, 3, 0, 2}, W{Algs<T>::jik, kN, kT, L, NB + 1, 0, 2},
                     W{Algs<T>::ijk, kT, kT, 3, L, 0, 2}, W{Algs<T>::ijk, kN, kT, NB + 1, L, 0, 2}}) {
    Problem<T> p(w.ta, w.tb, w.M, w.N, NB + 1);
    qmtest::ErrorRecorder rec;
    long made = 0;
    {
      FailOneAllocation refuse(0);
      made = count_allocations([&] { EXPECT_EQ(p.run(w.alg), w.result); });
    }
    EXPECT_EQ(made, w.requests);
    p.expect_product();
    EXPECT_TRUE(rec.calls().empty());
  }
}

// Nothing to be had: JIK (op(A) whole) retries only when an operand is not
// transposed, IJK (op(B) whole) only when one is; each size is asked for
// once (for 5 panels: all, then 3, 2 and 1 panels), and then -1.
TYPED_TEST(CopyToBlockRefusal, NoWorkspaceDeclinesWithCUntouched) {
  using T = TypeParam;
  constexpr int NB = kNB<T>;
  const int L = 4 * NB + 17;
  using W = Way<T>;
  for (const W &w : {W{Algs<T>::jik, kN, kN, L, 3, -1, 4}, W{Algs<T>::jik, kT, kT, L, 3, 1, 1},
                     W{Algs<T>::jik, kN, kT, NB, 3, -1, 1}, W{Algs<T>::ijk, kN, kN, 3, L, 1, 1},
                     W{Algs<T>::ijk, kT, kN, 3, L, -1, 4}, W{Algs<T>::ijk, kT, kT, 3, NB - 1, -1, 1}}) {
    Problem<T> p(w.ta, w.tb, w.M, w.N, 2 * NB);
    qmtest::ErrorRecorder rec;
    FailAllocations refuse(0);
    const long made = count_allocations([&] { EXPECT_EQ(p.run(w.alg), w.result); });
    EXPECT_EQ(made, w.requests) << "TA=" << w.ta << " TB=" << w.tb << " M=" << w.M << " N=" << w.N;
    EXPECT_TRUE(p.C.only_changed({}));
    EXPECT_TRUE(rec.calls().empty());
  }
}

// Requests over 64 MiB are refused without asking the allocator. Depth K
// makes the one-pass copy of a single column too large: (8·1 + 640)·K
// (single complex) or (16 + 832)·K bytes.
TYPED_TEST(CopyToBlockRefusal, TheCapRefusesWithoutAllocating) {
  using T = TypeParam;
  constexpr int NB = kNB<T>;
  const std::size_t per_k = sizeof(T) * (1 + NB);  // bytes per unit of K
  const int K = int((64u << 20) / per_k) + 1;
  using W = Way<T>;
  for (const W &w : {W{Algs<T>::jik, kT, kT, 1, 1, 1, 0}, W{Algs<T>::jik, kN, kT, 1, 1, -1, 0},
                     W{Algs<T>::ijk, kN, kN, 1, 1, 1, 0}, W{Algs<T>::ijk, kT, kN, 1, 1, -1, 0}}) {
    Problem<T> p(w.ta, w.tb, w.M, w.N, K);
    const long made = count_allocations([&] { EXPECT_EQ(p.run(w.alg), w.result); });
    EXPECT_EQ(made, w.requests);
    EXPECT_TRUE(p.C.only_changed({}));
  }
}

// Sizes whose byte counts wrap in 32 bits ((8M + 640)·K = 2^32 + 32 for
// single complex) are refused, never taken as a small request; nothing of
// the (absent) operands is read.
TYPED_TEST(CopyToBlockRefusal, ByteCountsDoNotWrap) {
  using T = TypeParam;
  constexpr int NB = kNB<T>;
  // sizeof(T)·(L + NB) = 2^29 bytes per unit of K.
  const int L = int((std::size_t{1} << 29) / sizeof(T)) - NB;
  qmtest::Guarded<T> dummy(16);
  const T alpha = make<T>(1, 0), beta = make<T>(0, 0);
  const long made = count_allocations([&] {
    EXPECT_EQ(Algs<T>::jik(kT, kT, L, 1, 8, &alpha, dummy.data(), 8, dummy.data(), 1, &beta, dummy.data(), L), 1);
    EXPECT_EQ(Algs<T>::ijk(kN, kN, 1, L, 8, &alpha, dummy.data(), 1, dummy.data(), 8, &beta, dummy.data(), 1), 1);
  });
  EXPECT_EQ(made, 0);
  EXPECT_TRUE(dummy.only_changed({}));
}

// The product of an array with its own transpose asks for one copy of A
// only: refused, it falls back to the general path of the same call;
// there the M <= NB rows are a single panel, so a refusal declines.
TYPED_TEST(CopyToBlockRefusal, TheOneCopyPathFallsBackToTheGeneralOne) {
  using T = TypeParam;
  constexpr int NB = kNB<T>;
  // Complex alpha and beta: the work block, scaled and put back.
  auto same = [](Problem<T> &p) {
    return Algs<T>::jik(kN, kT, NB, NB, NB + 3, &p.alpha, p.A.v.data(), p.A.ld, p.A.v.data(), p.A.ld, &p.beta,
                        p.C.data(), NB + 1);
  };
  for (long refused : {-1, 0}) {
    Problem<T> p(kN, kT, NB, NB, NB + 3);
    p.B = p.A;  // for the oracle
    long made = 0;
    {
      FailOneAllocation refuse(refused);
      made = count_allocations([&] { EXPECT_EQ(same(p), 0); });
    }
    EXPECT_EQ(made, refused < 0 ? 1 : 2);
    p.expect_product();
  }
  Problem<T> q(kN, kT, NB, NB, NB + 3);
  FailAllocations refuse(0);
  EXPECT_EQ(count_allocations([&] { EXPECT_EQ(same(q), -1); }), 2);
  EXPECT_TRUE(q.C.only_changed({}));
}

// The one-copy data limit is the copy alone: with M = N = 8 and a depth
// where 8·M·K fits under 64 MiB but the general path's panel buffer does
// not, the same array is multiplied while two distinct arrays decline.
TYPED_TEST(CopyToBlockRefusal, TheOneCopyPathNeedsNoPanelBuffer) {
  using T = TypeParam;
  using R = qmtest::real_t<T>;
  constexpr int NB = kNB<T>;
  constexpr std::size_t vec = 2 * sizeof(R);
  const int M = 8, K = int((64u << 20) / (vec * (M + NB))) + 1;
  ASSERT_LE(vec * M * std::size_t(K), 64u << 20);
  // Small integers: every sum is exact.
  std::vector<T> A(std::size_t(M) * K);
  for (std::size_t t = 0; t < A.size(); ++t) A[t] = make<T>(int(t % 5) - 2, int(t % 3) - 1);
  const T alpha = make<T>(1, 0), beta = make<T>(0, 0);
  const R nan = std::numeric_limits<R>::quiet_NaN();
  std::vector<T> C(M * M, T{nan, nan});
  EXPECT_EQ(Algs<T>::jik(kN, kT, M, M, K, &alpha, A.data(), M, A.data(), M, &beta, C.data(), M), 0);
  for (int j = 0; j < M; ++j)
    for (int i = 0; i < M; ++i) {
      long double sr = 0, si = 0;
      for (int k = 0; k < K; ++k) {
        const T a = A[i + std::size_t(k) * M], b = A[j + std::size_t(k) * M];
        sr += (long double)a.real * b.real - (long double)a.imag * b.imag;
        si += (long double)a.real * b.imag + (long double)a.imag * b.real;
      }
      ASSERT_EQ(C[i + j * M].real, R(sr)) << i << "," << j;
      ASSERT_EQ(C[i + j * M].imag, R(si)) << i << "," << j;
    }
  const std::vector<T> B = A, before = C;
  EXPECT_EQ(Algs<T>::jik(kN, kT, M, M, K, &alpha, A.data(), M, B.data(), M, &beta, C.data(), M), -1);
  EXPECT_EQ(std::memcmp(C.data(), before.data(), C.size() * sizeof(T)), 0);
}

}  // namespace
