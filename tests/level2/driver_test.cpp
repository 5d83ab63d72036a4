// The column-major GEMV drivers TVX_sgemv and TVX_dgemv called directly (the
// double one serves the triangular solves, not cblas_dgemv): every TA code,
// block edges, staging switches, internal-form strides of both signs.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "level2/gemv.h"
#include "support/guarded.h"
#include "support/reference.h"

namespace {

struct DriverCase {
  int ta, m, n, incx, incy;  // m = length of y, n = length of x
  double alpha, beta;
};

void driver(int ta, int m, int n, float alpha, const float *a, int lda, const float *x, int incx,
            float beta, float *y, int incy) {
  TVX_sgemv(ta, m, n, alpha, a, lda, x, incx, beta, y, incy);
}
void driver(int ta, int m, int n, double alpha, const double *a, int lda, const double *x,
            int incx, double beta, double *y, int incy) {
  TVX_dgemv(ta, m, n, alpha, a, lda, x, incx, beta, y, incy);
}

template <class T>
void check(const DriverCase &c) {
  const bool plain = c.ta == CblasNoTrans || c.ta == 114;
  const int rows = plain ? c.m : c.n, cols = plain ? c.n : c.m;  // stored A
  const int lda = std::max(rows, 1) + 1;
  const auto a = qmtest::random_vector<T>(static_cast<std::size_t>(lda) * std::max(cols, 1), 1);
  const auto x = qmtest::random_vector<T>(qmtest::strided_span(c.n, c.incx), 2);
  qmtest::Guarded<T> y(qmtest::strided_span(c.m, c.incy));
  const auto yv = qmtest::random_vector<T>(y.size(), 3);
  for (std::size_t i = 0; i < y.size(); ++i) y.set(i, yv[i]);
  y.snapshot();
  // Internal form: element 0 at the top for a negative stride.
  const T *x0 = x.data() + qmtest::cblas_offset(c.n, c.incx, 0);
  T *y0 = y.data() + qmtest::cblas_offset(c.m, c.incy, 0);
  driver(c.ta, c.m, c.n, T(c.alpha), a.data(), lda, x0, c.incx, T(c.beta), y0, c.incy);
  EXPECT_TRUE(y.only_changed(qmtest::strided_indices(c.m, c.incy)));
  for (int i = 0; i < c.m; ++i) {
    const auto at = static_cast<std::size_t>(qmtest::cblas_offset(c.m, c.incy, i));
    if (c.n == 0 || (c.alpha == 0 && c.beta == 1)) {
      EXPECT_TRUE(qmtest::same_bits(y.get(at), y.saved(at))) << i;  // y untouched
      continue;
    }
    long double dot = 0, mag = 0;
    for (int k = 0; k < c.n; ++k) {
      const long double p = static_cast<long double>(plain ? a[i + k * lda] : a[k + i * lda]) *
                            x[qmtest::cblas_offset(c.n, c.incx, k)];
      dot += p;
      mag += std::fabs(p);
    }
    const long double yb = c.beta == 0 ? 0.0L : c.beta * static_cast<long double>(y.saved(at));
    const long double want = c.alpha * dot + yb;
    EXPECT_TRUE(qmtest::close(y.get(at), qmtest::lcplx(want), std::fabs(c.alpha) * mag + std::fabs(yb), c.n + 2))
        << "i " << i << " got " << y.get(at) << " want " << static_cast<double>(want);
  }
}

template <class T>
void run(int mb, int nb) {
  std::vector<DriverCase> v;
  for (int ta : {111, 112, 113, 114}) {
    // Block edges of both paths, with and without staging.
    for (int m : {mb - 1, mb, mb + 1})
      for (double alpha : {1.0, 2.0}) v.push_back({ta, m, 5, 1, 1, alpha, 0.5});
    for (int n : {nb - 1, nb, nb + 1})
      for (double alpha : {1.0, 3.0}) v.push_back({ta, 7, n, 1, 1, alpha, 1.0});
    // The staging switches: M >= N (plain), floor(M/4) >= N (transposed).
    for (int m : {3, 5, 39, 40, 41})
      for (int n : {3, 5, 10}) v.push_back({ta, m, n, 1, 1, 2.0, -1.0});
    // Strides of both signs, beta 0, alpha 0, empty x or y.
    for (auto inc : {std::pair{2, -1}, std::pair{-3, 3}, std::pair{-1, -2}})
      for (double beta : {0.0, 1.0, 0.25}) v.push_back({ta, 33, 21, inc.first, inc.second, 1.5, beta});
    v.push_back({ta, 6, 4, 1, 1, 0.0, 1.0});
    v.push_back({ta, 6, 4, -2, 2, 0.0, 3.0});
    v.push_back({ta, 6, 0, 1, 1, 2.0, 0.0});
    v.push_back({ta, 0, 4, 1, 1, 2.0, 0.0});
  }
  for (const DriverCase &c : v) {
    SCOPED_TRACE(testing::Message() << "ta " << c.ta << " m " << c.m << " n " << c.n << " inc "
                                    << c.incx << "," << c.incy << " alpha " << c.alpha << " beta "
                                    << c.beta);
    check<T>(c);
  }
}

TEST(Driver, SingleAgainstOracle) { run<float>(2416, 800); }
TEST(Driver, DoubleAgainstOracle) { run<double>(448, 816); }

}  // namespace
