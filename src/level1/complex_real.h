// The real routines that unit-stride complex operations run over their
// real view (2n reals), per complex precision.
#pragma once

#include <quelmor/level1_real.h>

#include "common/defs.h"

namespace qm::l1c {

template <class C> struct Real;
template <> struct Real<ccomplex> {
  static float *view(ccomplex *p) { return reinterpret_cast<float *>(p); }
  static const float *view(const ccomplex *p) { return reinterpret_cast<const float *>(p); }
  static void swap(int n, float *x, float *y) { cblas_sswap(n, x, 1, y, 1); }
  static void scal(int n, float a, float *x) { cblas_sscal(n, a, x, 1); }
  static void rot(int n, float *x, float *y, float c, float s) { cblas_srot(n, x, 1, y, 1, c, s); }
  static float asum(int n, const float *x) { return cblas_sasum(n, x, 1); }
};
template <> struct Real<zcomplex> {
  static double *view(zcomplex *p) { return reinterpret_cast<double *>(p); }
  static const double *view(const zcomplex *p) { return reinterpret_cast<const double *>(p); }
  static void swap(int n, double *x, double *y) { cblas_dswap(n, x, 1, y, 1); }
  static void scal(int n, double a, double *x) { cblas_dscal(n, a, x, 1); }
  static void rot(int n, double *x, double *y, double c, double s) { cblas_drot(n, x, 1, y, 1, c, s); }
  static double asum(int n, const double *x) { return cblas_dasum(n, x, 1); }
};

}  // namespace qm::l1c
