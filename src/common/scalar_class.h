// Scalar classes: which of a routine's variants a scalar selects. The
// variant suffixes of every layer name them: _b0 (zero), _a1/_b1 (one),
// _aXi0/_bXi0 (a real value in a complex precision), _aX/_bX (general).
#pragma once

#include "common/defs.h"

namespace qm {

enum class Sc { Zero, One, Real, Gen };

// Ordinary comparisons: -0.0 is zero, a NaN (or a NaN part) is neither zero
// nor one. A real precision never gives Gen: its general scalars are Real.
template <class T>
constexpr Sc classify(const T &s) {
  if constexpr (is_complex_v<T>) {
    if (s.imag != 0) return Sc::Gen;
    if (s.real == 0) return Sc::Zero;
    return s.real == 1 ? Sc::One : Sc::Real;
  } else {
    if (s == T(0)) return Sc::Zero;
    return s == T(1) ? Sc::One : Sc::Real;
  }
}

template <class T>
constexpr bool is_zero(const T &a) {
  if constexpr (is_complex_v<T>) return a.real == 0 && a.imag == 0;
  else return a == T(0);
}
template <class T>
constexpr bool is_one(const T &a) {
  if constexpr (is_complex_v<T>) return a.real == 1 && a.imag == 0;
  else return a == T(1);
}

}  // namespace qm
