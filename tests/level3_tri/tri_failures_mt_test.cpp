// TRSM and TRMM under refused allocations: every allocation a call makes
// refused in turn (alone, and with all after it), on 1 and 4 threads and
// through the row-major front ends, on problems of several strips, panels
// and diagonal blocks. The result must be exact (TRSM gives X back, TRMM
// the integer product), nothing outside B changed, at most one report per
// refusal: a strip without its panel space runs its block routine, whose
// GEMM updates get their tiles done without workspace.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "level3/tri/trsm_mt.h"
#include "support/refusals.h"
#include "tri_util.h"

namespace {

using namespace qmtest;

template <class T>
std::string gemm_path() {
  return packed_path<T>("gemm_repack");
}

// threads 0: the row-major front end on the same memory (Side and Uplo
// flipped, M and N exchanged).
template <class T>
void run(bool solve, const TriCase &c, int m, int n, int threads, T alpha, const TMat<T> &A,
         TMat<T> &B) {
  const T *a = A.buf.data();
  if (threads > 0) {
    if (solve)
      qm::tri::trsm_mt<T>(c.side, c.uplo, c.trans, c.diag, m, n, alpha, a, A.ld, B.data(), B.ld,
                          threads);
    else
      qm::tri::trmm_mt<T>(c.side, c.uplo, c.trans, c.diag, m, n, alpha, a, A.ld, B.data(), B.ld,
                          threads);
    return;
  }
  const auto s = CBLAS_SIDE(c.left() ? CblasRight : CblasLeft);
  const auto u = CBLAS_UPLO(c.uplo == CblasUpper ? CblasLower : CblasUpper);
  const auto t = CBLAS_TRANSPOSE(c.trans);
  const auto d = CBLAS_DIAG(c.diag);
  if constexpr (sizeof(T) == sizeof(double)) {
    if (solve) cblas_dtrsm(CblasRowMajor, s, u, t, d, n, m, alpha, a, A.ld, B.data(), B.ld);
    else cblas_dtrmm(CblasRowMajor, s, u, t, d, n, m, alpha, a, A.ld, B.data(), B.ld);
  } else {
    if (solve) cblas_strsm(CblasRowMajor, s, u, t, d, n, m, alpha, a, A.ld, B.data(), B.ld);
    else cblas_strmm(CblasRowMajor, s, u, t, d, n, m, alpha, a, A.ld, B.data(), B.ld);
  }
}

template <class T>
void refusal_table(bool solve, const TriCase &c, int m, int n, int threads) {
  SCOPED_TRACE(::testing::Message() << (solve ? "trsm " : "trmm ") << c.name() << " " << m << "x"
                                    << n << " threads=" << threads << " size " << sizeof(T));
  const int k = c.left() ? m : n;
  TMat<T> A(k, k, k + 1), X(m, n, m), B(m, n, m + 2);
  fill_triangle(A, c, 21, true);
  fill_matrix(X, 22, true);
  const T alpha = T(2);
  // TRSM: B = op(A)*X / 2 gives X back; TRMM: B = X gives 2*op(A)*X.
  const auto prod = tri_product(A, c, X, solve ? 0.5L : 2.0L);
  auto setup = [&] {
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < m; ++i)
        B.set(i, j, solve ? T(prod[i + static_cast<std::size_t>(j) * m]) : X.get(i, j));
    B.buf.snapshot();
  };
  std::set<std::string> seen;
  const long count = for_each_refusal(
      setup, [&] { run<T>(solve, c, m, n, threads, alpha, A, B); },
      [&](const Refusal &r, const std::vector<ErrorCall> &calls) {
        expect_internal_reports(r, calls, {gemm_path<T>()}, &seen);
        int bad = 0;
        for (int j = 0; j < n && bad < 3; ++j)
          for (int i = 0; i < m && bad < 3; ++i) {
            const T want = solve ? X.get(i, j) : T(prod[i + static_cast<std::size_t>(j) * m]);
            if (!(B.get(i, j) == want)) {
              ADD_FAILURE() << "B(" << i << "," << j << ") = " << B.get(i, j) << ", expected " << want;
              ++bad;
            }
          }
        EXPECT_TRUE(B.buf.only_changed(B.block()));
        EXPECT_TRUE(A.buf.only_changed({}));
      });
  ASSERT_GT(count, 0);
  EXPECT_TRUE(seen.count(gemm_path<T>()));
}

// Each Side with both walks, each thread setting; a triangle of two
// panels, two strips or more on 4 threads.
TEST(TriangularRefusals, ExactWhicheverAllocationIsRefused) {
  const std::pair<TriCase, int> cases[] = {
      {{CblasLeft, CblasLower, CblasNoTrans, CblasNonUnit}, 4},
      {{CblasLeft, CblasUpper, CblasTrans, CblasUnit}, 1},
      {{CblasRight, CblasUpper, CblasNoTrans, CblasNonUnit}, 0},
      {{CblasRight, CblasLower, CblasTrans, CblasUnit}, 4},
      {{CblasLeft, CblasUpper, CblasNoTrans, CblasUnit}, 0},
      {{CblasRight, CblasLower, CblasNoTrans, CblasNonUnit}, 1}};
  for (const auto &[c, threads] : cases)
    for (bool solve : {true, false}) {
      refusal_table<double>(solve, c, c.left() ? 150 : 70, c.left() ? 70 : 150, threads);
      refusal_table<float>(solve, c, c.left() ? 141 : 66, c.left() ? 66 : 141, threads);
    }
  // Two of the wide sets' deeper panels, their diagonal blocks in halves.
  for (const auto &[c, threads] : {cases[0], cases[3]})
    for (bool solve : {true, false})
      refusal_table<double>(solve, c, c.left() ? 300 : 40, c.left() ? 40 : 300, threads);
}

// The TRMM leaves take the odd last row of a Right product (stride ldb)
// through the Level 2 product in a copy of their own: no workspace, so
// nothing to lose between its scaling and its product.
template <class T>
void leaf_tail(const TriCase &c, int m, int n, int threads, T alpha) {
  TMat<T> A(n, n, n + 1), B(m, n, m + 2);
  fill_triangle(A, c, 31, true);
  fill_matrix(B, 32, true);
  const auto want = tri_product(A, c, B, alpha);
  EXPECT_EQ(count_allocations([&] { run<T>(false, c, m, n, threads, alpha, A, B); }), 0) << c.name();
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < m; ++i)
      ASSERT_EQ(B.get(i, j), T(want[i + static_cast<std::size_t>(j) * m])) << c.name();
}

TEST(TriangularRefusals, LeafTailsAllocateNothing) {
  for (const TriCase &c : all_cases())
    if (!c.left()) {
      leaf_tail<double>(c, 7, 40, 4, 2.0);
      leaf_tail<float>(c, 5, 33, 1, 0.5f);
    }
}

}  // namespace
