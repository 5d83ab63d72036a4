// The serial SYMM and HEMM drivers: every option combination in both
// precisions against the oracle around the leaves' threshold and the
// recursion block, the quick returns, option values outside the
// enumeration, and what refused allocations leave.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/l3_oracle.h"
#include "core/serial_drivers.h"
#include "support/alloc_fail.h"
#include "support/recorder.h"
#include "support/refusals.h"

namespace coretest {
namespace {

using qm::core::kSerialRB;

template <class T, bool He>
struct SymmCall {
  bool left, upper;
  int M, N, X;
  T alpha, beta;
  Mat<T> A, B, C;
  bool complete = false;  // the tree workers' form

  SymmCall(bool left_, bool upper_, int X_, int D, T alpha_, T beta_, unsigned seed)
      : left(left_), upper(upper_), M(left ? X_ : D), N(left ? D : X_), X(X_), alpha(alpha_), beta(beta_),
        A(X, X), B(M, N), C(M, N) {
    fill_sym(A, X, upper, He, seed);
    B.fill_random(seed + 1);
    C.fill_random(seed + 2);
    if (qm::is_zero(beta)) C.fill(mk<T>(kNaN, kNaN));
    A.snapshot(), B.snapshot(), C.snapshot();
  }
  LMat want() const { return symm_want(A, X, upper, He, B, C, alpha, beta, left); }
  int run(CBLAS_SIDE side, CBLAS_UPLO uplo) {
    auto *run = complete ? &qm::core::symm<T, He, true> : &qm::core::symm<T, He>;
    return run(side, uplo, M, N, &alpha, A.data(), A.ld(), B.data(), B.ld(), &beta, C.data(), C.ld());
  }
  int run() { return run(left ? CblasLeft : CblasRight, upper ? CblasUpper : CblasLower); }
  void restore() {
    for (int j = 0; j < N; ++j)
      for (int i = 0; i < M; ++i) C(i, j) = C.saved(i, j);
  }
};

template <class T, bool He>
void check_all_options(unsigned &seed) {
  const int RB = kSerialRB<T>;
  struct Shape {
    int X, D;
  };
  std::vector<Shape> shapes = {{3 * RB + 7, 33}};
  for (int X : {RB, RB + 1})
    for (int D : {32, 33, 40, 41}) shapes.push_back({X, D});
  const T scalars[][2] = {{mk<T>(0.8, -0.6), mk<T>(-0.5, 0.25)}, {mk<T>(1, 0), mk<T>(0, 0)}};
  for (bool left : {true, false})
    for (bool upper : {false, true})
      for (const Shape &s : shapes)
        for (const auto &ab : scalars) {
          SCOPED_TRACE(::testing::Message() << (He ? "hemm " : "symm ") << (left ? 'L' : 'R') << (upper ? 'U' : 'L')
                                            << " X " << s.X << " D " << s.D << " beta " << ab[1].real);
          SymmCall<T, He> c(left, upper, s.X, s.D, ab[0], ab[1], seed++);
          const LMat want = c.want();
          EXPECT_EQ(c.run(), 0);
          EXPECT_TRUE(close_to(c.C, want, s.X));
          EXPECT_TRUE(c.C.only_changed([](int, int) { return true; }));
          EXPECT_TRUE(c.A.unchanged() && c.B.unchanged());
        }
}

TEST(CoreSerialSymm, EveryOptionCombinationMatchesTheOracle) {
  unsigned seed = 1;
  check_all_options<ccomplex, false>(seed);
  check_all_options<ccomplex, true>(seed);
  check_all_options<zcomplex, false>(seed);
  check_all_options<zcomplex, true>(seed);
}

// Side is tested against CblasLeft and Uplo against CblasUpper; every
// other value is the alternative.
TEST(CoreSerialSymm, OptionValuesOutsideTheEnumerationAreTheAlternative) {
  SymmCall<zcomplex, true> a(false, false, 60, 35, mk<zcomplex>(0.5, 1), mk<zcomplex>(2, 0), 5);
  SymmCall<zcomplex, true> b(false, false, 60, 35, mk<zcomplex>(0.5, 1), mk<zcomplex>(2, 0), 5);
  EXPECT_EQ(a.run(CblasRight, CblasLower), 0);
  EXPECT_EQ(b.run(static_cast<CBLAS_SIDE>(0), static_cast<CBLAS_UPLO>(0)), 0);
  EXPECT_TRUE(same_bits(a.C, b.C));
}

template <class T, bool He>
void check_quick_returns() {
  const T nan = mk<T>(kNaN, kNaN);
  // An empty C: nothing read or written, whatever the scalars.
  for (auto [M, N] : {std::pair{0, 5}, {5, 0}}) {
    Mat<T> A(5, 5), B(5, 5), C(5, 5);
    A.fill(nan), B.fill(nan), C.fill(nan);
    C.snapshot();
    EXPECT_EQ((qm::core::symm<T, He>(CblasLeft, CblasUpper, M, N, &nan, A.data(), A.ld(), B.data(), B.ld(), &nan,
                                     C.data(), C.ld())),
              0);
    EXPECT_TRUE(C.unchanged());
  }
  // A zero alpha (−0 counts) never reads A or B: C kept for beta one,
  // zeroed (its NaNs gone) for beta zero, scaled otherwise.
  const T betas[] = {mk<T>(1, 0), mk<T>(0, 0), mk<T>(0.5, 0), mk<T>(0, 2)};
  for (const T &beta : betas) {
    SCOPED_TRACE(::testing::Message() << "beta " << beta.real << "," << beta.imag);
    const int M = 7, N = 5;
    Mat<T> A(M, M), B(M, N), C(M, N);
    A.fill(nan), B.fill(nan), C.fill_random(3);
    C(2, 2) = qm::is_zero(beta) ? nan : C(2, 2);
    C.snapshot();
    const T alpha = mk<T>(-0.0, 0);
    EXPECT_EQ((qm::core::symm<T, He>(CblasRight, CblasLower, M, N, &alpha, A.data(), A.ld(), B.data(), B.ld(),
                                     &beta, C.data(), C.ld())),
              0);
    EXPECT_TRUE(C.only_changed([](int, int) { return true; }));
    for (int j = 0; j < N; ++j)
      for (int i = 0; i < M; ++i) {
        const T c = C.saved(i, j);
        T want = qm::core::cmul(beta, c);
        if (qm::is_one(beta)) want = c;
        if (qm::is_zero(beta)) want = T{0, 0};
        if (beta.imag == 0 && !qm::is_zero(beta)) want = T{beta.real * c.real, beta.real * c.imag};
        EXPECT_TRUE(qmtest::same_bits(C(i, j), want)) << i << "," << j;
      }
  }
  // A NaN alpha is not zero: the product runs and spreads it.
  Mat<T> A(4, 4), B(4, 3), C(4, 3);
  fill_sym(A, 4, false, He, 1);
  B.fill_random(2), C.fill_random(3);
  const T alpha = mk<T>(kNaN, 0), beta = mk<T>(1, 0);
  qm::core::symm<T, He>(CblasLeft, CblasLower, 4, 3, &alpha, A.data(), A.ld(), B.data(), B.ld(), &beta, C.data(),
                        C.ld());
  EXPECT_TRUE(std::isnan(C(1, 1).real));
}

TEST(CoreSerialSymm, QuickReturns) {
  check_quick_returns<ccomplex, false>();
  check_quick_returns<ccomplex, true>();
  check_quick_returns<zcomplex, false>();
  check_quick_returns<zcomplex, true>();
}

// A beta that lies in C: read once, at entry.
TEST(CoreSerialSymm, ABetaInsideCIsReadAtEntry) {
  using T = zcomplex;
  SymmCall<T, false> a(true, true, 60, 40, mk<T>(0.5, 1), mk<T>(-0.5, 0.25), 9);
  a.C(0, 0) = a.beta;
  a.C.snapshot();
  const LMat want = a.want();
  EXPECT_EQ((qm::core::symm<T, false>(CblasLeft, CblasUpper, a.M, a.N, &a.alpha, a.A.data(), a.A.ld(),
                                      a.B.data(), a.B.ld(), &a.C(0, 0), a.C.data(), a.C.ld())),
            0);
  EXPECT_TRUE(close_to(a.C, want, 60));
}

// Whatever allocation is refused: the leaves finish without workspace,
// so a result of 0 means C is complete; a non-zero result (a GEMM update
// that gave up) has been reported. A problem of one leaf always ends 0,
// and so does every problem in the complete form.
template <class T, bool He>
void check_refusals(bool left, int X, int D, bool complete = false) {
  SymmCall<T, He> c(left, !left, X, D, mk<T>(0.8, -0.6), mk<T>(-0.5, 0.25), 11);
  c.complete = complete;
  const LMat want = c.want();
  int st = -1;
  qmtest::for_each_refusal([&] { c.restore(); }, [&] { st = c.run(); },
                           [&](const qmtest::Refusal &, const std::vector<qmtest::ErrorCall> &calls) {
                             for (const auto &e : calls) EXPECT_EQ(e.position, 0);
                             if (X <= kSerialRB<T> || complete) EXPECT_EQ(st, 0);
                             if (st == 0)
                               EXPECT_TRUE(close_to(c.C, want, X));
                             else
                               EXPECT_FALSE(calls.empty());
                             EXPECT_TRUE(c.C.only_changed([](int, int) { return true; }));
                           });
}

TEST(CoreSerialSymm, RefusedAllocationsNeverPassForSuccess) {
  check_refusals<ccomplex, false>(true, 80, 100);
  check_refusals<ccomplex, true>(false, 161, 41);
  check_refusals<zcomplex, true>(true, 105, 33);
  check_refusals<zcomplex, false>(false, 52, 60);
  check_refusals<ccomplex, false>(true, 161, 41, true);
  check_refusals<zcomplex, true>(false, 105, 33, true);
}

TEST(CoreSerialSymm, TheNamesReachTheirDrivers) {
  EXPECT_EQ(&TVX_csymm, (&qm::core::symm<ccomplex, false>));
  EXPECT_EQ(&TVX_zsymm, (&qm::core::symm<zcomplex, false>));
  EXPECT_EQ(&TVX_chemm, (&qm::core::symm<ccomplex, true>));
  EXPECT_EQ(&TVX_zhemm, (&qm::core::symm<zcomplex, true>));
}

}  // namespace
}  // namespace coretest
