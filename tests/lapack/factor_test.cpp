// Factorizations, solves and inverses against products in long double, at
// the sizes where the block sizes change (24/25, 32/33, 64/65, 512/513),
// with the strict triangle opposite to UPLO checked bit for bit.
#include <cstring>

#include "lapack/api.h"

namespace qmtest::lapack {
namespace {

template <class T>
class Factor : public ::testing::Test {};
using Precisions = ::testing::Types<float, double, std::complex<float>, std::complex<double>>;
TYPED_TEST_SUITE(Factor, Precisions);

constexpr int kSizes[] = {1, 5, 24, 25, 32, 33, 64, 65, 129, 513};
// Residuals in units of eps times the order; generous for single precision.
constexpr Wide kBound = 4;

template <class T>
Matrix<T> identity(int n) {
  Matrix<T> m(n, n);
  for (int i = 0; i < n; ++i) m(i, i) = T(1);
  return m;
}

// A with the strict triangle opposite to `keep` ('U' keeps the upper one)
// replaced by a marker value, and a check that the marker is still there.
template <class T>
void mark_opposite(Matrix<T> &a, char keep) {
  for (int j = 0; j < a.cols; ++j)
    for (int i = 0; i < a.rows; ++i)
      if (keep == 'U' ? i > j : i < j) a(i, j) = T(-777.25);
}
template <class T>
bool opposite_intact(const Matrix<T> &a, char keep) {
  const T mark = T(-777.25);
  for (int j = 0; j < a.cols; ++j)
    for (int i = 0; i < a.rows; ++i)
      if ((keep == 'U' ? i > j : i < j) && std::memcmp(&a(i, j), &mark, sizeof mark) != 0)
        return false;
  return true;
}

// The triangle `uplo` of a as a full triangular matrix; `unit` gives ones
// on the diagonal.
template <class T>
Matrix<T> triangle(const Matrix<T> &a, char uplo, bool unit = false) {
  Matrix<T> t(a.rows, a.cols);
  for (int j = 0; j < a.cols; ++j)
    for (int i = 0; i < a.rows; ++i)
      if (i == j) t(i, j) = unit ? T(1) : a(i, j);
      else if (uplo == 'U' ? i < j : i > j) t(i, j) = a(i, j);
  return t;
}

template <class T>
Matrix<T> transpose(const Matrix<T> &a, bool conjugate = false) {
  Matrix<T> t(a.cols, a.rows);
  for (int j = 0; j < a.cols; ++j)
    for (int i = 0; i < a.rows; ++i) t(j, i) = conjugate ? conj_of(a(i, j)) : a(i, j);
  return t;
}
template <class T>
Matrix<T> adjoint(const Matrix<T> &a) {
  return transpose(a, true);
}

// The Hermitian matrix whose triangle `uplo` a holds.
template <class T>
Matrix<T> hermitian(const Matrix<T> &a, char uplo) {
  Matrix<T> h = triangle(a, uplo);
  for (int j = 0; j < a.cols; ++j)
    for (int i = 0; i < a.rows; ++i)
      if (uplo == 'U' ? i > j : i < j) h(i, j) = conj_of(h(j, i));
  return h;
}

TYPED_TEST(Factor, LuSolvesWithEachTranspose) {
  using T = TypeParam;
  for (int n : kSizes)
    for (const char *trans : {"N", "t", "C"}) {
      const int nrhs = 3, ld = n + 3;
      Matrix<T> a0 = random_matrix<T>(n, n, 11 + n, ld), a = a0;
      Matrix<T> b0 = random_matrix<T>(n, nrhs, 7 + n), x = b0;
      std::vector<int> ipiv(n);
      int info = -9;
      Api<T>::getrf(&n, &n, a.data(), &a.ld, ipiv.data(), &info);
      ASSERT_EQ(info, 0);
      Api<T>::getrs(trans, &n, &nrhs, a.data(), &a.ld, ipiv.data(), x.data(), &x.ld, &info);
      ASSERT_EQ(info, 0);
      // T is the transpose, C the conjugate transpose (the transpose for
      // the real members).
      const Matrix<T> op = trans[0] == 'N' ? a0 : transpose(a0, trans[0] == 'C');
      EXPECT_LT(product_residual(op, x, b0), kBound * n) << n << trans;
    }
}

TYPED_TEST(Factor, RectangularLuReproducesTheRows) {
  using T = TypeParam;
  for (auto [m, n] : {std::pair{70, 40}, {40, 70}, {33, 100}, {513, 65}}) {
    Matrix<T> a0 = random_matrix<T>(m, n, m * 3 + n), a = a0;
    const int k = std::min(m, n);
    std::vector<int> ipiv(k);
    int info = -9;
    Api<T>::getrf(&m, &n, a.data(), &a.ld, ipiv.data(), &info);
    ASSERT_EQ(info, 0);
    Matrix<T> l(m, k), u(k, n), pa = a0;
    for (int j = 0; j < k; ++j)
      for (int i = 0; i < m; ++i) l(i, j) = i == j ? T(1) : i > j ? a(i, j) : T(0);
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < k; ++i) u(i, j) = i <= j ? a(i, j) : T(0);
    for (int i = 0; i < k; ++i) {
      EXPECT_GE(ipiv[i], i + 1);
      for (int j = 0; j < n; ++j) std::swap(pa(i, j), pa(ipiv[i] - 1, j));
    }
    EXPECT_LT(product_residual(l, u, pa), kBound * k) << m << "x" << n;
  }
}

TYPED_TEST(Factor, GesvAndGetriInvert) {
  using T = TypeParam;
  for (int n : kSizes) {
    Matrix<T> a0 = random_matrix<T>(n, n, 5 * n + 1), a = a0;
    Matrix<T> x = identity<T>(n);
    std::vector<int> ipiv(n);
    int info = -9;
    Api<T>::gesv(&n, &n, a.data(), &a.ld, ipiv.data(), x.data(), &x.ld, &info);
    ASSERT_EQ(info, 0);
    EXPECT_LT(product_residual(a0, x, identity<T>(n)), kBound * n) << n;
    // The same factors inverted in place, with the optimal and a short
    // workspace (the unblocked sweep).
    for (bool short_work : {false, true}) {
      Matrix<T> inv = a;
      int lwork = -1;
      T query;
      Api<T>::getri(&n, inv.data(), &inv.ld, ipiv.data(), &query, &lwork, &info);
      lwork = short_work ? n : static_cast<int>(std::real(query));
      std::vector<T> work(std::max(1, lwork));
      Api<T>::getri(&n, inv.data(), &inv.ld, ipiv.data(), work.data(), &lwork, &info);
      ASSERT_EQ(info, 0);
      EXPECT_LT(product_residual(a0, inv, identity<T>(n)), kBound * n) << n << short_work;
    }
  }
}

TYPED_TEST(Factor, CholeskySolvesAndLeavesTheOtherTriangle) {
  using T = TypeParam;
  for (int n : kSizes)
    for (char uplo : {'U', 'L'}) {
      const char u[2] = {uplo, 0};
      const int nrhs = 2;
      const Matrix<T> full = positive_definite<T>(n, 3 * n + uplo);
      Matrix<T> a = full;
      mark_opposite(a, uplo);
      // The imaginary parts of the diagonal are not read; the factor's and
      // the inverse's diagonals are real.
      if constexpr (qm::lapack::kComplex<T>)
        for (int i = 0; i < n; ++i) a(i, i) = T(a(i, i).real(), 0.5);
      auto diagonal_real = [&] {
        for (int i = 0; i < n; ++i)
          if (std::imag(a(i, i)) != 0) return false;
        return true;
      };
      Matrix<T> b0 = random_matrix<T>(n, nrhs, n), x = b0;
      int info = -9;
      Api<T>::posv(u, &n, &nrhs, a.data(), &a.ld, x.data(), &x.ld, &info);
      ASSERT_EQ(info, 0);
      EXPECT_TRUE(opposite_intact(a, uplo)) << n << uplo;
      EXPECT_TRUE(diagonal_real()) << n << uplo;
      EXPECT_LT(product_residual(full, x, b0), kBound * n) << n << uplo;
      // The factor: U^H U or L L^H is the matrix again.
      const Matrix<T> f = triangle(a, uplo);
      const Wide r = uplo == 'U' ? product_residual(adjoint(f), f, full)
                                 : product_residual(f, adjoint(f), full);
      EXPECT_LT(r, kBound * n) << n << uplo;
      // Its inverse through POTRI, in the same triangle.
      Api<T>::potri(u, &n, a.data(), &a.ld, &info);
      ASSERT_EQ(info, 0);
      EXPECT_TRUE(opposite_intact(a, uplo)) << n << uplo;
      EXPECT_TRUE(diagonal_real()) << n << uplo;
      EXPECT_LT(product_residual(full, hermitian(a, uplo), identity<T>(n)), kBound * n * n)
          << n << uplo;
    }
}

TYPED_TEST(Factor, TriangularInverseAndProduct) {
  using T = TypeParam;
  for (int n : kSizes)
    for (char uplo : {'U', 'L'})
      for (char diag : {'N', 'U'}) {
        const char u[2] = {uplo, 0}, d[2] = {diag, 0};
        Matrix<T> a = random_matrix<T>(n, n, 9 * n + uplo + diag);
        // A random unit triangle of order 513 has an inverse past the range
        // of float; a quarter of the size keeps it near 1e4.
        if (diag == 'U')
          for (auto &x : a.v) x *= real_t<T>(0.25);
        for (int i = 0; i < n; ++i) a(i, i) = diag == 'U' ? T(1234.5) : a(i, i) + T(2);
        mark_opposite(a, uplo);
        const Matrix<T> t = triangle(a, uplo, diag == 'U');
        int info = -9;
        Api<T>::trtri(u, d, &n, a.data(), &a.ld, &info);
        ASSERT_EQ(info, 0);
        EXPECT_TRUE(opposite_intact(a, uplo));
        if (diag == 'U')
          for (int i = 0; i < n; ++i) EXPECT_EQ(a(i, i), T(1234.5));
        EXPECT_LT(product_residual(t, triangle(a, uplo, diag == 'U'), identity<T>(n)),
                  kBound * n * 4)
            << n << uplo << diag;
      }
  for (int n : kSizes)
    for (char uplo : {'U', 'L'}) {
      const char u[2] = {uplo, 0};
      Matrix<T> a = random_matrix<T>(n, n, 4 * n + uplo);
      // A factor as POTRF leaves it: a real diagonal (LAUU2 reads only its
      // real part, the blocked products all of it).
      for (int i = 0; i < n; ++i) a(i, i) = T(std::real(a(i, i)));
      mark_opposite(a, uplo);
      const Matrix<T> t = triangle(a, uplo);
      int info = -9;
      Api<T>::lauum(u, &n, a.data(), &a.ld, &info);
      ASSERT_EQ(info, 0);
      EXPECT_TRUE(opposite_intact(a, uplo));
      const Matrix<T> want_l = uplo == 'U' ? t : adjoint(t), want_r = uplo == 'U' ? adjoint(t) : t;
      EXPECT_LT(product_residual(want_l, want_r, hermitian(a, uplo)), kBound * n) << n << uplo;
    }
}

}  // namespace
}  // namespace qmtest::lapack
