// The threaded SYRK of the core: the triangle against a long-double oracle
// for both triangles, both transposes and thread counts 1 to 64 around the
// tree rule; exact sums giving the same bits on every count; the tree it
// builds; refused allocations and threads that cannot start, which still
// give the whole triangle.
#include <algorithm>
#include <vector>

#include "core/ptl3type.h"
#include "support/alloc_fail.h"
#include "support/child.h"
#include "support/recorder.h"
#include "tree_util.h"

namespace coretest {
namespace {

constexpr int kThreadCounts[] = {1, 2, 3, 7, 64};

// One update: A, the C it starts from, and the expected triangle.
template <class T>
struct Syrk {
  int uplo, trans, n, k;
  T alpha, beta;
  Mat<T> A, C;
  LMat want;
  Syrk(int uplo_, int trans_, int n_, int k_, T beta_, bool ints, unsigned seed)
      : uplo(uplo_), trans(trans_), n(n_), k(k_), alpha(ints ? mk<T>(1, -1) : mk<T>(0.75, -0.5)), beta(beta_),
        A(trans_ == CblasNoTrans ? n_ : k_, trans_ == CblasNoTrans ? k_ : n_), C(n_, n_), want(n_, n_) {
    ints ? fill_ints(A, seed) : A.fill_random(seed);
    reset(ints, seed + 1);
    const LMat g = gram(LMat::of(A), trans);
    const bool zero_beta = qm::is_zero(beta);
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i)
        want(i, j) = wide(alpha) * g(i, j) + (zero_beta ? lcplx(0) : wide(beta) * C.w(i, j));
  }
  // C as the update starts: NaN when beta is zero (none of it may survive).
  void reset(bool ints, unsigned seed) {
    if (qm::is_zero(beta)) fill_nan(C);
    else ints ? fill_ints(C, seed) : C.fill_random(seed);
    C.snapshot();
  }
  void restore() {
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) C(i, j) = C.saved(i, j);
  }
  bool in(int i, int j) const { return uplo == CblasUpper ? i <= j : i >= j; }
  void run(int threads) {
    qm::core::ptsyrk_on<T>(threads, static_cast<CBLAS_UPLO>(uplo), static_cast<CBLAS_TRANSPOSE>(trans), n, k,
                           &alpha, A.data(), A.ld(), &beta, C.data(), C.ld());
  }
  ::testing::AssertionResult right() const {
    auto tri = [this](int i, int j) { return in(i, j); };
    if (!C.only_changed(tri)) return ::testing::AssertionFailure() << "wrote outside its triangle";
    return close_to(C, want, k + 1, tri);
  }
};

template <class T>
class ThreadedSyrk : public ::testing::Test {};
using Precisions = ::testing::Types<zcomplex, ccomplex>;
TYPED_TEST_SUITE(ThreadedSyrk, Precisions);

// Orders around the tree rule, ceil(N/NB)^2·ceil(K/NB) > 4: N ≤ NB with
// K ≤ 4·NB is serial, one more row or one more column of A is a tree.
template <class T>
std::vector<std::pair<int, int>> shapes() {
  constexpr int nb = qm::core::Prec<T>::nb;
  return {{nb, 4 * nb}, {nb + 1, 4 * nb}, {nb, 4 * nb + 1}, {200, 300}, {7, 9}};
}

TYPED_TEST(ThreadedSyrk, MatchesTheOracleOnEveryThreadCount) {
  using T = TypeParam;
  for (auto [n, k] : shapes<T>())
    for (int uplo : {CblasUpper, CblasLower})
      for (int trans : {CblasNoTrans, CblasTrans})
        for (T beta : {mk<T>(0, 0), mk<T>(-0.0, 0), mk<T>(0.5, 2)}) {
          Syrk<T> s(uplo, trans, n, k, beta, false, 7u * n + k);
          for (int threads : kThreadCounts) {
            s.restore();
            s.run(threads);
            ASSERT_TRUE(s.right()) << "n " << n << " k " << k << " uplo " << uplo << " trans " << trans
                                   << " beta " << beta.real << " threads " << threads;
          }
        }
}

// Sums of small integers are exact whatever the cuts: every thread count
// gives the oracle's bits.
TYPED_TEST(ThreadedSyrk, ExactSumsGiveTheSameBitsOnEveryThreadCount) {
  using T = TypeParam;
  for (auto [n, k] : shapes<T>())
    for (int uplo : {CblasUpper, CblasLower})
      for (int trans : {CblasNoTrans, CblasTrans}) {
        Syrk<T> s(uplo, trans, n, k, mk<T>(0, 0), true, 3u * n + k);
        for (int threads : kThreadCounts) {
          s.restore();
          s.run(threads);
          for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
              if (s.in(i, j))
                ASSERT_TRUE(qmtest::same_bits(s.C(i, j), qmtest::narrow<T>(s.want(i, j))))
                    << "(" << i << "," << j << ") n " << n << " k " << k << " threads " << threads;
        }
      }
}

// Serial exactly when the work is at most 4 blocks or there is one thread;
// a tree never has more leaves than threads or blocks.
TYPED_TEST(ThreadedSyrk, TreeOnlyAboveFourBlocksAndOneLeafPerBlockAtMost) {
  using T = TypeParam;
  constexpr int nb = qm::core::Prec<T>::nb;
  struct Case {
    int n, k, threads;
    bool tree;
  };
  const Case cases[] = {{nb, 4 * nb, 8, false}, {nb + 1, 4 * nb, 8, true}, {nb, 4 * nb + 1, 8, true},
                        {200, 300, 1, false},    {200, 300, 0, false},     {nb + 1, 4 * nb, 64, true},
                        {200, 300, 64, true},    {0, 300, 8, false},       {200, 0, 8, false}};
  for (const Case &c : cases) {
    Syrk<T> s(CblasUpper, CblasNoTrans, c.n, c.k, mk<T>(1, 0), false, 5);
    const idx bn = (c.n + nb - 1) / nb, bk = (c.k + nb - 1) / nb;
    const idx blocks = bn * bn * bk;
    TreeCount tc;
    const bool tree = decide_and_run(
        [&](pthread_attr_t *attr) {
          return qm::core::ptsyrk_nt<T>(c.threads, attr, CblasUpper, CblasNoTrans, c.n, c.k, &s.alpha, s.A.data(),
                                        s.A.ld(), &s.beta, s.C.data(), s.C.ld());
        },
        [&](TVX_thread_node_t *root) { tc = count_tree<T>(root); });
    EXPECT_EQ(tree, c.tree) << c.n << " " << c.k << " " << c.threads;
    if (c.tree) {
      EXPECT_GE(tc.syrk, 1);
      EXPECT_LE(tc.syrk + tc.gemm, std::min<idx>(c.threads, blocks)) << c.n << " " << c.k;
    }
    EXPECT_TRUE(s.right()) << c.n << " " << c.k << " " << c.threads;
  }
}

// Every allocation of the build refused in turn: a record or a node that
// is missing is reported and its piece computed at once, with the bits the
// tree gives; a K cut without workspace computes as one leaf, silently.
TYPED_TEST(ThreadedSyrk, EveryRefusedBuildAllocationStillGivesTheTriangle) {
  using T = TypeParam;
  const std::vector<qmtest::ErrorCall> sites = {
      qmtest::positional("BLAS/Tuned/Auxiliary Routines/Intel/TVX_Ssyrk", 0),
      qmtest::positional("BLAS/Tuned/Auxiliary Routines/Intel/TVX_Sgemm", 0),
      qmtest::positional("BLAS/Tuned/Auxiliary Routines/Intel/TVX_init_node", 0)};
  // Orders whose trees on 64 threads cut K in some rectangles.
  constexpr int nb = qm::core::Prec<T>::nb, n = nb == 52 ? 200 : 241, k = 300;
  const int blocks = (n + nb - 1) / nb * ((n + nb - 1) / nb) * ((k + nb - 1) / nb);
  for (int threads : {3, 64}) {
    Syrk<T> s(CblasUpper, CblasTrans, n, k, mk<T>(0, 0), false, 11);
    s.run(threads);
    const unsigned tree = static_cast<unsigned>(std::min(threads, blocks));
    const Mat<T> good = s.C;
    // The build's allocations, counted on a tree that is built and freed.
    TVX_ptl3type_t type;
    qm::core::ptl3settype<T>(&type);
    const T one = mk<T>(1, 0);
    TreeCount tc;
    const long built = qmtest::count_allocations([&] {
      TVX_thread_node_t *root = TVX_Ssyrk(&type, 0, tree, nullptr, qm::core::Prec<T>::nb, CblasUpper,
                                          CblasTrans, CblasTrans, 0, 0, n, k, &s.alpha, s.A.data(), s.A.ld(),
                                          &one, s.C.data(), s.C.ld());
      tc = count_tree<T>(root);
      TVX_free_tree(root);
    });
    ASSERT_GT(built, 2);
    if (threads == 64) ASSERT_GT(tc.add, 0) << "no K cut to refuse";
    for (long skip = 0; skip < built; ++skip) {
      qmtest::ErrorRecorder rec;
      s.restore();
      {
        qmtest::FailOneAllocation fail(skip);
        s.run(threads);
      }
      const auto calls = rec.calls();
      ASSERT_LE(calls.size(), 1u) << skip;
      ASSERT_TRUE(s.right()) << "allocation " << skip;
      if (calls.empty()) continue;  // the workspace of a K cut
      EXPECT_NE(std::find(sites.begin(), sites.end(), calls[0]), sites.end()) << calls[0].routine;
      EXPECT_TRUE(same_bits(s.C, good)) << "allocation " << skip;
    }
  }
}

// No thread can be started: each is reported and every worker runs during
// the join, with the same bits.
TYPED_TEST(ThreadedSyrk, ThreadsThatCannotStartAreReportedAndTheirWorkDone) {
  using T = TypeParam;
  // With a beta other than 0 and 1 the entry passes it to the tree as is.
  Syrk<T> s(CblasLower, CblasNoTrans, 200, 300, mk<T>(0.5, 0), false, 13);
  s.run(7);
  const Mat<T> good = s.C;
  s.restore();
  qmtest::ErrorRecorder rec;
  pthread_attr_t attr;
  TVX_thread_init(&attr);
  ASSERT_EQ(pthread_attr_setstacksize(&attr, std::size_t{1} << 46), 0);
  TVX_thread_node_t *root = qm::core::ptsyrk_nt<T>(7, &attr, CblasLower, CblasNoTrans, 200, 300, &s.alpha,
                                                   s.A.data(), s.A.ld(), &s.beta, s.C.data(), s.C.ld());
  const TreeCount tc = count_tree<T>(root);
  TVX_join_tree(root);
  TVX_free_tree(root);
  TVX_thread_exit(&attr);
  const auto calls = rec.calls();
  ASSERT_GT(tc.workers(), 1);
  ASSERT_EQ(static_cast<int>(calls.size()), tc.workers());
  for (const auto &c : calls)
    EXPECT_EQ(c, qmtest::positional("BLAS/Tuned/Auxiliary Routines/Intel/TVX_thread_tree", 0));
  EXPECT_TRUE(same_bits(s.C, good));
  EXPECT_TRUE(s.right());
}

// Given no thread, a builder still makes the leaf (the work is not dropped).
TYPED_TEST(ThreadedSyrk, BuildersGivenNoThreadStillMakeALeaf) {
  using T = TypeParam;
  Syrk<T> s(CblasUpper, CblasNoTrans, 30, 20, mk<T>(0.5, 0), false, 17);
  TVX_ptl3type_t type;
  qm::core::ptl3settype<T>(&type);
  TVX_thread_node_t *root = TVX_Ssyrk(&type, 0, 0, nullptr, qm::core::Prec<T>::nb, CblasUpper, CblasNoTrans,
                                      CblasTrans, 0, 0, 30, 20, &s.alpha, s.A.data(), s.A.ld(), &s.beta, s.C.data(),
                                      s.C.ld());
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(count_tree<T>(root).syrk, 1);
  run_tree(root);
  EXPECT_TRUE(s.right());
}

QM_CHILD_SCENARIO(ptsyrk_leaf_record_default_handler) {
  using T = zcomplex;
  Mat<T> A(20, 10), C(20, 20);
  A.fill_random(1);
  const T alpha = mk<T>(1, 0), beta = mk<T>(1, 0);
  TVX_ptl3type_t type;
  qm::core::ptl3settype<T>(&type);
  qmtest::FailAllocations fail(0);
  TVX_Ssyrk(&type, 0, 1, nullptr, 52, CblasUpper, CblasNoTrans, CblasTrans, 0, 0, 20, 10, &alpha, A.data(), A.ld(),
            &beta, C.data(), C.ld());
  return 3;  // not reached: the default handler ends the process
}

TEST(ThreadedSyrkReports, DefaultHandlerEndsTheProcessWithoutALeafRecord) {
  const auto r = qmtest::run_child("ptsyrk_leaf_record_default_handler");
  EXPECT_EQ(r.exit_code, 255);
  EXPECT_EQ(r.err,
            "BLAS error: Parameter number 0 passed to BLAS/Tuned/Auxiliary Routines/Intel/TVX_Ssyrk had an invalid "
            "value\n");
}

}  // namespace
}  // namespace coretest
