// Test support for the complex Level 2 routines: logical matrices in long
// double, their column-major storages (full, band, Hermitian triangle,
// Hermitian band, packed), guarded CBLAS-form vectors, and the checks of a
// product or an update against the oracle.
//
// A row-major array is the column-major array of the transpose, so the
// tests store a row-major operand as the transpose in column-major layout
// (other triangle, KL and KU exchanged).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <set>
#include <vector>

#include <quelmor/quelmor.h>

#include "support/guarded.h"
#include "support/reference.h"

namespace qmc {

using qmtest::Guarded;
using qmtest::lcplx;
using qmtest::narrow;
using qmtest::wide;

template <class C> using R = qmtest::real_t<C>;

inline const long double kNaN = std::numeric_limits<long double>::quiet_NaN();

// A logical rows x cols matrix.
struct Mat {
  long rows = 0, cols = 0;
  std::vector<lcplx> v;
  Mat(long r, long c) : rows(r), cols(c), v(static_cast<std::size_t>(std::max(r * c, 1L))) {}
  lcplx &operator()(long i, long j) { return v[static_cast<std::size_t>(i + j * rows)]; }
  lcplx operator()(long i, long j) const { return v[static_cast<std::size_t>(i + j * rows)]; }
  Mat transposed() const {
    Mat t(cols, rows);
    for (long i = 0; i < rows; ++i)
      for (long j = 0; j < cols; ++j) t(j, i) = (*this)(i, j);
    return t;
  }
};

// Random values of a precision (exactly representable in it).
template <class C> lcplx rnd(std::mt19937 &g) {
  std::uniform_real_distribution<double> d(-1, 1);
  return wide(narrow<C>(lcplx(d(g), d(g))));
}
template <class C> Mat random_mat(long r, long c, unsigned seed, long kl = -1, long ku = -1) {
  std::mt19937 g(seed);
  Mat m(r, c);
  for (long j = 0; j < c; ++j)
    for (long i = 0; i < r; ++i)
      if ((kl < 0 || i - j <= kl) && (ku < 0 || j - i <= ku)) m(i, j) = rnd<C>(g);
  return m;
}
// Hermitian with real diagonal; band K when k >= 0.
template <class C> Mat random_herm(long n, unsigned seed, long k = -1) {
  std::mt19937 g(seed);
  Mat m(n, n);
  for (long j = 0; j < n; ++j)
    for (long i = 0; i <= j; ++i) {
      if (k >= 0 && j - i > k) continue;
      lcplx v = rnd<C>(g);
      if (i == j) v = lcplx(v.real(), 0);
      m(i, j) = v;
      m(j, i) = std::conj(v);
    }
  return m;
}

// Storage of a logical matrix in a guarded array. Positions the storage
// holds no element for (unstored triangle, band corners, padding) are
// poisoned with NaN; a Hermitian diagonal gets a NaN imaginary part.
template <class C> struct Stored {
  Guarded<C> a;
  std::vector<long> off;  // storage offset of logical (i, j), -1 when not stored
  long rows, cols;
  Stored(std::size_t size, long r, long c, std::size_t shift = 0)
      : a(std::max<std::size_t>(size, 1), shift), off(static_cast<std::size_t>(std::max(r * c, 1L)), -1), rows(r), cols(c) {
    for (std::size_t i = 0; i < a.size(); ++i) a.set(i, narrow<C>(lcplx(kNaN, kNaN)));
  }
  long &at(long i, long j) { return off[static_cast<std::size_t>(i + j * rows)]; }
  long at(long i, long j) const { return off[static_cast<std::size_t>(i + j * rows)]; }
  void put(long i, long j, long o, lcplx v) {
    at(i, j) = o;
    a.set(static_cast<std::size_t>(o), narrow<C>(v));
  }
  // Nothing changed but stored elements, and the guards hold.
  bool only_stored_changed() const {
    std::vector<char> mask(a.size(), 0);
    for (long o : off)
      if (o >= 0) mask[static_cast<std::size_t>(o)] = 1;
    if (!a.guards_intact()) return false;
    for (std::size_t i : a.changed())
      if (!mask[i]) return false;
    return true;
  }
};

// Where logical (i, j) of an n-column storage lies, or -1.
enum class Kind { full, band, upper, lower, band_upper, band_lower, packed_upper, packed_lower };
struct Layout {
  Kind kind;
  long lda = 0, kl = 0, ku = 0;
  long offset(long i, long j, long n) const {
    switch (kind) {
      case Kind::full: return i + j * lda;
      case Kind::band: return (i - j > kl || j - i > ku) ? -1 : ku + i - j + j * lda;
      case Kind::upper: return i <= j ? i + j * lda : -1;
      case Kind::lower: return i >= j ? i + j * lda : -1;
      case Kind::band_upper: return (i <= j && j - i <= ku) ? ku + i - j + j * lda : -1;
      case Kind::band_lower: return (i >= j && i - j <= kl) ? i - j + j * lda : -1;
      case Kind::packed_upper: return i <= j ? i + j * (j + 1) / 2 : -1;
      case Kind::packed_lower: return i >= j ? i - j + j * n - j * (j - 1) / 2 : -1;
    }
    return -1;
  }
  bool hermitian() const { return kind != Kind::full && kind != Kind::band; }
  std::size_t size(long rows, long cols) const {
    switch (kind) {
      case Kind::packed_upper:
      case Kind::packed_lower: return static_cast<std::size_t>(cols * (cols + 1) / 2);
      default: return static_cast<std::size_t>(lda * std::max(cols, 1L));
    }
  }
};
template <class C> Stored<C> store(const Mat &m, const Layout &l, std::size_t shift = 0) {
  Stored<C> s(l.size(m.rows, m.cols), m.rows, m.cols, shift);
  for (long j = 0; j < m.cols; ++j)
    for (long i = 0; i < m.rows; ++i) {
      const long o = l.offset(i, j, m.cols);
      if (o < 0) continue;
      lcplx v = m(i, j);
      if (l.hermitian() && i == j) v = lcplx(v.real(), kNaN);
      s.put(i, j, o, v);
    }
  s.a.snapshot();
  return s;
}

// A CBLAS-form vector of n logical elements with increment inc.
template <class C> struct Vec {
  Guarded<C> g;
  long n, inc;
  Vec(const std::vector<lcplx> &v, long incr, std::size_t shift = 0)
      : g(qmtest::strided_span(static_cast<long>(v.size()), incr), shift), n(static_cast<long>(v.size())), inc(incr) {
    for (std::size_t i = 0; i < g.size(); ++i) g.set(i, narrow<C>(lcplx(kNaN, kNaN)));
    for (long i = 0; i < n; ++i) set(i, v[static_cast<std::size_t>(i)]);
    g.snapshot();
  }
  std::size_t pos(long i) const { return static_cast<std::size_t>(qmtest::cblas_offset(n, inc, i)); }
  void set(long i, lcplx v) { g.set(pos(i), narrow<C>(v)); }
  lcplx get(long i) const { return wide(g.get(pos(i))); }
  lcplx saved(long i) const { return wide(g.saved(pos(i))); }
  C *data() { return g.data(); }
  bool untouched() const { return g.changed().empty() && g.guards_intact(); }
  bool only_elements_changed() const { return g.only_changed(qmtest::strided_indices(n, inc)); }
};
template <class C> std::vector<lcplx> random_vec(long n, unsigned seed) {
  std::mt19937 g(seed);
  std::vector<lcplx> v(static_cast<std::size_t>(n));
  for (auto &x : v) x = rnd<C>(g);
  return v;
}

template <class C> constexpr long double tol() { return 8 * qmtest::eps<C>(); }

// y after y := alpha*op*x + beta*y, with op the logical leny x lenx matrix.
template <class C>
void expect_product(const Vec<C> &y, const Mat &op, const std::vector<lcplx> &x, lcplx alpha,
                    lcplx beta) {
  EXPECT_TRUE(y.only_elements_changed());
  for (long i = 0; i < y.n; ++i) {
    const lcplx old = y.saved(i);
    lcplx want = beta == lcplx(0) ? lcplx(0) : beta * old;
    long double mag = beta == lcplx(0) ? 0 : std::abs(beta) * std::abs(old);
    for (long k = 0; k < op.cols; ++k) {
      want += alpha * op(i, k) * x[static_cast<std::size_t>(k)];
      mag += std::abs(alpha) * std::abs(op(i, k)) * std::abs(x[static_cast<std::size_t>(k)]);
    }
    const lcplx got = y.get(i);
    ASSERT_FALSE(std::isnan(got.real()) || std::isnan(got.imag())) << "y[" << i << "]";
    EXPECT_LE(std::abs(got - want), tol<C>() * (op.cols + 4) * (mag + 1e-30L))
        << "y[" << i << "] got " << (double)got.real() << "," << (double)got.imag() << " want "
        << (double)want.real() << "," << (double)want.imag();
  }
}

// The stored elements after an update to the logical matrix want; nothing
// else changed. Hermitian diagonals must come out with an imaginary part of
// exactly +0.
template <class C>
void expect_update(const Stored<C> &s, const Mat &want, const Mat &mag, long terms, bool herm_diag) {
  EXPECT_TRUE(s.only_stored_changed());
  for (long j = 0; j < s.cols; ++j)
    for (long i = 0; i < s.rows; ++i) {
      const long o = s.at(i, j);
      if (o < 0) continue;
      const C got = s.a.get(static_cast<std::size_t>(o));
      const lcplx g = wide(got);
      if (herm_diag && i == j) {
        EXPECT_TRUE(got.imag == 0 && !std::signbit(got.imag)) << "diag " << i;
        EXPECT_LE(std::abs(g.real() - want(i, j).real()), tol<C>() * (terms + 4) * (mag(i, j).real() + 1e-30L))
            << "diag " << i;
        continue;
      }
      EXPECT_LE(std::abs(g - want(i, j)), tol<C>() * (terms + 4) * (mag(i, j).real() + 1e-30L))
          << "A(" << i << "," << j << ")";
    }
}

// The complex scalar of a test case as the routine's element type.
template <class C> C el(lcplx v) { return narrow<C>(v); }

}  // namespace qmc
