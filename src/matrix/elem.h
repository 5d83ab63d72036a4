// Element traits and scalar classes shared by the matrix routines.
#pragma once

#include <type_traits>

#include "common/defs.h"
#include "common/scalar_class.h"

namespace qm::matrix {

template <class T>
struct Elem {
  using real = T;
  static constexpr bool cplx = false;
};
template <>
struct Elem<ccomplex> {
  using real = float;
  static constexpr bool cplx = true;
};
template <>
struct Elem<zcomplex> {
  using real = double;
  static constexpr bool cplx = true;
};
template <class T>
using real_t = typename Elem<T>::real;
template <class T>
inline constexpr bool is_cplx = Elem<T>::cplx;

// How a routine of precision T takes alpha or beta: by value when real, by
// pointer to one element when complex.
template <class T>
using Scal = std::conditional_t<is_cplx<T>, const T *, T>;

// Reads a scalar into a local at entry (the scalar may lie in the output).
template <class T>
inline T load(T v) {
  return v;
}
template <class T>
inline T load(const T *p) {
  return *p;
}

// A complex element as its two reals (real part first).
template <class T>
inline real_t<T> *reals(T *p) {
  return reinterpret_cast<real_t<T> *>(p);
}
template <class T>
inline const real_t<T> *reals(const T *p) {
  return reinterpret_cast<const real_t<T> *>(p);
}

// Scalar classes of the variant suffixes: _b0, _a1/_b1, _aXi0/_bXi0, _aX/_bX.
using qm::Sc;
using qm::classify;

template <class T>
inline constexpr T unit() {
  if constexpr (is_cplx<T>)
    return T{1, 0};
  else
    return T(1);
}

}  // namespace qm::matrix
