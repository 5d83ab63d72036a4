// The Hermitian update on the trees TVX_Ssyrk builds for it (TransT
// CblasConjTrans: Hermitian leaves, NC/CN rectangles): a long-double
// oracle for both triangles, both transposes and thread counts 1/2/3/7 on
// shapes around the tree rule, the diagonal real; exact sums giving the
// same bits on every count; refused allocations and threads that cannot
// start, which still give the whole triangle with the same bits.
#include <algorithm>
#include <vector>

#include "core/ptl3type.h"
#include "support/alloc_fail.h"
#include "support/recorder.h"
#include "tree_util.h"

namespace coretest {
namespace {

constexpr int kThreadCounts[] = {1, 2, 3, 7};

// One update with its operands and the expected C. The constructor computes the oracle once; a
// test then calls restore() and run() for each thread count and checks right(), so every run must
// start from the C that want was computed from.
template <class T>
struct Herk {
  int uplo, trans, n, k;
  T alpha, beta;  // real values as the Hermitian leaves need them
  Mat<T> A, C;
  LMat want;
  Herk(int uplo_, int trans_, int n_, int k_, double beta_, bool ints, unsigned seed)
      : uplo(uplo_), trans(trans_), n(n_), k(k_), alpha(mk<T>(ints ? 2 : 0.75, 0)), beta(mk<T>(beta_, 0)),
        A(trans_ == CblasNoTrans ? n_ : k_, trans_ == CblasNoTrans ? k_ : n_), C(n_, n_), want(n_, n_) {
    ints ? fill_ints(A, seed) : A.fill_random(seed);
    // NaN in the old C would spread into the result if a zero beta still read it.
    if (beta_ == 0) fill_nan(C);  // never read
    else ints ? fill_ints(C, seed + 1) : C.fill_random(seed + 1);
    // Taken after the fills, because restore() and only_changed() both go back to this copy.
    C.snapshot();
    // Either way op is n by k: A itself, or the conjugate transpose of a k by n A. So g is the
    // full n by n product, and both triangles of want are filled.
    const LMat op = trans == CblasNoTrans ? LMat::of(A) : LMat::of(A).t(true);
    const LMat g = op * op.t(true);
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        // The zero beta needs its own branch here too, since 0 times the NaN in C would make want
        // NaN.
        want(i, j) = lcplx(alpha.real) * g(i, j) + (beta_ == 0 ? lcplx(0) : lcplx(beta_) * C.w(i, j));
        // A random C has imaginary parts on its diagonal that beta would carry along; the
        // Hermitian update drops them.
        if (i == j) want(i, j) = lcplx(want(i, j).real(), 0);
      }
  }
  void restore() {
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) C(i, j) = C.saved(i, j);
  }
  // The diagonal belongs to both triangles: (2, 5) is in the upper one, (5, 2) in the lower one,
  // (3, 3) in either.
  bool in(int i, int j) const { return uplo == CblasUpper ? i <= j : i >= j; }
  TVX_thread_node_t *build(unsigned threads, pthread_attr_t *attr) {
    TVX_ptl3type_t type;
    qm::core::ptl3settype<T>(&type);
    return TVX_Ssyrk(&type, 0, threads, attr, qm::core::Prec<T>::nb, uplo, trans, CblasConjTrans, 0, 0, n, k,
                     &alpha, A.data(), A.ld(), &beta, C.data(), C.ld());
  }
  void run(unsigned threads) { run_tree(build(threads, nullptr)); }
  ::testing::AssertionResult right() const {
    auto tri = [this](int i, int j) { return in(i, j); };
    if (!C.only_changed(tri)) return ::testing::AssertionFailure() << "wrote outside its triangle";
    // Compared with zero exactly, not within the tolerance; a NaN fails here as well.
    for (int j = 0; j < n; ++j)
      if (C(j, j).imag != 0) return ::testing::AssertionFailure() << "diagonal " << j << " not real";
    // The count k + 1 stands for the k products and the beta·C term of each element.
    return close_to(C, want, k + 1, tri);
  }
};

template <class T>
class ThreadedHerk : public ::testing::Test {};
using Precisions = ::testing::Types<zcomplex, ccomplex>;
TYPED_TEST_SUITE(ThreadedHerk, Precisions);

template <class T>
std::vector<std::pair<int, int>> shapes() {
  constexpr int nb = qm::core::Prec<T>::nb;
  // The orders nb and nb + 1 lie on the two sides of one block, with the same K.
  return {{nb, 4 * nb}, {nb + 1, 4 * nb}, {200, 300}, {7, 9}};
}

TYPED_TEST(ThreadedHerk, MatchesTheOracleOnEveryThreadCount) {
  using T = TypeParam;
  for (auto [n, k] : shapes<T>())
    for (int uplo : {CblasUpper, CblasLower})
      for (int trans : {CblasNoTrans, CblasConjTrans})
        for (double beta : {0.0, 1.0, -0.5}) {
          // Built outside the thread loop, so all counts are held against one oracle.
          Herk<T> h(uplo, trans, n, k, beta, false, 7u * n + k);
          for (int threads : kThreadCounts) {
            h.restore();
            h.run(threads);
            ASSERT_TRUE(h.right()) << "n " << n << " k " << k << " uplo " << uplo << " trans " << trans
                                   << " beta " << beta << " threads " << threads;
          }
        }
}

// With integer operands, alpha 2 and beta 1 no sum rounds, so the cuts cannot show in the result
// and the narrowed oracle must match bit for bit.
TYPED_TEST(ThreadedHerk, ExactSumsGiveTheSameBitsOnEveryThreadCount) {
  using T = TypeParam;
  for (auto [n, k] : shapes<T>())
    for (int uplo : {CblasUpper, CblasLower})
      for (int trans : {CblasNoTrans, CblasConjTrans}) {
        Herk<T> h(uplo, trans, n, k, 1.0, true, 3u * n + k);
        for (int threads : kThreadCounts) {
          h.restore();
          h.run(threads);
          for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
              if (h.in(i, j))
                ASSERT_TRUE(qmtest::same_bits(h.C(i, j), qmtest::narrow<T>(h.want(i, j))))
                    << "(" << i << "," << j << ") n " << n << " k " << k << " threads " << threads << " got "
                    << h.C(i, j).real << "," << h.C(i, j).imag << " want " << static_cast<double>(h.want(i, j).real())
                    << "," << static_cast<double>(h.want(i, j).imag());
        }
      }
}

// A tree of several Hermitian leaves (and GEMM rectangles) is built.
TYPED_TEST(ThreadedHerk, TheTreeHasHermitianLeaves) {
  using T = TypeParam;
  Herk<T> h(CblasLower, CblasNoTrans, 200, 300, 0.5, false, 9);
  TVX_thread_node_t *root = h.build(7, nullptr);
  // Counted before the run, which is the last use of root.
  const TreeCount tc = count_tree<T>(root);
  run_tree(root);
  EXPECT_GE(tc.herk, 2);
  EXPECT_EQ(tc.syrk, 0);
  EXPECT_LE(tc.herk + tc.gemm, 7);
  EXPECT_TRUE(h.right());
}

// Every allocation of the build refused in turn: the missing piece is
// reported and computed at once, with the tree's bits.
TYPED_TEST(ThreadedHerk, EveryRefusedBuildAllocationStillGivesTheTriangle) {
  using T = TypeParam;
  const std::vector<qmtest::ErrorCall> sites = {
      qmtest::positional("BLAS/Tuned/Auxiliary Routines/Intel/TVX_Ssyrk", 0),
      qmtest::positional("BLAS/Tuned/Auxiliary Routines/Intel/TVX_Sgemm", 0),
      qmtest::positional("BLAS/Tuned/Auxiliary Routines/Intel/TVX_init_node", 0)};
  Herk<T> h(CblasUpper, CblasConjTrans, 200, 300, 0.5, false, 11);
  h.run(7);
  const Mat<T> good = h.C;
  // Builds and frees without running, so built counts the build's allocations alone and skip can
  // step through them.
  const long built = qmtest::count_allocations([&] { TVX_free_tree(h.build(7, nullptr)); });
  ASSERT_GT(built, 2);
  for (long skip = 0; skip < built; ++skip) {
    qmtest::ErrorRecorder rec;
    // Must precede the build, which itself computes a piece whose record is refused.
    h.restore();
    TVX_thread_node_t *root;
    {
      // The refusal ends with this scope, so the leaves run with a working allocator.
      qmtest::FailOneAllocation fail(skip);
      root = h.build(7, nullptr);
    }
    run_tree(root);
    const auto calls = rec.calls();
    ASSERT_LE(calls.size(), 1u) << skip;
    ASSERT_TRUE(h.right()) << "allocation " << skip;
    // That leaf replaces a cut, so its sums may round differently; only the tolerance check above
    // applies.
    if (calls.empty()) continue;  // the workspace of a K cut
    EXPECT_NE(std::find(sites.begin(), sites.end(), calls[0]), sites.end()) << calls[0].routine;
    EXPECT_TRUE(same_bits(h.C, good)) << "allocation " << skip;
  }
}

TYPED_TEST(ThreadedHerk, ThreadsThatCannotStartAreReportedAndTheirWorkDone) {
  using T = TypeParam;
  Herk<T> h(CblasLower, CblasNoTrans, 200, 300, 0.5, false, 13);
  h.run(7);
  const Mat<T> good = h.C;
  h.restore();
  expect_unstartable_threads_reported<T>([&](pthread_attr_t *attr) { return h.build(7, attr); });
  // Seven threads give the same cuts as in the first run, hence the same rounding, whichever
  // thread does the work.
  EXPECT_TRUE(same_bits(h.C, good));
  EXPECT_TRUE(h.right());
}

}  // namespace
}  // namespace coretest
