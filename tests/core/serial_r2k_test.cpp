// The serial SYR2K and HER2K drivers: every option combination in both
// precisions against the oracle, the quick returns (a real diagonal for
// HER2K), option values outside the enumeration, and leaves that decline:
// once (the problem is cut and finished) or twice at the smallest block
// (reported, C untouched).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/l3_oracle.h"
#include "core/serial_drivers.h"
#include "support/alloc_fail.h"
#include "support/default_exit.h"
#include "support/recorder.h"
#include "support/refusals.h"

namespace coretest {
namespace {

using qm::core::kSerialRB;

template <class T, bool Herm>
struct R2kCall {
  bool upper, trans;
  int N, K;
  T alpha, beta;  // HER2K: beta.real is the driver's real beta
  Mat<T> A, B, C;
  bool complete = false;  // the tree workers' form

  R2kCall(bool upper_, bool trans_, int N_, int K_, T alpha_, T beta_, unsigned seed)
      : upper(upper_), trans(trans_), N(N_), K(K_), alpha(alpha_), beta(beta_), A(trans ? K : N, trans ? N : K),
        B(trans ? K : N, trans ? N : K), C(N, N) {
    A.fill_random(seed), B.fill_random(seed + 1), C.fill_random(seed + 2);
    const bool b0 = Herm ? beta.real == 0 : qm::is_zero(beta);
    for (int j = 0; j < N; ++j)
      for (int i = 0; i < N; ++i)
        if (b0 || !in_triangle(upper, i, j)) C(i, j) = mk<T>(kNaN, kNaN);
    A.snapshot(), B.snapshot(), C.snapshot();
  }
  LMat want() const { return r2k_want(A, B, C, N, trans, Herm, upper, alpha, beta); }
  int run(CBLAS_UPLO uplo, CBLAS_TRANSPOSE tr) {
    if constexpr (Herm) {
      auto *run = complete ? &qm::core::her2k<T, true> : &qm::core::her2k<T>;
      return run(uplo, tr, N, K, &alpha, A.data(), A.ld(), B.data(), B.ld(), beta.real, C.data(), C.ld());
    } else {
      auto *run = complete ? &qm::core::syr2k<T, true> : &qm::core::syr2k<T>;
      return run(uplo, tr, N, K, &alpha, A.data(), A.ld(), B.data(), B.ld(), &beta, C.data(), C.ld());
    }
  }
  int run() {
    return run(upper ? CblasUpper : CblasLower, !trans ? CblasNoTrans : Herm ? CblasConjTrans : CblasTrans);
  }
  bool in(int i, int j) const { return in_triangle(upper, i, j); }
  void expect_done(const LMat &want) const {
    EXPECT_TRUE(close_to(C, want, 2 * K, [&](int i, int j) { return in(i, j); }));
    EXPECT_TRUE(C.only_changed([&](int i, int j) { return in(i, j); }));
    EXPECT_TRUE(A.unchanged() && B.unchanged());
    if (Herm) EXPECT_TRUE(real_diagonal(C, N));
  }
  void restore() {
    for (int j = 0; j < N; ++j)
      for (int i = 0; i < N; ++i) C(i, j) = C.saved(i, j);
  }
};

template <class T, bool Herm>
void check_all_options(unsigned &seed) {
  const int RB = kSerialRB<T>;
  const T scalars[][2] = {{mk<T>(0.8, -0.6), Herm ? mk<T>(0.5, 0) : mk<T>(-0.5, 0.25)},
                          {mk<T>(1, 0), mk<T>(0, 0)},
                          {mk<T>(-0.3, 0.9), mk<T>(1, 0)}};
  for (bool upper : {false, true})
    for (bool trans : {false, true})
      for (int N : {RB, RB + 1})
        for (int K : {1, 33, 41})
          for (const auto &ab : scalars) {
            SCOPED_TRACE(::testing::Message() << (Herm ? "her2k " : "syr2k ") << (upper ? 'U' : 'L')
                                              << (trans ? 'T' : 'N') << " N " << N << " K " << K << " beta "
                                              << ab[1].real);
            R2kCall<T, Herm> c(upper, trans, N, K, ab[0], ab[1], seed++);
            const LMat want = c.want();
            EXPECT_EQ(c.run(), 0);
            c.expect_done(want);
          }
}

TEST(CoreSerialRank2k, EveryOptionCombinationMatchesTheOracle) {
  unsigned seed = 1;
  check_all_options<ccomplex, false>(seed);
  check_all_options<ccomplex, true>(seed);
  check_all_options<zcomplex, false>(seed);
  check_all_options<zcomplex, true>(seed);
}

// With a +0 imaginary part in alpha the HER2K products use the same value
// (conj(alpha) has −0 there); with A = B and a real alpha every diagonal
// element is real anyway: imaginary parts +0, never −0.
TEST(CoreSerialRank2k, Her2kDiagonalsAreRealWithAPositiveZero) {
  for (double ai : {0.0, 0.7}) {
    R2kCall<zcomplex, true> c(true, false, 9, 4, mk<zcomplex>(1.5, ai), mk<zcomplex>(-2, 0), 3);
    for (int j = 0; j < 9; ++j) c.C(j, j).imag = 5;  // ignored and cleared
    c.C.snapshot();
    const LMat want = c.want();
    EXPECT_EQ(c.run(), 0);
    c.expect_done(want);
  }
}

TEST(CoreSerialRank2k, OptionValuesOutsideTheEnumerationAreTheAlternative) {
  for (bool herm : {false, true}) {
    // Uplo 0 is lower, Trans 113 (SYR2K) or 112 (HER2K) the transposed form.
    auto pair = [&]<bool H>(std::integral_constant<bool, H>) {
      R2kCall<ccomplex, H> a(false, true, 90, 5, mk<ccomplex>(0.5, 1), mk<ccomplex>(2, 0), 5);
      R2kCall<ccomplex, H> b(false, true, 90, 5, mk<ccomplex>(0.5, 1), mk<ccomplex>(2, 0), 5);
      EXPECT_EQ(a.run(CblasLower, H ? CblasConjTrans : CblasTrans), 0);
      EXPECT_EQ(b.run(static_cast<CBLAS_UPLO>(0), H ? CblasTrans : CblasConjTrans), 0);
      EXPECT_TRUE(same_bits(a.C, b.C));
    };
    if (herm)
      pair(std::true_type{});
    else
      pair(std::false_type{});
  }
}

// alpha zero or K = 0: the triangle scaled by beta, the other one kept.
template <class T, bool Herm>
void check_scale_only() {
  const T nan = mk<T>(kNaN, kNaN);
  for (bool upper : {false, true})
    for (auto [ar, K] : {std::pair{1.0, 0}, {-0.0, 3}})
      for (double b : {1.0, 0.5, 0.0}) {
        SCOPED_TRACE(::testing::Message() << (upper ? "U" : "L") << " alpha " << ar << " K " << K << " beta "
                                          << b);
        const int N = 6;
        Mat<T> A(N, 3), B(N, 3), C(N, N);
        A.fill(nan), B.fill(nan), C.fill_random(4);
        C.snapshot();
        const T alpha = mk<T>(ar, 0), beta = mk<T>(b, 0);
        // An invalid Uplo of the same meaning must scale the same triangle.
        const auto alt = upper ? CblasUpper : static_cast<CBLAS_UPLO>(0);
        int st;
        if constexpr (Herm)
          st = qm::core::her2k<T>(alt, CblasNoTrans, N, K, &alpha, A.data(), A.ld(), B.data(), B.ld(), b, C.data(),
                                  C.ld());
        else
          st = qm::core::syr2k<T>(alt, CblasNoTrans, N, K, &alpha, A.data(), A.ld(), B.data(), B.ld(), &beta,
                                  C.data(), C.ld());
        EXPECT_EQ(st, 0);
        EXPECT_TRUE(C.only_changed([&](int i, int j) { return in_triangle(upper, i, j); }));
        for (int j = 0; j < N; ++j)
          for (int i = 0; i < N; ++i) {
            const T c = C.saved(i, j);
            T want = c;
            if (in_triangle(upper, i, j) && b != 1) {
              want = T{qmtest::real_t<T>(b) * c.real, qmtest::real_t<T>(b) * c.imag};
              if (b == 0) want = T{0, 0};
              if (Herm && i == j) want.imag = 0;
            }
            EXPECT_TRUE(qmtest::same_bits(C(i, j), want)) << i << "," << j;
          }
      }
}

TEST(CoreSerialRank2k, ScaleOnlyCalls) {
  check_scale_only<ccomplex, false>();
  check_scale_only<ccomplex, true>();
  check_scale_only<zcomplex, false>();
  check_scale_only<zcomplex, true>();
  // N = 0 touches nothing.
  zcomplex c{kNaN, 1}, one{1, 0};
  EXPECT_EQ(TVX_zher2k(CblasUpper, CblasNoTrans, 0, 3, &one, nullptr, 1, nullptr, 1, 0.5, &c, 1), 0);
  EXPECT_EQ(TVX_zsyr2k(CblasUpper, CblasNoTrans, 0, 3, &one, nullptr, 1, nullptr, 1, &one, &c, 1), 0);
  EXPECT_EQ(c.imag, 1);
}

std::string r2k_path(bool herm, bool upper, bool trans) {
  return herm ? std::string("BLAS/Tuned/Level 3/Single Complex/Intel/TVX_rher2k") + (upper ? 'U' : 'L') +
                    (trans ? 'C' : 'N')
              : std::string("BLAS/Tuned/Level 3/Single/Intel/TVX_rsyr2k") + (upper ? 'U' : 'L') + (trans ? 'T' : 'N');
}

// A leaf that cannot get its workspace declines; at a block of order at
// most RB the second decline is reported (the recursion's text, the same
// folder for both precisions) and C is exactly as it was.
template <class T, bool Herm>
void check_declined_twice(bool upper, bool trans) {
  R2kCall<T, Herm> c(upper, trans, kSerialRB<T>, 7, mk<T>(0.8, -0.6), mk<T>(0.5, 0), 21);
  qmtest::ErrorRecorder rec;
  int st;
  {
    qmtest::FailAllocations refuse;
    st = c.run();
  }
  EXPECT_NE(st, 0);
  EXPECT_EQ(rec.calls(), std::vector<qmtest::ErrorCall>{qmtest::positional(r2k_path(Herm, upper, trans), 0)});
  EXPECT_TRUE(c.C.unchanged());
}

TEST(CoreSerialRank2k, ALeafDeclinedTwiceIsReportedWithCUntouched) {
  for (bool upper : {false, true})
    for (bool trans : {false, true}) {
      check_declined_twice<ccomplex, false>(upper, trans);
      check_declined_twice<ccomplex, true>(upper, trans);
      check_declined_twice<zcomplex, false>(upper, trans);
      check_declined_twice<zcomplex, true>(upper, trans);
    }
}

// The first offer declined (its workspace refused alone): a block of at
// most RB is taken on the second offer, a larger one is cut and its
// pieces taken; either way complete, and nothing reported.
template <class T, bool Herm>
void check_declined_once(int N) {
  R2kCall<T, Herm> c(N % 2 == 0, N % 3 == 0, N, 9, mk<T>(0.8, -0.6), mk<T>(0.5, 0), 31);
  const LMat want = c.want();
  qmtest::ErrorRecorder rec;
  int st;
  {
    qmtest::FailOneAllocation refuse(0);
    st = c.run();
  }
  EXPECT_EQ(st, 0);
  EXPECT_TRUE(rec.calls().empty());
  c.expect_done(want);
}

TEST(CoreSerialRank2k, ALeafDeclinedOnceIsCutAndFinished) {
  for (int extra : {0, 1, 70}) {
    SCOPED_TRACE(extra);
    check_declined_once<ccomplex, false>(kSerialRB<ccomplex> + extra);
    check_declined_once<ccomplex, true>(kSerialRB<ccomplex> + extra);
    check_declined_once<zcomplex, false>(kSerialRB<zcomplex> + extra);
    check_declined_once<zcomplex, true>(kSerialRB<zcomplex> + extra);
  }
}

// Any refusal: 0 means C is complete, anything else has been reported.
template <class T, bool Herm>
void check_refusals(int N, int K, bool complete = false, bool upper = true, bool trans = false) {
  R2kCall<T, Herm> c(upper, trans, N, K, mk<T>(0.8, -0.6), mk<T>(-0.5, 0), 41);
  c.complete = complete;
  const LMat want = c.want();
  int st = -1;
  qmtest::for_each_refusal([&] { c.restore(); }, [&] { st = c.run(); },
                           [&](const qmtest::Refusal &, const std::vector<qmtest::ErrorCall> &calls) {
                             for (const auto &e : calls) EXPECT_EQ(e.position, 0);
                             if (complete) EXPECT_EQ(st, 0);
                             if (st == 0)
                               c.expect_done(want);
                             else
                               EXPECT_FALSE(calls.empty());
                             EXPECT_TRUE(c.C.only_changed([&](int i, int j) { return c.in(i, j); }));
                           });
}

TEST(CoreSerialRank2k, RefusedAllocationsNeverPassForSuccess) {
  check_refusals<ccomplex, true>(100, 40);
  check_refusals<zcomplex, false>(60, 30);
  // The complete form (the tree workers'): 0 and C done whatever is
  // refused, the smallest blocks by plain loops after their report.
  for (bool upper : {false, true})
    for (bool trans : {false, true}) {
      check_refusals<ccomplex, true>(100, 40, true, upper, trans);
      check_refusals<zcomplex, false>(60, 30, true, upper, trans);
    }
}

QM_CHILD_SCENARIO(syr2k_declined_twice_z) {
  const int n = 10, k = 2;
  std::vector<zcomplex> a(n * k), b(n * k), c(n * n);
  const zcomplex one{1, 0};
  qmtest::FailAllocations refuse;
  TVX_zsyr2k(CblasUpper, CblasNoTrans, n, k, &one, a.data(), n, b.data(), n, &one, c.data(), n);
  return 0;  // not reached
}

TEST(CoreSerialRank2kExit, ATwiceDeclinedBlockUnderTheDefaultHandlerEndsTheProcess) {
  qmtest::expect_default_exit("syr2k_declined_twice_z",
                              "BLAS error: Parameter number 0 passed to BLAS/Tuned/Level 3/Single/Intel/"
                              "TVX_rsyr2kUN had an invalid value\n");
}

TEST(CoreSerialRank2k, TheNamesReachTheirDrivers) {
  EXPECT_EQ(&TVX_csyr2k, &qm::core::syr2k<ccomplex>);
  EXPECT_EQ(&TVX_zsyr2k, &qm::core::syr2k<zcomplex>);
  EXPECT_EQ(&TVX_cher2k, &qm::core::her2k<ccomplex>);
  EXPECT_EQ(&TVX_zher2k, &qm::core::her2k<zcomplex>);
}

}  // namespace
}  // namespace coretest
