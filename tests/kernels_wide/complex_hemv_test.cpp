// The wide vector records' Hermitian products on each set this processor
// runs, both triangles and every beta class: against a long-double oracle
// and the baseline's block routine within rounding over orders across the
// column groups and lanes, reading only the stored triangle and the real
// part of the diagonal, guard zones kept, b0 never reading y; the same bits
// at every offset within 64 bytes; NaN and Inf carried as the baseline
// carries them; packed storage giving the full storage's bits; and the
// driver taking the set's product with strided x, y.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "kernels/vector_contract.h"
#include "level2/complex_hemv.h"
#include "support/guarded.h"
#include "support/reference.h"
#include "vector_cases.h"

namespace {

using namespace qmtest::vectors;
using qm::idx;
using qmtest::Guarded;
using qmtest::lcplx;

using Cases = qmtest::vectors::OnWideSets<qm::ccomplex, qm::zcomplex>;

template <class C>
class WideComplexHemv : public OnWideSet<C> {
 protected:
  using T = typename C::type;
  using R = qmtest::real_t<T>;

  // An n x n array whose unread triangle and diagonal imaginary parts are
  // NaN: any read of them shows in y.
  static std::vector<T> triangle(int n, int lda, bool lower, unsigned seed) {
    auto a = qmtest::random_vector<T>(static_cast<std::size_t>(lda) * (n > 0 ? n : 1), seed);
    const R nan = std::numeric_limits<R>::quiet_NaN();
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < lda; ++i) {
        T &e = a[i + idx{j} * lda];
        if (i == j) e.imag = nan;
        else if (i >= n || (lower ? i < j : i > j)) e = T{nan, nan};
      }
    return a;
  }
  // The stored element (i, j) of the Hermitian matrix.
  static lcplx element(const std::vector<T> &a, int lda, bool lower, int i, int j) {
    if (i == j) return {a[i + idx{i} * lda].real, 0};
    const bool stored = lower ? i > j : i < j;
    const lcplx e = qmtest::wide(stored ? a[i + idx{j} * lda] : a[j + idx{i} * lda]);
    return stored ? e : std::conj(e);
  }
};
TYPED_TEST_SUITE(WideComplexHemv, Cases);

enum BetaCase { kZero, kOne, kAny, kReal };

template <class T>
T beta_of(int b) {
  return b == kZero ? qmtest::make<T>(0) : b == kOne ? qmtest::make<T>(1)
         : b == kReal ? qmtest::make<T>(-0.75) : qmtest::make<T>(0.5, -1.25);
}

TYPED_TEST(WideComplexHemv, AgainstTheOracleAndTheBaseline) {
  using T = typename TestFixture::T;
  using R = typename TestFixture::R;
  const R nan = std::numeric_limits<R>::quiet_NaN();
  for (bool lower : {false, true})
    for (int b : {kZero, kOne, kAny, kReal})
      for (int n : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 16, 17, 33, 70}) {
        SCOPED_TRACE(testing::Message() << (lower ? "lower" : "upper") << " beta " << b << " n " << n);
        const int lda = n + 2;
        const auto a = TestFixture::triangle(n, lda, lower, 41);
        const auto x = qmtest::random_vector<T>(n + 1, 42), y0 = qmtest::random_vector<T>(n + 1, 43);
        const T beta = beta_of<T>(b);
        Guarded<T> y(n, 8), yb(n, 8);
        for (int i = 0; i < n; ++i) {
          const T v = b == kZero ? T{nan, nan} : y0[i];
          y.set(i, v), yb.set(i, v);
        }
        y.snapshot();
        this->set->hemv[lower](n, a.data(), lda, x.data(), &beta, y.data());
        (lower ? qm::l2c::hemv_block<T, false, true> : qm::l2c::hemv_block<T, false, false>)(n, a.data(), lda, x.data(), &beta, yb.data());
        EXPECT_TRUE(y.guards_intact());
        for (int i = 0; i < n; ++i) {
          lcplx s = b == kZero ? lcplx{} : qmtest::wide(beta) * qmtest::wide(y0[i]);
          long double mag = std::abs(s);
          for (int j = 0; j < n; ++j) {
            const lcplx t = TestFixture::element(a, lda, lower, i, j) * qmtest::wide(x[j]);
            s += t, mag += std::abs(t);
          }
          EXPECT_TRUE(qmtest::close(y.get(i), s, mag, n + 2)) << "oracle, element " << i;
          EXPECT_TRUE(qmtest::close(y.get(i), qmtest::wide(yb.get(i)), mag, 2 * (n + 2))) << "baseline, element " << i;
        }
        if (testing::Test::HasFailure()) return;
      }
}

// The same bits with A, x and y at every 4-byte offset within 64 bytes.
TYPED_TEST(WideComplexHemv, SameBitsAtEveryOffset) {
  using T = typename TestFixture::T;
  const int n = 43, lda = n + 1;
  const T beta = beta_of<T>(kAny);
  for (bool lower : {false, true}) {
    const auto a0 = TestFixture::triangle(n, lda, lower, 51);
    const auto x0 = qmtest::random_vector<T>(n, 52), y0 = qmtest::random_vector<T>(n, 53);
    std::vector<T> first;
    for (std::size_t off = 0; off < 64; off += 4) {
      Guarded<T> a(a0.size(), off), x(n, (off * 3) % 64), y(n, (off * 5) % 64);
      for (std::size_t i = 0; i < a0.size(); ++i) a.set(i, a0[i]);
      for (int i = 0; i < n; ++i) x.set(i, x0[i]), y.set(i, y0[i]);
      this->set->hemv[lower](n, a.data(), lda, x.data(), &beta, y.data());
      std::vector<T> got(n);
      for (int i = 0; i < n; ++i) got[i] = y.get(i);
      if (first.empty()) first = got;
      for (int i = 0; i < n; ++i)
        ASSERT_TRUE(qmtest::same_bits(got[i], first[i])) << (lower ? "lower" : "upper") << " offset " << off << " i " << i;
    }
  }
}

// A NaN or an infinity in a stored off-diagonal element (i, j) reaches
// y[i] and y[j] only, as in the baseline; b1 keeps one in y.
TYPED_TEST(WideComplexHemv, NaNAndInfinityReachTheirElements) {
  using T = typename TestFixture::T;
  using R = typename TestFixture::R;
  const int n = 19, lda = n;
  for (bool lower : {false, true})
    for (R bad : {std::numeric_limits<R>::quiet_NaN(), std::numeric_limits<R>::infinity()})
      for (int b : {kZero, kOne}) {
        auto a = TestFixture::triangle(n, lda, lower, 61);
        const int i0 = lower ? 14 : 3, j0 = lower ? 3 : 14;
        a[i0 + idx{j0} * lda] = T{bad, 0};
        const auto x = qmtest::random_vector<T>(n, 62);
        const T beta = beta_of<T>(b);
        std::vector<T> y = qmtest::random_vector<T>(n, 63);
        y[9] = T{b == kOne ? bad : R(0), 0};
        auto yb = y;
        this->set->hemv[lower](n, a.data(), lda, x.data(), &beta, y.data());
        (lower ? qm::l2c::hemv_block<T, false, true> : qm::l2c::hemv_block<T, false, false>)(n, a.data(), lda, x.data(), &beta, yb.data());
        for (int i = 0; i < n; ++i) {
          const bool finite = std::isfinite(y[i].real) && std::isfinite(y[i].imag);
          EXPECT_EQ(finite, std::isfinite(yb[i].real) && std::isfinite(yb[i].imag)) << i;
          EXPECT_EQ(finite, i != 3 && i != 14 && !(b == kOne && i == 9)) << i;
        }
      }
}

// The product's terms of a run of columns alone, summed from zero into a
// stretch of rows: the whole run gives the bits of the product with beta
// zero; runs cut at group and non-group edges add up to the oracle's
// product, and each writes its rows only.
TYPED_TEST(WideComplexHemv, ColumnRunsSumToTheProduct) {
  using T = typename TestFixture::T;
  const T zero = beta_of<T>(kZero);
  for (bool lower : {false, true})
    for (int n : {1, 5, 9, 17, 70}) {
      SCOPED_TRACE(testing::Message() << (lower ? "lower" : "upper") << " n " << n);
      const int lda = n + 1;
      const auto a = TestFixture::triangle(n, lda, lower, 81);
      const auto x = qmtest::random_vector<T>(n, 82);
      Guarded<T> whole(n, 8), product(n, 8);
      this->set->hemv_columns[lower](n, a.data(), lda, x.data(), 0, n, whole.data());
      this->set->hemv[lower](n, a.data(), lda, x.data(), &zero, product.data());
      EXPECT_TRUE(whole.guards_intact());
      for (int i = 0; i < n; ++i) ASSERT_TRUE(qmtest::same_bits(whole.get(i), product.get(i))) << i;
      for (std::vector<int> cuts : {std::vector<int>{0, 4, 8, n}, std::vector<int>{0, 3, n}, std::vector<int>{0, n / 2, n}}) {
        std::vector<lcplx> sum(n);
        for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
          const int c0 = std::min(cuts[k], n), c1 = std::min(cuts[k + 1], n);
          if (c0 >= c1) continue;
          const int lo = lower ? c0 : 0, rows = lower ? n - c0 : c1;
          Guarded<T> w(rows, 8);
          this->set->hemv_columns[lower](n, a.data(), lda, x.data(), c0, c1, w.data());
          EXPECT_TRUE(w.guards_intact()) << c0;
          for (int r = 0; r < rows; ++r) sum[lo + r] += qmtest::wide(w.get(r));
        }
        for (int i = 0; i < n; ++i) {
          lcplx s = 0;
          long double mag = 0;
          for (int j = 0; j < n; ++j) {
            const lcplx t = TestFixture::element(a, lda, lower, i, j) * qmtest::wide(x[j]);
            s += t, mag += std::abs(t);
          }
          EXPECT_LE(std::abs(sum[i] - s), 4 * qmtest::eps<T>() * (n + 4) * (mag + 1e-300L)) << "cut " << cuts[1] << " i " << i;
        }
      }
    }
}

// Packed storage: the triangle's columns one after another. The packed
// product and its column runs give the full-storage product's bits (the
// same order), read nothing outside the packed triangle (its diagonal
// imaginary parts are NaN) and write nothing outside y or the run's rows.
TYPED_TEST(WideComplexHemv, PackedGivesTheFullStorageBits) {
  using T = typename TestFixture::T;
  using R = typename TestFixture::R;
  const R nan = std::numeric_limits<R>::quiet_NaN();
  for (bool lower : {false, true})
    for (int b : {kZero, kOne, kAny, kReal})
      for (int n : {1, 2, 3, 5, 8, 17, 70}) {
        SCOPED_TRACE(testing::Message() << (lower ? "lower" : "upper") << " beta " << b << " n " << n);
        const int lda = n + 2;
        const auto a = TestFixture::triangle(n, lda, lower, 91);
        Guarded<T> ap(static_cast<std::size_t>(n) * (n + 1) / 2, 8);
        std::size_t k = 0;
        for (int j = 0; j < n; ++j)
          for (int i = lower ? j : 0; i <= (lower ? n - 1 : j); ++i) ap.set(k++, a[i + idx{j} * lda]);
        const auto x = qmtest::random_vector<T>(n, 92), y0 = qmtest::random_vector<T>(n, 93);
        const T beta = beta_of<T>(b);
        Guarded<T> y(n, 8), yf(n, 8);
        for (int i = 0; i < n; ++i) {
          const T v = b == kZero ? T{nan, nan} : y0[i];
          y.set(i, v), yf.set(i, v);
        }
        this->set->hpmv[lower](n, ap.data(), 1, x.data(), &beta, y.data());
        this->set->hemv[lower](n, a.data(), lda, x.data(), &beta, yf.data());
        EXPECT_TRUE(y.guards_intact() && ap.guards_intact());
        for (int i = 0; i < n; ++i) ASSERT_TRUE(qmtest::same_bits(y.get(i), yf.get(i))) << "product, i " << i;
        for (std::vector<int> cuts : {std::vector<int>{0, n}, std::vector<int>{0, 3, n}, std::vector<int>{0, 4, 9, n}}) {
          for (std::size_t c = 0; c + 1 < cuts.size(); ++c) {
            const int c0 = std::min(cuts[c], n), c1 = std::min(cuts[c + 1], n);
            if (c0 >= c1) continue;
            const int rows = lower ? n - c0 : c1;
            Guarded<T> w(rows, 8), wf(rows, 8);
            this->set->hpmv_columns[lower](n, ap.data(), 1, x.data(), c0, c1, w.data());
            this->set->hemv_columns[lower](n, a.data(), lda, x.data(), c0, c1, wf.data());
            EXPECT_TRUE(w.guards_intact()) << c0;
            for (int r = 0; r < rows; ++r) ASSERT_TRUE(qmtest::same_bits(w.get(r), wf.get(r))) << "run " << c0 << " row " << r;
          }
        }
      }
}

// The driver on the set: alpha folded into a staged x, a strided y summed
// in a buffer, against the oracle.
TYPED_TEST(WideComplexHemv, DriverWithStridesAndAlpha) {
  using T = typename TestFixture::T;
  qm::kernels::select_vector_set_for_testing<T>(this->set);
  const int n = 150, lda = n + 3;
  const T alpha = qmtest::make<T>(-0.5, 2), beta = beta_of<T>(kAny);
  for (bool lower : {false, true})
    for (Strides s : {Strides{1, 1}, Strides{-2, 1}, Strides{1, 3}, Strides{-1, -2}}) {
      SCOPED_TRACE(testing::Message() << (lower ? "lower" : "upper") << " incx " << s.x << " incy " << s.y);
      const auto a = TestFixture::triangle(n, lda, lower, 71);
      const auto x = qmtest::random_vector<T>(span(n, s.x), 72);
      const auto y0 = qmtest::random_vector<T>(span(n, s.y), 73);
      auto y = y0;
      qm::l2c::hemv<T, false>(lower ? 122 : 121, n, &alpha, a.data(), lda, x.data() + offset(n, s.x, 0), s.x, &beta,
                              y.data() + offset(n, s.y, 0), s.y);
      for (int i = 0; i < n; ++i) {
        lcplx p = 0;
        long double mag = 0;
        for (int j = 0; j < n; ++j) {
          const lcplx t = TestFixture::element(a, lda, lower, i, j) * qmtest::wide(x[offset(n, s.x, j)]);
          p += t, mag += std::abs(t);
        }
        const lcplx yb = qmtest::wide(beta) * qmtest::wide(y0[offset(n, s.y, i)]);
        const lcplx want = qmtest::wide(alpha) * p + yb;
        ASSERT_TRUE(qmtest::close(y[offset(n, s.y, i)], want, std::abs(qmtest::wide(alpha)) * mag + std::abs(yb), n + 4)) << i;
      }
    }
}

}  // namespace
