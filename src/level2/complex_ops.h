// Scalar arithmetic, scalar classes and kernel types shared by the complex
// Level 2 routines. One template over the two complex precisions; C is
// ccomplex or zcomplex and R its real type.
//
// Complex products are formed directly: (ar*br - ai*bi, ar*bi + ai*br).
// Conjugation flips the sign of the imaginary part.
#pragma once

#include <cstring>

#include "common/defs.h"
#include "common/scalar_class.h"
#include "level1/vector.h"
#include "matrix/elem.h"

namespace qm::l2c {

using matrix::real_t;

template <class C> inline C cadd(C a, C b) { return {a.real + b.real, a.imag + b.imag}; }
template <class C> inline C cmul(C a, C b) {
  return {a.real * b.real - a.imag * b.imag, a.real * b.imag + a.imag * b.real};
}
// conj(a) * b
template <class C> inline C cmulc(C a, C b) {
  return {a.real * b.real + a.imag * b.imag, a.real * b.imag - a.imag * b.real};
}
template <class C> inline C conj(C a) { return {a.real, -a.imag}; }
template <class C> inline C one() { return {1, 0}; }
template <class C> inline C zero() { return {0, 0}; }

// Scalar classes by ordinary comparison (common/scalar_class.h): -0.0
// counts as 0, a NaN part never matches.
template <class C> inline bool is_real(const C &a) { return a.imag == 0; }

// Reads a scalar passed by pointer into a local, at entry.
template <class C> inline C read(const C *p) {
  C v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
// Stores a scalar through a pointer of any alignment.
template <class C> inline void put(C *p, const C &v) { std::memcpy(p, &v, sizeof v); }

// Beta classes of the fixed-scalar kernels: b0 (y not read), b1, bX, bXi0.
enum class Beta { zero, one, any, real };
template <class C> inline Beta beta_class(const C &b) {
  return is_one(b) ? Beta::one : is_zero(b) ? Beta::zero : Beta::any;
}

// Element i of a unit or strided internal vector; offsets in 64 bits.
template <class P> inline P at(P p, idx i, idx inc) { return p + i * inc; }

// The argument lists of the kernel families.
template <class C>
using GemvKernel = void (*)(int M, int N, const C *alpha, const C *A, int lda, const C *X, int incX,
                            const C *beta, C *Y, int incY);
template <class C>
using GbmvKernel = void (*)(int M, int N, int KL, int KU, const C *alpha, const C *A, int lda,
                            const C *X, int incX, const C *beta, C *Y, int incY);
template <class C>
using Ger1Kernel = void (*)(int M, int N, const C *alpha, const C *X, int incX, const C *Y, int incY,
                            C *A, int lda);

// Of a single- and a double-complex constant, the one of C's precision.
template <class C, class V> constexpr V per(V c, V z) {
  if constexpr (sizeof(C) == sizeof(ccomplex)) return c;
  else return z;
}

// The internal complex vector routines of C's precision.
inline void vscal(int n, const ccomplex *a, ccomplex *x, int ix) { TVX_cscal(n, a, x, ix); }
inline void vscal(int n, const zcomplex *a, zcomplex *x, int ix) { TVX_zscal(n, a, x, ix); }
inline void vaxpy(int n, const ccomplex *a, const ccomplex *x, int ix, ccomplex *y, int iy) {
  TVX_caxpy(n, a, x, ix, y, iy);
}
inline void vaxpy(int n, const zcomplex *a, const zcomplex *x, int ix, zcomplex *y, int iy) {
  TVX_zaxpy(n, a, x, ix, y, iy);
}
inline void vaxpby(int n, const ccomplex *a, const ccomplex *x, int ix, const ccomplex *b, ccomplex *y,
                   int iy) {
  TVX_caxpby(n, a, x, ix, b, y, iy);
}
inline void vaxpby(int n, const zcomplex *a, const zcomplex *x, int ix, const zcomplex *b, zcomplex *y,
                   int iy) {
  TVX_zaxpby(n, a, x, ix, b, y, iy);
}
inline void vcopy(int n, const ccomplex *x, int ix, ccomplex *y, int iy) { TVX_ccopy(n, x, ix, y, iy); }
inline void vcopy(int n, const zcomplex *x, int ix, zcomplex *y, int iy) { TVX_zcopy(n, x, ix, y, iy); }

// y := alpha*yb + beta*y, the final update of a staged y. A beta of one
// adds (axpy) rather than multiplying y by 1+0i, which would turn the
// partner of an infinite part into NaN; finite values come out the same.
template <class C> void add_staged(int n, const C &alpha, const C *yb, const C &beta, C *Y, int incY) {
  if (is_one(beta)) vaxpy(n, &alpha, yb, 1, Y, incY);
  else vaxpby(n, &alpha, yb, 1, &beta, Y, incY);
}

// The quick returns of every product: nothing for an empty problem, y :=
// beta*y (neither A nor x read) for alpha zero. True when the call is done.
template <class C> bool trivial_product(int M, int N, const C &alpha, const C &beta, C *Y, int incY) {
  if (M <= 0 || N <= 0) return true;
  if (!is_zero(alpha)) return false;
  if (!is_one(beta)) vscal(M, &beta, Y, incY);
  return true;
}

}  // namespace qm::l2c
