// The unblocked routines in all four precisions: the factors and products
// against long double, the complex diagonal rules, and the divisions that
// libf2c would abort on kept away from zero divisors.
#include <cstring>

#include "lapack/api.h"

namespace qmtest::lapack {
namespace {

template <class T>
class Unblock : public ::testing::Test {};
using All = ::testing::Types<float, double, std::complex<float>, std::complex<double>>;
TYPED_TEST_SUITE(Unblock, All);

// Takes L out of a packed factorization, where the diagonal slots hold U's entries; the ones of L
// are not stored and are put back here. Only the first k columns belong to L, so a 7 by 12 panel
// gives a 7 by 7 matrix.
template <class T>
Matrix<T> lower_unit(const Matrix<T> &a, int k) {
  Matrix<T> l(a.rows, k);
  for (int j = 0; j < k; ++j)
    for (int i = 0; i < a.rows; ++i) l(i, j) = i == j ? T(1) : i > j ? a(i, j) : T(0);
  return l;
}

TYPED_TEST(Unblock, LuOfAPanel) {
  using T = TypeParam;
  // A square, a tall and a wide panel: k is 20, 7 and 7, so L is a trapezoid in the second and U
  // in the third.
  for (auto [m, n] : {std::pair{20, 20}, {30, 7}, {7, 12}}) {
    Matrix<T> a0 = random_matrix<T>(m, n, m + 2 * n), a = a0;
    const int k = std::min(m, n);
    std::vector<int> ipiv(k);
    int info = -9;
    Api<T>::getf2(&m, &n, a.data(), &a.ld, ipiv.data(), &info);
    ASSERT_EQ(info, 0);
    Matrix<T> u(k, n), pa = a0;
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < k; ++i) u(i, j) = i <= j ? a(i, j) : T(0);
    // The interchanges are replayed on the original matrix in the order they were made, since a
    // later one may move a row that an earlier one already moved. ipiv counts from 1, hence the -
    // 1.
    for (int i = 0; i < k; ++i)
      for (int j = 0; j < n; ++j) std::swap(pa(i, j), pa(ipiv[i] - 1, j));
    EXPECT_LT(product_residual(lower_unit(a, k), u, pa), 4 * k);
  }
}

// A zero column (and a zero last pivot) gives INFO; no division by zero is
// attempted, which for the complex members would end the process.
TYPED_TEST(Unblock, SingularPanelGivesInfo) {
  using T = TypeParam;
  int n = 3, info = -9, ipiv[3];
  // By columns: the first is zero, the third twice the second. More than one pivot can therefore
  // vanish, and INFO must keep the first, 1.
  T a[9] = {T(0), T(0), T(0), T(1), T(2), T(3), T(2), T(4), T(6)};
  Api<T>::getf2(&n, &n, a, &n, ipiv, &info);
  EXPECT_EQ(info, 1);
  // The rows are (1, 2) and (2, 4). Row 2 is the pivot, the multiplier is 0.5, and the last pivot
  // is 2 - 0.5 * 4 = 0, so INFO is 2 and the interchange is still recorded.
  T b[4] = {T(1), T(2), T(2), T(4)};
  n = 2;
  Api<T>::getf2(&n, &n, b, &n, ipiv, &info);
  EXPECT_EQ(info, 2);
  EXPECT_EQ(ipiv[0], 2);
}

TYPED_TEST(Unblock, TinyPivotDividesOneByOne) {
  using T = TypeParam;
  using R = real_t<T>;
  // The pivot becomes 8 times the smallest denormal, whose reciprocal overflows in either
  // precision. Multiplying by that reciprocal would give infinity, while dividing directly gives 4
  // / 8 = 0.5 exactly.
  const R tiny = std::numeric_limits<R>::denorm_min() * 4;
  T a[2] = {T(tiny), T(tiny * 2)};
  int m = 2, one = 1, info = -9, ipiv[1];
  Api<T>::getf2(&m, &one, a, &m, ipiv, &info);
  EXPECT_EQ(info, 0);
  EXPECT_EQ(ipiv[0], 2);
  EXPECT_EQ(a[1], T(0.5));
}

TYPED_TEST(Unblock, CholeskyTriangleAndDiagonal) {
  using T = TypeParam;
  for (char uplo : {'U', 'L'}) {
    const char u[2] = {uplo, 0};
    int n = 30, info = -9;
    const Matrix<T> full = positive_definite<T>(n, 17 + uplo);
    Matrix<T> a = full;
    // The triangle that uplo does not name is filled with this value, and its bytes are compared
    // afterwards, so any write there shows up.
    const T mark = T(-9.5);
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i)
        if (uplo == 'U' ? i > j : i < j) a(i, j) = mark;
    Api<T>::potf2(u, &n, a.data(), &a.ld, &info);
    ASSERT_EQ(info, 0);
    Matrix<T> f(n, n), fh(n, n);
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        if (uplo == 'U' ? i > j : i < j) EXPECT_EQ(std::memcmp(&a(i, j), &mark, sizeof mark), 0);
        else f(i, j) = a(i, j);
      }
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) fh(j, i) = conj_of(f(i, j));
    // The upper factor satisfies A = U^H U and the lower one A = L L^H, so the conjugate transpose
    // changes sides with uplo.
    const Wide r = uplo == 'U' ? product_residual(fh, f, full) : product_residual(f, fh, full);
    EXPECT_LT(r, 4 * n) << uplo;
    for (int i = 0; i < n; ++i) EXPECT_EQ(std::imag(a(i, i)), 0);
  }
  if constexpr (qm::lapack::kComplex<T>) {
    T a[1] = {T(9, 5)};  // the imaginary part of the diagonal is not read
    int n = 1, info = -9;
    Api<T>::potf2("L", &n, a, &n, &info);
    EXPECT_EQ(info, 0);
    EXPECT_EQ(a[0], T(3, 0));
    // A pivot that is not positive stops the factorization with INFO 1, and the diagonal is left
    // holding its real part, -2, with the 7 dropped.
    a[0] = T(-2, 7);
    Api<T>::potf2("U", &n, a, &n, &info);
    EXPECT_EQ(info, 1);
    EXPECT_EQ(a[0], T(-2, 0));
  }
}

TYPED_TEST(Unblock, TriangularInverseAndProduct) {
  using T = TypeParam;
  int n = 25, info = -9;
  for (char uplo : {'U', 'L'}) {
    const char u[2] = {uplo, 0};
    Matrix<T> a = random_matrix<T>(n, n, 5 + uplo), t(n, n);
    // A real diagonal, as the factors LAUU2 is given have.
    for (int i = 0; i < n; ++i) a(i, i) = T(std::real(a(i, i)) + 3);
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i)
        if (uplo == 'U' ? i <= j : i >= j) t(i, j) = a(i, j);
    // The copy carries the other triangle's random values along; t and ti take only the named
    // triangle, so those values stay out of the product.
    Matrix<T> inv = a;
    Api<T>::trti2(u, "N", &n, inv.data(), &inv.ld, &info);
    ASSERT_EQ(info, 0);
    Matrix<T> ti(n, n), id(n, n);
    for (int j = 0; j < n; ++j) {
      id(j, j) = T(1);
      for (int i = 0; i < n; ++i)
        if (uplo == 'U' ? i <= j : i >= j) ti(i, j) = inv(i, j);
    }
    EXPECT_LT(product_residual(t, ti, id), 4 * n) << uplo;
    // LAUU2: U U^H or L^H L in the same triangle.
    Matrix<T> p = a, th(n, n);
    Api<T>::lauu2(u, &n, p.data(), &p.ld, &info);
    ASSERT_EQ(info, 0);
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) th(j, i) = conj_of(t(i, j));
    // The routine stores one triangle of a Hermitian product. The other is filled in as the
    // conjugate of its mirror element so that the full matrix can be compared.
    Matrix<T> want(n, n);
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i)
        want(i, j) = (uplo == 'U' ? i <= j : i >= j) ? p(i, j) : conj_of(p(j, i));
    const Wide r = uplo == 'U' ? product_residual(t, th, want) : product_residual(th, t, want);
    EXPECT_LT(r, 4 * n) << uplo;
    // Each diagonal element is a sum of squared magnitudes, so its imaginary part must be exactly
    // zero, not merely small.
    for (int i = 0; i < n; ++i) EXPECT_EQ(std::imag(p(i, i)), 0) << i;
  }
}

}  // namespace
}  // namespace qmtest::lapack
