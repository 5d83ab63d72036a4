// cblas_scasum, cblas_dzasum, cblas_scnrm2 and cblas_dznrm2.
#include <quelmor/level1_complex.h>

#include <cmath>

#include "common/scaled_ssq.h"
#include "kernels/vector_contract.h"
#include "level1/baseline.h"
#include "level1/complex_real.h"
#include "level1/complex_simd.h"

namespace qm::l1c::base {

// Sum of |re| + |im|: unit stride runs the real sum over the 2n reals when
// an int counts them; otherwise two running sums, sum |re| + sum |im|.
template <class C, class R> R asum(int N, const C *x, int incX) {
  if (N <= 0 || incX <= 0) return 0;
  using T = Vec<C>;
  if (incX == 1 && N <= kRealViewMax) return Real<C>::asum(2 * N, Real<C>::view(x));
  typename T::V s = T::zero();
  for (idx i = 0; i < N; ++i) s = T::add(s, T::abs(T::load1(x + i * idx{incX})));
  return T::re(s) + T::im(s);
}
template float asum(int, const ccomplex *, int);
template double asum(int, const zcomplex *, int);

// Squares of floats neither overflow nor underflow in double: no scaling.
template <> float nrm2(int N, const ccomplex *x, int incX) {
  if (N <= 0 || incX <= 0) return 0;
  if (incX == 1 && N <= kRealViewMax) return Real<ccomplex>::nrm2(2 * N, Real<ccomplex>::view(x));
  double sr = 0, si = 0;
  for (idx i = 0; i < N; ++i) {
    const ccomplex v = read<ccomplex>(x + i * idx{incX});
    const double re = v.real, im = v.imag;
    sr += re * re;
    si += im * im;
  }
  return static_cast<float>(std::sqrt(sr + si));
}

// One pass over the parts in order (re_0, im_0, re_1, ...), scaled as the
// real norm scales its elements.
template <> double nrm2(int N, const zcomplex *x, int incX) {
  if (incX <= 0 || N <= 0) return 0;
  ScaledSsq ssq;
  for (idx i = 0; i < N; ++i) {
    const zcomplex v = read<zcomplex>(x + i * idx{incX});
    ssq.add(std::fabs(v.real));
    ssq.add(std::fabs(v.imag));
  }
  return ssq.norm();
}

}  // namespace qm::l1c::base

using namespace qm;

template <class C> static auto &vs() { return kernels::vector_set<C>(); }

QM_API float cblas_scasum(const int N, const void *X, const int incX) {
  return vs<ccomplex>().asum(N, static_cast<const ccomplex *>(X), incX);
}
QM_API double cblas_dzasum(const int N, const void *X, const int incX) {
  return vs<zcomplex>().asum(N, static_cast<const zcomplex *>(X), incX);
}
QM_API float cblas_scnrm2(const int N, const void *X, const int incX) {
  return vs<ccomplex>().nrm2(N, static_cast<const ccomplex *>(X), incX);
}
QM_API double cblas_dznrm2(const int N, const void *X, const int incX) {
  return vs<zcomplex>().nrm2(N, static_cast<const zcomplex *>(X), incX);
}
