// The type-generic SYMM/HEMM, TRMM and TRSM recursion with the stand-in
// GEMM and reference (or the library's TRSM) leaves, against the oracle,
// in both precisions from one copy of each routine; the cut; a GEMM that
// fails.
#include <gtest/gtest.h>

#include <climits>

#include "core/precision.h"
#include "core/recursion.h"
#include "core/recursion_util.h"

namespace coretest {
namespace {

using qm::core::recursion_cut;

TEST(CoreRecursion, CutTable) {
  struct Cut {
    int X, RB, x1;
  };
  // Each x1 equals RB times half of floor(X / RB), rounded up: 240 / 80 is 3 blocks, half rounds
  // up to 2, so 160; 200 / 80 is 2 blocks, half is 1, so 80 and the odd 40 stay in the second
  // part. With X = INT_MAX and RB = 1 the block count plus one no longer fits an int, so the
  // rounding must not be done that way in int.
  const Cut cuts[] = {
      {81, 80, 80},  {160, 80, 80}, {200, 80, 80},     {240, 80, 160},  {400, 80, 240},
      {53, 52, 52},  {104, 52, 52}, {156, 52, 104},    {157, 52, 104},  {208, 52, 104},
      {209, 52, 104}, {261, 52, 156}, {5, 4, 4},    {10, 4, 4},        {17, 4, 8},      {2, 1, 1},
      {3, 1, 2},     {9, 1, 5},     {INT_MAX, 1, 1 << 30}, {INT_MAX, 1 << 30, 1 << 30},
      {INT_MAX, INT_MAX - 1, INT_MAX - 1},
  };
  for (const Cut &c : cuts) {
    EXPECT_EQ(recursion_cut(c.X, c.RB), c.x1) << c.X << " / " << c.RB;
    // The rules the recursion rests on: both parts are non-empty, so every cut makes progress and
    // no empty GEMM arises, and the first part is a whole number of RB blocks, so a remainder can
    // only sit in the second.
    EXPECT_TRUE(c.RB <= c.x1 && c.x1 < c.X && c.x1 % c.RB == 0);
  }
}

// SYMM and HEMM: C := alpha·A·B + beta·C or alpha·B·A + beta·C.
template <class T, bool He, Side S, Uplo U>
void check_rsymm(int X, int other, int RB, T beta, unsigned seed) {
  constexpr bool left = S == Side::L, upper = U == Uplo::U;
  // X is the order of A, the dimension that gets cut; the other one is never compared with RB
  // here.
  const int M = left ? X : other, N = left ? other : X;
  const T alpha = mk<T>(0.8, -0.6);
  const bool beta0 = qm::is_zero(beta);
  Mat<T> A(X, X), B(M, N), C(M, N);
  fill_sym(A, X, upper, He, seed);
  B.fill_random(seed + 1), C.fill_random(seed + 2);
  // With a zero beta the old C must not be read: NaN times zero is still NaN, so a single read
  // would show up in the comparison.
  if (beta0) C.fill(mk<T>(kNaN, kNaN));
  A.snapshot(), B.snapshot(), C.snapshot();
  const LMat Sy = sym_full(A, X, upper, He), Bl = LMat::of(B);
  LMat want = scaled(wide(alpha), left ? Sy * Bl : Bl * Sy);
  // The beta term is left out for zero rather than multiplied by it, since C holds NaN then and
  // would spoil the expected values.
  if (!beta0) want = want + scaled(wide(beta), LMat::of(C));

  // Only one triangle of A is stored, so the off-diagonal block on the other side is reached as
  // the transpose (SYMM) or conjugate transpose (HEMM) of the stored one. A is the first GEMM
  // operand on the left side and the second on the right, hence the two forms of the slot below.
  constexpr Trans op = He ? Trans::C : Trans::T;
  const TVX_rsymm_t rec{sizeof(T), &Consts<T>::one, &ref_gemm<T, Trans::N, Trans::N>,
                        left ? &ref_gemm<T, op, Trans::N> : &ref_gemm<T, Trans::N, op>,
                        &symm_leaf<T, He, S, U>};
  reset_logs();
  const int st = qm::core::rsymm<S, U>(&rec, M, N, &alpha, A.data(), A.ld(), B.data(), B.ld(),
                                       &beta, C.data(), C.ld(), RB);
  EXPECT_EQ(st, 0);
  EXPECT_TRUE(close_to(C, want, X));
  // The predicate admits every (i, j) of the block, so this can fail only for storage outside it.
  EXPECT_TRUE(C.only_changed([](int, int) { return true; }));
  EXPECT_TRUE(A.unchanged() && B.unchanged());
  // Shows that the cutting went all the way down: no leaf was handed an order above RB.
  EXPECT_LE(LeafLog::max_order, RB);
  EXPECT_FALSE(GemmStandIn::empty_seen);
  if (X <= RB) EXPECT_TRUE(LeafLog::calls == 1 && GemmStandIn::calls == 0);
}

// The seed is a reference so that it runs on across calls and each case starts from its own value.
template <class T>
void rsymm_all(int RB, std::initializer_list<int> sizes, int other, unsigned &seed) {
  for_each_side_uplo([&]<Side S, Uplo U>() {
    // The three betas are the one that must not read C, the one that leaves it unscaled, and a
    // general complex one.
    for (int X : sizes)
      for (const T beta : {mk<T>(0, 0), mk<T>(1, 0), mk<T>(-0.5, 0.25)}) {
        SCOPED_TRACE(::testing::Message() << qm::core::letter(S) << qm::core::letter(U) << " X " << X
                                          << " RB " << RB << " beta " << beta.real);
        check_rsymm<T, false, S, U>(X, other, RB, beta, seed++);
        check_rsymm<T, true, S, U>(X, other, RB, beta, seed++);
      }
  });
}

TEST(CoreRecursion, SymmAndHemmMatchTheOracle) {
  unsigned seed = 1;
  // With RB 3, orders 1 and 3 go straight to a leaf, 4 is cut 3 | 1, 7 is cut 3 | 4, and 17 is cut
  // 9 | 8, which makes both halves recurse.
  rsymm_all<ccomplex>(3, {1, 3, 4, 7, 17}, 5, seed);
  rsymm_all<zcomplex>(3, {1, 3, 4, 7, 17}, 5, seed);
  rsymm_all<ccomplex>(qm::core::Prec<ccomplex>::nb, {80, 81, 161}, 2, seed);
  rsymm_all<zcomplex>(qm::core::Prec<zcomplex>::nb, {52, 53, 157}, 2, seed);
}

// TRMM: B := alpha·op(A)·B or alpha·B·op(A); TRSM: op(A)·X = alpha·B or
// X·op(A) = alpha·B, with the library's TRSM leaves.
template <class T, bool Solve, Side S, Uplo U, Trans Tr, Diag D>
void check_rtri(int X, int other, int RB, unsigned seed) {
  constexpr bool left = S == Side::L, upper = U == Uplo::U, unit = D == Diag::U;
  const int M = left ? X : other, N = left ? other : X;
  const T alpha = mk<T>(-1.1, 0.7);
  Mat<T> A(X, X), B(M, N);
  fill_tri(A, X, upper, unit, seed);
  B.fill_random(seed + 1);
  A.snapshot(), B.snapshot();
  // B is both input and output, so the oracle takes its copy, already scaled by alpha, before the
  // call overwrites it.
  const LMat op = tri_op(A, X, upper, Tr, unit), Ba = scaled(wide(alpha), LMat::of(B));
  // A right-side solve X·op = Ba is turned into op'·X' = Ba' and the answer turned back. The
  // transposes are plain ones even for a conjugated op, because tri_op has already applied the
  // conjugation.
  const LMat want = !Solve ? (left ? op * Ba : Ba * op)
                           : (left ? solve(op, Ba) : solve(op.t(false), Ba.t(false)).t(false));
  reset_logs();
  int st;
  if constexpr (Solve) {
    // Unlike the TRMM record this one also carries minus one, as a solve subtracts the part
    // already solved from the remaining right-hand sides.
    const TVX_rtrsm_t rec{sizeof(T), &Consts<T>::one, &Consts<T>::negone, tri_gemm<T, S, Tr>,
                          &trsm_leaf<T, S, U, Tr, D>};
    // The routine is told only whether A is transposed; T and C share one instance and differ
    // through the GEMM and leaf slots of the record.
    st = qm::core::rtrsm<S, U, Tr != Trans::N>(&rec, M, N, &alpha, A.data(), A.ld(), B.data(),
                                                B.ld(), RB);
  } else {
    const TVX_rtrmm_t rec{sizeof(T), &Consts<T>::one, tri_gemm<T, S, Tr>, &trmm_leaf<T, S, U, Tr, D>};
    st = qm::core::rtrmm<S, U, Tr != Trans::N>(&rec, M, N, &alpha, A.data(), A.ld(), B.data(),
                                                B.ld(), RB);
  }
  EXPECT_EQ(st, 0);
  EXPECT_TRUE(close_to(B, want, X));
  EXPECT_TRUE(B.only_changed([](int, int) { return true; }));
  EXPECT_TRUE(A.unchanged());
  EXPECT_LE(LeafLog::max_order, RB);
  EXPECT_FALSE(GemmStandIn::empty_seen);
  // At or below RB there is nothing to cut: one leaf takes the whole problem and no GEMM is
  // called.
  if (X <= RB) EXPECT_TRUE(LeafLog::calls == 1 && GemmStandIn::calls == 0);
}

template <class T, bool Solve>
void rtri_all(int RB, std::initializer_list<int> sizes, std::initializer_list<int> others,
              unsigned &seed) {
  for_each_tri([&]<Side S, Uplo U, Trans Tr, Diag D>() {
    for (int X : sizes)
      for (int other : others) {
        SCOPED_TRACE(::testing::Message() << (Solve ? "trsm " : "trmm ") << name_of(S, U, Tr, D)
                                          << " X " << X << " other " << other << " RB " << RB);
        check_rtri<T, Solve, S, U, Tr, D>(X, other, RB, seed++);
      }
  });
}

TEST(CoreRecursion, TrmmMatchesTheOracle) {
  unsigned seed = 1;
  rtri_all<ccomplex, false>(3, {1, 3, 4, 7, 11}, {5}, seed);
  rtri_all<zcomplex, false>(3, {1, 3, 4, 7, 11}, {5}, seed);
  rtri_all<ccomplex, false>(qm::core::Prec<ccomplex>::nb, {80, 81}, {2}, seed);
  rtri_all<zcomplex, false>(qm::core::Prec<zcomplex>::nb, {52, 53}, {2}, seed);
}

// RB 4, as the TRSM drivers pass it: blocks of 4 with 16 or 17 right-hand
// sides sit on both sides of the leaves' kernel rule.
TEST(CoreRecursion, TrsmMatchesTheOracle) {
  unsigned seed = 1;
  // With RB 4, order 10 is cut 4 | 6 and the 6 into 4 | 2; order 17 is cut 8 | 9, and the 9 into 4
  // | 5.
  rtri_all<ccomplex, true>(4, {1, 4, 5, 10, 17}, {3, 16, 17}, seed);
  rtri_all<zcomplex, true>(4, {1, 4, 5, 10, 17}, {3, 16, 17}, seed);
}

// A GEMM slot that fails (it has reported) stops the recursion: its result
// comes back, no leaf runs after it, and what follows is left as it was.
TEST(CoreRecursion, AFailedGemmStopsTheRecursion) {
  using T = zcomplex;
  const T alpha{1, 0.5}, beta{0.5, 0};
  const int X = 7, RB = 3;  // cuts 3 | 4, the 4 into 3 | 1
  Mat<T> A(X, X), B(X, 2), C(X, 2);
  fill_sym(A, X, false, false, 3);
  B.fill_random(4), C.fill_random(5);
  C.snapshot();
  const TVX_rsymm_t srec{sizeof(T), &Consts<T>::one, &ref_gemm<T, Trans::N, Trans::N>,
                         &ref_gemm<T, Trans::T, Trans::N>, &symm_leaf<T, false, Side::L, Uplo::L>};
  reset_logs();
  // fail_at counts from zero, so the very first GEMM fails; the 5 expected below is its result,
  // passed up unchanged.
  GemmStandIn::fail_at = 0;
  EXPECT_EQ(TVX_rsymmLL(&srec, X, 2, &alpha, A.data(), A.ld(), B.data(), B.ld(), &beta, C.data(),
                        C.ld(), RB),
            5);
  EXPECT_EQ(LeafLog::calls, 1);
  EXPECT_EQ(GemmStandIn::calls, 1);
  EXPECT_TRUE(C.only_changed([](int i, int) { return i < 3; }));  // only the first leaf's rows

  Mat<T> T1(X, X), B1(X, 2);
  fill_tri(T1, X, true, false, 6);
  B1.fill_random(7);
  B1.snapshot();
  const TVX_rtrsm_t trec{sizeof(T), &Consts<T>::one, &Consts<T>::negone,
                         tri_gemm<T, Side::L, Trans::N>, &trsm_leaf<T, Side::L, Uplo::U, Trans::N, Diag::N>};
  reset_logs();
  // The second GEMM is the one to fail, so the first update, inside the trailing 4, goes through.
  GemmStandIn::fail_at = 1;
  // Trailing first: the 4 (its 1, an update, its 3), then the failing update.
  EXPECT_EQ(TVX_rtrsmLUN(&trec, X, 2, &alpha, T1.data(), T1.ld(), B1.data(), B1.ld(), RB), 5);
  // The failing call is counted too.
  EXPECT_EQ(GemmStandIn::calls, 2);
  EXPECT_EQ(LeafLog::calls, 2);
  // An upper triangle is solved from the bottom up, so rows 3 to 6 are already written when the
  // update of rows 0 to 2 fails and leaves those as they were.
  EXPECT_TRUE(B1.only_changed([](int i, int) { return i >= 3; }));
  const TVX_rtrmm_t mrec{sizeof(T), &Consts<T>::one, tri_gemm<T, Side::R, Trans::C>,
                         &trmm_leaf<T, Side::R, Uplo::L, Trans::C, Diag::U>};
  reset_logs();
  GemmStandIn::fail_at = 0;
  Mat<T> B2(2, X);
  B2.fill_random(8);
  // Only the result and the GEMM count are checked for TRMM; the values in B2 are not compared
  // with an oracle.
  EXPECT_EQ(TVX_rtrmmRLC(&mrec, 2, X, &alpha, T1.data(), T1.ld(), B2.data(), B2.ld(), RB), 5);
  EXPECT_EQ(GemmStandIn::calls, 1);
}

}  // namespace
}  // namespace coretest
