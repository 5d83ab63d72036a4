// Vector updates and rotations: every path against the plain element loop,
// bit for bit, plus the special scalars.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include <quelmor/level1_real.h>

#include "real_harness.h"
#include "support/vector_sets.h"

using namespace qmtest;

namespace {

template <class T> struct R {
  static constexpr auto axpy = pick<T>(cblas_saxpy, cblas_daxpy);
  static constexpr auto axpby = pick<T>(ctarvex_saxpby, ctarvex_daxpby);
  static constexpr auto copy = pick<T>(cblas_scopy, cblas_dcopy);
  static constexpr auto swap = pick<T>(cblas_sswap, cblas_dswap);
  static constexpr auto scal = pick<T>(cblas_sscal, cblas_dscal);
  static constexpr auto set = pick<T>(ctarvex_sset, ctarvex_dset);
  static constexpr auto rot = pick<T>(cblas_srot, cblas_drot);
  static constexpr auto rotm = pick<T>(cblas_srotm, cblas_drotm);
};

// The baseline paths against the element loop.
template <class T> class RealUpdate : public qmtest::OnBaselineVectors {};
using Reals = ::testing::Types<float, double>;
TYPED_TEST_SUITE(RealUpdate, Reals);

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TYPED_TEST(RealUpdate, AxpyPathsMatchElementLoop) {
  using T = TypeParam;
  for (T alpha : {T(0.75), T(1), T(-3)}) {
    SCOPED_TRACE(alpha);
    check_pairs<T>([&](int n, T *x, int ix, T *y, int iy) { R<T>::axpy(n, alpha, x, ix, y, iy); },
                   [&](T &x, T &y) { y = x * alpha + y; });
  }
}

TYPED_TEST(RealUpdate, AxpbyPathsMatchElementLoop) {
  using T = TypeParam;
  const std::pair<T, T> scalars[] = {{T(0.75), T(-1.25)}, {T(0), T(2)}, {T(1), T(1)},
                                     {T(0.5), T(0)},      {T(1), T(0)}, {T(0), T(0)},
                                     {T(-0.0), T(-0.0)}};
  for (const auto &sc : scalars) {
    const T alpha = sc.first, beta = sc.second;
    SCOPED_TRACE(::testing::Message() << "alpha " << alpha << " beta " << beta);
    // beta 0: y := alpha*x without reading y; alpha 1 copies, alpha 0 stores alpha.
    auto op = [&](T &x, T &y) {
      if (beta != T(0)) y = alpha * x + beta * y;
      else y = alpha == T(1) ? x : alpha == T(0) ? alpha : alpha * x;
    };
    check_pairs<T>(
        [&](int n, T *x, int ix, T *y, int iy) { R<T>::axpby(n, alpha, x, ix, beta, y, iy); }, op);
  }
}

TYPED_TEST(RealUpdate, CopyAndSwapPathsMatchElementLoop) {
  using T = TypeParam;
  check_pairs<T>([](int n, T *x, int ix, T *y, int iy) { R<T>::copy(n, x, ix, y, iy); },
                 [](T &x, T &y) { y = x; });
  check_pairs<T>([](int n, T *x, int ix, T *y, int iy) { R<T>::swap(n, x, ix, y, iy); },
                 [](T &x, T &y) { std::swap(x, y); });
}

TYPED_TEST(RealUpdate, RotPathsMatchElementLoop) {
  using T = TypeParam;
  const T c = T(0.6), s = T(-0.8);
  check_pairs<T>([&](int n, T *x, int ix, T *y, int iy) { R<T>::rot(n, x, ix, y, iy, c, s); },
                 [&](T &x, T &y) {
                   const T nx = c * x + s * y, ny = c * y - s * x;
                   x = nx, y = ny;
                 });
}

TYPED_TEST(RealUpdate, RotmFlagsMatchElementLoop) {
  using T = TypeParam;
  // Flag, and the H that flag selects from P = {flag, 2, 3, 5, 7}.
  struct Case { T flag, h11, h21, h12, h22; };
  const Case cases[] = {{T(-1), 2, 3, 5, 7}, {T(0), 1, 3, 5, 1}, {T(1), 2, -1, 1, 7},
                        {T(0.5), 2, 3, 5, 7}, {T(kNaN), 2, 3, 5, 7}};
  for (const Case &h : cases) {
    SCOPED_TRACE(h.flag);
    const T P[5] = {h.flag, 2, 3, 5, 7};
    check_pairs<T>([&](int n, T *x, int ix, T *y, int iy) { R<T>::rotm(n, x, ix, y, iy, P); },
                   [&](T &x, T &y) {
                     const T nx = h.h11 * x + h.h12 * y, ny = h.h21 * x + h.h22 * y;
                     x = nx, y = ny;
                   });
  }
}

TYPED_TEST(RealUpdate, RotmFlagMinusTwoIgnoresNaNEntries) {
  using T = TypeParam;
  const T P[5] = {T(-2), T(kNaN), T(kNaN), T(kNaN), T(kNaN)};
  check_pairs<T>([&](int n, T *x, int ix, T *y, int iy) { R<T>::rotm(n, x, ix, y, iy, P); },
                 [](T &, T &) {});
}

TYPED_TEST(RealUpdate, RotmFlagOneWithZeroDiagonalExchangesWithSign) {
  using T = TypeParam;
  const T P[5] = {T(1), T(0), T(kNaN), T(kNaN), T(0)};
  T x[3] = {1, 2, 3}, y[3] = {4, 5, 6};
  R<T>::rotm(3, x, 1, y, 1, P);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(x[i], T(4 + i));
    EXPECT_EQ(y[i], -T(1 + i));
  }
}

// scal and set: one vector, incX < 1 leaves it alone.
TYPED_TEST(RealUpdate, ScalAndSetPathsMatchElementLoop) {
  using T = TypeParam;
  const long ns[] = {0, -1, 1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 33, 1000};
  std::vector<std::size_t> shifts = {0, sizeof(T), 2 * sizeof(T), 3 * sizeof(T)};
  if (sizeof(T) == 8) shifts.push_back(4);
  const T alphas[] = {T(0.75), T(1), T(0), T(-0.0), T(kNaN)};
  unsigned seed = 7;
  for (long n : ns)
    for (int inc : {1, 2, -1, 0})
      for (std::size_t sh : shifts)
        for (T alpha : alphas)
          for (bool fill : {false, true}) {
            TestVec<T> x(n, inc, sh, seed++);
            auto want = x.storage();
            if (inc > 0)
              for (long i = 0; i < n; ++i) {
                T &e = want[x.at(i)];
                if (fill) e = alpha;
                else if (alpha == T(0)) e = alpha;
                else if (alpha != T(1)) e = alpha * e;
              }
            (fill ? R<T>::set : R<T>::scal)(static_cast<int>(n), alpha, x.p(), inc);
            ASSERT_TRUE(x.matches(want)) << (fill ? "set" : "scal") << " n=" << n << " inc=" << inc
                                         << " shift=" << sh << " alpha=" << alpha;
          }
}

// Special values that the scalar tests decide on.
TYPED_TEST(RealUpdate, SpecialScalarsOnSpecialData) {
  using T = TypeParam;
  const int n = 40;
  std::vector<T> x(n, T(kInf)), y(n, T(kNaN));
  // axpy with alpha 0 (of either sign) does not touch y, even for inf in x.
  R<T>::axpy(n, T(0), x.data(), 1, y.data(), 1);
  R<T>::axpy(n, T(-0.0), x.data(), 1, y.data(), 1);
  for (T v : y) EXPECT_TRUE(std::isnan(v));
  // axpby with beta 0 overwrites the NaN y; alpha 0 gives zeros even from inf.
  R<T>::axpby(n, T(0), x.data(), 1, T(0), y.data(), 1);
  for (T v : y) EXPECT_TRUE(same_bits(v, T(0)));
  // alpha 0 and beta 2 still computes 0*inf.
  R<T>::axpby(n, T(0), x.data(), 1, T(2), y.data(), 1);
  for (T v : y) EXPECT_TRUE(std::isnan(v));
  // scal by 1 leaves NaN alone; by -0 fills with -0 without reading.
  R<T>::scal(n, T(1), y.data(), 1);
  for (T v : y) EXPECT_TRUE(std::isnan(v));
  R<T>::scal(n, T(-0.0), y.data(), 1);
  for (T v : y) EXPECT_TRUE(same_bits(v, T(-0.0)));
  // a NaN alpha is not zero or one: it multiplies.
  R<T>::axpy(n, T(kNaN), x.data(), 1, y.data(), 1);
  for (T v : y) EXPECT_TRUE(std::isnan(v));
}

// The zero-stride extension: ctarvex_?axpby with beta 0 and incX 0 stores
// alpha*x[0] whatever the length and alignment (the element loop's result).
TYPED_TEST(RealUpdate, AxpbyBetaZeroZeroIncXBroadcasts) {
  using T = TypeParam;
  for (int n : {1, 8, 16, 17, 1000})
    for (std::size_t sh : {std::size_t{0}, sizeof(T), std::size_t{4}}) {
      TestVec<T> x(1, 0, 0, 3), y(n, 1, sh, 4);
      const T x0 = x.g.get(0);
      R<T>::axpby(n, T(3), x.p(), 0, T(0), y.p(), 1);
      for (int i = 0; i < n; ++i) ASSERT_TRUE(same_bits(y.g.get(i), T(3) * x0)) << n << " " << sh;
      EXPECT_TRUE(y.g.guards_intact());
    }
}

TYPED_TEST(RealUpdate, SwapOfAnArrayWithItselfTouchesNothing) {
  using T = TypeParam;
  for (int inc : {1, 2, -1}) {
    TestVec<T> x(100, inc, 0, 9);
    R<T>::swap(100, x.p(), inc, x.p(), inc);
    EXPECT_TRUE(x.matches(x.storage()));
    EXPECT_TRUE(x.g.changed().empty());
  }
}

}  // namespace

namespace {

// A copy of a vector or matrix onto itself leaves it as it was (and is no
// overlapping block copy, which the sanitizer build would report).
TYPED_TEST(RealUpdate, CopyOntoItself) {
  using T = TypeParam;
  auto v = random_vector<T>(1000, 8);
  const auto before = v;
  R<T>::copy(1000, v.data(), 1, v.data(), 1);
  R<T>::copy(1000, v.data(), -1, v.data(), -1);
  pick<T>(sgeCopy, dgeCopy)(10, 100, v.data(), 10, v.data(), 10);
  EXPECT_EQ(v, before);
}

}  // namespace
