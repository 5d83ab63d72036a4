// cblas_cdotu_sub, cblas_cdotc_sub, cblas_zdotu_sub, cblas_zdotc_sub and
// the double-complex kernels behind them.
#include <quelmor/level1_complex.h>

#include "kernels/vector_contract.h"
#include "level1/baseline.h"
#include "level1/complex_kernels.h"
#include "level1/complex_simd.h"

namespace qm::l1c {
namespace {

// Four sums kept apart until the end: p holds (S_rr, S_ii) = sums of
// (xr*yr, xi*yi), q holds (S_ri, S_ir) = sums of (xr*yi, xi*yr). Single
// complex keeps each as two partial sums, one per element position of a
// register, added before the combination.
template <class C> struct Dot {
  static constexpr Io io{true, false, true, false};
  using T = Vec<C>;
  using V = typename T::V;
  V p = T::zero(), q = T::zero();
  void operator()(V &x, V &y) {
    y = in_register(y);
    p = T::add(p, T::mul(x, y));
    q = T::add(q, T::mul(x, T::swap_parts(y)));
  }
  // unconjugated (S_rr - S_ii, S_ri + S_ir); conjugated (S_rr + S_ii, S_ri - S_ir)
  template <bool Conj> C result() const {
    const V pp = T::fold(p), qq = T::fold(q);
    const auto rr = T::re(pp), ii = T::im(pp), ri = T::re(qq), ir = T::im(qq);
    if constexpr (Conj) return {rr + ii, ri - ir};
    else return {rr - ii, ri + ir};
  }
};

template <class C, bool Conj>
void dot(int N, const void *X, int incX, const void *Y, int incY, void *result) {
  write(result, kernels::vector_set<C>().dot[Conj](N, static_cast<const C *>(X), incX,
                                                    static_cast<const C *>(Y), incY));
}

// Unit kernels walk from the last element down to the first; strided ones
// from element 0 (X from its highest element when incX < 0).
template <bool Conj> void unit_kernel(idx N, const zcomplex *X, const zcomplex *Y, zcomplex *result) {
  Dot<zcomplex> op;
  if (N > 0) walk_unit<Tab<zcomplex>::dot, false>(N, X, Y, op);
  write(result, op.result<Conj>());
}
template <bool Conj>
void strided_kernel(idx N, const zcomplex *X, idx incX, const zcomplex *Y, idx incY, zcomplex *result) {
  Dot<zcomplex> op;
  if (N > 0) walk_strided(N, first_element(X, N, incX), incX, Y, incY, op);
  write(result, op.result<Conj>());
}

}  // namespace

namespace base {
template <class C, bool Conj> C dot(int N, const C *X, int incX, const C *Y, int incY) {
  if (N <= 0) return {0, 0};
  Dot<C> op;
  walk_call<Tab<C>::dot, Tab<C>::opposite_vector>(N, X, incX, Y, incY, op);
  return op.template result<Conj>();
}
template ccomplex dot<ccomplex, false>(int, const ccomplex *, int, const ccomplex *, int);
template ccomplex dot<ccomplex, true>(int, const ccomplex *, int, const ccomplex *, int);
template zcomplex dot<zcomplex, false>(int, const zcomplex *, int, const zcomplex *, int);
template zcomplex dot<zcomplex, true>(int, const zcomplex *, int, const zcomplex *, int);
}  // namespace base
}  // namespace qm::l1c

using namespace qm;
using namespace qm::l1c;

void MRV_zdotu_stride11(idx N, const zcomplex *X, const zcomplex *Y, zcomplex *result) {
  unit_kernel<false>(N, X, Y, result);
}
void MRV_zdotc_stride11(idx N, const zcomplex *X, const zcomplex *Y, zcomplex *result) {
  unit_kernel<true>(N, X, Y, result);
}
void MRV_zdotu(idx N, const zcomplex *X, idx incX, const zcomplex *Y, idx incY, zcomplex *result) {
  strided_kernel<false>(N, X, incX, Y, incY, result);
}
void MRV_zdotc(idx N, const zcomplex *X, idx incX, const zcomplex *Y, idx incY, zcomplex *result) {
  strided_kernel<true>(N, X, incX, Y, incY, result);
}

QM_API void cblas_cdotu_sub(const int N, const void *X, const int incX, const void *Y,
                            const int incY, void *dotu) {
  dot<ccomplex, false>(N, X, incX, Y, incY, dotu);
}
QM_API void cblas_cdotc_sub(const int N, const void *X, const int incX, const void *Y,
                            const int incY, void *dotc) {
  dot<ccomplex, true>(N, X, incX, Y, incY, dotc);
}
QM_API void cblas_zdotu_sub(const int N, const void *X, const int incX, const void *Y,
                            const int incY, void *dotu) {
  dot<zcomplex, false>(N, X, incX, Y, incY, dotu);
}
QM_API void cblas_zdotc_sub(const int N, const void *X, const int incX, const void *Y,
                            const int incY, void *dotc) {
  dot<zcomplex, true>(N, X, incX, Y, incY, dotc);
}
