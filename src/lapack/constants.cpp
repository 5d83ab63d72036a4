// Machine constants, the NaN tests and the conjugation of a complex vector.
#include <cfloat>
#include <cmath>
#include <limits>

#include "lapack/lapack.h"

namespace {

// The letter of CMACH, a lower-case one counting as its capital (a byte
// above 'Z' loses 32; bytes from 0x80 up are negative and stay).
char machine_letter(const char *cmach) {
  const signed char c = static_cast<signed char>(*cmach);
  return static_cast<char>(c > 'Z' ? c - 32 : c);
}

template <class R>
R machine_parameter(char letter) {
  using L = std::numeric_limits<R>;
  switch (letter) {
    case 'E': return L::epsilon() / 2;  // rounding: half an ulp of 1
    case 'S':
    case 'U': return L::min();
    case 'B': return 2;
    case 'P': return L::epsilon();
    case 'N': return L::digits;
    case 'R': return 1;
    case 'M': return L::min_exponent;
    case 'L': return L::max_exponent;
    case 'O': return L::max();
    default: return L::quiet_NaN();
  }
}

template <class T>
int conjugate(const int *n_, T *x, const int *incx_) {
  const int n = *n_, incx = *incx_;
  if (n <= 0) return 0;
  std::ptrdiff_t ix = incx < 0 ? -static_cast<std::ptrdiff_t>(n - 1) * incx : 0;
  for (int i = 0; i < n; ++i, ix += incx) x[ix] = std::conj(x[ix]);
  return 0;
}

}  // namespace

extern "C" double slamch_(const char *cmach) {
  return machine_parameter<float>(machine_letter(cmach));
}
extern "C" double dlamch_(const char *cmach) {
  return machine_parameter<double>(machine_letter(cmach));
}

extern "C" int slaisnan_(const float *a, const float *b) { return *a != *b; }
extern "C" int dlaisnan_(const double *a, const double *b) { return *a != *b; }
extern "C" int sisnan_(const float *x) { return slaisnan_(x, x); }
extern "C" int disnan_(const double *x) { return dlaisnan_(x, x); }

extern "C" int clacgv_(const int *n, void *x, const int *incx) {
  return conjugate(n, static_cast<std::complex<float> *>(x), incx);
}
extern "C" int zlacgv_(const int *n, void *x, const int *incx) {
  return conjugate(n, static_cast<std::complex<double> *>(x), incx);
}
