// The wide vector records' Hermitian rank-1 and rank-2 updates (her, her2)
// on each set this processor runs, full and packed storage, both
// triangles: within rounding of the long-double oracle over orders across
// the lanes and column groups, the diagonal's imaginary parts +0, the
// unstored triangle (NaN) and the guard zones untouched; the same bits at
// every 4-byte offset of A, x and y; and the drivers on the set: alpha zero
// changes nothing, unit strides give the slot's bits.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <set>
#include <vector>

#include "kernels/vector_contract.h"
#include "level2/complex_her.h"
#include "support/guarded.h"
#include "support/reference.h"
#include "vector_cases.h"

namespace {

using namespace qmtest::vectors;
using qm::idx;
using qmtest::Guarded;
using qmtest::lcplx;

using Cases = qmtest::vectors::OnWideSets<qm::ccomplex, qm::zcomplex>;

// One triangle's storage: where element (i, j) lies, -1 when not stored.
struct Layout {
  bool packed, lower;
  idx n, lda;
  idx at(idx i, idx j) const {
    // Only packed storage answers -1 here. Full storage still has a slot for an element of the
    // other triangle, and its address is returned although the update must leave it alone.
    if (lower ? i < j : i > j) return packed ? -1 : i + j * lda;
    if (!packed) return i + j * lda;
    // Packed columns follow one another without gaps. With n 4, lower (2, 1) is 1 + 4 - 0 = 5,
    // just after the four elements of column 0 and the diagonal (1, 1); upper (1, 2) is 1 + 3 = 4,
    // after the three elements of columns 0 and 1.
    return lower ? i - j + j * n - j * (j - 1) / 2 : i + j * (j + 1) / 2;
  }
  bool stored(idx i, idx j) const { return lower ? i >= j : i <= j; }
  // Elements to allocate: for n 4 and lda 6, 10 packed or 24 full.
  std::size_t size() const {
    const auto m = static_cast<std::size_t>(n);
    return packed ? m * (m + 1) / 2 : static_cast<std::size_t>(lda) * m;
  }
};

// Tests take their input from problem() and apply the set's slot with run(), so they differ only
// in order, alpha, byte shift and what they compare the result with.
template <class C>
class WideComplexHer : public OnWideSet<C> {
 protected:
  using T = typename C::type;
  using R = qmtest::real_t<T>;

  struct Problem {
    Layout l;
    std::vector<T> a, x, y;
  };
  // A's stored elements random (the diagonal's imaginary parts too), the
  // other triangle of full storage NaN.
  static Problem problem(bool packed, bool lower, idx n) {
    // The seeds are fixed, so equal arguments give equal data, which lets a test compare bits
    // between runs. With lda at n + 2, each full column ends in two rows that belong to no element
    // and stay NaN.
    Problem p{{packed, lower, n, n + 2}, {}, qmtest::random_vector<T>(n, 41), qmtest::random_vector<T>(n, 42)};
    const auto r = qmtest::random_vector<T>(p.l.size(), 43);
    const R nan = std::numeric_limits<R>::quiet_NaN();
    p.a.assign(p.l.size(), T{nan, nan});
    // at() is asked only for stored elements, so the packed -1 never becomes an index.
    for (idx j = 0; j < n; ++j)
      for (idx i = 0; i < n; ++i)
        if (p.l.stored(i, j)) p.a[p.l.at(i, j)] = r[p.l.at(i, j)];
    return p;
  }
  // The slot on A, x and y in guarded copies shifted by `shift` bytes.
  void run(bool rank2, const Problem &p, lcplx alpha, std::size_t shift, Guarded<T> &a) const {
    // x and y are copied at the same shift; the caller picks A's offset when it builds `a`, which
    // must hold p.a.size() elements.
    Guarded<T> x(p.x.size(), shift), y(p.y.size(), shift);
    for (std::size_t i = 0; i < p.x.size(); ++i) x.set(i, p.x[i]), y.set(i, p.y[i]);
    for (std::size_t i = 0; i < p.a.size(); ++i) a.set(i, p.a[i]);
    // Taken after A is filled and before the update, so later checks for changed elements measure
    // the slot's writes and not the setup.
    a.snapshot();
    const int n = static_cast<int>(p.l.n), lda = static_cast<int>(p.l.lda);
    if (rank2) {
      const T al = qmtest::narrow<T>(alpha);
      this->set->her2[p.l.packed][p.l.lower](n, &al, x.data(), y.data(), a.data(), lda);
    } else {
      // The rank-1 update takes a real alpha, so the imaginary part of the one passed in is
      // dropped and y goes unused.
      this->set->her[p.l.packed][p.l.lower](n, static_cast<R>(alpha.real()), x.data(), a.data(), lda);
    }
  }
};
TYPED_TEST_SUITE(WideComplexHer, Cases);

TYPED_TEST(WideComplexHer, TheOracleOverOrdersAcrossTheLanes) {
  using T = typename TestFixture::T;
  std::vector<idx> orders;
  for (idx n = 0; n <= 70; ++n) orders.push_back(n);
  orders.push_back(130);
  struct Form {
    bool rank2;
    lcplx alpha;
  };
  // Rank-1 forms carry real alphas because run() passes just the real part while the oracle below
  // multiplies by the whole value.
  for (const Form f : {Form{false, {1, 0}}, Form{false, {-0.75, 0}}, Form{true, {1, 0}}, Form{true, {0.5, -1.25}}})
    for (bool packed : {false, true})
      for (bool lower : {false, true})
        for (idx n : orders) {
          SCOPED_TRACE(testing::Message() << (f.rank2 ? "her2" : "her") << (packed ? " packed" : " full")
                                          << (lower ? " lower" : " upper") << " n " << n << " alpha "
                                          << static_cast<double>(f.alpha.real()) << ","
                                          << static_cast<double>(f.alpha.imag()));
          const auto p = TestFixture::problem(packed, lower, n);
          Guarded<T> a(p.a.size(), 8);
          this->run(f.rank2, p, f.alpha, 0, a);
          ASSERT_TRUE(a.guards_intact());
          // Storage indices the update may write, gathered while the stored triangle is checked.
          std::set<std::size_t> out;
          for (idx j = 0; j < n; ++j)
            for (idx i = 0; i < n; ++i) {
              if (!p.l.stored(i, j)) continue;
              const auto at = static_cast<std::size_t>(p.l.at(i, j));
              out.insert(at);
              const lcplx xi = qmtest::wide(p.x[i]), xj = qmtest::wide(p.x[j]);
              const lcplx yi = qmtest::wide(p.y[i]), yj = qmtest::wide(p.y[j]);
              const lcplx d = f.rank2 ? f.alpha * xi * std::conj(yj) + std::conj(f.alpha) * yi * std::conj(xj)
                                      : f.alpha * xi * std::conj(xj);
              lcplx want = qmtest::wide(p.a[at]) + d;
              const T got = a.get(at);
              if (i == j) {
                // On the diagonal the rank-2 terms are conjugates of each other and the rank-1
                // term is real, so d adds nothing imaginary. What is cleared here is the random
                // imaginary part A started with.
                want.imag(0);
                // A bit comparison, since -0 would pass an ordinary equality test.
                ASSERT_TRUE(qmtest::same_bits(got.imag, qm::real_t<T>{0})) << "diagonal " << i;
              }
              // The error is scaled by the sizes of the terms and not of their sum, so
              // cancellation does not tighten the bound. The product of sums covers both |xi||yj|
              // and |yi||xj|.
              const long double mag = std::abs(qmtest::wide(p.a[at])) + 2 * std::abs(f.alpha) *
                                      (std::abs(xi) + std::abs(yi)) * (std::abs(xj) + std::abs(yj));
              ASSERT_TRUE(qmtest::close(got, want, mag, 4)) << i << "," << j;
            }
          EXPECT_TRUE(a.only_changed(out)) << "outside the stored triangle";
        }
}

TYPED_TEST(WideComplexHer, SameBitsAtEveryOffset) {
  using T = typename TestFixture::T;
  for (bool rank2 : {false, true})
    for (bool packed : {false, true})
      for (bool lower : {false, true})
        for (idx n : {idx{37}, idx{130}}) {
          SCOPED_TRACE(testing::Message() << (rank2 ? "her2" : "her") << (packed ? " packed" : " full")
                                          << (lower ? " lower" : " upper") << " n " << n);
          const auto p = TestFixture::problem(packed, lower, n);
          std::vector<T> first;
          // Sixteen offsets, 0 to 60, applied to A, x and y together.
          for (std::size_t off = 0; off < 64; off += 4) {
            Guarded<T> a(p.a.size(), off);
            this->run(rank2, p, {0.75, -1.5}, off, a);
            ASSERT_TRUE(a.guards_intact());
            for (std::size_t i = 0; i < p.a.size(); ++i) {
              // The first offset fills `first` element by element; once it is full, each later
              // offset is compared with it. The NaN slots of full storage are compared too.
              if (first.size() < p.a.size()) first.push_back(a.get(i));
              else ASSERT_TRUE(qmtest::same_bits(a.get(i), first[i])) << "offset " << off << " element " << i;
            }
          }
        }
}

// Through the drivers with the set chosen: alpha zero leaves A as it was
// (the diagonal's imaginary parts too), and unit strides take the slot.
TYPED_TEST(WideComplexHer, DriversOnTheSet) {
  using T = typename TestFixture::T;
  using R = typename TestFixture::R;
  // Must come before the driver calls, which take their kernels from the selected set, while run()
  // calls this->set directly.
  qm::kernels::select_vector_set_for_testing<T>(this->set);
  for (bool rank2 : {false, true})
    for (bool packed : {false, true})
      for (bool lower : {false, true})
        for (lcplx alpha : {lcplx{0, 0}, lcplx{1.25, 0.5}}) {
          SCOPED_TRACE(testing::Message() << (rank2 ? "her2" : "her") << (packed ? " packed" : " full")
                                          << (lower ? " lower" : " upper") << " alpha "
                                          << static_cast<double>(alpha.real()));
          const idx n = 45;
          const auto p = TestFixture::problem(packed, lower, n);
          Guarded<T> want(p.a.size(), 0), got(p.a.size(), 0);
          this->run(rank2, p, alpha, 0, want);
          for (std::size_t i = 0; i < p.a.size(); ++i) got.set(i, p.a[i]);
          // Without a snapshot after the fill, changed() below would not tell the driver's writes
          // from the setup.
          got.snapshot();
          const int uplo = lower ? CblasLower : CblasUpper, ni = static_cast<int>(n);
          const int lda = packed ? 1 : static_cast<int>(p.l.lda);
          const T al = qmtest::narrow<T>(alpha);
          const R ar = static_cast<R>(alpha.real());
          // Exactly one of these four conditions holds in each pass, so `got` receives a single
          // update.
          if (rank2 && packed) qm::l2c::hpr2<T>(uplo, ni, &al, p.x.data(), 1, p.y.data(), 1, got.data());
          if (rank2 && !packed) qm::l2c::her2<T, false>(uplo, ni, &al, p.x.data(), 1, p.y.data(), 1, got.data(), lda);
          if (!rank2 && packed) qm::l2c::hpr<T>(uplo, ni, ar, p.x.data(), 1, got.data());
          if (!rank2 && !packed) qm::l2c::her<T, false>(uplo, ni, ar, p.x.data(), 1, got.data(), lda);
          // `want` is not consulted for a zero alpha: the driver must leave every element alone,
          // including the diagonal's nonzero imaginary parts, which an update would set to +0.
          if (alpha == lcplx{0, 0}) {
            EXPECT_TRUE(got.changed().empty() && got.guards_intact());
            continue;
          }
          for (std::size_t i = 0; i < p.a.size(); ++i)
            ASSERT_TRUE(qmtest::same_bits(got.get(i), want.get(i))) << "element " << i;
        }
}

}  // namespace
