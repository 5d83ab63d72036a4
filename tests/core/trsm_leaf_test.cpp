// The TRSM leaves: which solver each takes on either side of its rule, and
// every leaf on both paths against the oracle.
#include <gtest/gtest.h>

#include "core/ref_trsm.h"
#include "core/trsm_leaf.h"
#include "core/trsm_small.h"
#include "core/core_util.h"

namespace coretest {
namespace {

// Inputs depend only on seed: the triangle is filled from seed and B from seed + 1, so calls with
// the same seed and sizes solve identical problems and their results can be compared bit for bit.
// When via_leaf is true, kernel is ignored.
template <class T, Side S, Uplo U, Trans Tr, Diag D>
void solve_once(int M, int N, unsigned seed, Mat<T> &B, Mat<T> &A, bool via_leaf, bool kernel) {
  const int K = S == Side::L ? M : N;
  fill_tri(A, K, U == Uplo::U, D == Diag::U, seed);
  B.fill_random(seed + 1);
  // The snapshots come after the fills and before the solve, so later change checks see only the
  // solver's writes.
  A.snapshot(), B.snapshot();
  const T alpha = mk<T>(-0.7, 0.4);
  if (via_leaf)
    qm::core::trsm_leaf<T, S, U, Tr, D>(M, N, &alpha, A.data(), A.ld(), B.data(), B.ld());
  else if (kernel)
    qm::core::ctrsmk<T, S>(cblas(U), cblas(Tr), cblas(D), M, N, &alpha, A.data(), A.ld(), B.data(),
                           B.ld());
  else
    qm::core::reftrsm<T>(cblas(S), cblas(U), cblas(Tr), cblas(D), M, N, &alpha, A.data(), A.ld(),
                         B.data(), B.ld());
}

// Left: the kernel iff 4·M < N and M ≤ 4; right: iff 4·N < M and N ≤ 4.
struct RuleCase {
  bool left;
  int M, N;
  bool kernel;
};
// The cases sit on both sides of each limit: 4x17 gives 16 < 17, 4x16 fails on equality, and 5x100
// passes 20 < 100 but has order 5.
const RuleCase kRule[] = {
    {true, 4, 17, true},  {true, 4, 16, false}, {true, 5, 100, false}, {true, 2, 9, true},
    {true, 2, 8, false},  {true, 1, 5, true},   {false, 5, 1, true},   {false, 4, 1, false},
    {false, 17, 4, true}, {false, 16, 4, false}, {false, 100, 5, false},
};

template <class T, Side S>
void check_rule(const RuleCase &c) {
  constexpr Uplo U = Uplo::L;
  constexpr Trans Tr = Trans::C;
  constexpr Diag D = Diag::N;
  const int K = S == Side::L ? c.M : c.N;
  Mat<T> A(K, K), B(c.M, c.N), Ak(K, K), Bk(c.M, c.N), Ar(K, K), Br(c.M, c.N);
  solve_once<T, S, U, Tr, D>(c.M, c.N, 5, B, A, true, false);
  solve_once<T, S, U, Tr, D>(c.M, c.N, 5, Bk, Ak, false, true);
  solve_once<T, S, U, Tr, D>(c.M, c.N, 5, Br, Ar, false, false);
  // Were the two results equal, the next comparison would pass whichever solver the leaf took.
  ASSERT_FALSE(same_bits(Bk, Br)) << "the two solvers must round apart here";
  EXPECT_TRUE(same_bits(B, c.kernel ? Bk : Br));
}

TEST(CoreTrsmLeaf, TakesTheKernelExactlyWhenItsRuleHolds) {
  for (const RuleCase &c : kRule) {
    SCOPED_TRACE(::testing::Message() << (c.left ? "left " : "right ") << c.M << "x" << c.N);
    if (c.left) {
      check_rule<ccomplex, Side::L>(c);
      check_rule<zcomplex, Side::L>(c);
    } else {
      check_rule<ccomplex, Side::R>(c);
      check_rule<zcomplex, Side::R>(c);
    }
  }
}

template <class T, Side S, Uplo U, Trans Tr, Diag D>
void check_leaf(int M, int N, unsigned seed) {
  const int K = S == Side::L ? M : N;
  Mat<T> A(K, K), B(M, N);
  solve_once<T, S, U, Tr, D>(M, N, seed, B, A, true, false);
  // The solve overwrote B, so its input is rebuilt here; the seed and the alpha below must match
  // those in solve_once.
  Mat<T> B0(M, N);
  B0.fill_random(seed + 1);
  const LMat op = tri_op(A, K, U == Uplo::U, Tr, D == Diag::U);
  const LMat rhs = scaled(wide(mk<T>(-0.7, 0.4)), LMat::of(B0));
  // On the right, X·op(A) = rhs is solved as its transpose and turned back.
  EXPECT_TRUE(close_to(B, S == Side::L ? solve(op, rhs) : solve(op.t(false), rhs.t(false)).t(false), K));
  EXPECT_TRUE(B.only_changed([](int, int) { return true; }));
  EXPECT_TRUE(A.unchanged());
}

TEST(CoreTrsmLeaf, EveryLeafSolvesOnBothPaths) {
  unsigned seed = 1;
  for_each_tri([&]<Side S, Uplo U, Trans Tr, Diag D>() {
    SCOPED_TRACE(name_of(S, U, Tr, D));
    // (order, count): kernel, reference, reference beyond order 4.
    for (auto [k, n] : {std::pair{3, 13}, {3, 12}, {6, 40}}) {
      // The order goes to the triangle's side: (3, 13) is 3x13 on the left and 13x3 on the right,
      // and 12 < 13 picks the kernel.
      const int M = S == Side::L ? k : n, N = S == Side::L ? n : k;
      check_leaf<ccomplex, S, U, Tr, D>(M, N, seed++);
      check_leaf<zcomplex, S, U, Tr, D>(M, N, seed++);
    }
  });
}

}  // namespace
}  // namespace coretest
