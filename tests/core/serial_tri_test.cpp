// The serial TRMM and TRSM drivers: every option combination in both
// precisions against the oracle (NaN in the unread triangle and on a unit
// diagonal) around the leaves' rules and the recursion blocks, the quick
// returns, option values outside the enumeration, and refused
// allocations.
#include <gtest/gtest.h>

#include <vector>

#include "core/l3_oracle.h"
#include "core/serial_drivers.h"
#include "support/alloc_fail.h"
#include "support/recorder.h"
#include "support/refusals.h"

namespace coretest {
namespace {

using qm::core::kSerialRB;
using qm::core::kTrsmRB;

template <class T, bool Solve>
struct TriCall {
  Side S;
  Uplo U;
  Trans Tr;
  Diag D;
  int M, N, X;
  T alpha;
  Mat<T> A, B;
  bool complete = false;  // the tree workers' form

  TriCall(Side s, Uplo u, Trans t, Diag d, int X_, int other, T alpha_, unsigned seed)
      : S(s), U(u), Tr(t), D(d), M(s == Side::L ? X_ : other), N(s == Side::L ? other : X_), X(X_), alpha(alpha_),
        A(X, X), B(M, N) {
    fill_tri(A, X, U == Uplo::U, D == Diag::U, seed);
    B.fill_random(seed + 1);
    A.snapshot(), B.snapshot();
  }
  LMat want() const { return tri_want(A, X, U == Uplo::U, Tr, D == Diag::U, B, alpha, S == Side::L, Solve); }
  int run(int side, int uplo, int trans, int diag) {
    auto *run = complete ? &qm::core::trxm<T, Solve, true> : &qm::core::trxm<T, Solve>;
    return run(static_cast<CBLAS_SIDE>(side), static_cast<CBLAS_UPLO>(uplo), static_cast<CBLAS_TRANSPOSE>(trans),
               static_cast<CBLAS_DIAG>(diag), M, N, &alpha, A.data(), A.ld(), B.data(), B.ld());
  }
  int run() { return run(cblas(S), cblas(U), cblas(Tr), cblas(D)); }
  void restore() {
    for (int j = 0; j < N; ++j)
      for (int i = 0; i < M; ++i) B(i, j) = B.saved(i, j);
  }
};

template <class T, bool Solve>
void check_all(int X, int other, unsigned &seed) {
  for_each_tri([&]<Side S, Uplo U, Trans Tr, Diag D>() {
    SCOPED_TRACE(::testing::Message() << (Solve ? "trsm " : "trmm ") << name_of(S, U, Tr, D) << " X " << X
                                      << " other " << other);
    TriCall<T, Solve> c(S, U, Tr, D, X, other, Solve ? mk<T>(-0.7, 0.4) : mk<T>(-1.1, 0.7), seed++);
    const LMat want = c.want();
    EXPECT_EQ(c.run(), 0);
    EXPECT_TRUE(close_to(c.B, want, X));
    EXPECT_TRUE(c.B.only_changed([](int, int) { return true; }));
    EXPECT_TRUE(c.A.unchanged());
  });
}

// TRMM: around the leaves' threshold (D = 32/33, 40/41) and the recursion
// block (X = RB, RB + 1), and a few cuts deep.
template <class T>
void trmm_all(unsigned &seed) {
  const int RB = kSerialRB<T>;
  for (int X : {RB, RB + 1})
    for (int D : {32, 33, 40, 41}) check_all<T, false>(X, D, seed);
  check_all<T, false>(2 * RB + 3, 33, seed);
}

TEST(CoreSerialTrmm, EveryOptionCombinationMatchesTheOracle) {
  unsigned seed = 1;
  trmm_all<ccomplex>(seed);
  trmm_all<zcomplex>(seed);
}

// TRSM: blocks of 4 with 16 or 17 right-hand sides sit on both sides of
// the leaves' kernel rule; X = 5, 10, 17 cut once or more.
TEST(CoreSerialTrsm, EveryOptionCombinationMatchesTheOracle) {
  unsigned seed = 1;
  for (int X : {kTrsmRB, kTrsmRB + 1, 10, 17})
    for (int other : {16, 17, 41}) {
      check_all<ccomplex, true>(X, other, seed);
      check_all<zcomplex, true>(X, other, seed);
    }
}

// TRSM with alpha 2 solves for twice the right-hand side: alpha enters
// through the first level only.
TEST(CoreSerialTrsm, AlphaReachesEveryElementOnce) {
  TriCall<zcomplex, true> one(Side::R, Uplo::U, Trans::C, Diag::N, 23, 9, mk<zcomplex>(1, 0), 3);
  TriCall<zcomplex, true> two(Side::R, Uplo::U, Trans::C, Diag::N, 23, 9, mk<zcomplex>(2, 0), 3);
  EXPECT_EQ(one.run(), 0);
  EXPECT_EQ(two.run(), 0);
  LMat twice = scaled(2, LMat::of(one.B));
  EXPECT_TRUE(close_to(two.B, twice, 23));
}

// Side against CblasLeft, Uplo against CblasUpper, TransA against
// CblasNoTrans then CblasTrans (114 and 0 act as ConjTrans), Diag against
// CblasNonUnit.
template <bool Solve>
void check_other_values() {
  using T = ccomplex;
  const int X = Solve ? 9 : 90;
  TriCall<T, Solve> a(Side::R, Uplo::L, Trans::C, Diag::U, X, 45, mk<T>(0.5, 1), 5);
  TriCall<T, Solve> b(Side::R, Uplo::L, Trans::C, Diag::U, X, 45, mk<T>(0.5, 1), 5);
  TriCall<T, Solve> c(Side::R, Uplo::L, Trans::C, Diag::U, X, 45, mk<T>(0.5, 1), 5);
  EXPECT_EQ(a.run(), 0);
  EXPECT_EQ(b.run(0, 0, qm::CblasConjNoTrans, 0), 0);
  EXPECT_EQ(c.run(143, 120, 0, 130), 0);
  EXPECT_TRUE(same_bits(a.B, b.B));
  EXPECT_TRUE(same_bits(a.B, c.B));
}

TEST(CoreSerialTri, OptionValuesOutsideTheEnumerationAreTheAlternative) {
  check_other_values<false>();
  check_other_values<true>();
}

// A zero alpha (−0 counts) sets B to +0 without reading A or B; an empty B
// is not touched.
template <class T, bool Solve>
void check_quick_returns() {
  const T nan = mk<T>(kNaN, kNaN);
  for (const T alpha : {mk<T>(0, 0), mk<T>(-0.0, -0.0)}) {
    Mat<T> A(6, 6), B(6, 4);
    A.fill(nan), B.fill(nan);
    EXPECT_EQ((qm::core::trxm<T, Solve>(CblasLeft, CblasUpper, CblasNoTrans, CblasNonUnit, 6, 4, &alpha, A.data(),
                                        A.ld(), B.data(), B.ld())),
              0);
    EXPECT_TRUE(B.only_changed([](int, int) { return true; }));
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 6; ++i) EXPECT_TRUE(qmtest::same_bits(B(i, j), T{0, 0}));
  }
  for (auto [M, N] : {std::pair{0, 3}, {3, 0}}) {
    Mat<T> A(3, 3), B(3, 3);
    A.fill(nan), B.fill(nan);
    B.snapshot();
    EXPECT_EQ((qm::core::trxm<T, Solve>(CblasRight, CblasLower, CblasTrans, CblasUnit, M, N, &nan, A.data(),
                                        A.ld(), B.data(), B.ld())),
              0);
    EXPECT_TRUE(B.unchanged());
  }
}

TEST(CoreSerialTri, QuickReturns) {
  check_quick_returns<ccomplex, false>();
  check_quick_returns<ccomplex, true>();
  check_quick_returns<zcomplex, false>();
  check_quick_returns<zcomplex, true>();
}

// Any refusal: 0 means B is complete (the leaves finish without
// workspace), anything else has been reported. A problem of one leaf
// always ends 0.
template <class T, bool Solve>
void check_refusals(Side S, Uplo U, Trans Tr, Diag D, int X, int other, bool complete = false) {
  TriCall<T, Solve> c(S, U, Tr, D, X, other, mk<T>(-0.7, 0.4), 51);
  c.complete = complete;
  const LMat want = c.want();
  const int RB = Solve ? kTrsmRB : kSerialRB<T>;
  int st = -1;
  const long count = qmtest::for_each_refusal(
      [&] { c.restore(); }, [&] { st = c.run(); },
      [&](const qmtest::Refusal &, const std::vector<qmtest::ErrorCall> &calls) {
        for (const auto &e : calls) EXPECT_EQ(e.position, 0);
        if (X <= RB || complete) EXPECT_EQ(st, 0);
        if (st == 0)
          EXPECT_TRUE(close_to(c.B, want, X));
        else
          EXPECT_FALSE(calls.empty());
        EXPECT_TRUE(c.B.only_changed([](int, int) { return true; }));
      });
  EXPECT_GE(count, 1);
}

TEST(CoreSerialTri, RefusedAllocationsNeverPassForSuccess) {
  check_refusals<ccomplex, false>(Side::L, Uplo::U, Trans::C, Diag::N, 80, 60);
  check_refusals<zcomplex, false>(Side::R, Uplo::L, Trans::N, Diag::U, 110, 40);
  check_refusals<zcomplex, true>(Side::L, Uplo::L, Trans::T, Diag::N, 3, 40);
  check_refusals<ccomplex, true>(Side::R, Uplo::U, Trans::N, Diag::U, 30, 150);
  // The complete form (the tree workers'): 0 and B done whatever is refused.
  check_refusals<zcomplex, false>(Side::L, Uplo::U, Trans::C, Diag::N, 110, 40, true);
  check_refusals<ccomplex, true>(Side::R, Uplo::L, Trans::T, Diag::U, 30, 150, true);
}

TEST(CoreSerialTri, TheNamesReachTheirDrivers) {
  EXPECT_EQ(&TVX_ctrmm, (&qm::core::trxm<ccomplex, false>));
  EXPECT_EQ(&TVX_ztrmm, (&qm::core::trxm<zcomplex, false>));
  EXPECT_EQ(&TVX_ctrsm, (&qm::core::trxm<ccomplex, true>));
  EXPECT_EQ(&TVX_ztrsm, (&qm::core::trxm<zcomplex, true>));
}

}  // namespace
}  // namespace coretest
