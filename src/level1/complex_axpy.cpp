// cblas_caxpy, cblas_zaxpy, ctarvex_caxpby, ctarvex_zaxpby and the
// double-complex kernels behind them.
#include <quelmor/level1_complex.h>

#include "kernels/vector_contract.h"
#include "level1/baseline.h"
#include "level1/complex_kernels.h"
#include "level1/complex_simd.h"

namespace qm::l1c {
namespace {

// y := alpha*x + y
template <class C> struct Axpy {
  // The third flag differs from Ax, the operation that does not read y, and must agree with what
  // the operator does: here the old y enters the sum.
  static constexpr Io io{true, false, true, true};
  Mul<C> a;
  template <class V> void operator()(V &x, V &y) const { y = Vec<C>::add(a(x), y); }
};
// y := alpha*x, y not read
template <class C> struct Ax {
  // The operator assigns y without using its old value, and the third flag says so.
  static constexpr Io io{true, false, false, true};
  Mul<C> a;
  template <class V> void operator()(V &x, V &y) const { y = a(x); }
};
// y := alpha*x + beta*y, the two products formed separately
template <class C> struct Axpby {
  static constexpr Io io{true, false, true, true};
  Mul<C> a, b;
  template <class V> void operator()(V &x, V &y) const { y = Vec<C>::add(a(x), b(y)); }
};

// No test of alpha: alpha 0 still adds 0*x (an infinity in x gives NaN).
template <class C> void axpy(int N, const void *alpha, const void *X, int incX, void *Y, int incY) {
  // The scalar is loaded from its untyped pointer here and passed by value, so the kernel in the
  // active record never sees the caller's address.
  kernels::vector_set<C>().axpy(N, read<C>(alpha), static_cast<const C *>(X), incX,
                                static_cast<C *>(Y), incY);
}

// beta zero (both parts equal 0) overwrites Y without reading it; alpha is
// never tested.
template <class C>
void axpby(int N, const void *alpha, const void *X, int incX, const void *beta, void *Y, int incY) {
  // Returns before alpha or beta is read through its pointer.
  if (N <= 0) return;
  // Both scalars are copied before the first write to Y, so a scalar stored inside Y keeps its
  // value for the whole run.
  const C a = read<C>(alpha), b = read<C>(beta);
  const C *x = static_cast<const C *>(X);
  C *y = static_cast<C *>(Y);
  // Multiplying by a zero beta would carry a NaN or an infinity from the old Y into the result;
  // the separate operation avoids that.
  if (is_zero(b)) {
    Ax<C> op{Mul<C>(a)};
    walk_call<Tab<C>::ax, Tab<C>::opposite_vector>(N, x, incX, y, incY, op);
  } else {
    Axpby<C> op{Mul<C>(a), Mul<C>(b)};
    // Unlike axpy above, this runs the walk directly and does not go through the kernel record.
    walk_call<Tab<C>::axpby, Tab<C>::opposite_vector>(N, x, incX, y, incY, op);
  }
}

// The double-complex kernels: the unit ones walk from the last element down.
template <idx Block, class Op> void unit_kernel(idx N, const zcomplex *X, zcomplex *Y, Op op) {
  if (N > 0) walk_unit<Block, false>(N, X, Y, op);
}
template <class Op> void strided_kernel(idx N, const zcomplex *X, idx incX, zcomplex *Y, idx incY, Op op) {
  // Only X passes through first_element; Y is handed on exactly as the caller gave it.
  if (N > 0) walk_strided(N, first_element(X, N, incX), incX, Y, incY, op);
}

}  // namespace

namespace base {
// The increments go to walk_call as given, zero and negative ones included. Alpha arrives by value
// and is not tested for zero.
template <class C> void axpy(int N, C alpha, const C *X, int incX, C *Y, int incY) {
  if (N <= 0) return;
  Axpy<C> op{Mul<C>(alpha)};
  walk_call<Tab<C>::axpy, Tab<C>::opposite_vector>(N, X, incX, Y, incY, op);
}
// The header only declares the template, so these two instantiations are what other source files
// link to.
template void axpy(int, ccomplex, const ccomplex *, int, ccomplex *, int);
template void axpy(int, zcomplex, const zcomplex *, int, zcomplex *, int);
}  // namespace base
}  // namespace qm::l1c

using namespace qm;
using namespace qm::l1c;

// The multiplier is built from *alpha before the kernel tests N, so alpha must be readable even
// when N is 0. The same holds for the scalars of the kernels below.
void MRV_zaxpy_stride11(idx N, const zcomplex *alpha, const zcomplex *X, zcomplex *Y) {
  unit_kernel<Tab<zcomplex>::axpy>(N, X, Y, Axpy<zcomplex>{Mul<zcomplex>(*alpha)});
}
void MRV_zaxpy(idx N, const zcomplex *alpha, const zcomplex *X, idx incX, zcomplex *Y, idx incY) {
  strided_kernel(N, X, incX, Y, incY, Axpy<zcomplex>{Mul<zcomplex>(*alpha)});
}
// Beta is not tested here: with beta 0 the old Y is still read, and a NaN in it survives. The
// overwriting form is MRV_zax_stride11.
void MRV_zaxpby_stride11(idx N, const zcomplex *alpha, const zcomplex *X, const zcomplex *beta,
                         zcomplex *Y) {
  unit_kernel<Tab<zcomplex>::axpby>(N, X, Y, Axpby<zcomplex>{Mul<zcomplex>(*alpha), Mul<zcomplex>(*beta)});
}
void MRV_zaxpby(idx N, const zcomplex *alpha, const zcomplex *X, idx incX, const zcomplex *beta,
                zcomplex *Y, idx incY) {
  strided_kernel(N, X, incX, Y, incY, Axpby<zcomplex>{Mul<zcomplex>(*alpha), Mul<zcomplex>(*beta)});
}
// Plain overwrite: alpha = i and x = 2 + 3i store -3 + 2i, whatever Y held.
void MRV_zax_stride11(idx N, const zcomplex *alpha, const zcomplex *X, zcomplex *Y) {
  unit_kernel<Tab<zcomplex>::ax>(N, X, Y, Ax<zcomplex>{Mul<zcomplex>(*alpha)});
}
void MRV_zax(idx N, const zcomplex *alpha, const zcomplex *X, idx incX, zcomplex *Y, idx incY) {
  strided_kernel(N, X, incX, Y, incY, Ax<zcomplex>{Mul<zcomplex>(*alpha)});
}

QM_API void cblas_caxpy(const int N, const void *alpha, const void *X, const int incX, void *Y,
                        const int incY) {
  axpy<ccomplex>(N, alpha, X, incX, Y, incY);
}
QM_API void cblas_zaxpy(const int N, const void *alpha, const void *X, const int incX, void *Y,
                        const int incY) {
  axpy<zcomplex>(N, alpha, X, incX, Y, incY);
}
// With N of 0 or less this returns before either scalar is read, whereas the axpy entries read
// alpha first.
QM_API void ctarvex_caxpby(const int N, const void *alpha, const void *X, const int incX,
                           const void *beta, void *Y, const int incY) {
  axpby<ccomplex>(N, alpha, X, incX, beta, Y, incY);
}
QM_API void ctarvex_zaxpby(const int N, const void *alpha, const void *X, const int incX,
                           const void *beta, void *Y, const int incY) {
  axpby<zcomplex>(N, alpha, X, incX, beta, Y, incY);
}
