// On a wide set a Right multiply's or solve's element does not depend on
// where B lies: the strips' kernels (and the solves' group kernels) take
// whole strips of mr rows and the last short one through the set's two C
// paths, and neither may change a bit.
// Each call of a table is repeated with B at every element offset within
// 64 bytes (so the strips' first rows, and with a padded leading dimension
// every column, start at each place in a line), once with finite data and
// once with a row of B holding an Inf and a NaN (that row is redone on its
// own), and must give the bits of B at offset 0. The baseline may follow
// the alignment and is not held to it.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "kernels/contract.h"
#include "kernels/wide_set.h"
#include "tri_util.h"

namespace {

using namespace qmtest;

struct Shape {
  int m, n, pad;  // rows of B, the triangle's order, the padding of ldb
};
// A short last strip and none (48 rows are whole strips of every set),
// triangles of one block and of several panels.
const Shape kShapes[] = {{45, 70, 0}, {48, 300, 3}, {133, 150, 1}};

template <class T>
void trmm(const TriCase &c, int m, int n, T alpha, const T *A, int lda, T *B, int ldb) {
  if constexpr (sizeof(T) == sizeof(float))
    cblas_strmm(CblasColMajor, CBLAS_SIDE(c.side), CBLAS_UPLO(c.uplo), CBLAS_TRANSPOSE(c.trans),
                CBLAS_DIAG(c.diag), m, n, alpha, A, lda, B, ldb);
  else
    cblas_dtrmm(CblasColMajor, CBLAS_SIDE(c.side), CBLAS_UPLO(c.uplo), CBLAS_TRANSPOSE(c.trans),
                CBLAS_DIAG(c.diag), m, n, alpha, A, lda, B, ldb);
}

template <class T>
void trsm(const TriCase &c, int m, int n, T alpha, const T *A, int lda, T *B, int ldb) {
  if constexpr (sizeof(T) == sizeof(float))
    cblas_strsm(CblasColMajor, CBLAS_SIDE(c.side), CBLAS_UPLO(c.uplo), CBLAS_TRANSPOSE(c.trans),
                CBLAS_DIAG(c.diag), m, n, alpha, A, lda, B, ldb);
  else
    cblas_dtrsm(CblasColMajor, CBLAS_SIDE(c.side), CBLAS_UPLO(c.uplo), CBLAS_TRANSPOSE(c.trans),
                CBLAS_DIAG(c.diag), m, n, alpha, A, lda, B, ldb);
}

template <class T>
std::vector<T> run(bool solve, const TriCase &c, const Shape &s, const TMat<T> &A, bool nonfinite,
                   std::size_t shift) {
  TMat<T> B(s.m, s.n, s.m + s.pad, shift);
  fill_matrix(B, 11, false);
  if (nonfinite) {
    B.set(5, 3, std::numeric_limits<T>::infinity());
    B.set(5, s.n - 7, std::numeric_limits<T>::quiet_NaN());
    B.buf.snapshot();
  }
  (solve ? trsm<T> : trmm<T>)(c, s.m, s.n, T(0.75), A.data(), A.ld, B.data(), B.ld);
  EXPECT_TRUE(B.buf.only_changed(B.block())) << "B written outside its block";
  std::vector<T> out;
  for (int j = 0; j < s.n; ++j)
    for (int i = 0; i < s.m; ++i) out.push_back(B.get(i, j));
  return out;
}

template <class T>
void right_products_ignore_addresses(bool solve) {
  if (!qm::kernels::is_wide_set(qm::kernels::active_set<T>().isa))
    GTEST_SKIP() << "the baseline's order may follow the alignment";
  for (const TriCase &c : all_cases()) {
    if (c.left()) continue;
    for (const Shape &s : kShapes) {
      TMat<T> A(s.n, s.n, s.n + 1);
      fill_triangle(A, c, 5, false);
      for (bool nonfinite : {false, true}) {
        const std::vector<T> want = run<T>(solve, c, s, A, nonfinite, 0);
        for (std::size_t shift = sizeof(T); shift < 64; shift += sizeof(T)) {
          const std::vector<T> got = run<T>(solve, c, s, A, nonfinite, shift);
          ASSERT_EQ(0, std::memcmp(want.data(), got.data(), want.size() * sizeof(T)))
              << (solve ? "trsm " : "trmm ") << c.name() << " m " << s.m << " n " << s.n << " pad " << s.pad << " shift " << shift
              << (nonfinite ? " with Inf and NaN" : "");
        }
      }
      EXPECT_TRUE(A.buf.only_changed({})) << c.name() << " A written";
    }
  }
}

TEST(TriAddresses, FloatRightMultipliesIgnoreTheAddressOfB) { right_products_ignore_addresses<float>(false); }
TEST(TriAddresses, DoubleRightMultipliesIgnoreTheAddressOfB) { right_products_ignore_addresses<double>(false); }
TEST(TriAddresses, FloatRightSolvesIgnoreTheAddressOfB) { right_products_ignore_addresses<float>(true); }
TEST(TriAddresses, DoubleRightSolvesIgnoreTheAddressOfB) { right_products_ignore_addresses<double>(true); }

}  // namespace
