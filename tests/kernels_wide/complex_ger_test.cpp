// The wide vector records' complex GER column kernels on each set this
// processor runs: bit for bit against a scalar model of their fused order
// and within rounding of the baseline's kernels, over lengths across the
// lanes and column groups and every stride of y; the gaps between columns
// untouched; the same bits through the drivers at every offset within 64
// bytes (their chunks of rows follow A's address); NaN and Inf confined.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "kernels/vector_contract.h"
#include "level2/complex_ger.h"
#include "support/guarded.h"
#include "support/reference.h"
#include "support/vector_sets.h"
#include "vector_cases.h"

namespace {

using namespace qmtest::vectors;
using qm::idx;
using qmtest::Guarded;

using Cases = qmtest::vectors::OnWideSets<qm::ccomplex, qm::zcomplex>;

template <class C>
class WideComplexGer : public OnWideSet<C> {
 protected:
  using T = typename C::type;
  using R = qmtest::real_t<T>;

  // a + t*x as the kernels form it: the real part of t first.
  static T model(T a, T t, T x) {
    return {std::fma(x.imag, -t.imag, std::fma(x.real, t.real, a.real)),
            std::fma(x.real, t.imag, std::fma(x.imag, t.real, a.imag))};
  }
};
TYPED_TEST_SUITE(WideComplexGer, Cases);

TYPED_TEST(WideComplexGer, ModelBitsAndTheBaselineWithinRounding) {
  using T = typename TestFixture::T;
  const T one = qmtest::make<T>(1);
  for (int conj : {0, 1})
    for (int incy : {1, 3, -2})
      for (int m : {0, 1, 2, 3, 4, 5, 7, 8, 9, 16, 17, 31, 33, 70})
        for (int n : {1, 2, 3, 4, 5, 8, 9}) {
          SCOPED_TRACE(testing::Message() << "conj " << conj << " incy " << incy << " m " << m << " n " << n);
          const int lda = m + 3;
          const std::size_t elems = static_cast<std::size_t>(lda) * n;
          const auto a0 = qmtest::random_vector<T>(elems, 11), x = qmtest::random_vector<T>(m + 1, 12);
          const auto yv = qmtest::random_vector<T>(span(n, incy), 13);
          // The drivers pass y at its first logical element.
          const T *y = yv.data() + offset(n, incy, 0);
          Guarded<T> a(elems, 8);
          for (std::size_t i = 0; i < elems; ++i) a.set(i, a0[i]);
          a.snapshot();
          auto base = a0;
          this->set->ger1[conj](m, n, &one, x.data(), 1, y, incy, a.data(), lda);
          (conj ? qm::l2c::ger1<T, true> : qm::l2c::ger1<T, false>)(m, n, &one, x.data(), 1, y, incy, base.data(), lda);
          std::set<std::size_t> out;
          for (int j = 0; j < n; ++j) {
            T t = y[idx{j} * incy];
            if (conj) t.imag = -t.imag;
            for (int i = 0; i < m; ++i) {
              const std::size_t at = i + static_cast<std::size_t>(j) * lda;
              out.insert(at);
              ASSERT_TRUE(qmtest::same_bits(a.get(at), TestFixture::model(a0[at], t, x[i]))) << i << "," << j;
              const long double mag = std::abs(qmtest::wide(a0[at])) + std::abs(qmtest::wide(t) * qmtest::wide(x[i]));
              EXPECT_TRUE(qmtest::close(a.get(at), qmtest::wide(base[at]), mag, 2)) << i << "," << j;
            }
          }
          EXPECT_TRUE(a.only_changed(out)) << "outside the columns' rows";
        }
}

// Through the drivers (alpha staged into x or y, chunks of rows starting at
// a boundary that depends on A's address): the same bits at every offset.
TYPED_TEST(WideComplexGer, DriversGiveTheSameBitsAtEveryOffset) {
  using T = typename TestFixture::T;
  qm::kernels::select_vector_set_for_testing<T>(this->set);
  const T alpha = qmtest::make<T>(0.75, -1.5);
  struct Shape {
    int m, n, incx, incy;
  };
  for (const Shape s : {Shape{700, 9, 1, 1}, Shape{45, 3, -2, 1}, Shape{400, 5, 1, -1}})
    for (int conj : {0, 1}) {
      const int lda = s.m + 1;
      const std::size_t elems = static_cast<std::size_t>(lda) * s.n;
      const auto a0 = qmtest::random_vector<T>(elems, 21);
      const auto x = qmtest::random_vector<T>(span(s.m, s.incx), 22), y = qmtest::random_vector<T>(span(s.n, s.incy), 23);
      std::vector<T> first;
      for (std::size_t off = 0; off < 64; off += 4) {
        Guarded<T> a(elems, off);
        for (std::size_t i = 0; i < elems; ++i) a.set(i, a0[i]);
        a.snapshot();
        const T *xp = x.data() + offset(s.m, s.incx, 0), *yp = y.data() + offset(s.n, s.incy, 0);
        (conj ? qm::l2c::ger<T, true> : qm::l2c::ger<T, false>)(s.m, s.n, &alpha, xp, s.incx, yp, s.incy, a.data(), lda);
        ASSERT_TRUE(a.guards_intact());
        std::vector<T> got(elems);
        for (std::size_t i = 0; i < elems; ++i) got[i] = a.get(i);
        if (first.empty()) {
          first = got;
          // and the product itself, against the oracle
          for (int j = 0; j < s.n; ++j)
            for (int i = 0; i < s.m; ++i) {
              qmtest::lcplx t = qmtest::wide(y[offset(s.n, s.incy, j)]);
              if (conj) t = std::conj(t);
              const qmtest::lcplx p = qmtest::wide(alpha) * qmtest::wide(x[offset(s.m, s.incx, i)]) * t;
              const std::size_t at = i + static_cast<std::size_t>(j) * lda;
              ASSERT_TRUE(qmtest::close(got[at], qmtest::wide(a0[at]) + p, std::abs(qmtest::wide(a0[at])) + std::abs(p), 4));
            }
        }
        for (std::size_t i = 0; i < elems; ++i)
          ASSERT_TRUE(qmtest::same_bits(got[i], first[i])) << "offset " << off << " element " << i;
      }
    }
}

// A NaN or an infinity in x reaches its row only, one in y its column only.
TYPED_TEST(WideComplexGer, NaNAndInfinityStayInTheirRowOrColumn) {
  using T = typename TestFixture::T;
  using R = typename TestFixture::R;
  const T one = qmtest::make<T>(1);
  const int m = 21, n = 6, lda = m;
  for (R bad : {std::numeric_limits<R>::quiet_NaN(), std::numeric_limits<R>::infinity()})
    for (int conj : {0, 1}) {
      auto x = qmtest::random_vector<T>(m, 31), y = qmtest::random_vector<T>(n, 32);
      x[13] = T{bad, 0}, y[4] = T{0, bad};
      auto a = qmtest::random_vector<T>(static_cast<std::size_t>(lda) * n, 33), base = a;
      this->set->ger1[conj](m, n, &one, x.data(), 1, y.data(), 1, a.data(), lda);
      (conj ? qm::l2c::ger1<T, true> : qm::l2c::ger1<T, false>)(m, n, &one, x.data(), 1, y.data(), 1, base.data(), lda);
      for (int j = 0; j < n; ++j)
        for (int i = 0; i < m; ++i) {
          const T v = a[i + idx{j} * lda], b = base[i + idx{j} * lda];
          const bool finite = std::isfinite(v.real) && std::isfinite(v.imag);
          EXPECT_EQ(finite, std::isfinite(b.real) && std::isfinite(b.imag)) << i << "," << j;
          EXPECT_EQ(finite, i != 13 && j != 4) << i << "," << j;
        }
    }
}

}  // namespace
