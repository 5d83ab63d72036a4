// Test support for the complex triangular routines: the twelve CBLAS entry
// points by element type, logical triangles in long double, their full,
// band and packed storages (unstored places and, for a unit diagonal, the
// diagonal poisoned with NaN), guarded strided vectors and the oracle.
//
// A row-major array is the column-major array of the transpose, so a
// row-major operand is stored as the transpose of the other triangle.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <complex>
#include <limits>
#include <random>
#include <set>
#include <vector>

#include <quelmor/quelmor.h>

#include "support/guarded.h"
#include "support/reference.h"

namespace qmt {

using qmtest::Guarded;
using qmtest::lcplx;
using qmtest::narrow;
using qmtest::wide;

enum class St { full, band, packed };
enum class Wk { mv, sv };

template <class C> struct Api;
#define QM_CTRI_API(Ty, p)                                                          \
  template <> struct Api<Ty> {                                                      \
    static constexpr auto trmv = &cblas_##p##trmv, trsv = &cblas_##p##trsv;         \
    static constexpr auto tbmv = &cblas_##p##tbmv, tbsv = &cblas_##p##tbsv;         \
    static constexpr auto tpmv = &cblas_##p##tpmv, tpsv = &cblas_##p##tpsv;         \
    static constexpr const char *prefix = #p;                                       \
    static constexpr long nb_n = sizeof(Ty) == 8 ? 1024 : 480;                      \
    static constexpr long nb_t = sizeof(Ty) == 8 ? 1036 : 511;                      \
  };
QM_CTRI_API(TVX_ccomplex_t, c)
QM_CTRI_API(TVX_zcomplex_t, z)
#undef QM_CTRI_API

inline const long double kNaN = std::numeric_limits<long double>::quiet_NaN();

// One call: the caller's options and shape.
struct Call {
  St st = St::full;
  Wk wk = Wk::mv;
  int order = CblasColMajor, uplo = CblasUpper, trans = CblasNoTrans, diag = CblasNonUnit;
  long n = 0, k = 0, inc = 1;
};

// A logical n x n triangle (the caller's view): off-diagonals of size up
// to 0.5/n in each part, so unit or not the solves stay well conditioned,
// diagonal parts of magnitude 1 to 2. Band calls keep only K diagonals.
// Values in [-1, 1) from a cheap counter-based generator: the large orders
// fill millions of elements.
struct Draw {
  std::uint64_t s;
  double operator()() {
    std::uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<double>((z ^ (z >> 31)) >> 11) * 0x1p-52 - 1;
  }
};

template <class C> std::vector<lcplx> logical(const Call &c, unsigned seed) {
  Draw d{seed};
  const long n = c.n;
  std::vector<lcplx> a(static_cast<std::size_t>(std::max(n * n, 1L)));
  const double s = 0.5 / std::max(n, 1L);
  for (long j = 0; j < n; ++j)
    for (long i = 0; i < n; ++i) {
      const bool in = c.uplo == CblasUpper ? i <= j : i >= j;
      if (!in || (c.st == St::band && std::abs(i - j) > c.k)) continue;
      const double r = d(), q = d(), p = d();
      lcplx v = i == j ? lcplx(std::copysign(1 + std::abs(r), q), p) : lcplx(r * s, q * s);
      a[static_cast<std::size_t>(i + j * n)] = wide(narrow<C>(v));
    }
  return a;
}

inline long lda_of(const Call &c) { return c.st == St::band ? c.k + 1 + 2 : std::max(c.n, 1L) + 3; }

// The array the routine gets for a logical triangle.
template <class C> std::vector<C> store(const Call &c, const std::vector<lcplx> &a) {
  const long n = c.n, k = c.k, lda = lda_of(c);
  const bool row = c.order == CblasRowMajor;
  // Column-major storage of B = A (col) or A' (row, other triangle).
  const bool upper = (c.uplo == CblasUpper) != row;
  auto B = [&](long i, long j) { return row ? a[static_cast<std::size_t>(j + i * n)] : a[static_cast<std::size_t>(i + j * n)]; };
  const long size = c.st == St::packed ? std::max(n * (n + 1) / 2, 1L) : std::max(lda * n, 1L);
  std::vector<C> s(static_cast<std::size_t>(size), narrow<C>(lcplx(kNaN, kNaN)));
  for (long j = 0; j < n; ++j)
    for (long i = 0; i < n; ++i) {
      if (upper ? i > j : i < j) continue;
      if (c.st == St::band && std::abs(i - j) > k) continue;
      long pos;
      if (c.st == St::full) pos = i + j * lda;
      else if (c.st == St::band) pos = upper ? k + i - j + j * lda : i - j + j * lda;
      else pos = upper ? i + j * (j + 1) / 2 : i + j * n - j * (j + 1) / 2;
      s[static_cast<std::size_t>(pos)] =
          i == j && c.diag == CblasUnit ? narrow<C>(lcplx(kNaN, kNaN)) : narrow<C>(B(i, j));
    }
  return s;
}

// op(A)*x in long double, the diagonal one for a unit call, and a bound of
// |op(A)|*|x| (1-norms of the parts). Only the stored triangle and band are
// visited, and products are formed plainly (no C99 NaN recovery).
struct Applied {
  std::vector<lcplx> y;
  std::vector<long double> mag;
};
inline Applied apply(const Call &c, const std::vector<lcplx> &a, const std::vector<lcplx> &x) {
  const long n = c.n, k = c.st == St::band ? c.k : n;
  // op(A)(i, j) = A(j, i) transposed; its stored part in row i.
  const bool t = c.trans != CblasNoTrans, upper_op = (c.uplo == CblasUpper) != t;
  Applied out{std::vector<lcplx>(static_cast<std::size_t>(n)), std::vector<long double>(static_cast<std::size_t>(n))};
  for (long i = 0; i < n; ++i) {
    long double sr = 0, si = 0, m = 0;
    const long lo = upper_op ? i : std::max(0L, i - k), hi = upper_op ? std::min(n - 1, i + k) : i;
    for (long j = lo; j <= hi; ++j) {
      const lcplx e = t ? a[static_cast<std::size_t>(j + i * n)] : a[static_cast<std::size_t>(i + j * n)];
      long double er = e.real(), ei = c.trans == CblasConjTrans ? -e.imag() : e.imag();
      if (i == j && c.diag == CblasUnit) er = 1, ei = 0;
      const long double vr = x[static_cast<std::size_t>(j)].real(), vi = x[static_cast<std::size_t>(j)].imag();
      sr += er * vr - ei * vi;
      si += er * vi + ei * vr;
      m += (std::fabs(er) + std::fabs(ei)) * (std::fabs(vr) + std::fabs(vi));
    }
    out.y[static_cast<std::size_t>(i)] = lcplx(sr, si);
    out.mag[static_cast<std::size_t>(i)] = m;
  }
  return out;
}

// Index in the guarded buffer of logical element i.
inline std::size_t slot(long i, long n, long inc) {
  return static_cast<std::size_t>(inc > 0 ? i * inc : (n - 1 - i) * -inc);
}
inline std::size_t span_of(long n, long inc) { return static_cast<std::size_t>(n > 0 ? 1 + (n - 1) * std::abs(inc) : 1); }

// Runs the call on array A and guarded vector X.
template <class C> void run(const Call &c, const C *A, C *X) {
  using P = Api<C>;
  const auto o = static_cast<CBLAS_ORDER>(c.order);
  const auto u = static_cast<CBLAS_UPLO>(c.uplo);
  const auto t = static_cast<CBLAS_TRANSPOSE>(c.trans);
  const auto d = static_cast<CBLAS_DIAG>(c.diag);
  const int n = static_cast<int>(c.n), k = static_cast<int>(c.k), lda = static_cast<int>(lda_of(c));
  const int inc = static_cast<int>(c.inc);
  const bool mv = c.wk == Wk::mv;
  switch (c.st) {
    case St::full: (mv ? P::trmv : P::trsv)(o, u, t, d, n, A, lda, X, inc); break;
    case St::band: (mv ? P::tbmv : P::tbsv)(o, u, t, d, n, k, A, lda, X, inc); break;
    case St::packed: (mv ? P::tpmv : P::tpsv)(o, u, t, d, n, A, X, inc); break;
  }
}

// Checks one call against the oracle: the product against op(A)*x, the
// solve by its residual op(A)*x - b, componentwise against |op(A)||x|;
// nothing outside the strided positions of x may change.
// The logical triangle of a shape, kept while calls on it follow each other.
template <class C> const std::vector<lcplx> &logical_cached(const Call &c, unsigned seed) {
  struct Key {
    St st;
    int uplo;
    long n, k;
    unsigned seed;
    bool operator==(const Key &) const = default;
  };
  static thread_local Key key{};
  static thread_local std::vector<lcplx> a;
  const Key want{c.st == St::band ? St::band : St::full, c.uplo, c.n, c.st == St::band ? c.k : 0, seed};
  if (!(want == key) || a.empty()) a = logical<C>(c, seed), key = want;
  return a;
}

template <class C> void check(const Call &c, unsigned seed) {
  SCOPED_TRACE(::testing::Message() << Api<C>::prefix << " st=" << int(c.st) << " wk=" << int(c.wk)
                                    << " order=" << c.order << " uplo=" << c.uplo << " trans=" << c.trans
                                    << " diag=" << c.diag << " n=" << c.n << " k=" << c.k << " inc=" << c.inc);
  const auto &a = logical_cached<C>(c, seed);
  const auto s = store<C>(c, a);
  Draw d{seed + 7u};
  std::vector<lcplx> x(static_cast<std::size_t>(c.n));
  for (auto &v : x) {
    const double re = d();
    v = wide(narrow<C>(lcplx(re, d())));
  }
  Guarded<C> X(span_of(c.n, c.inc));
  for (std::size_t i = 0; i < X.size(); ++i) X.set(i, narrow<C>(lcplx(-7, 9)));
  for (long i = 0; i < c.n; ++i) X.set(slot(i, c.n, c.inc), narrow<C>(x[static_cast<std::size_t>(i)]));
  X.snapshot();
  run<C>(c, s.data(), X.data());
  std::set<std::size_t> allowed;
  std::vector<lcplx> got(static_cast<std::size_t>(c.n));
  for (long i = 0; i < c.n; ++i) {
    allowed.insert(slot(i, c.n, c.inc));
    got[static_cast<std::size_t>(i)] = wide(X.get(slot(i, c.n, c.inc)));
  }
  ASSERT_TRUE(X.only_changed(allowed));
  const long double tol = 8 * qmtest::eps<C>() * static_cast<long double>(c.n + 2);
  const auto &in = c.wk == Wk::mv ? x : got;
  const Applied ap = apply(c, a, in);
  const auto &want = ap.y;
  const auto &rhs = c.wk == Wk::mv ? got : x;  // the product's result, the solve's b
  int bad = 0;
  for (long i = 0; i < c.n && bad < 5; ++i) {
    const std::size_t u = static_cast<std::size_t>(i);
    const long double err = std::abs(want[u] - rhs[u]);
    const long double bound = tol * (ap.mag[u] + std::abs(rhs[u])) + 1e-30L;
    if (!(err <= bound)) {
      ++bad;
      ADD_FAILURE() << "element " << i << " error " << static_cast<double>(err) << " bound "
                    << static_cast<double>(bound);
    }
  }
}

}  // namespace qmt
