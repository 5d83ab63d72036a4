// Complex rotations: the special values of applying a rotation and the
// construction's edge table, including the extremes where a square of a
// part leaves the range. (Every walk of csrot/zdrot is checked bit for bit
// in the update test.)
#include "level1/complex_util.h"

namespace qmtest::cplx {
namespace {

template <class C> class ComplexRotation : public ::testing::Test {};
TYPED_TEST_SUITE(ComplexRotation, Precisions);

TYPED_TEST(ComplexRotation, IdentityAndQuarterTurn) {
  using C = TypeParam;
  for (int incY : {1, -1, 2}) {
    const int n = 9;
    const auto x0 = random_vector<C>(strided_span(n, 1), 81), y0 = random_vector<C>(strided_span(n, incY), 82);
    auto x = x0, y = y0;
    Api<C>::rot(n, x.data(), 1, y.data(), incY, 1, 0);
    for (std::size_t i = 0; i < x.size(); ++i) EXPECT_TRUE(same_bits(x[i], x0[i]));
    for (std::size_t i = 0; i < y.size(); ++i) EXPECT_TRUE(same_bits(y[i], y0[i]));
    Api<C>::rot(n, x.data(), 1, y.data(), incY, 0, 1);  // x := y, y := -x
    for (long i = 0; i < n; ++i) {
      const C xi = x0[cblas_offset(n, 1, i)], yi = y0[cblas_offset(n, incY, i)];
      EXPECT_EQ(x[cblas_offset(n, 1, i)].real, yi.real);
      EXPECT_EQ(x[cblas_offset(n, 1, i)].imag, yi.imag);
      EXPECT_EQ(y[cblas_offset(n, incY, i)].real, -xi.real);
      EXPECT_EQ(y[cblas_offset(n, incY, i)].imag, -xi.imag);
    }
  }
}

// The construction's contract: c real in [0, 1], c^2 + |s|^2 = 1, and
// [c, s; -conj(s), c] maps (a, b) to (r, 0) with r the new a.
template <class C> void expect_rotation(C a, C b, C r, real_t<C> c, C s, const std::string &what) {
  const lcplx la = wide(a), lb = wide(b), lr = wide(r), ls = wide(s);
  const long double cc = c, tol = 16 * eps<C>();
  EXPECT_TRUE(std::isfinite(static_cast<double>(c)) && std::isfinite(static_cast<double>(ls.real())) &&
              std::isfinite(static_cast<double>(ls.imag())))
      << what;
  EXPECT_GE(cc, 0) << what;
  EXPECT_NEAR(static_cast<double>(cc * cc + std::norm(ls)), 1.0, static_cast<double>(tol)) << what;
  const long double scale = std::sqrt(std::norm(la) + std::norm(lb));
  EXPECT_LE(std::abs(cc * la + ls * lb - lr), tol * scale) << what;
  EXPECT_LE(std::abs(-std::conj(ls) * la + cc * lb), tol * scale) << what;
}

TYPED_TEST(ComplexRotation, ConstructionEdgeTable) {
  using C = TypeParam;
  struct Case {
    double ar, ai, br, bi;
  };
  const bool z = sizeof(C) == 16;
  std::vector<Case> cases = {{3, 4, 1, -2}, {-1, 0, 0, 1}, {1, 1e-3, 2e3, -5}, {0.5, -0.25, 1e-6, 1e-7}};
  if (z) {
    const std::vector<Case> extremes = {
        {3e300, 0, 4e300, 0},    {1e-300, 2e-300, -3e-300, 1e-300}, {1e-170, 0, 1, 0},
        {0, 1e-170, 0, -1},      {1, 0, 1e-170, 1e-170},            {1e-320, 0, 1e300, 0},
        {1e-310, -1e-310, 0, 1}, {1e300, -1e300, 1e-300, 0},        {0x1p-1074, 0, 0, 0x1p1000},
    };
    cases.insert(cases.end(), extremes.begin(), extremes.end());
  } else {
    const std::vector<Case> extremes = {{3e30, 0, 4e30, 0}, {1e-38, 2e-38, -3e-38, 1e-38}, {1e-45, 0, 1e38, 0}};
    cases.insert(cases.end(), extremes.begin(), extremes.end());
  }
  for (const Case &k : cases) {
    const C a0 = make<C>(k.ar, k.ai), b = make<C>(k.br, k.bi);
    C a = a0, bb = b, s = nan_pair<C>();
    real_t<C> c = std::numeric_limits<real_t<C>>::quiet_NaN();
    Api<C>::rotg(&a, &bb, &c, &s);
    const std::string what = show(a0) + " " + show(b);
    expect_rotation(a0, b, a, c, s, what);
    EXPECT_TRUE(same_bits(bb, b)) << what << ": b is only read";
  }
}

TYPED_TEST(ComplexRotation, ConstructionWithAZeroOperand) {
  using C = TypeParam;
  using R = real_t<C>;
  for (const C zero : {make<C>(0, 0), make<C>(-0.0, 0)}) {
    C a = zero, b = make<C>(2, -3), s = nan_pair<C>();
    R c = -1;
    Api<C>::rotg(&a, &b, &c, &s);
    EXPECT_EQ(c, 0);
    EXPECT_TRUE(same_bits(s, make<C>(1, 0)));
    EXPECT_TRUE(same_bits(a, make<C>(2, -3)));
  }
  const C a0 = make<C>(0.1, -7.3);
  C a = a0, b = make<C>(0, -0.0), s = nan_pair<C>();
  R c = -1;
  Api<C>::rotg(&a, &b, &c, &s);
  EXPECT_EQ(c, 1);
  EXPECT_TRUE(same_bits(s, make<C>(0, 0)));
  EXPECT_NEAR(static_cast<double>(a.real), static_cast<double>(a0.real), 1e-6);
  EXPECT_NEAR(static_cast<double>(a.imag), static_cast<double>(a0.imag), 1e-6);
}

// zrotg: b = 0 leaves the bits of a alone; a = 1e-170 beside b = 1 stays in
// range (c about 1e-170, s about 1, no inf or NaN); and a largest part of 0
// or NaN (a = b = (NaN, 0)) takes no exponent (UBSan would catch negating
// ilogb's answer for those).
TEST(ComplexRotationDouble, ZrotgExtremes) {
  {
    C16 a{1e-310, -0.0}, b{0, 0}, s{};
    double c = 0;
    cblas_zrotg(&a, &b, &c, &s);
    EXPECT_TRUE(same_bits(a, C16{1e-310, -0.0}));
    EXPECT_EQ(c, 1);
  }
  {
    C16 a{1e-170, 0}, b{1, 0}, s{};
    double c = 0;
    cblas_zrotg(&a, &b, &c, &s);
    EXPECT_NEAR(c, 1e-170, 1e-185);
    EXPECT_NEAR(s.real, 1, 1e-15);
    EXPECT_EQ(s.imag, 0);
    EXPECT_NEAR(a.real, 1, 1e-15);
  }
  {
    C16 a{3e300, 0}, b{4e300, 0}, s{};
    double c = 0;
    cblas_zrotg(&a, &b, &c, &s);
    EXPECT_NEAR(c, 0.6, 1e-15);
    EXPECT_NEAR(s.real, 0.8, 1e-15);
    EXPECT_EQ(s.imag, 0);
    EXPECT_NEAR(a.real, 5e300, 5e285);
  }
  {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    C16 a{nan, 0}, b{nan, 0}, s{};
    double c = 0;
    cblas_zrotg(&a, &b, &c, &s);
    EXPECT_TRUE(std::isnan(a.real));
  }
}

TEST(ComplexRotationSingle, CrotgMatchesTheDoubleFormula) {
  C8 a{3, 4}, b{0, 5}, s{};
  float c = 0;
  cblas_crotg(&a, &b, &c, &s);
  // |a| = 5, nu = sqrt(50): c = 1/sqrt(2), s = (a/|a|) conj(b) / nu.
  EXPECT_FLOAT_EQ(c, static_cast<float>(1 / std::sqrt(2.0)));
  EXPECT_FLOAT_EQ(s.real, static_cast<float>(20 / (5 * std::sqrt(50.0))));
  EXPECT_FLOAT_EQ(s.imag, static_cast<float>(-15 / (5 * std::sqrt(50.0))));
  EXPECT_FLOAT_EQ(a.real, static_cast<float>(0.6 * std::sqrt(50.0)));
  EXPECT_FLOAT_EQ(a.imag, static_cast<float>(0.8 * std::sqrt(50.0)));
}

}  // namespace
}  // namespace qmtest::cplx
