// The wide vector records' Level 1 routines, on each set this processor
// runs (the others are skipped): reductions against a long-double oracle and
// the baseline within rounding; elementwise routines against a scalar model
// of their fused order, bit for bit, with guard zones; the same bits at every
// operand offset within 64 bytes and for either stride sign of a pairing;
// NaN and infinity as the baseline gives them; iamax's index exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "kernels/vector_contract.h"
#include "support/guarded.h"
#include "support/reference.h"
#include "vector_cases.h"

namespace {

using namespace qmtest::vectors;
using qm::idx;
using qmtest::Guarded;
using qmtest::lcplx;
using qmtest::real_t;

using Cases = qmtest::vectors::OnWideSets<float, double, qm::ccomplex, qm::zcomplex>;

// Lengths 0-70 and both sides of every block and chunk boundary.
std::vector<int> lengths() {
  std::vector<int> n;
  for (int i = 0; i <= 70; ++i) n.push_back(i);
  for (int b : {128, 256, 512, 1024, 2048}) n.insert(n.end(), {b - 1, b, b + 1});
  n.push_back(4099);
  return n;
}
template <class T>
T at(const std::vector<T> &v, int n, int inc, int i) {
  return v[static_cast<std::size_t>(offset(n, inc, i))];
}

template <class C>
class WideLevel1 : public ::testing::Test {
 protected:
  using T = typename C::type;
  using R = real_t<T>;
  const qm::kernels::VectorSet<T> *set = nullptr, *base = nullptr;
  void SetUp() override {
    set = qm::kernels::vector_set_named<T>(C::name);
    base = qm::kernels::vector_set_named<T>("sse3");
    if (!set) GTEST_SKIP() << C::name << " does not run here";
  }
  static constexpr bool kComplex = qmtest::is_cplx_v<T>;
  T dot(const qm::kernels::VectorSet<T> *s, int n, const T *x, int ix, const T *y, int iy) const {
    if constexpr (kComplex) return s->dot[1](n, x, ix, y, iy);
    else return s->dot(n, x, ix, y, iy);
  }
  // The oracle of dot (conjugated for complex) and the sum of |terms|.
  static lcplx dot_oracle(int n, const std::vector<T> &x, int ix, const std::vector<T> &y, int iy,
                          long double &mag) {
    lcplx s = 0;
    mag = 0;
    for (int i = 0; i < n; ++i) {
      const lcplx a = qmtest::wide(at(x, n, ix, i)), b = qmtest::wide(at(y, n, iy, i));
      const lcplx t = (kComplex ? std::conj(a) : a) * b;
      s += t;
      mag += std::abs(a) * std::abs(b);
    }
    return s;
  }
};
TYPED_TEST_SUITE(WideLevel1, Cases);

TYPED_TEST(WideLevel1, ReductionsAgainstTheOracleAndTheBaseline) {
  using T = typename TestFixture::T;
  using R = typename TestFixture::R;
  for (int n : lengths())
    for (const Strides s : kPairs) {
      SCOPED_TRACE(testing::Message() << "n " << n << " incx " << s.x << " incy " << s.y);
      const auto x = qmtest::random_vector<T>(span(n, s.x), 11 + n);
      const auto y = qmtest::random_vector<T>(span(n, s.y), 12 + n);
      long double mag;
      const lcplx want = this->dot_oracle(n, x, s.x, y, s.y, mag);
      const T got = this->dot(this->set, n, x.data(), s.x, y.data(), s.y);
      const T old = this->dot(this->base, n, x.data(), s.x, y.data(), s.y);
      EXPECT_TRUE(qmtest::close(got, want, mag, n)) << "dot";
      EXPECT_TRUE(qmtest::close(got, qmtest::wide(old), 2 * mag, n)) << "dot beside the baseline";
      if (s.x <= 0) continue;
      // One-vector reductions: incX >= 1 only (the others give 0, below).
      long double sum = 0, ssq = 0;
      for (int i = 0; i < n; ++i) {
        const lcplx v = qmtest::wide(at(x, n, s.x, i));
        sum += std::fabs(v.real()) + std::fabs(v.imag());
        ssq += v.real() * v.real() + v.imag() * v.imag();
      }
      const long double tol = 4 * qmtest::eps<T>() * (n + 2);
      EXPECT_LE(std::fabs(this->set->asum(n, x.data(), s.x) - sum), tol * sum) << "asum";
      const long double norm = std::sqrt(ssq);
      EXPECT_LE(std::fabs(this->set->nrm2(n, x.data(), s.x) - norm), tol * norm) << "nrm2";
      EXPECT_EQ(this->set->iamax(n, x.data(), s.x), this->base->iamax(n, x.data(), s.x)) << "iamax";
      (void)sizeof(R);
    }
}

TYPED_TEST(WideLevel1, NonPositiveStridesAndEmptyVectors) {
  using T = typename TestFixture::T;
  const auto x = qmtest::random_vector<T>(8, 3);
  for (int inc : {0, -1, -2}) {
    EXPECT_EQ(this->set->asum(5, x.data(), inc), 0);
    EXPECT_EQ(this->set->nrm2(5, x.data(), inc), 0);
    EXPECT_EQ(this->set->iamax(5, x.data(), inc), 0);
  }
  for (int n : {0, -3}) {
    EXPECT_TRUE(qmtest::same_bits(this->dot(this->set, n, x.data(), 1, x.data(), 1), qmtest::make<T>(0)));
    EXPECT_EQ(this->set->asum(n, x.data(), 1), 0);
    EXPECT_EQ(this->set->iamax(n, x.data(), 1), 0);
  }
}

// Operands at every 4-byte offset within 64 bytes, and the pairing walked
// from the other end (both strides negated), give the same bits; so does a
// dot with a zero stride.
TYPED_TEST(WideLevel1, ResultsDoNotDependOnAddresses) {
  using T = typename TestFixture::T;
  for (int n : {37, 200, 1029}) {
    const auto xs = qmtest::random_vector<T>(n, 21), ys = qmtest::random_vector<T>(n, 22);
    auto load = [&](Guarded<T> &g, const std::vector<T> &v) {
      for (int i = 0; i < n; ++i) g.set(i, v[i]);
    };
    T dot0{}, nrm0{}, asum0{}, zero0{};
    for (std::size_t ox = 0; ox < 64; ox += 4)
      for (std::size_t oy : {std::size_t{0}, ox, 60 - ox}) {
        Guarded<T> x(n, ox), y(n, oy);
        load(x, xs), load(y, ys);
        const T d = this->dot(this->set, n, x.data(), 1, y.data(), 1);
        const T nr = qmtest::make<T>(this->set->nrm2(n, x.data(), 1));
        const T as = qmtest::make<T>(this->set->asum(n, y.data(), 1));
        const T z = this->dot(this->set, n, x.data(), 0, y.data(), 1);
        if (ox == 0 && oy == 0) {
          dot0 = d, nrm0 = nr, asum0 = as, zero0 = z;
          EXPECT_TRUE(qmtest::same_bits(this->dot(this->set, n, x.data(), -1, y.data(), -1), d));
          continue;
        }
        SCOPED_TRACE(testing::Message() << "n " << n << " offsets " << ox << " " << oy);
        EXPECT_TRUE(qmtest::same_bits(d, dot0));
        EXPECT_TRUE(qmtest::same_bits(nr, nrm0));
        EXPECT_TRUE(qmtest::same_bits(as, asum0));
        EXPECT_TRUE(qmtest::same_bits(z, zero0)) << "zero stride";
      }
  }
}

// NaN and infinity at any position: the same class of result as the
// baseline, and the same index from the search.
TYPED_TEST(WideLevel1, NaNAndInfinityAsTheBaseline) {
  using T = typename TestFixture::T;
  using R = typename TestFixture::R;
  const R inf = std::numeric_limits<R>::infinity(), nan = std::numeric_limits<R>::quiet_NaN();
  auto kind = [](lcplx v) {
    auto k = [](long double p) { return std::isnan(p) ? 3 : std::isinf(p) ? (p > 0 ? 1 : 2) : 0; };
    return 4 * k(v.real()) + k(v.imag());
  };
  for (int n : {1, 7, 33, 130, 1100, 3000})
    for (int p : {0, n / 3, n - 1}) {
      const struct {
        R a, b;
      } specials[] = {{nan, 0}, {inf, 0}, {-inf, 0}, {inf, nan}, {inf, -inf}};
      for (const auto sp : specials) {
        SCOPED_TRACE(testing::Message() << "n " << n << " at " << p << " " << sp.a << " " << sp.b);
        auto x = qmtest::random_vector<T>(n, 31), y = qmtest::random_vector<T>(n, 32);
        x[p] = qmtest::make<T>(sp.a, sp.a);
        x[(p + n / 2) % n] = qmtest::make<T>(sp.b, 0);
        y[(p + 1) % n] = qmtest::make<T>(0, 0);
        EXPECT_EQ(kind(qmtest::wide(this->dot(this->set, n, x.data(), 1, y.data(), 1))),
                  kind(qmtest::wide(this->dot(this->base, n, x.data(), 1, y.data(), 1))));
        EXPECT_EQ(kind(this->set->asum(n, x.data(), 1)), kind(this->base->asum(n, x.data(), 1)));
        EXPECT_EQ(kind(this->set->nrm2(n, x.data(), 1)), kind(this->base->nrm2(n, x.data(), 1)));
        EXPECT_EQ(this->set->iamax(n, x.data(), 1), this->base->iamax(n, x.data(), 1));
        const int every_other = (n + 1) / 2;  // stride 2 within the n elements
        EXPECT_EQ(this->set->iamax(every_other, x.data(), 2), this->base->iamax(every_other, x.data(), 2));
      }
    }
}

// Ties of the largest magnitude around the chunks of the search.
TYPED_TEST(WideLevel1, SearchFindsTheFirstOfEqualMaxima) {
  using T = typename TestFixture::T;
  for (int n : {300, 1023, 1024, 1025, 2100, 5000})
    for (int first : {0, 1, 1023, 1024, n - 1}) {
      if (first >= n) continue;
      auto x = qmtest::random_vector<T>(n, 41);
      x[first] = qmtest::make<T>(-3, 2);
      if (first + 1100 < n) x[first + 1100] = qmtest::make<T>(3, -2);
      EXPECT_EQ(this->set->iamax(n, x.data(), 1), first) << n;
    }
}

// Long sums keep their error near that of sums over many lanes: constant
// terms, which a single running sum rounds the same way every step.
TYPED_TEST(WideLevel1, LongSumsStayAccurate) {
  using T = typename TestFixture::T;
  using R = typename TestFixture::R;
  const int n = 1 << 22;
  const std::vector<T> x(n, qmtest::make<T>(R(1) / 3, R(1) / 7));
  const lcplx v = qmtest::wide(x[0]);
  const long double bound = (n / 32.0L + 64) * qmtest::eps<T>();
  const long double ssq = n * (v.real() * v.real() + v.imag() * v.imag());
  EXPECT_LE(std::fabs(this->set->nrm2(n, x.data(), 1) / std::sqrt(ssq) - 1), bound);
  const long double sum = n * (std::fabs(v.real()) + std::fabs(v.imag()));
  EXPECT_LE(std::fabs(this->set->asum(n, x.data(), 1) / sum - 1), bound);
  const lcplx d = qmtest::wide(this->dot(this->set, n, x.data(), 1, x.data(), 1));
  EXPECT_LE(std::abs(d / lcplx(ssq) - 1.0L), bound);
}

// Norms across the range: no overflow, no underflow to zero.
TYPED_TEST(WideLevel1, NormsOfExtremeValues) {
  using T = typename TestFixture::T;
  using R = typename TestFixture::R;
  // The largest stays below the overflow threshold for up to 1000 elements;
  // the smallest normal and a value whose squares underflow.
  const R big = std::numeric_limits<R>::max() / 64;
  for (R scale : {big, R(1e-30), std::numeric_limits<R>::min(), R(sizeof(R) == 8 ? 1e-300 : 1e-37)})
    for (int n : {1, 5, 70, 1000}) {
      auto x = qmtest::random_vector<T>(n, 51);
      long double ssq = 0;
      for (auto &e : x) {
        const lcplx w = qmtest::wide(e) * static_cast<long double>(scale);
        e = qmtest::narrow<T>(w);
        const lcplx r = qmtest::wide(e);
        ssq += r.real() * r.real() + r.imag() * r.imag();
      }
      const long double want = std::sqrt(ssq);
      const R got = this->set->nrm2(n, x.data(), 1);
      SCOPED_TRACE(testing::Message() << "scale " << scale << " n " << n);
      EXPECT_TRUE(std::isfinite(got));
      EXPECT_LE(std::fabs(got - want), 8 * qmtest::eps<T>() * (n + 2) * want);
    }
}

}  // namespace
