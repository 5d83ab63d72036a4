// Matrices of the real Level 2 tests in the storage the routines take
// (full, band, packed), built from a dense long-double model; every array
// slot the routine must not read holds NaN. Arrays are built in the
// column-major view the drivers see: a row-major caller's matrix is the
// transpose of that view with the other triangle (or KL and KU exchanged).
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include <quelmor/quelmor.h>

#include "support/guarded.h"
#include "support/reference.h"

namespace qml2 {

using ld = long double;
enum class Store { full, band, packed };

inline const char *store_name(Store s) { return s == Store::full ? "full" : s == Store::band ? "band" : "packed"; }

// A dense n x n model, column-major, with the array that stores it.
template <class T> struct Stored {
  int n = 0, k = 0, lda = 1;
  std::vector<ld> d;                  // the matrix the routine works with (view)
  qmtest::Guarded<T> a{1};
  ld at(int i, int j) const { return d[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * n]; }
};

inline bool in_triangle(bool upper, int k, bool band, int i, int j) {
  if (upper ? i > j : i < j) return false;
  return !band || std::abs(i - j) <= k;
}

// Offset of stored element (i,j) of a triangle (view coordinates).
inline std::size_t slot(Store s, bool upper, int n, int k, int lda, int i, int j) {
  const long long I = i, J = j;
  switch (s) {
    case Store::full: return static_cast<std::size_t>(I + J * lda);
    case Store::band: return static_cast<std::size_t>((upper ? k + I - J : I - J) + J * lda);
    default: return static_cast<std::size_t>(upper ? I + J * (J + 1) / 2 : I + J * n - J * (J + 1) / 2);
  }
}

// A triangle (also the stored half of a symmetric matrix): value(i,j) for
// each stored element; a unit diagonal is 1 in the model and NaN in the array.
template <class T>
Stored<T> make_triangle(Store s, bool upper, int n, int k, bool unit,
                        const std::function<ld(int, int)> &value, int lda_extra = 0) {
  Stored<T> m;
  m.n = n, m.k = k;
  const bool band = s == Store::band;
  std::size_t size;
  if (s == Store::full) m.lda = std::max(n, 1) + lda_extra, size = static_cast<std::size_t>(m.lda) * std::max(n, 1);
  else if (band) m.lda = k + 1 + lda_extra, size = static_cast<std::size_t>(m.lda) * std::max(n, 1);
  else size = std::max<std::size_t>(1, static_cast<std::size_t>(n) * (n + 1) / 2);
  m.a = qmtest::Guarded<T>(size);
  const T nan = std::numeric_limits<T>::quiet_NaN();
  for (std::size_t i = 0; i < size; ++i) m.a.set(i, nan);
  m.d.assign(static_cast<std::size_t>(n) * n, 0);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      if (!in_triangle(upper, k, band, i, j)) continue;
      const std::size_t p = slot(s, upper, n, k, m.lda, i, j);
      if (i == j && unit) {
        m.d[i + static_cast<std::size_t>(j) * n] = 1;
        continue;
      }
      const T v = static_cast<T>(value(i, j));
      m.a.set(p, v);
      m.d[i + static_cast<std::size_t>(j) * n] = v;
    }
  m.a.snapshot();
  return m;
}

// Random values in [-1, 1).
inline std::function<ld(int, int)> random_values(unsigned seed) {
  auto gen = std::make_shared<std::mt19937>(seed);
  return [gen](int, int) { return std::uniform_real_distribution<double>(-1, 1)(*gen); };
}

// A well-conditioned triangle for solves: diagonal of magnitude 1 to 1.5,
// off-diagonal elements small enough that every column sums below 1/2.
inline std::function<ld(int, int)> solvable_values(unsigned seed, int n, int k) {
  auto gen = std::make_shared<std::mt19937>(seed);
  const double off = 0.5 / std::max(1, std::min(n - 1, k));
  return [gen, off](int i, int j) -> ld {
    const double r = std::uniform_real_distribution<double>(-1, 1)(*gen);
    return i == j ? (r < 0 ? -1 : 1) * (1 + std::fabs(r) / 2) : r * off;
  };
}

// A vector of n elements at stride inc in the CBLAS form, in a guarded buffer.
template <class T> struct Vec {
  int n, inc;
  qmtest::Guarded<T> g;
  Vec(int n_, int inc_, unsigned seed, T fill_nan = T(0))
      : n(n_), inc(inc_), g(qmtest::strided_span(n_, inc_)) {
    const auto v = qmtest::random_vector<T>(g.size(), seed);
    for (std::size_t i = 0; i < g.size(); ++i) g.set(i, v[i]);
    (void)fill_nan;
    g.snapshot();
  }
  std::size_t pos(int i) const { return static_cast<std::size_t>(qmtest::cblas_offset(n, inc, i)); }
  T get(int i) const { return g.get(pos(i)); }
  T saved(int i) const { return g.saved(pos(i)); }
  void set(int i, T v) { g.set(pos(i), v); }
  T *p() { return g.data(); }
  // Nothing but the vector's own elements changed.
  bool only_elements_changed() const { return g.only_changed(qmtest::strided_indices(n, inc)); }
};

// |got - want| within a few rounding errors per term of the sum of magnitudes.
template <class T> bool near(T got, ld want, ld magnitude, long terms) {
  return qmtest::close(got, qmtest::lcplx(want), magnitude, terms);
}

}  // namespace qml2
