// How the triangular drivers hold alpha, real and complex alike: real
// routines take it by value, complex ones by pointer (read once, at entry,
// into a local copy whose address is what they pass on); the walk over
// diagonal blocks or panels all of them share (the Level 3 block walk).
#pragma once

#include <type_traits>

#include "common/defs.h"
#include "level3/blocks.h"
#include "matrix/elem.h"

namespace qm::tri {

template <class T>
using Scalar = matrix::Scal<T>;
using matrix::load;
using matrix::unit;

template <class T>
constexpr T minus_one() {
  if constexpr (is_complex_v<T>) return T{-1, 0};
  else return T(-1);
}
// Both parts compare equal to 0 (a NaN part is not zero).
template <class T>
constexpr bool is_zero(const T &v) {
  if constexpr (is_complex_v<T>) return v.real == 0 && v.imag == 0;
  else return v == T(0);
}

// The scalar as the routines below take it: the value, or its address.
template <class T>
Scalar<T> pass(const T &v) {
  if constexpr (is_complex_v<T>) return &v;
  else return v;
}

// Element (i, j) of a column-major operand.
template <class X>
inline X *at(X *p, int ld, int i, int j) {
  return p + i + static_cast<idx>(j) * ld;
}

// Panel p of a walk over K in panels of P: forward from 0, backward from
// K, the short panel, if any, handled last either way.
using PanelAt = l3::Block;
inline PanelAt panel_at(bool fwd, int K, int P, int p) { return l3::block_at(fwd, K, P, p); }

}  // namespace qm::tri
