/*
 * Tests threaded scaling and zeroing of matrices at several levels (the tree builders, the
 * functions that decide whether to build a tree, and the drivers), and the worker that adds a
 * workspace into C. A tree's life runs in fixed order: thread attributes are set up, the tree is
 * built, joined and freed, and the attributes are released. Results are read only after the join,
 * since leaves may still be writing before it. Tests look both at the shape of the tree and at the
 * matrix elements. The drivers take their thread count from the environment, so that sweep runs in
 * child processes.
 */
#include <gtest/gtest.h>
#include <quelmor/types.h>

#include "frame/threads.h"
#include "mat.h"
#include "matrix/blocksize.h"
#include "matrix/geadd.h"
#include "matrix/ptgeadd.h"
#include "matrix/ptscale.h"
#include "matrix/tree_builders.h"
#include "matrix/trscal.h"
#include "support/alloc_fail.h"
#include "support/child.h"
#include "support/recorder.h"

namespace {

using namespace mt;

// Counts the nodes that carry a function. Pure split nodes add nothing themselves, and a null
// root, meaning no tree, counts as 0.
long leaves(const TVX_thread_node_t *n) {
  return n == nullptr ? 0 : (n->fun != nullptr) + leaves(n->left) + leaves(n->right);
}

// Small integers scaled by 2 show an element scaled twice or not at all.
template <class T>
void integer_fill(Mat<T> &c) {
  // The vector is packed with m elements to a column, while set() places them by the matrix's own
  // leading dimension.
  auto v = qmtest::integer_vector<T>(static_cast<std::size_t>(c.m()) * c.n(), 3);
  for (int j = 0; j < c.n(); ++j)
    for (int i = 0; i < c.m(); ++i) c.set(i, j, v[static_cast<std::size_t>(i + j * c.m())]);
  c.snapshot();
}

// Compares with the last snapshot, so nothing may take a new one between the scaling and this
// call. A failed assertion leaves only this helper; the calling test goes on.
template <class T>
void expect_scaled(const Mat<T> &c, const T &b) {
  ASSERT_TRUE(c.only_changed(c.all()));
  for (int j = 0; j < c.n(); ++j)
    for (int i = 0; i < c.m(); ++i)
      ASSERT_TRUE(same_bits(c.get(i, j), mul(b, c.old(i, j)))) << i << "," << j;
}

// One matrix shape and whether a tree is expected for it.
struct RectCase {
  int m, n;
  bool tree;  // with two or more threads
};

template <class T>
std::vector<RectCase> rect_cases() {
  // Shapes are multiples of the block size, so they keep their block counts in each precision. A
  // single row of blocks gets no tree even with 20 of them. The smallest shape expected to split
  // has 2 x 3 blocks for complex types and 3 x 3 for real ones, while 2 x 4 real blocks stay
  // whole.
  const int nb = qm::matrix::kNB<T>;
  if constexpr (cplx<T>)
    return {{2 * nb + 1, 2 * nb + 1, true},
            {nb + 1, 3 * nb, true},
            {2 * nb, 2 * nb, false},
            {nb, 9 * nb, false},
            {3 * nb + 5, nb + 2, true}};
  else
    return {{200 * nb / 60, 200 * nb / 60, true},
            {100 * nb / 60, 100 * nb / 60, false},
            {nb + 1, 9 * nb, true},
            {3 * nb, 3 * nb, true},
            {nb, 20 * nb, false},
            {2 * nb, 4 * nb, false}};
}

template <class T>
class ThreadedScale : public ::testing::Test {};
TYPED_TEST_SUITE(ThreadedScale, AllTypes);

// The deciders with 1, 2 and 7 threads: the tree has min(blocks, threads)
// leaves when it is built at all, and every element is scaled once.
TYPED_TEST(ThreadedScale, DecidersCoverEveryElementOnce) {
  using T = TypeParam;
  const int nb = qm::matrix::kNB<T>;
  const T b = make<T>(2, 0);
  for (const RectCase &rc : rect_cases<T>())
    for (unsigned threads : {1u, 2u, 7u}) {
      // Both dimensions round up: 2*nb+1 rows and columns make 3 x 3 = 9 blocks, so 7 threads give
      // 7 leaves. The 2 x 3 case has 6 blocks and gives 6.
      const long blocks = long((rc.m + nb - 1) / nb) * ((rc.n + nb - 1) / nb);
      const long expect = rc.tree && threads >= 2 ? std::min<long>(blocks, threads) : 0;
      for (bool zero : {false, true}) {
        Mat<T> c(rc.m, rc.n, rc.m + 3);
        integer_fill(c);
        pthread_attr_t attr;
        TVX_thread_init(&attr);
        // Beta goes in by address for the real types too, unlike in the drivers, which take it
        // through arg().
        TVX_thread_node_t *root =
            zero ? qm::matrix::ptgezero_nt<T>(threads, &attr, rc.m, rc.n, c.p(), c.ld())
                 : qm::matrix::ptgescal_nt<T>(threads, &attr, rc.m, rc.n, &b, c.p(), c.ld());
        EXPECT_EQ(leaves(root), expect) << rc.m << "x" << rc.n << " threads " << threads;
        // The join has to come before the free and before the comparisons. It is also called when
        // no leaves are expected; the elements must be done in that case as well.
        TVX_join_tree(root);
        TVX_free_tree(root);
        TVX_thread_exit(&attr);
        if (zero) {
          ASSERT_TRUE(c.only_changed(c.all()));
          for (int j = 0; j < rc.n; ++j)
            for (int i = 0; i < rc.m; ++i) ASSERT_TRUE(same_bits(c.get(i, j), T{}));
        } else {
          expect_scaled(c, b);
        }
      }
    }
}

TYPED_TEST(ThreadedScale, NoCallStartsMoreThanTheCap) {
  using T = TypeParam;
  const int nb = qm::matrix::kNB<T>;
  const int m = 20 * nb, n = 20 * nb;  // 400 blocks
  Mat<T> c(m, n, m);
  pthread_attr_t attr;
  TVX_thread_init(&attr);
  TVX_thread_node_t *root = qm::matrix::ptgezero_nt<T>(100000u, &attr, m, n, c.p(), m);
  // One leaf per block would be 400, well below the 100000 threads asked for, so the count can
  // match only if the cap itself limits it.
  EXPECT_EQ(leaves(root), qm::kMaxThreadsPerCall);
  TVX_join_tree(root);
  TVX_free_tree(root);
  TVX_thread_exit(&attr);
  // Samples the matrix at every 37th column and 13th row.
  for (int j = 0; j < n; j += 37)
    for (int i = 0; i < m; i += 13) ASSERT_TRUE(same_bits(c.get(i, j), T{}));
}

// The builders' leaves tile the matrix: each element in exactly one leaf,
// at most one leaf per thread.
TYPED_TEST(ThreadedScale, BuilderLeavesTileTheMatrix) {
  using T = TypeParam;
  const int nb = qm::matrix::kNB<T>;
  for (unsigned threads : {1u, 2u, 3u, 7u, 16u})
    for (auto [m, n] : {std::pair{5 * nb + 3, 2 * nb}, {nb + 1, 7 * nb - 1}, {4 * nb, 4 * nb}}) {
      const int ld = m + 1;
      // Counts the visits to each slot, the padding row included, so that overlaps, gaps and tiles
      // reaching too far down all show.
      std::vector<int> hits(static_cast<std::size_t>(ld) * n, 0);
      std::vector<T> store(hits.size());
      T *base = store.data();
      // The builder is told the element size and the leaf function; the matrix itself is a void
      // pointer in the leaf's record.
      const TVX_ptscal_type_t type{int(sizeof(T)), &qm::matrix::ptgezero0<T>};
      TVX_thread_node_t *root = TVX_Sgezero(&type, 0, threads, nullptr, nb, m, n, base, ld);
      TVX_apply_tree(root, nullptr);
      // Walks the tree with an explicit stack, in no particular order, since only the totals
      // matter.
      std::vector<const TVX_thread_node_t *> stack{root};
      long count = 0;
      while (!stack.empty()) {
        const TVX_thread_node_t *x = stack.back();
        stack.pop_back();
        if (x->left) stack.push_back(x->left);
        if (x->right) stack.push_back(x->right);
        // A node without a function is a pure split: it must carry no argument and is not counted
        // as a leaf.
        if (x->fun == nullptr) {
          EXPECT_EQ(x->arg, nullptr);
          continue;
        }
        ++count;
        const auto *r = static_cast<const TVX_ptzero_arg_t *>(x->arg);
        // The distance from the base encodes the tile's corner as row + column*ld, so the loops
        // below can mark slots without splitting it up again.
        const long off = static_cast<const T *>(r->A) - base;
        EXPECT_EQ(r->lda, ld);
        for (int j = 0; j < r->N; ++j)
          for (int i = 0; i < r->M; ++i) ++hits[static_cast<std::size_t>(off + i + long(j) * ld)];
      }
      // A block range narrower than two blocks stays one leaf, whatever it holds.
      EXPECT_LE(count, threads) << m << "x" << n;
      // One thread gives a single leaf; with more, these shapes have to be split at least once.
      EXPECT_GE(count, threads == 1 ? 1 : 2);
      // Runs over ld rows, not m: the one padding row, i == m, must have no hits.
      for (int j = 0; j < n; ++j)
        for (int i = 0; i < ld; ++i)
          ASSERT_EQ(hits[static_cast<std::size_t>(i + j * ld)], i < m ? 1 : 0);
      TVX_free_tree(root);
      // Zero threads build no tree at all.
      EXPECT_EQ(TVX_Sgezero(&type, 0, 0, nullptr, nb, m, n, base, ld), nullptr);
    }
}

// Every allocation of the build may fail: the callback hears of it, the
// leaf is done on the calling thread, and the result does not change.
TYPED_TEST(ThreadedScale, FailedAllocationsStillScaleEverything) {
  using T = TypeParam;
  const int nb = qm::matrix::kNB<T>;
  // This gives 4 x 3 = 12 blocks, more than the 7 threads asked for, so the thread count is the
  // smaller limit on the leaves.
  const int m = 3 * nb + 1, n = 3 * nb;
  const T b = make<T>(2, cplx<T> ? -1 : 0);
  for (bool zero : {false, true})
    for (long ok = 0; ok < 12; ++ok) {
      Mat<T> c(m, n, m);
      integer_fill(c);
      qmtest::ErrorRecorder rec;
      pthread_attr_t attr;
      TVX_thread_init(&attr);
      TVX_thread_node_t *root;
      {
        qmtest::FailAllocations fail(ok);
        root = zero ? qm::matrix::ptgezero_nt<T>(7u, &attr, m, n, c.p(), m)
                    : qm::matrix::ptgescal_nt<T>(7u, &attr, m, n, &b, c.p(), m);
      }
      TVX_join_tree(root);
      TVX_free_tree(root);
      TVX_thread_exit(&attr);
      // A report may name only the builder or TVX_init_node, with position 0. Which of the two is
      // left open, since it depends on the allocation that failed.
      for (const auto &call : rec.calls()) {
        const std::string builder =
            std::string("BLAS/Tuned/Auxiliary Routines/Intel/TVX_Sge") + (zero ? "zero" : "scal");
        EXPECT_TRUE(call == qmtest::positional(builder, 0) ||
                    call ==
                        qmtest::positional("BLAS/Tuned/Auxiliary Routines/Intel/TVX_init_node", 0));
      }
      // The five smallest settings must produce a report. Beyond them none is demanded, but the
      // result still has to be right.
      if (ok < 5) EXPECT_FALSE(rec.calls().empty()) << ok;
      if (zero) {
        for (int j = 0; j < n; ++j)
          for (int i = 0; i < m; ++i) ASSERT_TRUE(same_bits(c.get(i, j), T{})) << ok;
      } else {
        expect_scaled(c, b);
      }
    }
}

TYPED_TEST(ThreadedScale, DriversReturnEarlyAndReadBetaOnce) {
  using T = TypeParam;
  const int nb = qm::matrix::kNB<T>;
  {
    // The constructor's snapshot covers all six calls below, so untouched() at the end shows that
    // none of them wrote: beta one, an empty dimension and a negative one all return early.
    Mat<T> c(3 * nb, 3 * nb, 3 * nb);
    const T one = make<T>(1);
    qm::matrix::ptgescal<T>(3 * nb, 3 * nb, arg(one), c.p(), c.ld());
    qm::matrix::ptgescal<T>(0, 3 * nb, arg(make<T>(5)), c.p(), c.ld());
    qm::matrix::ptgezero<T>(-1, 3 * nb, c.p(), c.ld());
    qm::matrix::ptgezero<T>(3 * nb, 0, c.p(), c.ld());
    qm::matrix::pttrscal<T>(CblasUpper, 3 * nb, 3 * nb, arg(one), c.p(), c.ld());
    qm::matrix::pttrscal<T>(CblasUpper, 0, 3 * nb, arg(make<T>(0)), c.p(), c.ld());
    EXPECT_TRUE(c.untouched());
  }
  if constexpr (cplx<T>) {
    Mat<T> c(2, 2, 2);
    const T tiny = make<T>(1, 1e-30);
    qm::matrix::ptgescal<T>(2, 2, &tiny, c.p(), 2);
    expect_scaled(c, tiny);
  }
  // beta is an element of the matrix the leaves write.
  Mat<T> c(3 * nb, 3 * nb, 3 * nb);
  integer_fill(c);
  c.set(0, 0, make<T>(-2, cplx<T> ? 1 : 0));
  c.snapshot();
  // Copied first, because scaling C(0, 0) by itself replaces it. In the complex case (-2+i)(-2+i)
  // = 3-4i would be the factor for a leaf that read beta late.
  const T b = c.get(0, 0);
  if constexpr (cplx<T>)
    qm::matrix::ptgescal<T>(3 * nb, 3 * nb, c.p(), c.p(), c.ld());
  else
    qm::matrix::ptgescal<T>(3 * nb, 3 * nb, c.get(0, 0), c.p(), c.ld());
  expect_scaled(c, b);
}

TYPED_TEST(ThreadedScale, TrapezoidDriversRunTheSerialRoutines) {
  using T = TypeParam;
  const T b = make<T>(3, cplx<T> ? 1 : 0);
  for (int uplo : {int(CblasUpper), int(CblasLower)}) {
    // Both matrices are filled from the same default seed and so start out equal; comparing the
    // results then compares the two routines.
    Mat<T> c(7, 5, 8), d(7, 5, 8);
    qm::matrix::pttrscal<T>(uplo, 7, 5, arg(b), c.p(), 8);
    qm::matrix::trscal<T>(uplo, 7, 5, arg(b), d.p(), 8);
    for (int j = 0; j < 5; ++j)
      for (int i = 0; i < 7; ++i) ASSERT_TRUE(same_bits(c.get(i, j), d.get(i, j)));
    if constexpr (cplx<T>) {
      Mat<T> h(7, 5, 8), g(7, 5, 8);
      qm::matrix::pthescal<T>(uplo, 7, 5, real_t<T>(1), h.p(), 8);  // hescal decides: nothing
      EXPECT_TRUE(h.untouched());
      // The call with factor 1 left h as it was, so h still equals g before both are scaled.
      qm::matrix::pthescal<T>(uplo, 7, 5, real_t<T>(0.5), h.p(), 8);
      qm::matrix::hescal<T>(uplo, 7, 5, real_t<T>(0.5), g.p(), 8);
      for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 7; ++i) ASSERT_TRUE(same_bits(h.get(i, j), g.get(i, j)));
      qm::matrix::pthescal<T>(uplo, 0, 5, real_t<T>(0), h.p(), 8);
    }
  }
}

// The drivers take the thread count from QUELMOR_MAXIMUM_THREADS.
template <class T>
int driver_scenario() {
  // The return value tells the first check that failed: 1 and 3 for writes outside the block after
  // scaling and zeroing, 2 and 4 for wrong elements. Zero means that the three shapes passed.
  const int nb = qm::matrix::kNB<T>;
  for (auto [m, n] : {std::pair{4 * nb + 7, 3 * nb + 1}, {nb + 1, 9 * nb}, {nb, nb}}) {
    Mat<T> c(m, n, m + 2);
    integer_fill(c);
    // For complex types the imaginary part is nonzero, so the general complex product is
    // exercised; with small integers the products by -2 and 0.5 are exact.
    const T b = make<T>(-2, cplx<T> ? 0.5 : 0);
    qm::matrix::ptgescal<T>(m, n, arg(b), c.p(), c.ld());
    if (!c.only_changed(c.all())) return 1;
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < m; ++i)
        if (!same_bits(c.get(i, j), mul(b, c.old(i, j)))) return 2;
    // Makes the scaled values the new baseline, so the next check sees only what zeroing writes.
    c.snapshot();
    qm::matrix::ptgezero<T>(m, n, c.p(), c.ld());
    if (!c.only_changed(c.all())) return 3;
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < m; ++i)
        if (!same_bits(c.get(i, j), T{})) return 4;
  }
  return 0;
}
QM_CHILD_SCENARIO(threaded_drivers) {
  // Codes run from 0 to 4 and fit in three bits, so the four precisions do not overlap: code 2
  // from double becomes 16. The sum is reduced to 0 or 1 because a process exit status keeps just
  // eight bits, and code 1 from the last precision, 512, would read as 0.
  const int rc = driver_scenario<float>() | driver_scenario<double>() << 3 |
                 driver_scenario<ccomplex>() << 6 | driver_scenario<zcomplex>() << 9;
  return rc == 0 ? 0 : 1;
}

TEST(ThreadedDrivers, UnderEachThreadCount) {
  for (const char *n : {"1", "2", "7", "100000"}) {
    // A fresh process per value makes the setting present from the start and leaves this process's
    // environment alone.
    const auto r = qmtest::run_child("threaded_drivers", {{"QUELMOR_MAXIMUM_THREADS", n}});
    EXPECT_EQ(r.exit_code, 0) << n << ": " << r.err;
    EXPECT_EQ(r.signal, 0);
  }
}

// An add node waits for its two children (the halves of a K split), then
// folds W into C.
template <class T>
struct HalfRecord {
  // Tells a child which array to fill, how many elements it has and the value to store.
  T *dst;
  int count;
  T value;
};
template <class T>
void *fill_half(void *p) {
  // The worker is handed its node, not its record. The order is fixed: wait for the children,
  // write, then signal. A signal sent before the loop would let the parent read elements not yet
  // written.
  auto *node = static_cast<TVX_thread_node_t *>(p);
  TVX_wait_tree(node);
  auto *r = static_cast<HalfRecord<T> *>(node->arg);
  for (int k = 0; k < r->count; ++k) r->dst[k] = r->value;
  TVX_signal_tree(node);
  return nullptr;
}

template <class T>
class AddWorker : public ::testing::Test {};
TYPED_TEST_SUITE(AddWorker, ComplexTypes);

TYPED_TEST(AddWorker, FoldsTheWorkspaceAfterBothHalves) {
  using T = TypeParam;
  constexpr int m = 37, n = 23;
  // The order in which threads run can differ from round to round, so repeating the test gives a
  // missing wait more chances to show.
  for (int round = 0; round < 20; ++round) {
    // Both arrays start at -9-9i, a value the children overwrite, so a fold that ran too early
    // would give a sum other than 8+3i.
    std::vector<T> c(m * n, make<T>(-9, -9)), w(m * n, make<T>(-9, -9));
    auto half = [](T *dst, T v) {
      auto *r = static_cast<HalfRecord<T> *>(qm::platform::ws_malloc(sizeof(HalfRecord<T>)));
      *r = {dst, m * n, v};
      return TVX_init_node(0, nullptr, nullptr, nullptr, nullptr, &fill_half<T>, r);
    };
    // The record holds the addresses of these scalars, so they must stay alive until the tree has
    // been joined.
    static const T alpha = make<T>(2, 1), one = make<T>(1);
    // W is the matrix multiplied by alpha, and C, with factor one, is both an input and the
    // output.
    auto *rec =
        static_cast<TVX_ptgeadd_arg_t *>(qm::platform::ws_malloc(sizeof(TVX_ptgeadd_arg_t)));
    *rec = {&alpha, &one, w.data(), c.data(), m, m, m, n};
    void *(*worker)(void *) = std::is_same_v<T, ccomplex> ? &TVX_cptgeadd0 : &TVX_zptgeadd0;
    // One child fills C with 1+2i and the other W with 3-i. The root may add only when both are
    // done, in whichever order they finish.
    TVX_thread_node_t *root =
        TVX_init_node(0, half(c.data(), make<T>(1, 2)), half(w.data(), make<T>(3, -1)), nullptr,
                      nullptr, worker, rec);
    pthread_attr_t attr;
    TVX_thread_init(&attr);
    TVX_thread_tree(root, &attr);
    TVX_join_tree(root);
    TVX_free_tree(root);
    TVX_thread_exit(&attr);
    // (1+2i) + (2+i)(3-i) = (1+2i) + (7+i) = 8+3i
    for (const T &x : c) ASSERT_TRUE(same_bits(x, make<T>(8, 3)));
  }
}

}  // namespace
