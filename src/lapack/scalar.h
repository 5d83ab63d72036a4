// The scalar steps of the unblocked routines in each precision. The
// complex divisions go through libf2c, which aborts on a zero divisor: its
// callers divide only by a pivot or diagonal element they know is nonzero.
#pragma once

#include <cmath>

#include "lapack/lapack.h"

namespace qm::lapack {

template <class T>
inline bool is_zero(const T &x) {
  if constexpr (kComplex<T>) return x.real() == 0 && x.imag() == 0;
  else return x == 0;
}

// a / b; b is never zero.
template <class T>
inline T divide(const T &a, const T &b) {
  if constexpr (std::is_same_v<T, std::complex<float>>) {
    T r;
    c_div(&r, &a, &b);
    return r;
  } else if constexpr (std::is_same_v<T, std::complex<double>>) {
    T r;
    z_div(&r, &a, &b);
    return r;
  } else {
    return a / b;
  }
}

// The modulus the pivot is measured by against the safe minimum.
template <class T>
inline double modulus(const T &x) {
  if constexpr (std::is_same_v<T, std::complex<float>>) return c_abs(&x);
  else if constexpr (std::is_same_v<T, std::complex<double>>) return z_abs(&x);
  else return std::fabs(x);
}

}  // namespace qm::lapack
