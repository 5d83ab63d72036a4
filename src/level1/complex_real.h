// The real routines that unit-stride complex operations run over their
// real view (2n reals), per complex precision: the baseline's own.
#pragma once

#include "common/defs.h"
#include "level1/baseline.h"

namespace qm::l1c {

template <class C> struct Real;
template <> struct Real<ccomplex> {
  static float *view(ccomplex *p) { return reinterpret_cast<float *>(p); }
  static const float *view(const ccomplex *p) { return reinterpret_cast<const float *>(p); }
  static void swap(int n, float *x, float *y) { l1::base::swap<float>(n, x, 1, y, 1); }
  static void scal(int n, float a, float *x) { l1::base::scal<float>(n, a, x, 1); }
  static void rot(int n, float *x, float *y, float c, float s) {
    l1::base::rot<float>(n, x, 1, y, 1, c, s);
  }
  static float asum(int n, const float *x) { return l1::base::asum<float>(n, x, 1); }
  static float nrm2(int n, const float *x) { return l1::base::nrm2<float>(n, x, 1); }
};
template <> struct Real<zcomplex> {
  static double *view(zcomplex *p) { return reinterpret_cast<double *>(p); }
  static const double *view(const zcomplex *p) { return reinterpret_cast<const double *>(p); }
  static void swap(int n, double *x, double *y) { l1::base::swap<double>(n, x, 1, y, 1); }
  static void scal(int n, double a, double *x) { l1::base::scal<double>(n, a, x, 1); }
  static void rot(int n, double *x, double *y, double c, double s) {
    l1::base::rot<double>(n, x, 1, y, 1, c, s);
  }
  static double asum(int n, const double *x) { return l1::base::asum<double>(n, x, 1); }
  static double nrm2(int n, const double *x) { return l1::base::nrm2<double>(n, x, 1); }
};

}  // namespace qm::l1c
