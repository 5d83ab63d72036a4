// The threaded TRMM (TVX_?pttrmm_nt over TVX_Strmm), the TRSM worker on the
// same strips, and the SYMM and HEMM workers: long-double oracles on every
// option combination over thread counts 1/2/3/7, the tree rule and the
// strips it cuts, exact sums giving the serial driver's bits, refused
// allocations and threads that cannot start (same bits), the default
// handler's exit without a leaf record, and the type record's slots.
#include <algorithm>
#include <vector>

#include "core/l3_oracle.h"
#include "core/ptl3type.h"
#include "core/ptsymm.h"
#include "core/ptsyr2k.h"
#include "core/pttrmm.h"
#include "core/serial_drivers.h"
#include "support/alloc_fail.h"
#include "support/child.h"
#include "support/recorder.h"
#include "support/refusals.h"
#include "tree_util.h"

namespace coretest {
namespace {

constexpr int kThreadCounts[] = {1, 2, 3, 7};
const char *const kStrmm = "BLAS/Tuned/Auxiliary Routines/Intel/TVX_Strmm";

// B := alpha·op(A)·B or alpha·B·op(A), or the solve, on B of M x N.
template <class T, bool Solve>
struct TriCase {
  Side S;
  Uplo U;
  Trans Tr;
  Diag D;
  int M, N, X;
  T alpha;
  Mat<T> A, B;
  LMat want;
  TriCase(Side s, Uplo u, Trans t, Diag d, int M_, int N_, bool ints, unsigned seed)
      : S(s), U(u), Tr(t), D(d), M(M_), N(N_), X(s == Side::L ? M_ : N_),
        alpha(ints ? mk<T>(1, -1) : mk<T>(-1.1, 0.7)), A(X, X), B(M, N), want(M, N) {
    fill_tri(A, X, U == Uplo::U, D == Diag::U, seed);
    if (ints) {
      fill_ints(B, seed + 1);
      for (int j = 0; j < X; ++j)
        for (int i = 0; i < X; ++i)
          if (!std::isnan(A(i, j).real)) A(i, j) = mk<T>((i + 2 * j) % 3 - 1, (i * j) % 3 - 1);
    } else {
      B.fill_random(seed + 1);
    }
    A.snapshot(), B.snapshot();
    want = tri_want(A, X, U == Uplo::U, Tr, D == Diag::U, B, alpha, S == Side::L, Solve);
  }
  void restore() {
    for (int j = 0; j < N; ++j)
      for (int i = 0; i < M; ++i) B(i, j) = B.saved(i, j);
  }
  // The tree of TVX_Strmm, leaves running the TRMM or the TRSM worker.
  TVX_thread_node_t *build(unsigned threads, pthread_attr_t *attr) {
    TVX_ptl3type_t type;
    qm::core::ptl3settype<T>(&type);
    if (Solve) type.trmm0 = type.trsm0;
    return TVX_Strmm(&type, 0, threads, attr, qm::core::Prec<T>::nb, cblas(S), cblas(U), cblas(Tr), cblas(D), M, N,
                     &alpha, A.data(), A.ld(), B.data(), B.ld());
  }
  // TRMM through its decision routine; TRSM through the tree.
  void run(int threads, pthread_attr_t *attr = nullptr) {
    if (Solve) return run_tree(build(threads, attr));
    pthread_attr_t own;
    TVX_thread_init(&own);
    TVX_thread_node_t *root = qm::core::pttrmm_nt<T>(threads, attr ? attr : &own, cblas(S), cblas(U), cblas(Tr),
                                                     cblas(D), M, N, &alpha, A.data(), A.ld(), B.data(), B.ld());
    TVX_join_tree(root);
    TVX_free_tree(root);
    TVX_thread_exit(&own);
  }
  void serial() {
    qm::core::trxm<T, Solve>(static_cast<CBLAS_SIDE>(cblas(S)), static_cast<CBLAS_UPLO>(cblas(U)),
                             static_cast<CBLAS_TRANSPOSE>(cblas(Tr)), static_cast<CBLAS_DIAG>(cblas(D)), M, N, &alpha,
                             A.data(), A.ld(), B.data(), B.ld());
  }
  ::testing::AssertionResult right() const {
    if (!A.unchanged()) return ::testing::AssertionFailure() << "A written";
    if (!B.only_changed([](int, int) { return true; })) return ::testing::AssertionFailure() << "guards";
    return close_to(B, want, X);
  }
};

template <class T>
class ThreadedTri : public ::testing::Test {};
using Precisions = ::testing::Types<zcomplex, ccomplex>;
TYPED_TEST_SUITE(ThreadedTri, Precisions);

// A shape that makes a tree (both dimensions above a block) and one that
// does not.
template <class T, bool Solve>
void every_combination_on_every_count() {
  constexpr int nb = qm::core::Prec<T>::nb;
  unsigned seed = 1;
  for (const auto &shape : {std::pair{2 * nb + 5, 2 * nb + 7}, {nb, 2 * nb + 3}}) {
    const int M = shape.first, N = shape.second;
    for_each_tri([&]<Side S, Uplo U, Trans Tr, Diag D>() {
      TriCase<T, Solve> c(S, U, Tr, D, M, N, false, seed++);
      for (int threads : kThreadCounts) {
        c.restore();
        c.run(threads);
        ASSERT_TRUE(c.right()) << (Solve ? "trsm " : "trmm ") << name_of(S, U, Tr, D) << " M " << M << " N " << N
                               << " threads " << threads;
      }
    });
  }
}

TYPED_TEST(ThreadedTri, TrmmMatchesTheOracleOnEveryThreadCount) {
  every_combination_on_every_count<TypeParam, false>();
}
TYPED_TEST(ThreadedTri, TrsmStripsMatchTheOracleOnEveryThreadCount) {
  every_combination_on_every_count<TypeParam, true>();
}

// Exact sums: every strip is the serial TRMM's bits. A single leaf is the
// serial driver's own call, TRSM included.
TYPED_TEST(ThreadedTri, StripsGiveTheSerialDriversBits) {
  using T = TypeParam;
  constexpr int nb = qm::core::Prec<T>::nb;
  for (Side s : {Side::L, Side::R}) {
    TriCase<T, false> c(s, Uplo::U, Trans::C, Diag::N, 2 * nb + 5, 2 * nb + 7, true, 3);
    c.serial();
    const Mat<T> serial = c.B;
    for (int threads : kThreadCounts) {
      c.restore();
      c.run(threads);
      ASSERT_TRUE(same_bits(c.B, serial)) << "side " << int(s) << " threads " << threads;
    }
    TriCase<T, true> t(s, Uplo::L, Trans::T, Diag::N, 2 * nb + 5, 2 * nb + 7, false, 4);
    t.serial();
    const Mat<T> solved = t.B;
    t.restore();
    t.run(1);
    EXPECT_TRUE(same_bits(t.B, solved));
  }
}

// A tree exactly when M and N both exceed a block, there are more than 4
// blocks and at least two threads; never more leaves than threads or
// blocks; the strips split the columns of B (A on the left) or its rows,
// on multiples of the block.
TYPED_TEST(ThreadedTri, TreeRuleAndStrips) {
  using T = TypeParam;
  constexpr int nb = qm::core::Prec<T>::nb;
  struct Case {
    Side s;
    int M, N, threads;
    bool tree;
  };
  const Case cases[] = {{Side::L, nb, 5 * nb, 8, false},      {Side::R, 5 * nb, nb, 8, false},
                        {Side::L, nb + 1, nb + 1, 8, true},    {Side::R, nb + 1, nb + 1, 8, true},
                        {Side::L, nb + 1, nb + 1, 1, false},   {Side::L, nb + 1, nb + 1, 0, false},
                        {Side::R, 3 * nb, 4 * nb + 1, 64, true}, {Side::L, 4 * nb + 1, 3 * nb, 64, true},
                        {Side::L, 0, 3 * nb, 8, false}};
  for (const Case &c : cases) {
    TriCase<T, false> t(c.s, Uplo::L, Trans::N, Diag::U, c.M, c.N, false, 5);
    auto count = [](int x) { return idx{(x + nb - 1) / nb}; };
    const idx blocks = count(c.M) * count(c.N) * count(c.s == Side::L ? c.M : c.N);
    std::vector<TVX_pttrmm_arg_t> leaves;
    const bool tree = decide_and_run(
        [&](pthread_attr_t *attr) {
          return qm::core::pttrmm_nt<T>(c.threads, attr, cblas(c.s), CblasLower, CblasNoTrans, CblasUnit, c.M, c.N,
                                        &t.alpha, t.A.data(), t.A.ld(), t.B.data(), t.B.ld());
        },
        [&](TVX_thread_node_t *root) {
          auto walk = [&](auto &self, const TVX_thread_node_t *n) -> void {
            if (n == nullptr) return;
            if (n->fun != nullptr) leaves.push_back(*static_cast<const TVX_pttrmm_arg_t *>(n->arg));
            self(self, n->left);
            self(self, n->right);
          };
          walk(walk, root);
        });
    SCOPED_TRACE(::testing::Message() << c.M << " " << c.N << " " << c.threads);
    EXPECT_EQ(tree, c.tree);
    EXPECT_TRUE(t.right());
    if (!c.tree) continue;
    EXPECT_GE(leaves.size(), 2u);
    EXPECT_LE(static_cast<idx>(leaves.size()), std::min<idx>(c.threads, blocks));
    // In the order built: strips side by side, each but the last whole blocks.
    idx at = 0;
    for (std::size_t l = 0; l < leaves.size(); ++l) {
      const TVX_pttrmm_arg_t &r = leaves[l];
      const int width = c.s == Side::L ? r.N : r.M;
      EXPECT_EQ(c.s == Side::L ? r.M : r.N, c.s == Side::L ? c.M : c.N);
      const idx offset = c.s == Side::L ? at * t.B.ld() : at;
      EXPECT_EQ(static_cast<const T *>(r.B), t.B.data() + offset);
      if (l + 1 < leaves.size()) EXPECT_EQ(width % nb, 0);
      at += width;
    }
    EXPECT_EQ(at, c.s == Side::L ? c.N : c.M);
  }
}

// Given no thread, the builder still makes a leaf; an empty B makes none.
TYPED_TEST(ThreadedTri, TheBuilderGivenNoThreadStillMakesALeaf) {
  using T = TypeParam;
  TriCase<T, false> c(Side::R, Uplo::U, Trans::T, Diag::N, 30, 20, false, 6);
  TVX_thread_node_t *root = c.build(0, nullptr);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(count_tree<T>(root).trxm, 1);
  run_tree(root);
  EXPECT_TRUE(c.right());
  TriCase<T, false> empty(Side::L, Uplo::U, Trans::T, Diag::N, 0, 20, false, 6);
  EXPECT_EQ(empty.build(4, nullptr), nullptr);
}

// Every allocation of the build refused in turn: the missing strip is
// reported and computed at once, with the tree's bits.
TYPED_TEST(ThreadedTri, EveryRefusedBuildAllocationStillGivesB) {
  using T = TypeParam;
  constexpr int nb = qm::core::Prec<T>::nb;
  const std::vector<qmtest::ErrorCall> sites = {
      qmtest::positional(kStrmm, 0), qmtest::positional("BLAS/Tuned/Auxiliary Routines/Intel/TVX_init_node", 0)};
  TriCase<T, false> c(Side::L, Uplo::U, Trans::N, Diag::N, 2 * nb + 5, 4 * nb + 1, false, 7);
  c.run(7);
  const Mat<T> good = c.B;
  const long built = qmtest::count_allocations([&] { TVX_free_tree(c.build(7, nullptr)); });
  ASSERT_GT(built, 4);
  for (long skip = 0; skip < built; ++skip) {
    qmtest::ErrorRecorder rec;
    c.restore();
    TVX_thread_node_t *root;
    {
      qmtest::FailOneAllocation fail(skip);
      root = c.build(7, nullptr);
    }
    run_tree(root);
    const auto calls = rec.calls();
    ASSERT_EQ(calls.size(), 1u) << skip;
    EXPECT_NE(std::find(sites.begin(), sites.end(), calls[0]), sites.end()) << calls[0].routine;
    EXPECT_TRUE(same_bits(c.B, good)) << "allocation " << skip;
  }
}

// Refusals while the tree runs: a piece's GEMM update that cannot get
// its workspace takes the plain loops after its report, so the solve or
// the product is whole whatever is refused.
template <class T, bool Solve>
void refusals_while_running(Side S, Uplo U, Trans Tr, Diag D) {
  constexpr int nb = qm::core::Prec<T>::nb;
  TriCase<T, Solve> c(S, U, Tr, D, 2 * nb + 5, 2 * nb + 7, false, 9);
  const long count = qmtest::for_each_refusal(
      [&] { c.restore(); }, [&] { c.run(4); },
      [&](const qmtest::Refusal &, const std::vector<qmtest::ErrorCall> &calls) {
        for (const auto &e : calls) EXPECT_EQ(e.position, 0);
        EXPECT_TRUE(c.right());
      });
  EXPECT_GT(count, 0);
}

TYPED_TEST(ThreadedTri, RefusalsWhileTheTreeRunsStillGiveTheWholeResult) {
  using T = TypeParam;
  refusals_while_running<T, false>(Side::L, Uplo::U, Trans::N, Diag::N);
  refusals_while_running<T, true>(Side::R, Uplo::L, Trans::C, Diag::U);
}

TYPED_TEST(ThreadedTri, ThreadsThatCannotStartAreReportedAndTheirWorkDone) {
  using T = TypeParam;
  constexpr int nb = qm::core::Prec<T>::nb;
  TriCase<T, false> c(Side::R, Uplo::L, Trans::C, Diag::U, 4 * nb + 1, 2 * nb + 5, false, 8);
  c.run(7);
  const Mat<T> good = c.B;
  c.restore();
  expect_unstartable_threads_reported<T>([&](pthread_attr_t *attr) { return c.build(7, attr); });
  EXPECT_TRUE(same_bits(c.B, good));
}

QM_CHILD_SCENARIO(strmm_leaf_record_default_handler) {
  using T = zcomplex;
  Mat<T> A(20, 20), B(20, 10);
  A.fill_random(1), B.fill_random(2);
  const T alpha = mk<T>(1, 0);
  TVX_ptl3type_t type;
  qm::core::ptl3settype<T>(&type);
  qmtest::FailAllocations fail(0);
  TVX_Strmm(&type, 0, 1, nullptr, 52, CblasLeft, CblasUpper, CblasNoTrans, CblasNonUnit, 20, 10, &alpha, A.data(),
            A.ld(), B.data(), B.ld());
  return 3;  // not reached: the default handler ends the process
}

TEST(ThreadedTriReports, DefaultHandlerEndsTheProcessWithoutALeafRecord) {
  const auto r = qmtest::run_child("strmm_leaf_record_default_handler");
  EXPECT_EQ(r.exit_code, 255);
  EXPECT_EQ(r.err, "BLAS error: Parameter number 0 passed to " + std::string(kStrmm) + " had an invalid value\n");
}

// The SYMM and HEMM workers, two at once on the halves of C (its columns
// for A on the left, its rows on the right), each piece the serial
// driver's call on it.
template <class T, bool He>
void symm_halves(unsigned &seed) {
  for_each_side_uplo([&]<Side S, Uplo U>() {
    constexpr int M = 90, N = 70, half = 40;
    const bool left = S == Side::L;
    const int X = left ? M : N;
    Mat<T> A(X, X), B(M, N), C(M, N);
    fill_sym(A, X, U == Uplo::U, He, seed++);
    B.fill_random(seed++), C.fill_random(seed++);
    C.snapshot();
    const T alpha = mk<T>(0.5, -1), beta = mk<T>(-0.25, 0.5);
    const LMat want = symm_want(A, X, U == Uplo::U, He, B, C, alpha, beta, left);
    // Pieces: columns [0, half) and [half, N) on the left, rows on the right.
    auto piece = [&](int id, int from, int count) {
      const idx b = left ? idx{from} * B.ld() : from, c = left ? idx{from} * C.ld() : from;
      return leaf_of<TVX_ptsymm_arg_t>(id, &qm::core::ptsymm0<T, He>,
                                       {A.data(), &alpha, B.data() + b, &beta, C.data() + c, cblas(S), cblas(U),
                                        A.ld(), B.ld(), C.ld(), left ? M : count, left ? count : N});
    };
    const int whole = left ? N : M;
    run_tree(pair_of(piece(1, 0, half), piece(2, half, whole - half)));
    EXPECT_TRUE(close_to(C, want, X)) << (He ? "hemm " : "symm ") << int(S) << int(U);
    EXPECT_TRUE(C.only_changed([](int, int) { return true; }));
    // One piece over all of C: the serial driver's bits.
    Mat<T> serial = C;
    for (int j = 0; j < N; ++j)
      for (int i = 0; i < M; ++i) C(i, j) = serial(i, j) = C.saved(i, j);
    qm::core::symm<T, He>(static_cast<CBLAS_SIDE>(cblas(S)), static_cast<CBLAS_UPLO>(cblas(U)), M, N, &alpha,
                          A.data(), A.ld(), B.data(), B.ld(), &beta, serial.data(), serial.ld());
    run_tree(piece(0, 0, whole));
    EXPECT_TRUE(same_bits(C, serial));
  });
}

TEST(ThreadedSymmWorkers, TwoPiecesAtOnceMatchTheOracleAndOneIsTheSerialCall) {
  unsigned seed = 1;
  symm_halves<zcomplex, false>(seed);
  symm_halves<zcomplex, true>(seed);
  symm_halves<ccomplex, false>(seed);
  symm_halves<ccomplex, true>(seed);
}

// Every slot of the type record is filled; the constants are -1, 0, +1.
TYPED_TEST(ThreadedTri, TheTypeRecordHasEverySlot) {
  using T = TypeParam;
  TVX_ptl3type_t t;
  qm::core::ptl3settype<T>(&t);
  EXPECT_EQ(t.size, static_cast<int>(sizeof(T)));
  EXPECT_TRUE(qmtest::same_bits(*static_cast<const T *>(t.negone), mk<T>(-1, 0)));
  EXPECT_TRUE(qmtest::same_bits(*static_cast<const T *>(t.zero), mk<T>(0, 0)));
  EXPECT_TRUE(qmtest::same_bits(*static_cast<const T *>(t.one), mk<T>(1, 0)));
  const TVX_thread_fn workers[] = {t.geadd0, t.gemm0, t.symm0, t.hemm0, t.syrk0,
                                   t.syr2k0, t.herk0, t.her2k0, t.trmm0, t.trsm0};
  EXPECT_TRUE(std::none_of(std::begin(workers), std::end(workers), [](TVX_thread_fn f) { return f == nullptr; }));
  EXPECT_EQ(t.herk0, &qm::core::ptherk0<T>);
  EXPECT_EQ(t.trsm0, (&qm::core::pttrxm0<T, true>));
  EXPECT_EQ(t.trmm_nt, &qm::core::pttrmm_nt<T>);
  EXPECT_EQ(t.syr2k_nt, (&qm::core::ptr2k_nt<T, false>));
  EXPECT_EQ(t.her2k_nt, (&qm::core::ptr2k_nt<T, true>));
  EXPECT_NE(t.gemm_nt, nullptr);
}

}  // namespace
}  // namespace coretest
