/*
 * Maps strided complex vectors element by element: conjugation, scaling and reciprocals. Most
 * routines hand a formula to one shared walker, while the copy-scale sorts alpha into cases first
 * and diverts to a copy, a zero fill or a real routine before falling back to its general loop.
 * Pointers name element 0 even when an increment is negative.
 */
#include "matrix/cvector.h"

#include <climits>
#include <cmath>

#include "matrix/gescal.h"
#include "level1/vector_by_type.h"

namespace qm::matrix {

namespace {

// 2N reals can exceed int: hand them on in chunks.
template <class R>
void real_cpsc(idx n, R a, const R *x, R *y) {
  // Even, so no chunk splits a real and imaginary pair; N = INT_MAX takes three calls, the last
  // for 2 reals.
  constexpr idx kChunk = INT_MAX / 2 * 2;
  for (idx done = 0; done < n; done += kChunk) {
    const idx len = n - done < kChunk ? n - done : kChunk;
    vec::cpsc(static_cast<int>(len), a, x + done, 1, y + done, 1);
  }
}

// y_k := f(x_k) for k = 0 .. N-1.
template <class T, class F>
void each(int N, const T *X, int incX, T *Y, int incY, F f) {
  for (idx k = 0; k < N; ++k) Y[k * incY] = f(X[k * incX]);
}

}  // namespace

template <class T>
void moveConj(int N, const T *alpha, const T *X, int incX, T *Y, int incY) {
  const T a = *alpha;
  const auto ar = a.real, ai = a.imag;
  // A real alpha skips the products with ai, so an Inf in x does not meet a multiply by ai = 0 and
  // become a NaN. Otherwise alpha = 2+3i and x = 1+4i give 14-5i.
  if (ai == 0)
    each(N, X, incX, Y, incY, [=](T x) { return T{x.real * ar, x.imag * -ar}; });
  else
    each(N, X, incX, Y, incY,
         [=](T x) { return T{ar * x.real + ai * x.imag, x.real * ai - x.imag * ar}; });
}

template <class T>
void copyConj(int N, const T *X, int incX, T *Y, int incY) {
  each(N, X, incX, Y, incY, [](T x) { return T{x.real, -x.imag}; });
}

template <class T>
void cpsc_loop(int N, const T *alpha, const T *X, int incX, T *Y, int incY) {
  const T a = *alpha;
  const auto ar = a.real, ai = a.imag;
  each(N, X, incX, Y, incY,
       [=](T x) { return T{ar * x.real - ai * x.imag, x.imag * ar + x.real * ai}; });
}

template <class T>
void cpsc(int N, const T *alpha, const T *X, int incX, T *Y, int incY) {
  const T a = *alpha;
  const Sc cls = classify(a);
  if (N <= 0) return;
  if (cls == Sc::One) return vec::copy(N, X, incX, Y, incY);
  // X is not passed on, so an Inf or NaN in it cannot reach Y.
  if (cls == Sc::Zero) return vzero(N, Y, incY);
  // A zero incY keeps the element loop's result: the last x wins.
  if (incY == 0) return cpsc_loop(N, &a, X, incX, Y, incY);
  // Walk both vectors from their last elements where that gives unit
  // strides; the pairs of elements stay the same.
  bool flip = false;
  // Strides (2, -1) become (-2, 1) and (-1, 3) become (1, -3), while (1, -3) stays because X is
  // already unit. (-1, -1) becomes (1, 1), which can still take the real routine below.
  if (incX < 0 && incY < 0)
    flip = true;
  else if (incX >= 0 && incY < 0)
    flip = !(incX == 1 && incY != -1);
  else if (incX < 0 && incY >= 0)
    flip = incX == -1 && incY != 1;
  if (flip) {
    // The pointers move by the old increments, so this must precede the sign changes.
    X += (N - 1) * idx{incX};
    Y += (N - 1) * idx{incY};
    incX = -incX;
    incY = -incY;
  }
  if (incX == 1 && incY == 1 && a.imag == 0)
    return real_cpsc(2 * idx{N}, a.real, reals(X), reals(Y));
  cpsc_loop(N, &a, X, incX, Y, incY);
}

template <class T>
void cplxinvert(int N, const T *X, int incX, T *Y, int incY) {
  using R = real_t<T>;
  const R *x = reals(X);
  R *y = reals(Y);
  for (idx k = 0; k < N; ++k) {
    const R xr = x[k * incX], xi = x[k * incX + 1];
    R yr, yi;
    // Dividing by the larger part keeps |r| <= 1 and avoids squaring x. For 3+4i, r = 0.75 and d =
    // -0.16, giving 0.12-0.16i.
    if (std::fabs(xr) >= std::fabs(xi)) {
      const R r = xi / xr, d = R(1) / (xi * r + xr);
      yr = d;
      yi = -d * r;
    } else {
      const R r = xr / xi, d = R(-1) / (xr * r + xi);
      yr = -r * d;
      yi = d;
    }
    y[k * incY] = yr;
    y[k * incY + 1] = yi;
  }
}

// The header only declares the templates, so another element type needs its own lines here.
template void moveConj<ccomplex>(int, const ccomplex *, const ccomplex *, int, ccomplex *, int);
template void moveConj<zcomplex>(int, const zcomplex *, const zcomplex *, int, zcomplex *, int);
template void copyConj<ccomplex>(int, const ccomplex *, int, ccomplex *, int);
template void copyConj<zcomplex>(int, const zcomplex *, int, zcomplex *, int);
template void cpsc<ccomplex>(int, const ccomplex *, const ccomplex *, int, ccomplex *, int);
template void cpsc<zcomplex>(int, const zcomplex *, const zcomplex *, int, zcomplex *, int);
template void cpsc_loop<ccomplex>(int, const ccomplex *, const ccomplex *, int, ccomplex *, int);
template void cpsc_loop<zcomplex>(int, const zcomplex *, const zcomplex *, int, zcomplex *, int);
template void cplxinvert<ccomplex>(int, const ccomplex *, int, ccomplex *, int);
template void cplxinvert<zcomplex>(int, const zcomplex *, int, zcomplex *, int);

}  // namespace qm::matrix
