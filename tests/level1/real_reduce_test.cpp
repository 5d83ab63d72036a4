// Reductions: each path bit for bit against a scalar model of its fixed
// summation order, and close to a long-double sum; norms at the extremes;
// the search with ties, NaN and infinities around the chunk boundaries.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

#include <quelmor/level1_real.h>

#include "real_harness.h"
#include "support/vector_sets.h"

using namespace qmtest;

namespace {

// Repeats the dot, asum and float norm reductions in scalar code, in the order of additions
// expected of the path under test, and compares the bits, because floating-point addition is not
// associative and a changed order can change the result. Stride class, length and alignment pick
// the model: unit_model, pairs_model, serial_model or pq_model. The models read their terms
// through the guarded vectors, while the routines get raw pointers. Long-double sums bound the
// error independently of the order, and the index search is compared with a plain scan.
bool at16(const void *p) { return (reinterpret_cast<std::uintptr_t>(p) & 15) == 0; }
// False for a double shifted by 4 bytes and for a float shifted by 2; the dot, asum and float norm
// models then leave their unit-stride order.
template <class T> bool elem_al(const void *p) {
  return reinterpret_cast<std::uintptr_t>(p) % sizeof(T) == 0;
}
enum class Cls { zero, same, opposite, strided };
// The zero test comes first because a pair such as (0, 1) would otherwise count as strided.
// Strides (-1, -1) share a class with (1, 1), since both pair equal storage offsets.
Cls cls(int ix, int iy) {
  if (ix == 0 || iy == 0) return Cls::zero;
  if ((ix == 1 && iy == 1) || (ix == -1 && iy == -1)) return Cls::same;
  if ((ix == 1 && iy == -1) || (ix == -1 && iy == 1)) return Cls::opposite;
  return Cls::strided;
}

// The unit-stride order: peeled terms into s (front until the anchor is
// 16-byte aligned, then back until a multiple of L remains), four lane
// arrays over blocks of 4L from the top, the low-end tail into C (dot:
// highest first) or into A, B, C (asum), then C+D, A+B, A+C and the
// horizontal sum. term(j) is the term at offset j of the anchor vector.
template <class T>
T unit_model(long n, int L, const void *anchor, std::function<T(long)> term, bool asum_tail) {
  // With 17 floats and an anchor 4 bytes past a 16-byte boundary, terms 0, 1, 2 and then 16, 15 go
  // into s. That leaves offsets 3 to 14, too few for a block of 16, so the tail takes all twelve.
  // The anchor must be aligned to its element size; otherwise the front loop finds no 16-byte
  // boundary and uses up every term.
  T s = 0;
  long lo = 0, hi = n;
  auto addr = [&](long j) { return static_cast<const char *>(anchor) + j * long(sizeof(T)); };
  while (lo < hi && !at16(addr(lo))) s = s + term(lo++);
  while ((hi - lo) % L) s = s + term(--hi);
  T acc[4][4] = {};
  while (hi - lo >= 4 * L) {
    hi -= 4 * L;
    for (int v = 0; v < 4; ++v)
      for (int l = 0; l < L; ++l) acc[v][l] = acc[v][l] + term(hi + v * L + l);
  }
  // Fewer than 4L terms remain, so v reaches 2 at most and D gets no tail. With offsets 3 to 14
  // left, asum puts 3 to 6 in A, 7 to 10 in B and 11 to 14 in C, while dot adds all three groups
  // to C, the highest first.
  if (asum_tail) {
    for (int v = 0; lo + (v + 1) * L <= hi; ++v)
      for (int l = 0; l < L; ++l) acc[v][l] = acc[v][l] + term(lo + v * L + l);
  } else {
    while (hi > lo) {
      hi -= L;
      for (int l = 0; l < L; ++l) acc[2][l] = acc[2][l] + term(hi + l);
    }
  }
  for (int l = 0; l < L; ++l) {
    acc[2][l] = acc[2][l] + acc[3][l];
    acc[0][l] = acc[0][l] + acc[1][l];
    acc[0][l] = acc[0][l] + acc[2][l];
  }
  const T *a = acc[0];
  // The grouping is part of the order: a plain left-to-right sum of the lanes could round
  // differently. The peeled sum s joins last.
  const T h = L == 2 ? a[1] + a[0] : (a[3] + a[1]) + (a[2] + a[0]);
  return s + h;
}

// Even-position terms into E, odd into O (last into E), E + O.
template <class T> T pairs_model(long n, std::function<T(long)> term) {
  // Five terms give E = t0 + t2 + t4 and O = t1 + t3.
  T e = 0, o = 0;
  long i = 0;
  for (; i + 1 < n; i += 2) e = e + term(i), o = o + term(i + 1);
  if (i < n) e = e + term(i);
  return e + o;
}
template <class T> T serial_model(long n, std::function<T(long)> term) {
  T s = 0;
  for (long i = 0; i < n; ++i) s = s + term(i);
  return s;
}

// Four at a time in double from the top: j, j+1 into P, j+2, j+3 into Q,
// two left at the low end into P; P+Q and P[1] + P[0].
double pq_model(long lo, long hi, std::function<double(long)> term) {
  // hi - lo must be even, since one or three terms left over would be dropped. For offsets 0 to 9,
  // 6 and 7 go to P and 8 and 9 to Q, then 2 and 3 to P and 4 and 5 to Q, and last 0 and 1 to P.
  double P[2] = {}, Q[2] = {};
  while (hi - lo >= 4) {
    hi -= 4;
    for (int l = 0; l < 2; ++l) P[l] = P[l] + term(hi + l), Q[l] = Q[l] + term(hi + 2 + l);
  }
  if (hi - lo == 2)
    for (int l = 0; l < 2; ++l) P[l] = P[l] + term(lo + l);
  for (int l = 0; l < 2; ++l) P[l] = P[l] + Q[l];
  return P[1] + P[0];
}

template <class T> T lib_dot(int n, const T *x, int ix, const T *y, int iy) {
  if constexpr (std::is_same_v<T, float>) return cblas_sdot(n, x, ix, y, iy);
  else return cblas_ddot(n, x, ix, y, iy);
}

template <class T> T model_dot(const PathCase &c, TestVec<T> &x, TestVec<T> &y) {
  const long n = c.n;
  auto xe = [&](long i) { return x.g.get(x.at(i)); };
  auto ye = [&](long i) { return y.g.get(y.at(i)); };
  std::function<T(long)> elem = [&](long i) { return xe(i) * ye(i); };
  // The long paths start at 8 doubles or 16 floats; shorter, misaligned or zero-stride input falls
  // through to the serial sum.
  const long kMin = sizeof(T) == 8 ? 8 : 16;
  const Cls k = cls(c.incx, c.incy);
  if (n >= kMin && elem_al<T>(x.p()) && elem_al<T>(y.p()) && k != Cls::zero) {
    if (k == Cls::strided) return pairs_model<T>(n, elem);
    // by storage offset j of y; x at j or, opposite, at n-1-j
    const bool opp = k == Cls::opposite;
    // y is the anchor, so peeling aligns y alone and x may sit at any shift that suits its element
    // size. With n = 16 and strides 1 and -1, y's offset 0 pairs with x's offset 15.
    return unit_model<T>(
        n, 16 / sizeof(T), y.p(),
        [&](long j) { return x.g.get(std::size_t(opp ? n - 1 - j : j)) * y.g.get(std::size_t(j)); },
        false);
  }
  return serial_model<T>(n, elem);
}

double model_dsdot(const PathCase &c, TestVec<float> &x, TestVec<float> &y) {
  const long n = c.n;
  std::function<double(long)> elem = [&](long i) {
    return double(x.g.get(x.at(i))) * double(y.g.get(y.at(i)));
  };
  const Cls k = cls(c.incx, c.incy);
  if (n >= 8 && k != Cls::zero) {
    if (k == Cls::strided) return pairs_model<double>(n, elem);
    const bool opp = k == Cls::opposite;
    auto term = [&](long j) {
      return double(x.g.get(std::size_t(opp ? n - 1 - j : j))) * double(y.g.get(std::size_t(j)));
    };
    // An odd count gives its top term to s, leaving pq_model the even range it needs; n = 9 puts
    // term 8 in s and runs two blocks over 0 to 7.
    const double s = n % 2 ? term(n - 1) : 0.0;
    return s + pq_model(0, n - n % 2, term);
  }
  return serial_model<double>(n, elem);
}

template <class T> long double wide_dot(const PathCase &c, TestVec<T> &x, TestVec<T> &y,
                                         long double &mag) {
  long double s = 0;
  // mag sums the absolute products and scales the callers' error bounds, because cancellation can
  // make the sum itself smaller than its rounding error.
  mag = 0;
  for (long i = 0; i < c.n; ++i) {
    const long double p = (long double)x.g.get(x.at(i)) * y.g.get(y.at(i));
    s += p, mag += std::fabs(p);
  }
  return s;
}

// The baseline paths and their orders.
template <class T> class RealReduce : public qmtest::OnBaselineVectors {};
using Reals = ::testing::Types<float, double>;
TYPED_TEST_SUITE(RealReduce, Reals);

TYPED_TEST(RealReduce, DotFollowsTheOrderOfItsPath) {
  using T = TypeParam;
  unsigned seed = 100;
  for (const PathCase &c : path_cases<T>()) {
    TestVec<T> x(c.n, c.incx, c.shx, seed++), y(c.n, c.incy, c.shy, seed++);
    const T got = lib_dot<T>(int(c.n), x.p(), c.incx, y.p(), c.incy);
    ASSERT_TRUE(same_bits(got, model_dot<T>(c, x, y))) << c.name() << " got " << got;
    long double mag;
    const long double want = wide_dot(c, x, y, mag);
    ASSERT_LE(std::fabs(got - want), 2 * eps<T>() * (c.n + 1) * mag + 1e-30) << c.name();
    ASSERT_TRUE(x.g.changed().empty() && y.g.changed().empty() && x.g.guards_intact());
  }
}

TEST(RealReduceMixed, DsdotAndSdsdotFollowTheirOrder) {
  const BaselineVectors pinned;  // the wide sets sum in an order of their own
  unsigned seed = 200;
  for (const PathCase &c : path_cases<float>()) {
    TestVec<float> x(c.n, c.incx, c.shx, seed++), y(c.n, c.incy, c.shy, seed++);
    const double got = cblas_dsdot(int(c.n), x.p(), c.incx, y.p(), c.incy);
    const double want = model_dsdot(c, x, y);
    ASSERT_TRUE(same_bits(got, want)) << c.name() << " got " << got << " want " << want;
    long double mag;
    const long double w = wide_dot(c, x, y, mag);
    ASSERT_LE(std::fabs(got - w), 2 * eps<double>() * (c.n + 1) * mag + 1e-300) << c.name();
    const float alpha = 0.375f;
    const float s = cblas_sdsdot(int(c.n), alpha, x.p(), c.incx, y.p(), c.incy);
    // alpha joins the finished double sum, with a single rounding to float at the end; rounding
    // the sum first could give other bits.
    ASSERT_TRUE(same_bits(s, float(double(alpha) + want))) << c.name();
  }
  // With n of zero or less the result is alpha alone, and the null operands must not be read.
  EXPECT_EQ(cblas_sdsdot(0, 2.5f, nullptr, 1, nullptr, 1), 2.5f);
  EXPECT_EQ(cblas_sdsdot(-4, -1.5f, nullptr, 1, nullptr, 1), -1.5f);
}

// Values whose float sum loses bits but whose double sum does not.
TEST(RealReduceMixed, DsdotAccumulatesInDouble) {
  // Floats near 1e8 are 8 apart, so adding 1 there is lost in float. In double the large terms
  // cancel and 4 * 1 + 3 = 7 remains.
  std::vector<float> x = {1e8f, 1.0f, -1e8f, 1.0f, 1e8f, 1.0f, -1e8f, 1.0f, 3.0f};
  std::vector<float> y(x.size(), 1.0f);
  EXPECT_EQ(cblas_dsdot(9, x.data(), 1, y.data(), 1), 7.0);
  EXPECT_EQ(cblas_dsdot(5, x.data(), 2, y.data(), -1), 1e8 - 1e8 + 1e8 - 1e8 + 3.0);
}

TYPED_TEST(RealReduce, DotSmallCases) {
  using T = TypeParam;
  std::vector<T> ones(8, T(1));
  EXPECT_EQ(lib_dot<T>(8, ones.data(), 1, ones.data(), 1), T(8));
  EXPECT_EQ(lib_dot<T>(0, ones.data(), 1, ones.data(), 1), T(0));
  EXPECT_EQ(lib_dot<T>(-3, ones.data(), 1, ones.data(), 1), T(0));
  std::vector<T> x(16), y(16);
  // Only y[15] is nonzero, so the result tells which x it met: 1 for x[0], but 16 if y were walked
  // forwards.
  for (int i = 0; i < 16; ++i) x[i] = T(i + 1), y[i] = i == 15 ? T(1) : T(0);
  // strides 1 and -1: x[0] meets y's last stored element
  EXPECT_EQ(lib_dot<T>(16, x.data(), 1, y.data(), -1), T(1));
  // a zero incX multiplies x[0] into every y, also on the long path
  std::vector<T> yy(1000, T(1));
  EXPECT_EQ(lib_dot<T>(1000, x.data(), 0, yy.data(), 1), T(1000));
}

template <class T> T lib_asum(int n, const T *x, int inc) {
  if constexpr (std::is_same_v<T, float>) return cblas_sasum(n, x, inc);
  else return cblas_dasum(n, x, inc);
}

TYPED_TEST(RealReduce, AsumFollowsTheOrderOfItsPath) {
  using T = TypeParam;
  unsigned seed = 300;
  for (const PathCase &c : path_cases<T>()) {
    if (c.incy != 1 || c.shy != 0) continue;  // one vector: incx and shx only
    TestVec<T> x(c.n, c.incx, c.shx, seed++);
    const T got = lib_asum<T>(int(c.n), x.p(), c.incx);
    std::function<T(long)> elem = [&](long i) { return std::fabs(x.g.get(std::size_t(i) * c.incx)); };
    const long kMin = sizeof(T) == 8 ? 8 : 16;
    T want;
    // Short, strided and misaligned input all use the even and odd sums here, where dot sums
    // serially when short or misaligned.
    if (c.incx < 1 || c.n < 1) want = 0;
    else if (c.incx == 1 && c.n >= kMin && elem_al<T>(x.p()))
      want = unit_model<T>(c.n, 16 / sizeof(T), x.p(), elem, true);
    else want = pairs_model<T>(c.n, elem);
    ASSERT_TRUE(same_bits(got, want)) << c.name() << " got " << got << " want " << want;
    long double w = 0;
    for (long i = 0; c.incx > 0 && i < c.n; ++i) w += std::fabs((long double)elem(i));
    // The terms are never negative, so w is its own error scale; with nothing to sum the bound is
    // 0 and got must be exactly 0.
    ASSERT_LE(std::fabs(got - w), 2 * eps<T>() * (c.n + 1) * w) << c.name();
  }
}

TEST(RealReduceNorm, Snrm2FollowsTheOrderOfItsPath) {
  unsigned seed = 400;
  for (long n : {0L, -1L, 1L, 7L, 8L, 9L, 10L, 11L, 15L, 16L, 17L, 33L, 1000L})
    for (int inc : {1, 2, 0, -1})
      for (std::size_t sh : {0, 4, 8, 12, 2}) {
        TestVec<float> x(n, inc, sh, seed++);
        const float got = cblas_snrm2(int(n), x.p(), inc);
        auto sq = [&](long i) {
          const double v = x.g.get(std::size_t(i));
          return v * v;
        };
        float want = 0;
        if (inc >= 1 && n >= 1) {
          double s = 0;
          if (inc == 1 && n >= 8 && elem_al<float>(x.p())) {
            long lo = 0;
            // At most one term is peeled in front, to reach 8-byte alignment rather than 16. With
            // n = 11 and a shift of 4, s takes offset 0, then 10 and 9, and pq_model gets 1 to 8.
            if (reinterpret_cast<std::uintptr_t>(x.p()) & 7) s = sq(lo++);
            long hi = n;
            while ((hi - lo) % 4) s = s + sq(--hi);
            s = s + pq_model(lo, hi, sq);
          } else {
            for (long i = 0; i < n; ++i) s = s + sq(i * inc);
          }
          want = float(std::sqrt(s));
        }
        ASSERT_TRUE(same_bits(got, want)) << n << " " << inc << " " << sh;
      }
  const float v[2] = {3, 4};
  EXPECT_EQ(cblas_snrm2(2, v, 1), 5.0f);
  EXPECT_EQ(cblas_snrm2(2, v, 0), 0.0f);
  EXPECT_EQ(cblas_snrm2(-1, v, 1), 0.0f);
  // squares of the float extremes are taken in double
  const float big[2] = {2e38f, 2e38f}, tiny[2] = {3e-45f, 4e-45f};
  EXPECT_NEAR(cblas_snrm2(2, big, 1), 2.8284271e38f, 1e32f);
  EXPECT_GT(cblas_snrm2(2, tiny, 1), 0.0f);
}

TEST(RealReduceNorm, Dnrm2Extremes) {
  const double s600 = std::ldexp(1.0, 600);
  // Squares near 2^1200 overflow double, so plain summing would give infinity; the 3, 4, 5 triple
  // scaled by a power of two keeps the expected value exact.
  const double a[2] = {3 * s600, 4 * s600};
  EXPECT_EQ(cblas_dnrm2(2, a, 1), 5 * s600);
  const double t[2] = {1e-300, 1e-300};
  EXPECT_NEAR(cblas_dnrm2(2, t, 1), 1.4142135623730951e-300, 1e-314);
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  const double with_inf[4] = {1, inf, 2, 3}, with_nan[4] = {1, 2, nan, 3}, both[3] = {inf, nan, 1};
  EXPECT_EQ(cblas_dnrm2(4, with_inf, 1), inf);
  EXPECT_TRUE(std::isnan(cblas_dnrm2(4, with_nan, 1)));
  EXPECT_TRUE(std::isnan(cblas_dnrm2(3, both, 1)));
  const double m[1] = {-std::numeric_limits<double>::max()};
  EXPECT_EQ(cblas_dnrm2(1, m, 1), std::numeric_limits<double>::max());
  EXPECT_EQ(cblas_dnrm2(1, a, 0), 0.0);
  EXPECT_EQ(cblas_dnrm2(0, a, 1), 0.0);
  // magnitudes spread over the whole range, strided and misaligned
  for (std::size_t sh : {0, 4})
    for (int inc : {1, 3}) {
      const long n = 600;
      TestVec<double> x(n, inc, sh, 77);
      long double w = 0;
      for (long i = 0; i < n; ++i) {
        // Scales run from 2^-1000 to 2^1000 in steps of 2^50, so squares can leave the double
        // range on both sides and the model needs the wider range of long double.
        const double v = std::ldexp(x.g.get(std::size_t(i * inc)), int(i % 41) * 50 - 1000);
        x.g.set(std::size_t(i * inc), v);
        w += (long double)v * v;
      }
      const double got = cblas_dnrm2(int(n), x.p(), inc);
      const long double want = std::sqrt(w);
      EXPECT_LE(std::fabs(got - want) / want, 1e-13) << inc << " " << sh;
    }
}

// The first index of the largest |x|, NaN ignored: a plain scan.
template <class T> int scan_amax(long n, const T *x, int inc) {
  if (inc < 1 || n < 1) return 0;
  T best = 0;
  int at = 0;
  for (long i = 0; i < n; ++i) {
    T v;
    // memcpy, because a double may lie at 4 mod 8, where a direct load is undefined.
    std::memcpy(&v, x + i * inc, sizeof v);
    // The strict comparison keeps the first of equal magnitudes and is false for NaN. As best and
    // at start at 0, all-zero or all-NaN input returns index 0.
    if (std::fabs(v) > best) best = std::fabs(v), at = int(i);
  }
  return at;
}

template <class T> int lib_amax(int n, const T *x, int inc) {
  if constexpr (std::is_same_v<T, float>) return cblas_isamax(n, x, inc);
  else return cblas_idamax(n, x, inc);
}

TYPED_TEST(RealReduce, AmaxTiesNaNAndInfinityAroundChunks) {
  using T = TypeParam;
  const T inf = std::numeric_limits<T>::infinity(), nan = std::numeric_limits<T>::quiet_NaN();
  const long sizes[] = {1, 2, 126, 127, 128, 129, 254, 255, 256, 257, 300, 511, 512, 513, 1000};
  // Special values put at chosen positions (negative: from the end).
  struct Plant { long pos; T v; };
  const std::vector<std::vector<Plant>> plants = {
      {},
      {{0, T(5)}, {-1, T(-5)}},                    // tie: the first wins
      {{-1, T(7)}, {-2, T(-7)}},                   // tie at the end
      {{127, T(9)}, {128, T(-9)}, {255, T(9)}},   // ties across chunk edges
      {{256, T(9)}, {1, T(-9)}},
      {{0, nan}, {1, T(2)}},                       // NaN first
      {{3, nan}, {129, nan}, {257, T(6)}},         // NaN never wins
      {{200, inf}, {250, inf}},                    // first infinity
      {{128, -inf}, {2, T(8)}},
      {{255, inf}, {256, nan}},
      {{-1, inf}},
  };
  for (long n : sizes)
    for (int inc : {1, 2})
      for (std::size_t sh : {std::size_t{0}, std::size_t{4}})
        for (std::size_t pi = 0; pi < plants.size(); ++pi)
          for (int fill = 0; fill < 3; ++fill) {  // random, all zero, all NaN
            TestVec<T> x(n, inc, sh, unsigned(n * 7 + pi));
            // Only visited elements are overwritten; with inc = 2 the gaps keep random values,
            // which can expose a scan that reads them.
            for (long i = 0; i < n; ++i)
              if (fill) x.g.set(std::size_t(i * inc), fill == 1 ? T(0) : nan);
            for (const Plant &p : plants[pi]) {
              // For n = 126, -1 becomes 125 and 127 is dropped; with n = 1, both 0 and -1 land on
              // element 0 and the later plant stays.
              const long at = p.pos < 0 ? n + p.pos : p.pos;
              if (at >= 0 && at < n) x.g.set(std::size_t(at * inc), p.v);
            }
            const int got = lib_amax<T>(int(n), x.p(), inc);
            ASSERT_EQ(got, scan_amax<T>(n, x.p(), inc))
                << "n=" << n << " inc=" << inc << " shift=" << sh << " plant " << pi << " fill " << fill;
          }
}

TYPED_TEST(RealReduce, AmaxSmallCases) {
  using T = TypeParam;
  const T a[3] = {1, -3, 3}, z[4] = {0, -0.0, 0, 0};
  const T n2[2] = {std::numeric_limits<T>::quiet_NaN(), 2};
  EXPECT_EQ(lib_amax<T>(3, a, 1), 1);
  EXPECT_EQ(lib_amax<T>(4, z, 1), 0);
  EXPECT_EQ(lib_amax<T>(2, n2, 1), 1);
  EXPECT_EQ(lib_amax<T>(3, a, 0), 0);
  EXPECT_EQ(lib_amax<T>(3, a, -1), 0);
  EXPECT_EQ(lib_amax<T>(0, a, 1), 0);
  std::vector<T> v(300, T(1));
  v[130] = v[260] = T(4);
  EXPECT_EQ(lib_amax<T>(300, v.data(), 1), 130);
  v[200] = std::numeric_limits<T>::infinity();
  EXPECT_EQ(lib_amax<T>(300, v.data(), 1), 200);
  // The negative infinity only ties with the one at 200, so the earlier index stays.
  v[250] = -std::numeric_limits<T>::infinity();
  EXPECT_EQ(lib_amax<T>(300, v.data(), 1), 200);
}

TYPED_TEST(RealReduce, EmptyAndNonPositiveStrides) {
  using T = TypeParam;
  const T x[4] = {1, 2, 3, 4};
  EXPECT_EQ(lib_asum<T>(-1, x, 1), T(0));
  // Unlike dot, which also multiplies along zero and negative strides, the absolute sum is 0 for
  // them.
  EXPECT_EQ(lib_asum<T>(4, x, 0), T(0));
  EXPECT_EQ(lib_asum<T>(4, x, -1), T(0));
  EXPECT_EQ(lib_asum<T>(4, x, 1), T(10));
}

}  // namespace
