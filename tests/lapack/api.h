// The routines of the LAPACK subset under test, by precision, and the
// oracles the tests share: random matrices, products in long double and
// scaled residuals.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "lapack/routines.h"

namespace qmtest::lapack {

template <class T>
struct Api;

#define QM_TEST_API(p, T)                                  \
  template <>                                              \
  struct Api<T> {                                          \
    static constexpr char letter = #p[0];                  \
    static constexpr auto laswp = &p##laswp_;              \
    static constexpr auto getf2 = &p##getf2_;              \
    static constexpr auto getrf = &qm_##p##getrf_;         \
    static constexpr auto getrs = &qm_##p##getrs_;         \
    static constexpr auto gesv = &qm_##p##gesv_;           \
    static constexpr auto getri = &qm_##p##getri_;         \
    static constexpr auto potf2 = &p##potf2_;              \
    static constexpr auto potrf = &qm_##p##potrf_;         \
    static constexpr auto potrs = &qm_##p##potrs_;         \
    static constexpr auto posv = &qm_##p##posv_;           \
    static constexpr auto trti2 = &p##trti2_;              \
    static constexpr auto trtri = &qm_##p##trtri_;         \
    static constexpr auto lauu2 = &p##lauu2_;              \
    static constexpr auto lauum = &qm_##p##lauum_;         \
    static constexpr auto potri = &qm_##p##potri_;         \
  };
QM_LAPACK_PRECISIONS(QM_TEST_API)
#undef QM_TEST_API

using Wide = long double;

template <class T>
using real_t = qm::lapack::real_t<T>;

template <class T>
Wide eps() {
  return std::numeric_limits<real_t<T>>::epsilon();
}

// A column-major n x m matrix with its leading dimension.
template <class T>
struct Matrix {
  int rows, cols, ld;
  std::vector<T> v;
  Matrix(int r, int c, int l = 0) : rows(r), cols(c), ld(l ? l : std::max(1, r)), v(std::size_t(ld) * std::max(1, c)) {}
  T &operator()(int i, int j) { return v[i + std::size_t(j) * ld]; }  // from 0
  const T &operator()(int i, int j) const { return v[i + std::size_t(j) * ld]; }
  T *data() { return v.data(); }
  const T *data() const { return v.data(); }
};

template <class T>
T random_value(std::mt19937 &g) {
  std::uniform_real_distribution<double> d(-1, 1);
  if constexpr (qm::lapack::kComplex<T>) return T(d(g), d(g));
  else return T(d(g));
}

template <class T>
Matrix<T> random_matrix(int r, int c, unsigned seed, int ld = 0) {
  std::mt19937 g(seed);
  Matrix<T> m(r, c, ld);
  for (auto &x : m.v) x = random_value<T>(g);
  return m;
}

template <class T>
Wide magnitude(const T &x) {
  if constexpr (qm::lapack::kComplex<T>) return std::hypot(Wide(x.real()), Wide(x.imag()));
  else return std::fabs(Wide(x));
}

template <class T>
T conj_of(const T &x) {
  if constexpr (qm::lapack::kComplex<T>) return std::conj(x);
  else return x;
}

// A Hermitian positive definite matrix: random plus n on the diagonal.
template <class T>
Matrix<T> positive_definite(int n, unsigned seed) {
  Matrix<T> a = random_matrix<T>(n, n, seed);
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < j; ++i) a(i, j) = conj_of(a(j, i));
    a(j, j) = T(std::real(a(j, j)) + n);
  }
  return a;
}

// max |element| of X * Y - Z over the largest ||X|| ||Y|| element product
// and the inner dimension, in units of the precision. The sums run down the
// columns of X (in order of k), real and imaginary parts apart.
template <class T>
Wide product_residual(const Matrix<T> &x, const Matrix<T> &y, const Matrix<T> &z) {
  Wide worst = 0, nx = 0, ny = 0;
  for (int j = 0; j < x.cols; ++j)
    for (int i = 0; i < x.rows; ++i) nx = std::max(nx, magnitude(x(i, j)));
  for (int j = 0; j < y.cols; ++j)
    for (int i = 0; i < y.rows; ++i) ny = std::max(ny, magnitude(y(i, j)));
  std::vector<Wide> re(z.rows), im(z.rows);
  for (int j = 0; j < z.cols; ++j) {
    std::fill(re.begin(), re.end(), Wide(0));
    std::fill(im.begin(), im.end(), Wide(0));
    for (int k = 0; k < x.cols; ++k) {
      const T b = y(k, j);
      const T *col = &x(0, k);
      if constexpr (qm::lapack::kComplex<T>) {
        const Wide br = b.real(), bi = b.imag();
        for (int i = 0; i < z.rows; ++i) {
          const Wide ar = col[i].real(), ai = col[i].imag();
          re[i] += ar * br - ai * bi;
          im[i] += ar * bi + ai * br;
        }
      } else {
        const Wide bw = b;
        for (int i = 0; i < z.rows; ++i) re[i] += Wide(col[i]) * bw;
      }
    }
    for (int i = 0; i < z.rows; ++i) {
      const Wide dr = re[i] - Wide(std::real(z(i, j))), di = im[i] - Wide(std::imag(z(i, j)));
      const Wide d = std::hypot(dr, di);
      if (std::isnan(d)) return d;
      worst = std::max(worst, d);
    }
  }
  const Wide scale = std::max<Wide>(nx * ny * std::max(1, x.cols), std::numeric_limits<Wide>::min());
  return worst / scale / eps<T>();
}

}  // namespace qmtest::lapack
