/*
 * Compares the complex vector routines (conjugating move and copy, copy with scaling, inversion)
 * bit for bit with formulas written out here. Each test lays strided operands in guarded buffers,
 * calls the routine, checks the written slots against a snapshot and then compares element by
 * element. Because bits are compared, the order of operations in the expected expressions is part
 * of the check. The snapshot must be taken after the last change to an operand and before the
 * call.
 */
#include "matrix/cvector.h"

#include <gtest/gtest.h>

#include "mat.h"

namespace {

using namespace mt;

// A strided complex vector in the internal form: element k at first + k*inc.
template <class T>
struct Vec {
  // An empty or negative n still gets one slot, so first() points at real storage. The gaps
  // between elements are filled too, so a write into them differs from the snapshot.
  Vec(int n, int inc, unsigned seed)
      : n(n),
        inc(inc),
        span(n > 0 ? (n - 1) * std::abs(inc) + 1 : 1),
        buf(static_cast<std::size_t>(span)) {
    auto v = qmtest::random_vector<T>(static_cast<std::size_t>(span), seed);
    for (int k = 0; k < span; ++k)
      buf.set(static_cast<std::size_t>(k), v[static_cast<std::size_t>(k)]);
    buf.snapshot();
  }
  // For n = 4 and inc = -2 the span is 7 and elements 0 to 3 sit at slots 6, 4, 2 and 0.
  std::size_t at(int k) const {
    return static_cast<std::size_t>((inc < 0 ? span - 1 : 0) + k * inc);
  }
  T *first() { return buf.data() + at(0); }
  T get(int k) const { return buf.get(at(k)); }
  T old(int k) const { return buf.saved(at(k)); }
  // Takes a new snapshot, so the value set here is what old() returns and does not count as a
  // change.
  void set(int k, T v) {
    buf.set(at(k), v);
    buf.snapshot();
  }
  std::set<std::size_t> elements() const {
    std::set<std::size_t> s;
    for (int k = 0; k < n; ++k) s.insert(at(k));
    return s;
  }
  // Members are initialised in declaration order and buf takes its size from span, so span must
  // stay declared before buf.
  int n, inc, span;
  qmtest::Guarded<T> buf;
};

template <class T>
class ComplexVector : public ::testing::Test {};
TYPED_TEST_SUITE(ComplexVector, ComplexTypes);

TYPED_TEST(ComplexVector, ConjugatingMoveAndCopy) {
  using T = TypeParam;
  for (auto [n, ix, iy] : {std::tuple{0, 1, 1}, {5, 1, 1}, {4, -2, 3}, {3, 2, -1}})
    for (T al : {make<T>(1, 0), make<T>(0, 0), make<T>(-2, 0), make<T>(0.5, 1.5)}) {
      Vec<T> x(n, ix, 1), y(n, iy, 2), z(n, iy, 3);
      if (n > 0) x.set(0, make<T>(-1, 0));  // conj(+0) is -0
      qm::matrix::moveConj<T>(n, &al, x.first(), ix, y.first(), iy);
      qm::matrix::copyConj<T>(n, x.first(), ix, z.first(), iy);
      ASSERT_TRUE(y.buf.only_changed(y.elements()));
      ASSERT_TRUE(z.buf.only_changed(z.elements()));
      for (int k = 0; k < n; ++k) {
        const T v = x.get(k);
        // This is alpha*conj(v); with a real alpha each part gets a single product. Zero alpha
        // multiplies as well: the first x, -1+0i, gives a real part of -1*0 = -0, which a plain
        // zero fill would miss.
        const T want = al.imag == 0 ? T{v.real * al.real, v.imag * -al.real}
                                    : T{al.real * v.real + al.imag * v.imag,
                                        v.real * al.imag - v.imag * al.real};
        ASSERT_TRUE(same_bits(y.get(k), want)) << k;
        ASSERT_TRUE(same_bits(z.get(k), (T{v.real, -v.imag})));
        if (same_bits(al, make<T>(1, 0))) EXPECT_TRUE(same_bits(y.get(k), z.get(k)));
      }
    }
}

// The unit-stride real-alpha path scales each real; the general loop forms
// ar*xr - ai*xi, so an infinite imaginary part tells the two apart.
TYPED_TEST(ComplexVector, CopyScaleStridesAndPaths) {
  using T = TypeParam;
  using R = real_t<T>;
  enum Path { kReal, kGeneral, kCopy, kZero, kNothing };
  struct Case {
    int n, ix, iy;
    double ar, ai;
    Path path;
  };
  // With real alpha 2 the kReal path is expected just where both strides are 1 or both are -1;
  // mixed or wider strides go to kGeneral. Alpha 1 copies and alpha 0 stores zeros whatever the
  // strides listed.
  const Case cases[] = {
      {6, 1, 1, 2, 0, kReal},      {6, -1, -1, 2, 0, kReal},   {6, 1, -1, 2, 0, kGeneral},
      {6, -1, 1, 2, 0, kGeneral},  {5, 2, 3, 2, 0, kGeneral},  {5, 1, 1, 2, 1, kGeneral},
      {4, -1, 2, 2, 0, kGeneral},  {4, 1, -3, 2, 0, kGeneral}, {4, -3, -2, 0.5, 0, kGeneral},
      {5, -2, 1, 3, -1, kGeneral}, {5, 1, -1, 1, 0, kCopy},    {5, -1, 2, 1, 0, kCopy},
      {5, 2, -1, 0, 0, kZero},     {0, 1, 1, 0, 0, kNothing},  {0, 1, 1, 2, 0, kNothing},
      {-1, 1, 1, 1, 0, kNothing}};
  const R inf = std::numeric_limits<R>::infinity();
  for (const Case &c : cases) {
    Vec<T> x(c.n, c.ix, 5), y(c.n, c.iy, 6);
    // With alpha 2 the value 1.5+inf i gives 3+inf i on the real path, while the general loop
    // computes 1.5*2 - inf*0, a NaN real part.
    if (c.n > 1) x.set(1, make<T>(1.5, inf));
    const T al = make<T>(c.ar, c.ai);
    qm::matrix::cpsc<T>(c.n, &al, x.first(), c.ix, y.first(), c.iy);
    ASSERT_TRUE(x.buf.only_changed({}));
    ASSERT_TRUE(y.buf.only_changed(c.path == kNothing ? std::set<std::size_t>{} : y.elements()));
    for (int k = 0; k < c.n; ++k) {
      const T v = x.get(k);
      T want;
      switch (c.path) {
        case kReal:
          want = T{v.real * al.real, v.imag * al.real};
          break;
        case kGeneral:
          want = T{al.real * v.real - al.imag * v.imag, v.imag * al.real + v.real * al.imag};
          break;
        case kCopy:
          want = v;
          break;
        // Serves kZero; kNothing has n <= 0, so its element loop never gets here.
        default:
          want = T{};
      }
      ASSERT_TRUE(same_bits(y.get(k), want)) << c.n << " " << c.ix << " " << c.iy << " at " << k;
    }
  }
}

// A zero incY leaves what the element loop leaves: alpha times the last x.
TYPED_TEST(ComplexVector, CopyScaleIntoOneElement) {
  using T = TypeParam;
  for (int ix : {1, 0, -1, -3}) {
    // A zero ix gives a span of one slot, so all four elements of x are the same value and get(3)
    // reads it.
    Vec<T> x(4, ix, 7);
    qmtest::Guarded<T> y(1);
    const T al = make<T>(2, 0);
    qm::matrix::cpsc<T>(4, &al, x.first(), ix, y.data(), 0);
    const T v = x.get(3);
    EXPECT_TRUE(same_bits(
        y.get(0), (T{al.real * v.real - al.imag * v.imag, v.imag * al.real + v.real * al.imag})))
        << ix;
    EXPECT_TRUE(y.guards_intact());
  }
}

// Reciprocal of x, divided through by the part of larger magnitude so that no square is formed.
// For 3+4i the second branch runs: r = 0.75, d = -1/(2.25+4) = -0.16, and the result is
// 0.12-0.16i. A NaN part makes the comparison false and also takes the second branch.
template <class T>
T smith(T x) {
  using R = real_t<T>;
  if (std::fabs(x.real) >= std::fabs(x.imag)) {
    const R r = x.imag / x.real, d = R(1) / (x.imag * r + x.real);
    return T{d, -d * r};
  }
  const R r = x.real / x.imag, d = R(-1) / (x.real * r + x.imag);
  return T{-r * d, d};
}

TYPED_TEST(ComplexVector, InversionBranchesAndInPlace) {
  using T = TypeParam;
  using R = real_t<T>;
  const R q = std::numeric_limits<R>::quiet_NaN();
  // The inputs cover both branches: 1+1i is the tie, which the >= sends to the first, and 0+2i
  // would divide by zero there.
  const T xs[] = {make<T>(3, 4), make<T>(0, 2), make<T>(1, 1), make<T>(-5, 0.25), make<T>(q, 1)};
  T ys[5];
  qm::matrix::cplxinvert<T>(5, xs, 2, ys, 2);
  for (int k = 0; k < 5; ++k) EXPECT_TRUE(same_bits(ys[k], smith(xs[k]))) << k;
  EXPECT_NEAR(ys[0].real, 0.12, 1e-6);
  EXPECT_NEAR(ys[0].imag, -0.16, 1e-6);
  EXPECT_TRUE(same_bits(ys[1], make<T>(0, -0.5)));
  EXPECT_TRUE(same_bits(ys[2], make<T>(0.5, -0.5)));
  EXPECT_TRUE(std::isnan(ys[4].real) && std::isnan(ys[4].imag));

  // In place along the diagonal of a 3x3 matrix: increments 2K+2 reals.
  Mat<T> a(3, 3, 3, 9);
  qm::matrix::cplxinvert<T>(3, a.p(), 8, a.p(), 8);
  ASSERT_TRUE(a.only_changed(a.where([](int i, int j) { return i == j; })));
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(same_bits(a.get(k, k), smith(a.old(k, k))));

  // Different increments on each side, and a negative one.
  Vec<T> x(3, 2, 10), y(3, -1, 11);
  // Vec counts its stride in complex elements and cplxinvert in reals, so strides 2 and -1 are
  // passed as 4 and -2.
  qm::matrix::cplxinvert<T>(3, x.first(), 4, y.first(), -2);
  ASSERT_TRUE(y.buf.only_changed(y.elements()));
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(same_bits(y.get(k), smith(x.get(k))));
}

}  // namespace
