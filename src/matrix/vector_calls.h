// The internal vector routines of the Level 1 layer by precision, for the
// templates of the matrix layer.
#pragma once

#include "level1/vector.h"

namespace qm::matrix {

inline void vcopy(int n, const float *x, int incx, float *y, int incy) {
  TVX_scopy(n, x, incx, y, incy);
}
inline void vcopy(int n, const double *x, int incx, double *y, int incy) {
  TVX_dcopy(n, x, incx, y, incy);
}
inline void vcopy(int n, const ccomplex *x, int incx, ccomplex *y, int incy) {
  TVX_ccopy(n, x, incx, y, incy);
}
inline void vcopy(int n, const zcomplex *x, int incx, zcomplex *y, int incy) {
  TVX_zcopy(n, x, incx, y, incy);
}
inline void vcpsc(int n, float a, const float *x, int incx, float *y, int incy) {
  TVX_scpsc(n, a, x, incx, y, incy);
}
inline void vcpsc(int n, double a, const double *x, int incx, double *y, int incy) {
  TVX_dcpsc(n, a, x, incx, y, incy);
}

}  // namespace qm::matrix
