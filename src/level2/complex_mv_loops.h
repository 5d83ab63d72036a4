// The plain loops behind the complex band and packed general products:
// y := alpha*op(A)*x + beta*y over a stored matrix whose column j is given by
// a geometry (where the column's element 0 would lie, and the rows it
// holds). Column sweeps for op = A and conj(A), dot products for the
// transposes; no blocking, no workspace.
#pragma once

#include <algorithm>

#include "level2/complex_gemv.h"

namespace qm::l2c {

// alpha*v, exact for alpha one (an infinite part of v stays alone).
template <class C> inline C scale_by(const C &alpha, bool alpha_one, const C &v) {
  return alpha_one ? v : cmul(alpha, v);
}

// op(a): conjugated for Nc and C.
template <Fam F, class C> inline C op_of(const C &a) {
  if constexpr (F == Fam::Nc || F == Fam::C) return conj(a);
  else return a;
}

// Geometry concept: base(j) such that stored element (i, j) lies at
// base(j)[i]; lo(j) and hi(j) the first and one past the last stored row of
// column j among rows 0 .. rows-1.
template <class C, Fam F, class G>
void mv_loop(int M, int N, const C *alpha, const G &g, const C *X, int incX, const C *beta, C *Y,
             int incY) {
  const C a = read(alpha), b = read(beta);
  const bool a1 = is_one(a);
  const idx m = M, n = N, ix = incX, iy = incY;
  if constexpr (F == Fam::N || F == Fam::Nc) {
    if (is_zero(b))
      for (idx i = 0; i < m; ++i) Y[i * iy] = zero<C>();
    else if (!is_one(b))
      for (idx i = 0; i < m; ++i) Y[i * iy] = cmul(b, Y[i * iy]);
    for (idx j = 0; j < n; ++j) {
      const C t = scale_by(a, a1, X[j * ix]);
      const C *col = g.base(j);
      for (idx i = g.lo(j), e = g.hi(j, m); i < e; ++i)
        Y[i * iy] = cadd(Y[i * iy], cmul(t, op_of<F>(col[i])));
    }
  } else {
    const Beta bc = beta_class(b);
    for (idx j = 0; j < m; ++j) {
      C s = zero<C>();
      const C *col = g.base(j);
      for (idx i = g.lo(j), e = g.hi(j, n); i < e; ++i) s = cadd(s, cmul(op_of<F>(col[i]), X[i * ix]));
      const C as = scale_by(a, a1, s);
      C &y = Y[j * iy];
      y = bc == Beta::zero ? as : bc == Beta::one ? cadd(as, y) : cadd(as, cmul(b, y));
    }
  }
}

// The Hermitian reference loop, y := alpha*A*x + beta*y with one triangle
// stored: g.at(i, j) the stored element, rows j+1 .. g.below_end(j, n)-1 of
// a lower column and g.above_start(j) .. j-1 of an upper one. Of the
// diagonal only the real part is read, in two real products.
template <class C, bool Lower, class G>
void hermitian_loop(int N, const C *alpha, const G &g, const C *X, int incX, const C *beta, C *Y,
                    int incY) {
  const C a = read(alpha), b = read(beta);
  const bool a1 = is_one(a);
  const idx n = N, ix = incX, iy = incY;
  if (is_zero(b))
    for (idx i = 0; i < n; ++i) Y[i * iy] = zero<C>();
  else if (!is_one(b))
    for (idx i = 0; i < n; ++i) Y[i * iy] = cmul(b, Y[i * iy]);
  for (idx j = 0; j < n; ++j) {
    const C t1 = scale_by(a, a1, X[j * ix]);
    const auto d = g.at(j, j)->real;
    C &yj = Y[j * iy];
    C t2 = zero<C>();
    const idx lo = Lower ? j + 1 : g.above_start(j), hi = Lower ? g.below_end(j, n) : j;
    if constexpr (Lower) yj = C{yj.real + t1.real * d, yj.imag + t1.imag * d};
    for (idx i = lo; i < hi; ++i) {
      const C aij = *g.at(i, j);
      Y[i * iy] = cadd(Y[i * iy], cmul(t1, aij));
      t2 = cadd(t2, cmulc(aij, X[i * ix]));
    }
    if constexpr (!Lower) yj = C{yj.real + t1.real * d, yj.imag + t1.imag * d};
    yj = cadd(yj, scale_by(a, a1, t2));
  }
}

}  // namespace qm::l2c
