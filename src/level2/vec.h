// The vector routines the real Level 2 code calls, overloaded on the
// precision so that one template serves both.
#pragma once

#include "level1/vector.h"

namespace qm::l2 {

inline void scal(int n, float a, float *x, int ix) { TVX_sscal(n, a, x, ix); }
inline void scal(int n, double a, double *x, int ix) { TVX_dscal(n, a, x, ix); }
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

}  // namespace qm::l2
