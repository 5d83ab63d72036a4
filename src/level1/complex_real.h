// The real routines that unit-stride complex operations run over their
// real view (2n reals), per complex precision: the baseline's own.
#pragma once

#include "common/defs.h"
#include "level1/baseline.h"

namespace qm::l1c {

template <class C> struct Real {
  using R = real_t<C>;
  static R *view(C *p) { return reinterpret_cast<R *>(p); }
  static const R *view(const C *p) { return reinterpret_cast<const R *>(p); }
  static void swap(int n, R *x, R *y) { l1::base::swap<R>(n, x, 1, y, 1); }
  static void scal(int n, R a, R *x) { l1::base::scal<R>(n, a, x, 1); }
  static void rot(int n, R *x, R *y, R c, R s) { l1::base::rot<R>(n, x, 1, y, 1, c, s); }
  static R asum(int n, const R *x) { return l1::base::asum<R>(n, x, 1); }
  static R nrm2(int n, const R *x) { return l1::base::nrm2<R>(n, x, 1); }
};

}  // namespace qm::l1c
