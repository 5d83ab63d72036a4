// Complex reductions: the four dot products against a long-double oracle on
// every walk, the search with its |re| + |im| ties, NaN and infinities on
// both of its methods, and the sums and norms at the ends of the range.
#include "level1/complex_util.h"

namespace qmtest::cplx {
namespace {

template <class C> class ComplexReduction : public ::testing::Test {};
TYPED_TEST_SUITE(ComplexReduction, Precisions);

template <class C> C dot(bool conj, int n, const C *x, int ix, const C *y, int iy) {
  // The result starts as NaN so that a routine that returns without storing, for instance when n
  // is 0, cannot pass by accident.
  C r = nan_pair<C>();
  (conj ? Api<C>::dotc : Api<C>::dotu)(n, x, ix, y, iy, &r);
  return r;
}

// The oracle over CBLAS-form vectors, and the sum of magnitudes of its
// terms for the tolerance.
template <class C>
lcplx oracle_dot(bool conj, const Vector<C> &x, const Vector<C> &y, long double &magnitude) {
  lcplx s = 0;
  magnitude = 0;
  for (long i = 0; i < x.n; ++i) {
    lcplx a = wide(x.g.get(x.at(i)));
    // Only the x operand is conjugated, which is what sets dotc apart from dotu; swapping the
    // operands would conjugate the result.
    if (conj) a = std::conj(a);
    const lcplx t = a * wide(y.g.get(y.at(i)));
    s += t;
    // Terms can cancel and leave a sum near zero, so the tolerance has to scale with the sum of
    // |t| and not with the result.
    magnitude += std::abs(t);
  }
  return s;
}

TYPED_TEST(ComplexReduction, DotProductsOnEveryWalkAgainstLongDouble) {
  using C = TypeParam;
  for (bool conj : {false, true})
    for (int n : {0, -1, 1, 2, 3, 4, 5, 7, 8, 9, 16, 17, 33, 1000})
      for (const Strides &st : stride_pairs())
        for (const auto &[sx, sy] : shift_pairs()) {
          Vector<C> x(n, st.x, sx, 21), y(n, st.y, sy, 22);
          const C got = dot(conj, n, x.data(), st.x, y.data(), st.y);
          const std::string what = std::string(conj ? "dotc" : "dotu") + " n=" + std::to_string(n) +
                                   " incX=" + std::to_string(st.x) + " incY=" + std::to_string(st.y) +
                                   " shifts=" + std::to_string(sx) + "," + std::to_string(sy);
          if (n <= 0) {
            // An empty product must store +0 in both parts. The comparison is on bits, so -0 or
            // the NaN put there beforehand fails.
            EXPECT_TRUE(same_bits(got, make<C>(0, 0))) << what;
            continue;
          }
          long double mag;
          const lcplx want = oracle_dot(conj, x, y, mag);
          EXPECT_TRUE(close(got, want, mag, n)) << what << " got " << show(got);
          // Both vectors are inputs here, so a change to either one is an error even when the
          // product is right.
          EXPECT_TRUE(x.g.only_changed({}) && y.g.only_changed({})) << what;
        }
}

// Small integers are exact in any order of summation: every walk must give
// the oracle's value exactly.
TYPED_TEST(ComplexReduction, DotProductsOfIntegersAreExactOnEveryWalk) {
  using C = TypeParam;
  for (bool conj : {false, true})
    for (int n : {1, 6, 31, 257})
      for (const Strides &st : stride_pairs()) {
        const auto xs = integer_vector<C>(strided_span(n, st.x), 31);
        const auto ys = integer_vector<C>(strided_span(n, st.y), 32);
        lcplx want = 0;
        for (long i = 0; i < n; ++i) {
          // cblas_offset turns the logical index into a storage index, so that with strides of
          // opposite sign element i of x still meets element i of y.
          lcplx a = wide(xs[cblas_offset(n, st.x, i)]);
          want += (conj ? std::conj(a) : a) * wide(ys[cblas_offset(n, st.y, i)]);
        }
        EXPECT_TRUE(same_bits(dot(conj, n, xs.data(), st.x, ys.data(), st.y), narrow<C>(want)))
            << conj << " n=" << n << " incX=" << st.x << " incY=" << st.y;
      }
}

TYPED_TEST(ComplexReduction, DotProductOfOneElementWithItself) {
  using C = TypeParam;
  const C x = make<C>(1, 2);
  // With conjugation, (1 - 2i)(1 + 2i) = 5 and the imaginary parts cancel to +0; without it, (1 +
  // 2i)^2 = 1 - 4 + 4i = -3 + 4i.
  EXPECT_TRUE(same_bits(dot(true, 1, &x, 1, &x, 1), make<C>(5, 0)));
  EXPECT_TRUE(same_bits(dot(false, 1, &x, 1, &x, 1), make<C>(-3, 4)));
}

// Index oracle: first element of largest |re| + |im| (in the data's
// precision), NaN ignored, 0 when nothing exceeds 0.
template <class C> int oracle_amax(const std::vector<C> &v, int n, int inc) {
  // Starting from 0 with a strict comparison gives the three rules at once: a tie keeps the
  // earlier index, a NaN compares false and is passed over, and data without a positive magnitude
  // answers 0.
  real_t<C> best = 0;
  int index = 0;
  for (int i = 0; i < n; ++i) {
    const C e = v[static_cast<std::size_t>(i) * inc];
    // The sum is formed in the data's own precision. In a wider type two magnitudes that round to
    // the same value could differ and move the expected index.
    const real_t<C> m = std::fabs(e.real) + std::fabs(e.imag);
    if (m > best) best = m, index = i;
  }
  return index;
}

TYPED_TEST(ComplexReduction, SearchTiesNaNAndInfinityOnBothMethods) {
  using C = TypeParam;
  using R = real_t<C>;
  const R nan = std::numeric_limits<R>::quiet_NaN(), inf = std::numeric_limits<R>::infinity();
  struct Put {
    // This counts vector elements, not storage slots; the stride is applied when the value is
    // planted.
    int index;
    double re, im;
  };
  struct Case {
    const char *what;
    int n;
    std::vector<Put> puts;  // on a background of small values
    bool zero_background;
  };
  // No expected index is written down, since oracle_amax supplies it. In the second case |re| +
  // |im| is 1.9 against 2, so index 1 wins although its modulus, about 1.41, is the smaller one.
  const std::vector<Case> cases = {
      {"|re|+|im| tie, first wins", 3, {{0, 1, 1}, {1, 2, 0}, {2, -1, -1}}, true},
      {"larger magnitude, smaller modulus", 2, {{0, 0, 1.9}, {1, 1, 1}}, true},
      {"max at 270", 300, {{270, 5, 5}}, false},
      {"max at 270 and 10", 300, {{270, 5, 5}, {10, -5, 5}}, false},
      {"max in the empty-remainder chunk edge", 512, {{511, 0, -9}}, false},
      {"max at the first of a chunk", 513, {{256, 9, 0}, {512, 9, 0}}, false},
      {"infinity wins over later larger chunks", 600, {{300, inf, 0}, {550, inf, 1}}, false},
      {"infinity in an odd last element", 257, {{256, 0, -inf}}, false},
      {"NaN never wins", 300, {{0, nan, 0}, {200, nan, nan}, {150, 3, 3}}, false},
      {"NaN among zeros", 5, {{2, nan, 1}}, true},
      {"all NaN or zero", 400, {{0, nan, nan}, {399, 0, nan}}, true},
      {"all zero", 300, {}, true},
      {"NaN before equal maxima", 260, {{3, nan, 9}, {4, 9, 0}, {259, 0, 9}}, false},
  };
  for (const Case &c : cases)
    for (int inc : {1, 3}) {
      for (int shift : {0, 8, 4}) {
        Guarded<C> g(strided_span(c.n, inc), static_cast<std::size_t>(shift));
        auto v = random_vector<C>(g.size(), 41);
        // On a zero background only the planted values count, so a vector of zeros and NaN has to
        // answer index 0.
        if (c.zero_background) v.assign(v.size(), make<C>(0, 0));
        for (const Put &p : c.puts) v[static_cast<std::size_t>(p.index) * inc] = make<C>(p.re, p.im);
        // The same values go into the guarded storage the routine reads, while the oracle works on
        // the plain copy v.
        for (std::size_t i = 0; i < v.size(); ++i) g.set(i, v[i]);
        EXPECT_EQ(Api<C>::iamax(c.n, g.data(), inc), oracle_amax(v, c.n, inc))
            << c.what << " incX=" << inc << " shift=" << shift;
      }
    }
}

TYPED_TEST(ComplexReduction, SearchAroundTheMethodBoundary) {
  using C = TypeParam;
  // The lengths fall just below, on and just above 256 and 512, where an error in handling a
  // block's end or its remainder would show.
  for (int n : {254, 255, 256, 257, 511, 512, 513, 1000})
    for (int seed = 0; seed < 8; ++seed) {
      auto v = integer_vector<C>(static_cast<std::size_t>(n), 50 + seed);  // many ties
      EXPECT_EQ(Api<C>::iamax(n, v.data(), 1), oracle_amax(v, n, 1)) << n << " " << seed;
    }
  const auto v = random_vector<C>(10, 1);
  // A zero or negative stride answers 0 without a search, as does an empty vector; the dot
  // products, by contrast, accept such strides.
  for (int inc : {0, -1}) EXPECT_EQ(Api<C>::iamax(10, v.data(), inc), 0);
  EXPECT_EQ(Api<C>::iamax(0, v.data(), 1), 0);
}

TYPED_TEST(ComplexReduction, SumsOfMagnitudes) {
  using C = TypeParam;
  for (int n : {1, 7, 8, 33, 1000})
    for (int inc : {1, 2, 5})
      for (int shift : {0, 4, 8}) {
        Vector<C> x(n, inc, shift, 61);
        long double want = 0;
        for (long i = 0; i < n; ++i) {
          const C e = x.g.get(x.at(i));
          // Each part is widened before the addition, so the reference sum does not pick up the
          // rounding of the tested precision.
          want += std::fabs(static_cast<long double>(e.real)) + std::fabs(static_cast<long double>(e.imag));
        }
        const auto got = Api<C>::asum(n, x.data(), inc);
        // The terms are nonnegative and cannot cancel, so a bound relative to the sum is enough.
        // It grows with the 2n parts added: for n = 7 it is 4 * 16 = 64 eps.
        EXPECT_LE(std::fabs(got - want), 4 * eps<C>() * (2 * n + 2) * want) << n << " " << inc;
      }
  const auto v = random_vector<C>(4, 1);
  for (int inc : {0, -1}) EXPECT_EQ(Api<C>::asum(4, v.data(), inc), 0);
  EXPECT_EQ(Api<C>::asum(-2, v.data(), 1), 0);
}

TYPED_TEST(ComplexReduction, NormsAgainstLongDouble) {
  using C = TypeParam;
  for (int n : {1, 7, 8, 9, 33, 1000})
    for (int inc : {1, 2, 3})
      for (int shift : {0, 4, 8}) {
        Vector<C> x(n, inc, shift, 71);
        long double ss = 0;
        // std::norm is the squared modulus, re^2 + im^2, so the root is taken once, after the sum.
        for (long i = 0; i < n; ++i) ss += std::norm(wide(x.g.get(x.at(i))));
        const long double want = std::sqrt(ss);
        // The factor is n + 2 where the sums above use 2n + 2, because a square root halves the
        // relative error of its argument.
        EXPECT_LE(std::fabs(Api<C>::nrm2(n, x.data(), inc) - want), 4 * eps<C>() * (n + 2) * want)
            << n << " " << inc;
      }
  const auto v = random_vector<C>(4, 1);
  for (int inc : {0, -1}) EXPECT_EQ(Api<C>::nrm2(4, v.data(), inc), 0);
  EXPECT_EQ(Api<C>::nrm2(0, v.data(), 1), 0);
}

// dznrm2 scales by powers of two: no overflow at 2^600, no underflow at
// 2^-600, and infinities and NaN come through.
TEST(ComplexNorm, DoubleNormScalesBothWays) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    std::vector<C16> x;
    double want;  // NaN: expect NaN
  };
  // The first square would be 9 * 2^1200, far beyond double, and the second would vanish. In the
  // third case sqrt(2) times the smallest denormal rounds back to that denormal, and the tolerance
  // underflows to 0, so the result must match exactly.
  const std::vector<Case> cases = {
      {{{3 * 0x1p600, 4 * 0x1p600}}, 5 * 0x1p600},
      {{{3 * 0x1p-600, 4 * 0x1p-600}}, 5 * 0x1p-600},
      {{{0x1p-1074, 0}, {0, 0x1p-1074}}, 0x1p-1074 * std::sqrt(2.0)},
      {{{1e300, 1e300}, {1e300, 1e300}}, 2e300},
      {{{1, 2}, {inf, 0}, {3, 4}}, inf},
      {{{1, 2}, {0, nan}, {3, 4}}, nan},
      {{{0, 0}, {-0.0, 0}}, 0},
  };
  for (const Case &c : cases) {
    const double got = cblas_dznrm2(static_cast<int>(c.x.size()), c.x.data(), 1);
    // NaN and infinity need their own branches: NaN equals nothing, and the difference of two
    // infinities is NaN, so a nearness check would fail on a correct answer.
    if (std::isnan(c.want)) EXPECT_TRUE(std::isnan(got));
    else if (std::isinf(c.want)) EXPECT_EQ(got, c.want);
    else EXPECT_NEAR(got, c.want, 4e-16 * c.want) << c.want;
  }
}

TEST(ComplexNorm, SingleNormStaysFiniteNearTheLargestFloat) {
  // Four parts of size max / 4 give a norm of sqrt(4) * max / 4 = max / 2, which fits in a float
  // although each square does not.
  const float big = std::numeric_limits<float>::max() / 4;
  const std::vector<C8> x = {{big, big}, {0, 0}, {-big, big}, {0, 0}};
  const double want = 2.0 * big;
  for (int inc : {1, 2}) {
    // With stride 2 the two elements visited are 0 and 2, the nonzero ones, so both strides share
    // one expected value.
    const int n = inc == 1 ? 4 : 2;
    const float got = cblas_scnrm2(n, x.data(), inc);
    EXPECT_TRUE(std::isfinite(got));
    EXPECT_NEAR(got, want, 1e-6 * want) << inc;
  }
}

}  // namespace
}  // namespace qmtest::cplx
