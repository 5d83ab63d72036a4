// cblas_scasum, cblas_dzasum, cblas_scnrm2 and cblas_dznrm2.
#include <quelmor/level1_complex.h>

#include <cmath>

#include "common/scaled_ssq.h"
#include "level1/complex_real.h"
#include "level1/complex_simd.h"

namespace qm::l1c {
namespace {

// Sum of |re| + |im|: unit stride runs the real sum over the 2n reals when
// an int counts them; otherwise two running sums, sum |re| + sum |im|.
template <class C> real_of<C> asum(int N, const void *X, int incX) {
  if (N <= 0 || incX <= 0) return 0;
  using T = Vec<C>;
  const C *x = static_cast<const C *>(X);
  if (incX == 1 && N <= kRealViewMax) return Real<C>::asum(2 * N, Real<C>::view(x));
  typename T::V s = T::zero();
  for (idx i = 0; i < N; ++i) s = T::add(s, T::abs(T::load1(x + i * idx{incX})));
  return T::re(s) + T::im(s);
}

}  // namespace
}  // namespace qm::l1c

using namespace qm;
using namespace qm::l1c;

QM_API float cblas_scasum(const int N, const void *X, const int incX) {
  return asum<ccomplex>(N, X, incX);
}
QM_API double cblas_dzasum(const int N, const void *X, const int incX) {
  return asum<zcomplex>(N, X, incX);
}

// Squares of floats neither overflow nor underflow in double: no scaling.
QM_API float cblas_scnrm2(const int N, const void *X, const int incX) {
  if (N <= 0 || incX <= 0) return 0;
  const ccomplex *x = static_cast<const ccomplex *>(X);
  if (incX == 1 && N <= kRealViewMax) return cblas_snrm2(2 * N, Real<ccomplex>::view(x), 1);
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
QM_API double cblas_dznrm2(const int N, const void *X, const int incX) {
  if (incX <= 0 || N <= 0) return 0;
  const zcomplex *x = static_cast<const zcomplex *>(X);
  ScaledSsq ssq;
  for (idx i = 0; i < N; ++i) {
    const zcomplex v = read<zcomplex>(x + i * idx{incX});
    ssq.add(std::fabs(v.real));
    ssq.add(std::fabs(v.imag));
  }
  return ssq.norm();
}
