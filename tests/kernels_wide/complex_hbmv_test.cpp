// The wide vector records' Hermitian band products on each set this
// processor runs, both triangles and every beta class: against a
// long-double oracle and the baseline's walk (cblas_?hbmv on sse3) within
// rounding, over widths from 0 past N and lengths across the vector widths
// and column groups, reading only the band and the real part of its
// diagonal (NaN elsewhere), guard zones kept, b0 never reading y; an
// infinite x reaching only its column's band; the same bits at every
// offset within 64 bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <quelmor/quelmor.h>

#include "kernels/vector_contract.h"
#include "support/guarded.h"
#include "support/reference.h"
#include "support/vector_sets.h"
#include "vector_cases.h"

namespace {

using namespace qmtest::vectors;
using qm::idx;
using qmtest::Guarded;
using qmtest::lcplx;

using Cases = qmtest::vectors::OnWideSets<qm::ccomplex, qm::zcomplex>;

template <class C>
class WideComplexHbmv : public OnWideSet<C> {};
TYPED_TEST_SUITE(WideComplexHbmv, Cases);

// K diagonals of one triangle, element (i, j) at j*lda + (upper: K + i - j;
// lower: i - j), an unused row below the band; every slot outside the band
// and the diagonal's imaginary parts NaN.
template <class T>
struct HermitianBand {
  using R = qmtest::real_t<T>;
  int n, k, lda;
  bool lower;
  std::vector<T> a, x, y0;
  HermitianBand(int n_, int k_, bool l, unsigned seed) : n(n_), k(k_), lda(k_ + 2), lower(l) {
    const auto v = qmtest::random_vector<T>(static_cast<std::size_t>(lda) * std::max(n, 1), seed);
    const R nan = std::numeric_limits<R>::quiet_NaN();
    a.assign(v.size(), T{nan, nan});
    for (int j = 0; j < n; ++j)
      for (int i = std::max(0, lower ? j : j - k); i <= std::min(n - 1, lower ? j + k : j); ++i)
        a[at(i, j)] = i == j ? T{v[at(i, j)].real, nan} : v[at(i, j)];
    x = qmtest::random_vector<T>(n + 1, seed + 1), y0 = qmtest::random_vector<T>(n + 1, seed + 2);
  }
  std::size_t at(int i, int j) const { return static_cast<std::size_t>(j) * lda + (lower ? i - j : k + i - j); }
  // Element (i, j) of the whole Hermitian matrix (zero outside the band).
  lcplx full(int i, int j) const {
    if (std::abs(i - j) > k) return 0;
    if (i == j) return {a[at(i, i)].real, 0};
    const bool stored = lower ? i > j : i < j;
    const lcplx e = qmtest::wide(stored ? a[at(i, j)] : a[at(j, i)]);
    return stored ? e : std::conj(e);
  }
};

enum BetaCase { kZero, kOne, kAny };

template <class T>
T beta_of(int b) {
  return b == kZero ? qmtest::make<T>(0) : b == kOne ? qmtest::make<T>(1) : qmtest::make<T>(0.5, -1.25);
}

TYPED_TEST(WideComplexHbmv, AgainstTheOracleAndTheBaseline) {
  using T = typename TestFixture::T;
  using R = typename TestFixture::R;
  ASSERT_TRUE(this->set->hbmv[0] && this->set->hbmv[1]);
  const R nan = std::numeric_limits<R>::quiet_NaN();
  const T one = qmtest::make<T>(1);
  for (bool lower : {false, true})
    for (int n : {0, 1, 2, 3, 4, 5, 7, 8, 9, 12, 16, 17, 33, 70})
      for (int k : {0, 1, 2, 3, 4, 5, 8, 9, 16, 17, 40, std::max(n - 1, 0), n + 3})
        for (int b : {kZero, kOne, kAny}) {
          SCOPED_TRACE(testing::Message() << (lower ? "lower" : "upper") << " n " << n << " k " << k << " beta " << b);
          const HermitianBand<T> op(n, k, lower, 131);
          const T beta = beta_of<T>(b);
          Guarded<T> y(n, 8), base(n);
          for (int i = 0; i < n; ++i) y.set(i, b == kZero ? T{nan, nan} : op.y0[i]), base.set(i, op.y0[i]);
          y.snapshot();
          this->set->hbmv[lower](n, k, op.a.data(), op.lda, op.x.data(), &beta, y.data());
          EXPECT_TRUE(y.guards_intact());
          {
            const qmtest::BaselineVectors pinned;
            const auto u = lower ? CblasLower : CblasUpper;
            if constexpr (std::is_same_v<T, qm::ccomplex>)
              cblas_chbmv(CblasColMajor, u, n, k, &one, op.a.data(), op.lda, op.x.data(), 1, &beta, base.data(), 1);
            else
              cblas_zhbmv(CblasColMajor, u, n, k, &one, op.a.data(), op.lda, op.x.data(), 1, &beta, base.data(), 1);
          }
          for (int i = 0; i < n; ++i) {
            lcplx s = b == kZero ? lcplx{} : qmtest::wide(beta) * qmtest::wide(op.y0[i]);
            long double mag = std::abs(s);
            for (int j = 0; j < n; ++j) {
              const lcplx t = op.full(i, j) * qmtest::wide(op.x[j]);
              s += t, mag += std::abs(t);
            }
            const int terms = 2 * std::min(k, n) + 2;
            EXPECT_TRUE(qmtest::close(y.get(i), s, mag, terms)) << "oracle, element " << i;
            EXPECT_TRUE(qmtest::close(y.get(i), qmtest::wide(base.get(i)), mag, 2 * terms)) << "baseline, element " << i;
          }
          if (testing::Test::HasFailure()) return;
        }
}

// An infinite element of x reaches only the rows its column's band reaches.
TYPED_TEST(WideComplexHbmv, AnInfinityStaysInItsBand) {
  using T = typename TestFixture::T;
  using R = typename TestFixture::R;
  const int n = 60, k = 7;
  const T beta = beta_of<T>(kAny);
  for (bool lower : {false, true})
    for (int c : {0, 1, 29, 30, 31, 59}) {
      HermitianBand<T> op(n, k, lower, 141);
      op.x[c] = T{std::numeric_limits<R>::infinity(), 0};
      std::vector<T> y(op.y0.begin(), op.y0.begin() + n);
      this->set->hbmv[lower](n, k, op.a.data(), op.lda, op.x.data(), &beta, y.data());
      for (int i = 0; i < n; ++i)
        EXPECT_EQ(std::abs(i - c) <= k, !(std::isfinite(y[i].real) && std::isfinite(y[i].imag)))
            << lower << " column " << c << " row " << i;
    }
}

// The same bits with A, x and y at every 4-byte offset within 64 bytes.
TYPED_TEST(WideComplexHbmv, SameBitsAtEveryOffset) {
  using T = typename TestFixture::T;
  const int n = 47;
  const T beta = beta_of<T>(kAny);
  for (bool lower : {false, true})
    for (int k : {5, 13}) {
      const HermitianBand<T> op(n, k, lower, 151);
      std::vector<T> first;
      for (std::size_t off = 0; off < 64; off += 4) {
        Guarded<T> a(op.a.size(), off), x(n, (off * 3) % 64), y(n, (off * 5) % 64);
        for (std::size_t i = 0; i < op.a.size(); ++i) a.set(i, op.a[i]);
        for (int i = 0; i < n; ++i) x.set(i, op.x[i]), y.set(i, op.y0[i]);
        this->set->hbmv[lower](n, k, a.data(), op.lda, x.data(), &beta, y.data());
        std::vector<T> got(n);
        for (int i = 0; i < n; ++i) got[i] = y.get(i);
        if (first.empty()) first = got;
        for (int i = 0; i < n; ++i)
          ASSERT_TRUE(qmtest::same_bits(got[i], first[i])) << (lower ? "lower" : "upper") << " k " << k << " offset " << off << " i " << i;
      }
    }
}

}  // namespace
