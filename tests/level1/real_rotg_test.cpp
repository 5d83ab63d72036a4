// Construction of Givens and modified Givens transformations.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include <quelmor/level1_real.h>

#include "support/reference.h"

using qmtest::same_bits;

namespace {

// The branch has to be chosen at compile time: with a plain if, the float instantiation would
// still have to compile a float pointer passed to the double routine. Any T other than float goes
// to the double version.
template <class T> void rotg(T *a, T *b, T *c, T *s) {
  if constexpr (std::is_same_v<T, float>) cblas_srotg(a, b, c, s);
  else cblas_drotg(a, b, c, s);
}
template <class T> void rotmg(T *d1, T *d2, T *b1, T b2, T *P) {
  if constexpr (std::is_same_v<T, float>) cblas_srotmg(d1, d2, b1, b2, P);
  else cblas_drotmg(d1, d2, b1, b2, P);
}

template <class T> class RealRotg : public ::testing::Test {};
using Reals = ::testing::Types<float, double>;
TYPED_TEST_SUITE(RealRotg, Reals);

TYPED_TEST(RealRotg, GivensTable) {
  using T = TypeParam;
  // The call works in place: r comes back in a and z in b, so the inputs are copied out of the row
  // first.
  struct Case { T a, b, r, c, s, z; };
  // The input of larger magnitude gives r its sign. For (-4, 3) r is -5, so c = -4/-5 = 0.8 and s
  // = 3/-5 = -0.6. z is s when |a| > |b|, else 1/c, or 1 when c is zero. The -0.0 entries come
  // from dividing 0 by a negative r.
  const Case cases[] = {
      {0, 0, 0, 1, 0, 0},
      {3, 4, 5, T(0.6), T(0.8), T(1) / T(0.6)},
      {4, 3, 5, T(0.8), T(0.6), T(0.6)},
      {-3, 4, 5, T(-0.6), T(0.8), T(1) / T(-0.6)},
      {-4, 3, -5, T(0.8), T(-0.6), T(-0.6)},
      {0, 2, 2, 0, 1, 1},
      {2, 0, 2, 1, 0, 0},
      {0, -2, -2, -0.0, 1, 1},
      {-2, 0, -2, 1, -0.0, -0.0},
      {3, -4, -5, T(-0.6), T(0.8), T(1) / T(-0.6)},
  };
  for (const Case &k : cases) {
    // No row expects -7, so a c or s that is never written fails the comparison.
    T a = k.a, b = k.b, c = -7, s = -7;
    rotg(&a, &b, &c, &s);
    SCOPED_TRACE(::testing::Message() << "a=" << k.a << " b=" << k.b);
    EXPECT_TRUE(same_bits(a, k.r)) << a;
    EXPECT_TRUE(same_bits(c, k.c)) << c;
    EXPECT_TRUE(same_bits(s, k.s)) << s;
    EXPECT_TRUE(same_bits(b, k.z)) << b;
  }
}

// hypot keeps the extremes finite; a NaN runs through without a hang.
TYPED_TEST(RealRotg, GivensExtremes) {
  using T = TypeParam;
  // The square of max/2 overflows, yet r is about 0.71 * max and still fits.
  const T big = std::numeric_limits<T>::max() / 2;
  T a = big, b = big, c, s;
  rotg(&a, &b, &c, &s);
  EXPECT_TRUE(std::isfinite(a));
  EXPECT_NEAR(c, std::sqrt(T(0.5)), 4 * std::numeric_limits<T>::epsilon());
  T tiny = std::numeric_limits<T>::denorm_min();
  a = tiny, b = 0;
  rotg(&a, &b, &c, &s);
  EXPECT_EQ(a, tiny);
  EXPECT_EQ(c, T(1));
  a = std::numeric_limits<T>::quiet_NaN(), b = 1;
  rotg(&a, &b, &c, &s);
  EXPECT_TRUE(std::isnan(a) && std::isnan(c));
}

struct MgIn { double d1, d2, b1, b2; };

// A scalar model of the modified construction written from its rules.
template <class T> void rotmg_model(T &d1, T &d2, T &b1, T b2, T *P) {
  // The factors are powers of two, so rescaling does not round while values stay in the normal
  // range.
  const T g = 4096, gsq = T(16777216), rgsq = T(1) / gsq;
  auto zero = [&] { P[0] = -1, P[1] = P[2] = P[3] = P[4] = 0, d1 = d2 = b1 = 0; };
  if (d1 < 0) return zero();
  T p2 = d2 * b2;
  // Returns before any weight or b1 changes, and leaves P[1] to P[4] unwritten.
  if (p2 == 0) { P[0] = -2; return; }
  T p1 = d1 * b1, q2 = p2 * b2, q1 = p1 * b1, f, h11 = 0, h21 = 0, h12 = 0, h22 = 0;
  if (std::fabs(q1) > std::fabs(q2)) {
    h21 = -b2 / b1, h12 = p2 / p1;
    // u equals 1 + q2/q1. For (4, 1, 2, 1), h21 = -0.5 and h12 = 0.125, so u = 1.0625 and b1
    // becomes 2.125.
    T u = 1 - h12 * h21;
    if (u <= 0) return zero();
    f = 0, d1 /= u, d2 /= u, b1 *= u;
  } else {
    if (q2 < 0) return zero();
    f = 1, h11 = p1 / p2, h22 = b1 / b2;
    // The weights trade places, so t keeps the new d1 while d2 is overwritten. For (1, 4, 1, 2), u
    // = 1.0625, d1 is about 3.76 and d2 about 0.94.
    T u = 1 + h11 * h22, t = d2 / u;
    d2 = d1 / u, d1 = t, b1 = b2 * u;
  }
  auto full = [&] {
    // Flags 0 and 1 imply two entries of H. Rescaling a row changes those too, so they are made
    // explicit first; a second call changes nothing.
    if (f == 0) h11 = h22 = 1, f = -1;
    else if (f == 1) h21 = -1, h12 = 1, f = -1;
  };
  // Zero is excluded because multiplying it would never end the loop. For (1e9, 1, 1, 1e-9), one
  // step takes d1 to about 59.6 and b1 to 4096.
  if ((d1 != 0 && d1 <= rgsq) || d1 >= gsq) {
    full();
    while (d1 <= rgsq) d1 *= gsq, h11 /= g, h12 /= g, b1 /= g;
    while (d1 >= gsq) d1 /= gsq, h11 *= g, h12 *= g, b1 *= g;
  }
  // Unlike d1, d2 can be negative here, through the flag 0 branch, hence the fabs. For (1e-9, 1,
  // 1e-9, 1), d2 is 1e-9 and one step lifts it to about 0.0168.
  if ((d2 != 0 && std::fabs(d2) <= rgsq) || std::fabs(d2) >= gsq) {
    full();
    while (std::fabs(d2) <= rgsq) d2 *= gsq, h21 /= g, h22 /= g;
    while (std::fabs(d2) >= gsq) d2 /= gsq, h21 *= g, h22 *= g;
  }
  P[0] = f;
  if (f != 0) P[1] = h11, P[4] = h22;
  if (f <= 0) P[2] = h21, P[3] = h12;
}

TYPED_TEST(RealRotg, ModifiedGivensTable) {
  using T = TypeParam;
  // Rows are stored as double and narrowed to T, so a row can take different paths: 1e-20 * 1e-30
  // underflows to zero in float, giving flag -2, but in double it ends rescaled with flag -1.
  const MgIn cases[] = {
      {1, 1, 1, 0},          // d2*b2 = 0: only P[0] = -2
      {0, 1, 1, 0},          //
      {-1, 2, 3, 4},         // d1 < 0: zero case
      {4, 1, 2, 1},          // |q1| > |q2|: flag 0
      {1, 4, 1, 2},          // flag 1
      {1, -4, 1, 2},         // q2 < 0: zero case
      {1, 1, 1, 1e-10},      // flag 0 with u close to 1
      {1e-9, 1, 1e-9, 1},    // flag 1, new d1 tiny: rescaled up, flag -1
      {1e-20, 1e-20, 1, 1e-30},
      {1e9, 1, 1, 1e-9},     // d1 large: rescaled down
      {2, 1e-8, 1, 1},       // d2 small after flag 1
      {1, 1e10, 1e-3, 1},    // large d2 -> flag 1, d1 huge
      {3, 2, 2, -3},
      {0.5, 0.25, -2, 0.5},
  };
  for (const MgIn &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.d1 << " " << c.d2 << " " << c.b1 << " " << c.b2);
    // Both P arrays start with the same filler, so the comparison also covers entries the flag
    // leaves unwritten.
    T d1 = T(c.d1), d2 = T(c.d2), b1 = T(c.b1), P[5] = {9, 9, 9, 9, 9};
    T md1 = d1, md2 = d2, mb1 = b1, MP[5] = {9, 9, 9, 9, 9};
    rotmg(&d1, &d2, &b1, T(c.b2), P);
    rotmg_model(md1, md2, mb1, T(c.b2), MP);
    EXPECT_TRUE(same_bits(d1, md1)) << d1 << " vs " << md1;
    EXPECT_TRUE(same_bits(d2, md2)) << d2 << " vs " << md2;
    EXPECT_TRUE(same_bits(b1, mb1)) << b1 << " vs " << mb1;
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(same_bits(P[i], MP[i])) << "P[" << i << "] " << P[i];
  }
}

TYPED_TEST(RealRotg, ModifiedGivensWritesOnlyWhatTheFlagUses) {
  using T = TypeParam;
  // inputs, the flag, and the entries of P that stay as they were
  struct Case { T d1, d2, b1, b2, flag; std::vector<int> kept; };
  const Case cases[] = {{2, 0, 3, 5, -2, {1, 2, 3, 4}},  // d2*b2 = 0
                        {4, 1, 2, 1, 0, {1, 4}},
                        {1, 4, 1, 2, 1, {2, 3}},
                        {-1, 4, 1, 2, -1, {}}};
  for (const Case &c : cases) {
    T d1 = c.d1, d2 = c.d2, b1 = c.b1, P[5] = {9, 9, 9, 9, 9};
    rotmg(&d1, &d2, &b1, c.b2, P);
    EXPECT_EQ(P[0], c.flag);
    for (int i : c.kept) EXPECT_EQ(P[i], T(9)) << "flag " << c.flag << " P[" << i << "]";
    if (c.flag == T(-2)) EXPECT_TRUE(d1 == c.d1 && d2 == c.d2 && b1 == c.b1);
  }
}

// The transformation it builds zeroes the second component:
// H * (sqrt(d1) b1, sqrt(d2) b2) has second entry 0.
TYPED_TEST(RealRotg, ModifiedGivensAnnihilates) {
  using T = TypeParam;
  auto v = qmtest::random_vector<double>(200, 5);
  for (std::size_t i = 0; i + 3 < v.size(); i += 4) {
    // Adding 0.1 keeps both weights positive, which avoids the zero case for a negative d1.
    T d1 = T(std::fabs(v[i]) + 0.1), d2 = T(std::fabs(v[i + 1]) + 0.1), b1 = T(v[i + 2]),
      b2 = T(v[i + 3]), P[5];
    rotmg(&d1, &d2, &b1, b2, P);
    T h11 = P[1], h21 = P[2], h12 = P[3], h22 = P[4];
    if (P[0] == 0) h11 = h22 = 1;
    if (P[0] == 1) h21 = -1, h12 = 1;
    if (P[0] == -2) continue;
    // Uses the original b1 from v, since the call has overwritten the variable. With flag 0 the
    // sum is (-b2/b1) * b1 + b2, which cancels up to rounding.
    const long double y = (long double)h21 * T(v[i + 2]) + (long double)h22 * b2;
    EXPECT_LE(std::fabs((double)y), 64 * std::numeric_limits<T>::epsilon() *
                                        (std::fabs(v[i + 2]) + std::fabs(v[i + 3]) + 1));
  }
}

// Infinite weights used to keep the rescaling loops spinning forever.
TYPED_TEST(RealRotg, ModifiedGivensInfiniteWeightReturns) {
  using T = TypeParam;
  // Only the flag is checked; the model cannot serve here, as an infinity divided by gsq stays
  // infinite and its loop would not end.
  const T inf = std::numeric_limits<T>::infinity();
  T d1 = inf, d2 = 1, b1 = 1, P[5];
  rotmg(&d1, &d2, &b1, T(1), P);
  EXPECT_EQ(P[0], T(-1));
  d1 = 1, d2 = inf, b1 = 1;
  rotmg(&d1, &d2, &b1, T(1), P);
  EXPECT_EQ(P[0], T(-1));
}

}  // namespace
