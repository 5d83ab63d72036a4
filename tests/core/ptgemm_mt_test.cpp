// The threaded GEMM of the core: when it runs serially and when it builds
// a tree, against a long-double oracle; the K cut with a zero beta over
// NaN and a workspace full of garbage; the cut chosen on a tie; refused
// records, declining leaves and a builder given no thread, all of which
// still leave the whole product in C.
#include <algorithm>
#include <vector>

#include "core/ptl3type.h"
#include "support/alloc_fail.h"
#include "support/child.h"
#include "support/recorder.h"
#include "tree_util.h"

namespace coretest {
namespace {

// One product with its operands and the expected C.
template <class T>
struct Gemm {
  int ta, tb, m, n, k;
  T alpha, beta;
  Mat<T> A, B, C;
  LMat want;
  Gemm(int ta_, int tb_, int m_, int n_, int k_, T beta_, unsigned seed)
      : ta(ta_), tb(tb_), m(m_), n(n_), k(k_), alpha(mk<T>(0.75, -0.5)), beta(beta_),
        A(ta_ == CblasNoTrans ? m_ : k_, ta_ == CblasNoTrans ? k_ : m_),
        B(tb_ == CblasNoTrans ? k_ : n_, tb_ == CblasNoTrans ? n_ : k_), C(m_, n_), want(m_, n_) {
    A.fill_random(seed);
    B.fill_random(seed + 1);
    qm::is_zero(beta) ? fill_nan(C) : C.fill_random(seed + 2);
    C.snapshot();
    auto op = [](const Mat<T> &X, int t) {
      const LMat x = LMat::of(X);
      return t == CblasNoTrans ? x : x.t(t == CblasConjTrans);
    };
    const LMat p = op(A, ta) * op(B, tb);
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < m; ++i)
        want(i, j) = wide(alpha) * p(i, j) + (qm::is_zero(beta) ? lcplx(0) : wide(beta) * C.w(i, j));
  }
  void restore() {
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < m; ++i) C(i, j) = C.saved(i, j);
  }
  TVX_thread_node_t *decide(int threads, pthread_attr_t *attr) {
    return qm::core::ptgemm_nt<T>(threads, attr, static_cast<CBLAS_TRANSPOSE>(ta), static_cast<CBLAS_TRANSPOSE>(tb),
                                  m, n, k, &alpha, A.data(), A.ld(), B.data(), B.ld(), &beta, C.data(), C.ld());
  }
  // Runs the decision and its tree; the tree's counts, seen before it starts.
  TreeCount run(int threads, bool *tree = nullptr) {
    TreeCount tc;
    const bool t = decide_and_run([&](pthread_attr_t *attr) { return decide(threads, attr); },
                                  [&](TVX_thread_node_t *root) { tc = count_tree<T>(root); });
    if (tree) *tree = t;
    return tc;
  }
  TVX_thread_node_t *build(unsigned threads) {
    TVX_ptl3type_t type;
    qm::core::ptl3settype<T>(&type);
    return TVX_Sgemm(&type, 0, threads, nullptr, qm::core::Prec<T>::nb, static_cast<CBLAS_TRANSPOSE>(ta),
                     static_cast<CBLAS_TRANSPOSE>(tb), m, n, k, &alpha, A.data(), A.ld(), B.data(), B.ld(), &beta,
                     C.data(), C.ld());
  }
  ::testing::AssertionResult right() const {
    if (!C.only_changed([](int, int) { return true; })) return ::testing::AssertionFailure() << "wrote outside C";
    return close_to(C, want, k + 1);
  }
};

template <class T>
class ThreadedGemm : public ::testing::Test {};
using Precisions = ::testing::Types<zcomplex, ccomplex>;
TYPED_TEST_SUITE(ThreadedGemm, Precisions);

TYPED_TEST(ThreadedGemm, SerialOnlyForSmallOrEmptyProducts) {
  using T = TypeParam;
  constexpr int nb = qm::core::Prec<T>::nb;
  const int N = CblasNoTrans, Tr = CblasTrans, Cj = CblasConjTrans;
  struct Case {
    int ta, tb, m, n, k, threads;
    bool tree;
    int workers;  // leaves and add nodes, when there is a tree (0: any)
  };
  const Case cases[] = {
      {N, N, nb, nb, nb, 8, false, 0},           // within one block
      {N, Tr, nb, nb, 6 * nb, 8, true, 0},       // two dimensions small, six blocks: a K cut
      {Tr, N, nb, nb, 6 * nb, 1, false, 0},      // the same on one thread
      {N, Cj, 2 * nb + 5, 2 * nb + 5, 2 * nb + 5, 1, true, 1},  // large on one thread: one started leaf
      {Cj, N, 3 * nb, 3 * nb, 0, 4, false, 0},   // K = 0: beta alone, never dropped
      {N, N, 0, 3 * nb, 3 * nb, 4, false, 0},    // an empty C
      {Tr, Tr, 5 * nb + 3, nb + 8, nb + 8, 3, true, 0},
      {N, N, 30, 40, 60 * nb, 64, true, 0},      // K cut upon K cut
  };
  for (const Case &c : cases)
    for (T beta : {mk<T>(0, 0), mk<T>(0.5, 2)}) {
      Gemm<T> g(c.ta, c.tb, c.m, c.n, c.k, beta, 3);
      bool tree = false;
      const TreeCount tc = g.run(c.threads, &tree);
      EXPECT_EQ(tree, c.tree) << c.m << " " << c.n << " " << c.k << " on " << c.threads;
      if (c.tree && c.workers) EXPECT_EQ(tc.workers(), c.workers);
      if (tree) EXPECT_LE(tc.gemm, c.threads);
      ASSERT_TRUE(g.right()) << c.m << " " << c.n << " " << c.k << " on " << c.threads << " beta " << beta.real;
    }
}

// The second half of a K cut starts from beta zero into a workspace it
// must not read; the first starts from a zero beta over NaN.
TYPED_TEST(ThreadedGemm, KCutIgnoresWhatCAndTheWorkspaceHeld) {
  using T = TypeParam;
  constexpr int nb = qm::core::Prec<T>::nb;
  for (unsigned threads : {2u, 5u})
    for (T beta : {mk<T>(0, 0), mk<T>(-0.0, 0)}) {
      Gemm<T> g(CblasTrans, CblasNoTrans, nb - 3, nb, 8 * nb + 7, beta, 9);
      TVX_thread_node_t *root = g.build(threads);
      ASSERT_GE(count_tree<T>(root).add, 1);
      poison_workspaces<T>(root);
      run_tree(root);
      ASSERT_TRUE(g.right()) << threads;
    }
}

// Equal imbalances cut N; a worse one on N cuts M.
TYPED_TEST(ThreadedGemm, TheBetterBalancedCutWinsAndATieCutsN) {
  using T = TypeParam;
  constexpr int nb = qm::core::Prec<T>::nb;
  for (int n : {2 * nb, 2 * nb - 1}) {
    Gemm<T> g(CblasNoTrans, CblasNoTrans, 2 * nb, n, 10, mk<T>(1, 0), 4);
    TVX_thread_node_t *root = g.build(2);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->fun, nullptr);
    const auto *first = static_cast<const TVX_ptgemm_arg_t *>(root->left->arg);
    const auto *second = static_cast<const TVX_ptgemm_arg_t *>(root->right->arg);
    if (n == 2 * nb) {
      EXPECT_EQ(first->M, 2 * nb);
      EXPECT_EQ(first->N + second->N, n);
      EXPECT_EQ(second->C, g.C.data() + idx{first->N} * g.C.ld());
    } else {
      EXPECT_EQ(first->N, n);
      EXPECT_EQ(first->M + second->M, 2 * nb);
      EXPECT_EQ(second->C, g.C.data() + first->M);
    }
    run_tree(root);
    EXPECT_TRUE(g.right());
  }
}

// Every allocation of the build refused in turn: a missing record or node
// is reported and its piece computed at once, with the tree's bits; a K cut
// without workspace is one leaf, silently.
TYPED_TEST(ThreadedGemm, EveryRefusedBuildAllocationStillGivesTheProduct) {
  using T = TypeParam;
  constexpr int nb = qm::core::Prec<T>::nb;
  const std::vector<qmtest::ErrorCall> sites = {
      qmtest::positional("BLAS/Tuned/Auxiliary Routines/Intel/TVX_Sgemm", 0),
      qmtest::positional("BLAS/Tuned/Auxiliary Routines/Intel/TVX_init_node", 0)};
  struct Shape {
    int m, n, k, threads;
  };
  for (const Shape &s : {Shape{nb, nb - 1, 9 * nb, 6}, Shape{3 * nb, nb + 4, 2 * nb, 5}}) {
    Gemm<T> g(CblasNoTrans, CblasConjTrans, s.m, s.n, s.k, mk<T>(0, 0), 12);
    g.run(s.threads);
    const Mat<T> good = g.C;
    const long built = qmtest::count_allocations([&] { TVX_free_tree(g.build(s.threads)); });
    ASSERT_GT(built, 2);
    for (long skip = 0; skip < built; ++skip) {
      qmtest::ErrorRecorder rec;
      g.restore();
      {
        qmtest::FailOneAllocation fail(skip);
        g.run(s.threads);
      }
      const auto calls = rec.calls();
      ASSERT_LE(calls.size(), 1u) << skip;
      ASSERT_TRUE(g.right()) << "allocation " << skip;
      if (calls.empty()) continue;  // the workspace of a K cut
      EXPECT_NE(std::find(sites.begin(), sites.end(), calls[0]), sites.end()) << calls[0].routine;
      EXPECT_TRUE(same_bits(g.C, good)) << "allocation " << skip;
    }
  }
}

// Leaves whose GEMM cannot get workspace: the GEMM reports and leaves C as
// it was, and the leaf computes its piece without workspace, so C still
// holds the product.
TYPED_TEST(ThreadedGemm, ALeafWhoseGemmDeclinesStillComputesItsPiece) {
  using T = TypeParam;
  constexpr int nb = qm::core::Prec<T>::nb;
  Gemm<T> g(CblasTrans, CblasNoTrans, 3 * nb, 2 * nb, 4 * nb, mk<T>(0.5, -1), 14);
  const long built = qmtest::count_allocations([&] { TVX_free_tree(g.build(4)); });
  qmtest::ErrorRecorder rec;
  {
    qmtest::FailAllocations fail(built);
    g.run(4);
  }
  const auto calls = rec.calls();
  ASSERT_FALSE(calls.empty());
  const char *path = std::is_same_v<T, zcomplex> ? "BLAS/Tuned/Level 3/Double Complex/Intel/TVX_gemmXX"
                                                 : "BLAS/Tuned/Level 3/Single Complex/Intel/TVX_gemmXX";
  // Algorithms that cannot get their workspace report on their own; the
  // dispatcher reports each product that none of them took.
  EXPECT_GE(std::count(calls.begin(), calls.end(), qmtest::positional(path, 0)), 1);
  EXPECT_TRUE(g.right());
}

// Given no thread, the builder still makes the leaf (the work is not dropped).
TYPED_TEST(ThreadedGemm, ABuilderGivenNoThreadStillMakesALeaf) {
  using T = TypeParam;
  Gemm<T> g(CblasNoTrans, CblasTrans, 150, 120, 90, mk<T>(0.5, 0.5), 15);
  TVX_thread_node_t *root = g.build(0);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(count_tree<T>(root).gemm, 1);
  run_tree(root);
  EXPECT_TRUE(g.right());
}

QM_CHILD_SCENARIO(ptgemm_leaf_record_default_handler) {
  Gemm<ccomplex> g(CblasNoTrans, CblasNoTrans, 20, 20, 20, mk<ccomplex>(1, 0), 1);
  qmtest::FailAllocations fail(0);
  g.build(1);
  return 3;  // not reached: the default handler ends the process
}

TEST(ThreadedGemmReports, DefaultHandlerEndsTheProcessWithoutALeafRecord) {
  const auto r = qmtest::run_child("ptgemm_leaf_record_default_handler");
  EXPECT_EQ(r.exit_code, 255);
  EXPECT_EQ(r.err,
            "BLAS error: Parameter number 0 passed to BLAS/Tuned/Auxiliary Routines/Intel/TVX_Sgemm had an invalid "
            "value\n");
}

}  // namespace
}  // namespace coretest
