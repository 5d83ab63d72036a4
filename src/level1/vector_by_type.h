// The internal vector routines overloaded on the element type, so that the
// precision templates of the other layers call one name for all four.
#pragma once

#include "level1/vector.h"

namespace qm::vec {

// Forwards each call to the TVX_ routine of the element type, with the arguments in the same order
// and nothing checked or converted. Pointers are therefore in the internal form: element 0 first,
// even when the stride is negative. copy is overloaded for the real and complex types, the others
// for float and double only.
inline void copy(int n, const float *x, int ix, float *y, int iy) { TVX_scopy(n, x, ix, y, iy); }
inline void copy(int n, const double *x, int ix, double *y, int iy) { TVX_dcopy(n, x, ix, y, iy); }
inline void copy(int n, const ccomplex *x, int ix, ccomplex *y, int iy) { TVX_ccopy(n, x, ix, y, iy); }
inline void copy(int n, const zcomplex *x, int ix, zcomplex *y, int iy) { TVX_zcopy(n, x, ix, y, iy); }

// The pointer type selects the precision: a double scalar passed with a float vector is narrowed
// to float.
inline void scal(int n, float a, float *x, int ix) { TVX_sscal(n, a, x, ix); }
inline void scal(int n, double a, double *x, int ix) { TVX_dscal(n, a, x, ix); }

// y is only written, so it may start uninitialized.
inline void cpsc(int n, float a, const float *x, int ix, float *y, int iy) { TVX_scpsc(n, a, x, ix, y, iy); }
inline void cpsc(int n, double a, const double *x, int ix, double *y, int iy) { TVX_dcpsc(n, a, x, ix, y, iy); }

inline void axpy(int n, float a, const float *x, int ix, float *y, int iy) { TVX_saxpy(n, a, x, ix, y, iy); }
inline void axpy(int n, double a, const double *x, int ix, double *y, int iy) { TVX_daxpy(n, a, x, ix, y, iy); }

inline void axpby(int n, float a, const float *x, int ix, float b, float *y, int iy) {
  TVX_saxpby(n, a, x, ix, b, y, iy);
}
inline void axpby(int n, double a, const double *x, int ix, double b, double *y, int iy) {
  TVX_daxpby(n, a, x, ix, b, y, iy);
}

}  // namespace qm::vec
