// The TRMM leaves: which path each takes on either side of its threshold,
// the product on both against the oracle (NaN in the unread triangle and
// on a unit diagonal), and what a leaf does when its workspace or its
// aliased GEMM fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/core_util.h"
#include "core/l3_oracle.h"
#include "core/ref_trmm.h"
#include "core/trmm_leaf.h"
#include "support/alloc_fail.h"
#include "support/default_exit.h"
#include "support/recorder.h"
#include "support/refusals.h"

namespace coretest {
namespace {

// One leaf call's operands and expected product, for one side, triangle, transpose and diagonal
// kind. K is the order of the triangle and Dm the free dimension of B: N on the left side, M on
// the right. B is input and output at once, so after a run into it only its snapshot still holds
// the input.
template <class T, Side S, Uplo U, Trans Tr, Diag D>
struct TrmmProblem {
  static constexpr bool left = S == Side::L;
  int M, N, K;
  T alpha;
  Mat<T> A, B;
  LMat want;

  TrmmProblem(int K_, int Dm, T alpha_, unsigned seed)
      : M(left ? K_ : Dm), N(left ? Dm : K_), K(K_), alpha(alpha_), A(K, K), B(M, N), want(M, N) {
    fill_tri(A, K, U == Uplo::U, D == Diag::U, seed);
    B.fill_random(seed + 1);
    A.snapshot(), B.snapshot();
    // Formed here because it needs B as input; a later run(p.B) overwrites it.
    want = tri_want(A, K, U == Uplo::U, Tr, D == Diag::U, B, alpha, left, false);
  }
  void run(Mat<T> &out) {
    qm::core::trmm_leaf<T, S, U, Tr, D>(M, N, &alpha, A.data(), A.ld(), out.data(), out.ld());
  }
  // Starts from the saved B, not the current one, so it may be called after the leaf has already
  // replaced B with the product.
  Mat<T> by_reference() const {
    Mat<T> R(M, N);
    for (int j = 0; j < N; ++j)
      for (int i = 0; i < M; ++i) R(i, j) = B.saved(i, j);
    qm::core::reftrmm<T>(cblas(S), cblas(U), cblas(Tr), cblas(D), M, N, &alpha, A.data(), A.ld(), R.data(),
                         R.ld());
    return R;
  }
  // Gives a caller that runs the leaf repeatedly a fresh input each time. The new snapshot makes
  // only_changed compare with the start of that attempt.
  void copy_input(Mat<T> &out) const {
    for (int j = 0; j < N; ++j)
      for (int i = 0; i < M; ++i) out(i, j) = B.saved(i, j);
    out.snapshot();
  }
};

// The precision shows in the directory only: TVX_ztrmmRUTU reports as "Double
// Complex/Intel/TVX_trmmRUTU", without the z.
template <class T>
std::string trmm_path(const std::string &letters) {
  return std::string("BLAS/Tuned/Level 3/") + (sizeof(T) == 8 ? "Single" : "Double") +
         " Complex/Intel/TVX_trmm" + letters;
}

template <class T, Side S, Uplo U, Trans Tr, Diag D>
void check_paths(unsigned &seed) {
  // Compared with Dm, never with K. An 8-byte element (single complex) takes the loops at 32, 33
  // and 40 and the copy at 41; double complex takes the loops at 32 only.
  const int from = sizeof(T) == 8 ? 41 : 33;
  for (int Dm : {32, 33, 40, 41})
    for (int K : {1, 9})
      for (const T alpha : {mk<T>(-1.1, 0.7), mk<T>(0, 0)}) {
        SCOPED_TRACE(::testing::Message() << "D " << Dm << " K " << K << " alpha " << alpha.real);
        TrmmProblem<T, S, U, Tr, D> p(K, Dm, alpha, seed++);
        const long allocs = qmtest::count_allocations([&] { p.run(p.B); });
        EXPECT_TRUE(close_to(p.B, p.want, K));
        EXPECT_TRUE(p.B.only_changed([](int, int) { return true; }));
        EXPECT_TRUE(p.A.unchanged());
        if (Dm < from) {
          EXPECT_EQ(allocs, 0);
          // Bits can be demanded here because the leaf runs the same loops. On the copy path the
          // GEMM may round in another order, so only close_to applies.
          EXPECT_TRUE(same_bits(p.B, p.by_reference()));
        } else {
          // Holds for alpha zero as well: the path depends on the dimension alone.
          EXPECT_GE(allocs, 1);
        }
      }
}

TEST(CoreTrmmLeaf, EachLeafOnBothSidesOfItsThreshold) {
  unsigned seed = 1;
  for_each_tri([&]<Side S, Uplo U, Trans Tr, Diag D>() {
    SCOPED_TRACE(name_of(S, U, Tr, D));
    check_paths<ccomplex, S, U, Tr, D>(seed);
    check_paths<zcomplex, S, U, Tr, D>(seed);
  });
}

// A whole recursion block on the copy path; and a real A, for which the C
// leaf must agree with the T leaf.
TEST(CoreTrmmLeaf, AWholeRecursionBlockAndConjugationOnBothPaths) {
  unsigned seed = 100;
  for_each_tri([&]<Side S, Uplo U, Trans Tr, Diag D>() {
    SCOPED_TRACE(name_of(S, U, Tr, D));
    // 41 here and 33 below are the smallest Dm on the copy path of their precision.
    TrmmProblem<ccomplex, S, U, Tr, D> c(80, 41, mk<ccomplex>(0.5, 0.5), seed++);
    c.run(c.B);
    EXPECT_TRUE(close_to(c.B, c.want, 80));
    TrmmProblem<zcomplex, S, U, Tr, D> z(52, 33, mk<zcomplex>(0.5, 0.5), seed++);
    z.run(z.B);
    EXPECT_TRUE(close_to(z.B, z.want, 52));
  });
  // For double complex 32 stays on the loops and 41 takes the copy.
  for (int Dm : {32, 41}) {
    using T = zcomplex;
    // Both problems use seed 3, so A and B agree and only the transpose kind differs.
    TrmmProblem<T, Side::R, Uplo::U, Trans::C, Diag::N> pc(7, Dm, mk<T>(1, 0), 3);
    TrmmProblem<T, Side::R, Uplo::U, Trans::T, Diag::N> pt(7, Dm, mk<T>(1, 0), 3);
    // Changes A after the constructor, so want and A's snapshot no longer fit; the two results are
    // compared only with each other. The diagonal is included because Diag::N reads it.
    for (int j = 0; j < 7; ++j)
      for (int i = 0; i <= j; ++i) pc.A(i, j).imag = pt.A(i, j).imag = 0;
    pc.run(pc.B), pt.run(pt.B);
    EXPECT_TRUE(same_bits(pc.B, pt.B)) << Dm;
  }
}

// No workspace: the report names the leaf, B ends with the loops' bits.
TEST(CoreTrmmLeaf, WithoutWorkspaceItReportsAndFinishesThroughTheLoops) {
  unsigned seed = 200;
  for_each_tri([&]<Side S, Uplo U, Trans Tr, Diag D>() {
    const std::string letters = name_of(S, U, Tr, D);
    SCOPED_TRACE(letters);
    // The argument only carries the type T; its value is not used.
    auto check = [&]<class T>(T) {
      TrmmProblem<T, S, U, Tr, D> p(5, 41, mk<T>(-1.1, 0.7), seed++);
      qmtest::ErrorRecorder rec;
      {
        // The scope ends the refusal before the checks, which allocate themselves for the expected
        // call list and the reference result.
        qmtest::FailAllocations refuse;
        p.run(p.B);
      }
      EXPECT_EQ(rec.calls(), std::vector<qmtest::ErrorCall>{qmtest::positional(trmm_path<T>(letters), 0)});
      EXPECT_TRUE(same_bits(p.B, p.by_reference()));
      EXPECT_TRUE(p.B.only_changed([](int, int) { return true; }));
    };
    check(ccomplex{});
    check(zcomplex{});
  });
}

// Whichever allocation is refused, in the leaf or in the aliased GEMM
// (which then leaves B as it was), B ends as the complete product.
template <class T, Side S, Uplo U, Trans Tr, Diag D>
void check_every_refusal(int K, int Dm) {
  TrmmProblem<T, S, U, Tr, D> p(K, Dm, mk<T>(-1.1, 0.7), 300);
  // Kept apart from p.B so that each attempt can start again from the same input.
  Mat<T> out(p.M, p.N);
  const long count = qmtest::for_each_refusal(
      [&] { p.copy_input(out); }, [&] { p.run(out); },
      [&](const qmtest::Refusal &, const std::vector<qmtest::ErrorCall> &calls) {
        // Closeness rather than bits, since the refused allocation decides whether the loops or
        // the GEMM finish the product.
        EXPECT_TRUE(close_to(out, p.want, K));
        EXPECT_TRUE(out.only_changed([](int, int) { return true; }));
        for (const auto &c : calls) EXPECT_EQ(c.position, 0);
        // A refusal may be survived but not silently: at least one report must come out.
        EXPECT_GE(calls.size(), 1u);
      });
  EXPECT_GE(count, 2);  // W and at least one buffer of the aliased GEMM
}

TEST(CoreTrmmLeaf, EveryRefusedAllocationStillGivesTheWholeProduct) {
  // Dm 100 is above both thresholds, so each of these calls starts on the copy path.
  check_every_refusal<ccomplex, Side::L, Uplo::U, Trans::C, Diag::U>(80, 100);
  check_every_refusal<ccomplex, Side::R, Uplo::L, Trans::N, Diag::N>(80, 100);
  check_every_refusal<zcomplex, Side::L, Uplo::L, Trans::N, Diag::N>(52, 100);
  check_every_refusal<zcomplex, Side::R, Uplo::U, Trans::T, Diag::U>(52, 100);
}

TEST(CoreTrmmLeaf, TheNamesReachTheirMembers) {
  // The four letters are side, triangle, transpose and diagonal: RUCU is right, upper, conjugate
  // transpose, unit.
  EXPECT_EQ(&TVX_ctrmmLLNN, (&qm::core::trmm_leaf<ccomplex, Side::L, Uplo::L, Trans::N, Diag::N>));
  EXPECT_EQ(&TVX_ctrmmRUCU, (&qm::core::trmm_leaf<ccomplex, Side::R, Uplo::U, Trans::C, Diag::U>));
  EXPECT_EQ(&TVX_ztrmmLUTN, (&qm::core::trmm_leaf<zcomplex, Side::L, Uplo::U, Trans::T, Diag::N>));
  EXPECT_EQ(&TVX_ztrmmRLCU, (&qm::core::trmm_leaf<zcomplex, Side::R, Uplo::L, Trans::C, Diag::U>));
}

QM_CHILD_SCENARIO(trmm_leaf_refused_z) {
  // 40 is past the double complex threshold of 33, so the leaf asks for workspace. The vectors are
  // allocated before the refusal begins, and no ErrorRecorder is installed, which leaves the
  // default handler in charge.
  const int n = 40;
  std::vector<zcomplex> a(n * n), b(n * n);
  const zcomplex one{1, 0};
  qmtest::FailAllocations refuse;
  TVX_ztrmmRUTU(n, n, &one, a.data(), n, b.data(), n);
  return 0;  // not reached
}

TEST(CoreTrmmLeafExit, ARefusalUnderTheDefaultHandlerEndsTheProcess) {
  qmtest::expect_default_exit("trmm_leaf_refused_z",
                              "BLAS error: Parameter number 0 passed to BLAS/Tuned/Level 3/Double "
                              "Complex/Intel/TVX_trmmRUTU had an invalid value\n");
}

}  // namespace
}  // namespace coretest
