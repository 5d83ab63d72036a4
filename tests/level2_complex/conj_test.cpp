// The conjugating vector routines against scalar models of their formulas,
// bit for bit (the build has no FMA contraction), with the dispatch of
// axpbyConj to its variants, alpha zero and negative increments.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "level2/complex_conj.h"
#include "support/reference.h"

namespace {

// Holds no state; it only gives the typed tests a suite to be instantiated from, once for each
// precision.
template <class C> class Conj : public ::testing::Test {};
using Precisions = ::testing::Types<TVX_ccomplex_t, TVX_zcomplex_t>;
TYPED_TEST_SUITE(Conj, Precisions);

template <class C> using R = qmtest::real_t<C>;
// Bitwise equality: unlike ==, it tells +0 from -0 and accepts a NaN with identical bits.
template <class C> bool same(const C &a, const C &b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The formulas of each variant: alpha*conj(x) + beta*y.
template <class C> C model(qm::l2c::ConjVariant v, C a, C b, C x, C y) {
  using enum qm::l2c::ConjVariant;
  // Kept in the element's own real type, so single-precision cases round at single precision as
  // the routines do.
  const R<C> ar = a.real, ai = a.imag, br = b.real, bi = b.imag, xr = x.real, xi = x.imag, yr = y.real,
             yi = y.imag;
  // With a = ar + i*ai, a*conj(x) is (ar*xr + ai*xi) + i*(ai*xr - ar*xi). The Xi0 variants drop
  // the products of a zero imaginary part. The parentheses matter: regrouping a sum can change its
  // rounding and break the bitwise comparison.
  switch (v) {
    case a1_bX: return {(br * yr - bi * yi) + xr, (bi * yr + br * yi) - xi};
    case a1_bXi0: return {br * yr + xr, br * yi - xi};
    case aX_bX: return {(br * yr - bi * yi) + (ar * xr + ai * xi), (bi * yr + br * yi) + (ai * xr - ar * xi)};
    case aX_bXi0: return {br * yr + (ar * xr + ai * xi), (ai * xr - ar * xi) + br * yi};
    case aXi0_bX: return {ar * xr + (br * yr - bi * yi), (bi * yr + br * yi) - ar * xi};
    case aXi0_bXi0: return {br * yr + ar * xr, br * yi - ar * xi};
  }
  // Reached only if v is none of the enumerators handled above.
  return {};
}

template <class C> std::vector<C> values(int n, unsigned seed) { return qmtest::random_vector<C>(n, seed); }

// axpbyConj picks the variant by the scalars' classes; the result is its
// formula's, bit for bit, with negative increments walking down.
TYPED_TEST(Conj, AxpbyConjDispatchesToTheFormulas) {
  using C = TypeParam;
  using enum qm::l2c::ConjVariant;
  struct Case { C a, b; qm::l2c::ConjVariant v; };
  // One pair of scalars for each variant. For example a = (2, 0) and b = (0.5, -1) have a zero and
  // a nonzero imaginary part, which selects aXi0_bX; a = (1, 0) goes to the a1 variants instead of
  // aXi0.
  const Case cases[] = {{{1, 0}, {2, 0}, a1_bXi0}, {{1, 0}, {0, 1}, a1_bX},     {{2, 0}, {0.5, 0}, aXi0_bXi0},
                        {{2, 0}, {0.5, -1}, aXi0_bX}, {{1, 1}, {3, 0}, aX_bXi0}, {{1, -0.75}, {0.25, 2}, aX_bX}};
  const int n = 7;
  for (const Case &c : cases)
    for (int incx : {1, -2})
      for (int incy : {1, 3, -1}) {
        // 21 elements cover the widest walk, 7 elements at increment 3, whose last index is 18. y0
        // keeps the input because y is overwritten in place.
        auto x = values<C>(n * 3, 1), y = values<C>(n * 3, 2), y0 = y;
        const auto ax = static_cast<long>(std::abs(incx)), ay = static_cast<long>(std::abs(incy));
        // The routine expects a pointer to the first element it visits, not to the lowest address.
        // For incx = -2 that is index 6*2 = 12, from which it walks down to 0.
        const C *xp = x.data() + (incx < 0 ? (n - 1) * ax : 0);
        C *yp = y.data() + (incy < 0 ? (n - 1) * ay : 0);
        qm::l2c::axpbyConj(n, &c.a, xp, incx, &c.b, yp, incy);
        for (long k = 0; k < n; ++k) {
          // Maps step k to its place in the vector. With incx = -2, k = 0 gives index 12 and k = 6
          // gives index 0, matching the start pointer above.
          const long xi = (incx < 0 ? n - 1 - k : k) * ax, yi = (incy < 0 ? n - 1 - k : k) * ay;
          EXPECT_TRUE(same(y[yi], model(c.v, c.a, c.b, x[xi], y0[yi])))
              << "variant " << int(c.v) << " k " << k << " inc " << incx << "," << incy;
        }
      }
}

TYPED_TEST(Conj, AxpyConjAndScalConjFormulas) {
  using C = TypeParam;
  const int n = 9;
  // A real, a general and a unit alpha. The unit one follows the same formula as any other real
  // alpha here.
  for (C a : {C{-1.5, 0}, C{0.5, 2}, C{1, 0}}) {
    auto x = values<C>(n, 3), y = values<C>(n, 4), y0 = y;
    qm::l2c::axpyConj(n, &a, x.data(), 1, y.data(), 1);
    auto s = x;
    qm::l2c::scalConj(n, &a, s.data(), 1);
    for (int k = 0; k < n; ++k) {
      const R<C> ar = a.real, ai = a.imag, xr = x[k].real, xi = x[k].imag;
      // A zero imaginary part drops its products instead of adding zeros. For a = (-1.5, 0) the
      // result is y0.real - 1.5*xr and y0.imag + 1.5*xi.
      const C want = ai == 0 ? C{y0[k].real + xr * ar, y0[k].imag + xi * -ar}
                             : C{y0[k].real + (ar * xr + ai * xi), y0[k].imag + (ai * xr - ar * xi)};
      EXPECT_TRUE(same(y[k], want)) << k;
      const C ws = ai == 0 ? C{ar * xr, -ar * xi} : C{ar * xr + ai * xi, ai * xr - ar * xi};
      EXPECT_TRUE(same(s[k], ws)) << k;
    }
  }
}

// alpha zero: axpyConj leaves y bitwise alone, axpbyConj scales by beta
// (one included) and scalConj zeroes, none reading x; beta zero does not
// read y; N = 0 touches nothing.
TYPED_TEST(Conj, ZeroScalarsAndEmptyVectors) {
  using C = TypeParam;
  const R<C> inf = std::numeric_limits<R<C>>::infinity(), nan = std::numeric_limits<R<C>>::quiet_NaN();
  // The imaginary part is negative zero, so alpha and beta must be recognised as zero by value,
  // not by bit pattern.
  const C zero{0, -0.0f}, one{1, 0}, two{2, 0}, a{1, 1};
  // Poisoned input: zero times infinity or NaN is NaN, so multiplying x by a zero alpha would show
  // in the result.
  std::vector<C> x(4, C{inf, nan}), y = values<C>(4, 5), y0 = y;
  qm::l2c::axpyConj(4, &zero, x.data(), 1, y.data(), 1);
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(same(y[k], y0[k]));
  qm::l2c::axpbyConj(4, &zero, x.data(), 1, &two, y.data(), 1);
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(same(y[k], (C{2 * y0[k].real, 2 * y0[k].imag})));
  // With beta zero the old y must be overwritten, not scaled, because zero times NaN would stay
  // NaN.
  std::vector<C> ny(4, C{nan, nan}), fx = values<C>(4, 6);
  qm::l2c::axpbyConj(4, &a, fx.data(), 1, &zero, ny.data(), 1);
  for (int k = 0; k < 4; ++k) EXPECT_FALSE(std::isnan(ny[k].real) || std::isnan(ny[k].imag));
  std::vector<C> s(4, C{nan, inf});
  qm::l2c::scalConj(4, &zero, s.data(), 1);
  // The imaginary zero must be positive even though alpha's own imaginary part is -0; the sign of
  // the real zero is not tested.
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(s[k].real == 0 && s[k].imag == 0 && !std::signbit(s[k].imag));
  // x still holds infinities and NaNs here, and with N = 0 none of the three calls may alter e.
  auto e = values<C>(2, 7), e0 = e;
  qm::l2c::axpyConj(0, &one, x.data(), 1, e.data(), 1);
  qm::l2c::axpbyConj(0, &a, x.data(), 1, &two, e.data(), 1);
  qm::l2c::scalConj(0, &a, e.data(), 1);
  for (int k = 0; k < 2; ++k) EXPECT_TRUE(same(e[k], e0[k]));
}

}  // namespace
