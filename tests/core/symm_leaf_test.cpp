// The SYMM and HEMM leaves and the Hermitian expansion: which path each
// leaf takes on either side of its threshold, the product on both against
// the oracle, and what a leaf does when its workspace or its GEMM fails.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/core_util.h"
#include "core/hecopy.h"
#include "core/l3_oracle.h"
#include "core/ref_symm.h"
#include "core/symm_leaf.h"
#include "support/alloc_fail.h"
#include "support/default_exit.h"
#include "support/recorder.h"
#include "support/refusals.h"

namespace coretest {
namespace {

// ---- The Hermitian expansion ----

template <class T>
void check_hecopy(bool upper, int n) {
  using R = qmtest::real_t<T>;
  Mat<T> A(n, n);
  fill_sym(A, n, upper, true, 7 + n);
  // A +0 imaginary part in the stored triangle must come back mirrored as
  // −0: the conjugate flips the sign bit.
  if (n > 2) (upper ? A(0, 2) : A(2, 0)).imag = R(0);
  A.snapshot();
  Mat<T> W(n, n, 0);
  W.fill(mk<T>(99, 99));
  W.snapshot();
  (upper ? qm::core::hecopy<T, Uplo::U> : qm::core::hecopy<T, Uplo::L>)(n, A.data(), A.ld(), W.data());
  EXPECT_TRUE(A.unchanged());
  EXPECT_TRUE(W.only_changed([](int, int) { return true; }));
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const bool stored = upper ? i < j : i > j;
      T want = stored ? A(i, j) : A(j, i);
      if (!stored) want.imag = -want.imag;
      if (i == j) want = T{A(j, j).real, R(0)};
      EXPECT_TRUE(qmtest::same_bits(W(i, j), want)) << i << "," << j;
    }
  if (n > 2) EXPECT_TRUE(std::signbit((upper ? W(2, 0) : W(0, 2)).imag));
}

TEST(CoreHecopy, StoredTriangleMirroredConjugatedAndARealDiagonal) {
  for (bool upper : {false, true})
    for (int n : {0, 1, 2, 7}) {
      SCOPED_TRACE(::testing::Message() << (upper ? "U" : "L") << " N " << n);
      check_hecopy<ccomplex>(upper, n);
      check_hecopy<zcomplex>(upper, n);
    }
  // The names reach the four members.
  EXPECT_EQ(&TVX_checopyL, (&qm::core::hecopy<ccomplex, Uplo::L>));
  EXPECT_EQ(&TVX_zhecopyU, (&qm::core::hecopy<zcomplex, Uplo::U>));
}

// ---- The leaves ----

template <class T>
struct SymmLeafEntry {
  qm::core::SymmLeaf *leaf;
  bool herm, left, upper;
  const char *file;  // the report's file part
};

// The eight leaves of a precision, in the order herm, side, uplo.
template <class T>
std::vector<SymmLeafEntry<T>> symm_leaves() {
  using qm::core::symm_leaf;
  const char *files[] = {"TVX_symmLL", "TVX_symmLU", "TVX_symmRL", "TVX_symmRU",
                         "TVX_hemmLL", "TVX_hemmLU", "TVX_hemmRL", "TVX_hemmRU"};
  return [&]<int... I>(std::integer_sequence<int, I...>) {
    return std::vector<SymmLeafEntry<T>>{{&symm_leaf<T, bool(I / 4), Side(I / 2 % 2), Uplo(I % 2)>, bool(I / 4),
                                          I / 2 % 2 == 0, I % 2 == 1, files[I]}...};
  }(std::make_integer_sequence<int, 8>{});
}

TEST(CoreSymmLeaf, TheNamesReachTheirMembers) {
  EXPECT_EQ(&TVX_csymmLL, symm_leaves<ccomplex>()[0].leaf);
  EXPECT_EQ(&TVX_csymmRU, symm_leaves<ccomplex>()[3].leaf);
  EXPECT_EQ(&TVX_chemmLU, symm_leaves<ccomplex>()[5].leaf);
  EXPECT_EQ(&TVX_zsymmRL, symm_leaves<zcomplex>()[2].leaf);
  EXPECT_EQ(&TVX_zhemmLL, symm_leaves<zcomplex>()[4].leaf);
  EXPECT_EQ(&TVX_zhemmRU, symm_leaves<zcomplex>()[7].leaf);
}

template <class T>
std::string leaf_path(const char *file) {
  return std::string("BLAS/Tuned/Level 3/") + (sizeof(T) == 8 ? "Single" : "Double") + " Complex/Intel/" + file;
}

// One leaf call's operands: A K×K with NaN where it must not be read, B
// and C M×N (C NaN when beta is zero), and the oracle.
template <class T>
struct SymmProblem {
  SymmLeafEntry<T> e;
  int M, N, K;
  T alpha, beta;
  Mat<T> A, B, C;
  LMat want;

  SymmProblem(const SymmLeafEntry<T> &e_, int K_, int D, T alpha_, T beta_, unsigned seed)
      : e(e_), M(e.left ? K_ : D), N(e.left ? D : K_), K(K_), alpha(alpha_), beta(beta_), A(K, K),
        B(M, N), C(M, N), want(M, N) {
    fill_sym(A, K, e.upper, e.herm, seed);
    B.fill_random(seed + 1);
    C.fill_random(seed + 2);
    if (qm::is_zero(beta)) C.fill(mk<T>(kNaN, kNaN));
    A.snapshot(), B.snapshot(), C.snapshot();
    want = symm_want(A, K, e.upper, e.herm, B, C, alpha, beta, e.left);
  }
  void run(Mat<T> &out) {
    e.leaf(M, N, &alpha, A.data(), A.ld(), B.data(), B.ld(), &beta, out.data(), out.ld());
  }
  // The reference loops on a copy of the original C.
  Mat<T> by_reference() const {
    Mat<T> R(M, N);
    for (int j = 0; j < N; ++j)
      for (int i = 0; i < M; ++i) R(i, j) = C.saved(i, j);
    const int side = e.left ? CblasLeft : CblasRight, uplo = e.upper ? CblasUpper : CblasLower;
    (e.herm ? qm::core::refsymm<T, true> : qm::core::refsymm<T, false>)(
        side, uplo, M, N, &alpha, A.data(), A.ld(), B.data(), B.ld(), &beta, R.data(), R.ld());
    return R;
  }
  void expect_operands_kept() const { EXPECT_TRUE(A.unchanged() && B.unchanged()); }
};

// D below the threshold (41 single, 33 double complex) takes the loops:
// no allocation and their bits; from it on the copy and the GEMM.
template <class T>
void check_paths(unsigned &seed) {
  const int from = sizeof(T) == 8 ? 41 : 33;
  struct Scalars {
    double ar, ai, br, bi;
  };
  const Scalars kScalars[] = {{0.8, -0.6, -0.5, 0.25}, {0, 0, 0.5, 0}, {1, 0, 0, 0}};
  for (const auto &e : symm_leaves<T>())
    for (int D : {32, 33, 40, 41})
      for (int K : {1, 9})
        for (const Scalars &s : kScalars) {
          SCOPED_TRACE(::testing::Message() << e.file << " D " << D << " K " << K << " alpha " << s.ar);
          SymmProblem<T> p(e, K, D, mk<T>(s.ar, s.ai), mk<T>(s.br, s.bi), seed++);
          const long allocs = qmtest::count_allocations([&] { p.run(p.C); });
          EXPECT_TRUE(close_to(p.C, p.want, K));
          EXPECT_TRUE(p.C.only_changed([](int, int) { return true; }));
          p.expect_operands_kept();
          if (D < from) {
            EXPECT_EQ(allocs, 0);
            EXPECT_TRUE(same_bits(p.C, p.by_reference()));
          } else {
            EXPECT_GE(allocs, 1);
          }
        }
}

TEST(CoreSymmLeaf, EachLeafOnBothSidesOfItsThreshold) {
  unsigned seed = 1;
  check_paths<ccomplex>(seed);
  check_paths<zcomplex>(seed);
}

// The largest block the recursion hands on, on the copy path.
TEST(CoreSymmLeaf, AWholeRecursionBlock) {
  unsigned seed = 50;
  for (const auto &e : symm_leaves<ccomplex>()) {
    SymmProblem<ccomplex> p(e, 80, 41, mk<ccomplex>(0.3, 0.9), mk<ccomplex>(0.5, -1), seed++);
    p.run(p.C);
    EXPECT_TRUE(close_to(p.C, p.want, 80)) << e.file;
  }
  for (const auto &e : symm_leaves<zcomplex>()) {
    SymmProblem<zcomplex> p(e, 52, 33, mk<zcomplex>(0.3, 0.9), mk<zcomplex>(0.5, -1), seed++);
    p.run(p.C);
    EXPECT_TRUE(close_to(p.C, p.want, 52)) << e.file;
  }
}

// No workspace: the leaf reports it by its own path and finishes with the
// loops (their bits), never touching the missing W.
template <class T>
void check_without_workspace() {
  unsigned seed = 70;
  for (const auto &e : symm_leaves<T>()) {
    SCOPED_TRACE(e.file);
    SymmProblem<T> p(e, 6, 41, mk<T>(0.8, -0.6), mk<T>(-0.5, 0.25), seed++);
    qmtest::ErrorRecorder rec;
    {
      qmtest::FailAllocations refuse;
      p.run(p.C);
    }
    EXPECT_EQ(rec.calls(), std::vector<qmtest::ErrorCall>{qmtest::positional(leaf_path<T>(e.file), 0)});
    EXPECT_TRUE(same_bits(p.C, p.by_reference()));
    EXPECT_TRUE(p.C.only_changed([](int, int) { return true; }));
    p.expect_operands_kept();
  }
}

TEST(CoreSymmLeaf, WithoutWorkspaceItReportsAndFinishesThroughTheLoops) {
  check_without_workspace<ccomplex>();
  check_without_workspace<zcomplex>();
}

// Whichever allocation is refused, in the leaf or in its GEMM, C ends as
// the complete product: a GEMM that gives up leaves C as it was and the
// leaf then runs the loops.
template <class T>
void check_every_refusal(const SymmLeafEntry<T> &e, int K, int D) {
  SymmProblem<T> p(e, K, D, mk<T>(0.8, -0.6), mk<T>(-0.5, 0.25), 90);
  Mat<T> out(p.M, p.N);
  const long count = qmtest::for_each_refusal(
      [&] {
        for (int j = 0; j < p.N; ++j)
          for (int i = 0; i < p.M; ++i) out(i, j) = p.C(i, j);
        out.snapshot();
      },
      [&] { p.run(out); },
      [&](const qmtest::Refusal &r, const std::vector<qmtest::ErrorCall> &calls) {
        EXPECT_TRUE(close_to(out, p.want, K));
        EXPECT_TRUE(out.only_changed([](int, int) { return true; }));
        for (const auto &c : calls) EXPECT_EQ(c.position, 0);
        if (r.k == 0)
          EXPECT_EQ(calls, std::vector<qmtest::ErrorCall>{qmtest::positional(leaf_path<T>(e.file), 0)});
      });
  EXPECT_GE(count, 1);
  p.expect_operands_kept();
}

TEST(CoreSymmLeaf, EveryRefusedAllocationStillGivesTheWholeProduct) {
  for (const auto &e : symm_leaves<ccomplex>()) {
    SCOPED_TRACE(e.file);
    check_every_refusal<ccomplex>(e, 80, 200);
  }
  for (const auto &e : symm_leaves<zcomplex>()) {
    SCOPED_TRACE(e.file);
    check_every_refusal<zcomplex>(e, 52, 200);
  }
}

QM_CHILD_SCENARIO(hemm_leaf_refused_z) {
  const int n = 40;
  std::vector<zcomplex> a(n * n), b(n * n), c(n * n);
  const zcomplex one{1, 0};
  qmtest::FailAllocations refuse;
  TVX_zhemmRU(n, n, &one, a.data(), n, b.data(), n, &one, c.data(), n);
  return 0;  // not reached
}
QM_CHILD_SCENARIO(symm_leaf_refused_c) {
  const int n = 41;
  std::vector<ccomplex> a(n * n), b(n * n), c(n * n);
  const ccomplex one{1, 0};
  qmtest::FailAllocations refuse;
  TVX_csymmLU(n, n, &one, a.data(), n, b.data(), n, &one, c.data(), n);
  return 0;
}

TEST(CoreSymmLeafExit, ARefusalUnderTheDefaultHandlerEndsTheProcess) {
  qmtest::expect_default_exit("hemm_leaf_refused_z",
                              "BLAS error: Parameter number 0 passed to BLAS/Tuned/Level 3/Double "
                              "Complex/Intel/TVX_hemmRU had an invalid value\n");
  qmtest::expect_default_exit("symm_leaf_refused_c",
                              "BLAS error: Parameter number 0 passed to BLAS/Tuned/Level 3/Single "
                              "Complex/Intel/TVX_symmLU had an invalid value\n");
}

}  // namespace
}  // namespace coretest
