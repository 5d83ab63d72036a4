// Shared pieces of the complex Level 1 tests: the exported routines of each
// precision, element-loop models with the library's order of operations,
// and the layout of CBLAS-form vectors.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <quelmor/level1_complex.h>

#include "level1/vector.h"

#include "support/guarded.h"
#include "support/reference.h"

namespace qmtest::cplx {

using C8 = TVX_ccomplex_t;
using C16 = TVX_zcomplex_t;

template <class C> struct Api;
template <> struct Api<C8> {
  static constexpr auto axpy = cblas_caxpy;
  static constexpr auto axpby = ctarvex_caxpby;
  static constexpr auto copy = cblas_ccopy;
  static constexpr auto swap = cblas_cswap;
  static constexpr auto scal = cblas_cscal;
  static constexpr auto rscal = cblas_csscal;
  static constexpr auto set = ctarvex_cset;
  static constexpr auto dotu = cblas_cdotu_sub;
  static constexpr auto dotc = cblas_cdotc_sub;
  static constexpr auto iamax = cblas_icamax;
  static constexpr auto asum = cblas_scasum;
  static constexpr auto nrm2 = cblas_scnrm2;
  static constexpr auto rot = cblas_csrot;
  static constexpr auto rotg = cblas_crotg;
  // the internal vector routines
  static constexpr auto tvx_copy = TVX_ccopy;
  static constexpr auto tvx_axpby = TVX_caxpby;
  static constexpr auto tvx_scal = TVX_cscal;
  static constexpr auto tvx_axpy = TVX_caxpy;
};
template <> struct Api<C16> {
  static constexpr auto axpy = cblas_zaxpy;
  static constexpr auto axpby = ctarvex_zaxpby;
  static constexpr auto copy = cblas_zcopy;
  static constexpr auto swap = cblas_zswap;
  static constexpr auto scal = cblas_zscal;
  static constexpr auto rscal = cblas_zdscal;
  static constexpr auto set = ctarvex_zset;
  static constexpr auto dotu = cblas_zdotu_sub;
  static constexpr auto dotc = cblas_zdotc_sub;
  static constexpr auto iamax = cblas_izamax;
  static constexpr auto asum = cblas_dzasum;
  static constexpr auto nrm2 = cblas_dznrm2;
  static constexpr auto rot = cblas_zdrot;
  static constexpr auto rotg = cblas_zrotg;
  static constexpr auto tvx_copy = TVX_zcopy;
  static constexpr auto tvx_axpby = TVX_zaxpby;
  static constexpr auto tvx_scal = TVX_zscal;
  static constexpr auto tvx_axpy = TVX_zaxpy;
};

using Precisions = ::testing::Types<C8, C16>;

// Models of one element, in the order the library rounds:
// a*x = (xr*ar + xi*(-ai), xi*ar + xr*ai).
template <class C> C mul(C a, C x) {
  return {x.real * a.real + x.imag * (-a.imag), x.imag * a.real + x.real * a.imag};
}
template <class C> C add(C a, C b) { return {a.real + b.real, a.imag + b.imag}; }

// Byte shifts of x and y from a 64-byte boundary: aligned, 8 past a 16-byte
// boundary, and misaligned for the element (4 mod 8).
inline const std::vector<std::pair<int, int>> &shift_pairs() {
  static const std::vector<std::pair<int, int>> s = {{0, 0}, {8, 0}, {0, 8}, {4, 12}, {12, 4}};
  return s;
}

// Lengths around the block sizes of the vector loops, and stride pairs that
// cover every walk: unit in the same direction (both signs), opposite
// directions, strided with mixed signs, and zero strides.
inline const std::vector<int> &lengths() {
  static const std::vector<int> n = {0, -1, 1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 33, 100};
  return n;
}
struct Strides {
  int x, y;
};
inline const std::vector<Strides> &stride_pairs() {
  static const std::vector<Strides> s = {{1, 1},  {-1, -1}, {1, -1}, {-1, 1}, {2, 3},  {-3, 2},
                                         {2, -1}, {-1, 3},  {3, -2}, {0, 1},  {1, 0}, {0, 0}};
  return s;
}

// A guarded CBLAS-form vector of n elements with stride inc, filled with
// random values; element i (in the CBLAS sense) at at(i).
template <class C> struct Vector {
  long n, inc;
  Guarded<C> g;
  Vector(long n_, long inc_, int shift, unsigned seed)
      : n(n_), inc(inc_), g(strided_span(n_ > 0 ? n_ : 0, inc_), static_cast<std::size_t>(shift)) {
    const auto v = random_vector<C>(g.size(), seed);
    for (std::size_t i = 0; i < g.size(); ++i) g.set(i, v[i]);
    g.snapshot();
  }
  std::size_t at(long i) const { return static_cast<std::size_t>(cblas_offset(n, inc, i)); }
  C *data() { return g.data(); }
};

template <class C> std::string show(const C &v) {
  return "(" + std::to_string(v.real) + ", " + std::to_string(v.imag) + ")";
}

// Expects every element of g to hold the bits of want, and the guards intact.
template <class C>
void expect_contents(const Guarded<C> &g, const std::vector<C> &want, const std::string &what) {
  EXPECT_TRUE(g.guards_intact()) << what;
  for (std::size_t i = 0; i < want.size(); ++i)
    if (!same_bits(g.get(i), want[i])) {
      ADD_FAILURE() << what << ": element " << i << " is " << show(g.get(i)) << ", want " << show(want[i]);
      return;
    }
}
template <class C> std::vector<C> contents(const Guarded<C> &g) {
  std::vector<C> v(g.size());
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = g.get(i);
  return v;
}

template <class C> C nan_pair() {
  const auto q = std::numeric_limits<real_t<C>>::quiet_NaN();
  return {q, q};
}

}  // namespace qmtest::cplx
