// The conjugating vector routines, in the order of operations their
// formulas fix (alpha*conj(x) = (ar*xr + ai*xi, ai*xr - ar*xi)).
#include "level2/complex_conj.h"

#include "level1/vector.h"
#include "matrix/cvector.h"
#include "matrix/gescal.h"

namespace qm::l2c {
namespace {

// y_k := f(x_k, y_k) over N pairs; the increments may be negative.
template <class C, class F> void each_pair(int N, const C *X, int incX, C *Y, int incY, F f) {
  // The increments are widened first, so k * ix is formed in idx and not in int.
  const idx ix = incX, iy = incY;
  // f gets both elements by value and sees the old y whole before the store. With incY = -1 the
  // third pair is at Y[-2], so Y must already point at the first element treated.
  for (idx k = 0; k < N; ++k) Y[k * iy] = f(X[k * ix], Y[k * iy]);
}


}  // namespace

template <class C> void axpyConj(int N, const C *alpha, const C *X, int incX, C *Y, int incY) {
  const C a = read(alpha);
  const auto ar = a.real, ai = a.imag;
  if (N <= 0) return;
  if (ai == 0) {
    // A zero alpha returns without reading X, so a NaN in X cannot reach Y.
    if (ar == 0) return;
    // With a real alpha the ai products are left out, not formed as zeros: 0 * Inf would put a NaN
    // into the other part of y.
    each_pair(N, X, incX, Y, incY, [=](C x, C y) { return C{y.real + x.real * ar, y.imag + x.imag * -ar}; });
    return;
  }
  // For alpha = (1, 2) and x = (3, 4) the added term is (1*3 + 2*4, 2*3 - 1*4) = (11, 2).
  each_pair(N, X, incX, Y, incY, [=](C x, C y) {
    return C{y.real + (ar * x.real + ai * x.imag), y.imag + (ai * x.real - ar * x.imag)};
  });
}

template <class C, ConjVariant V>
void axpbyConjVariant(int N, const C *alpha, const C *X, int incX, const C *beta, C *Y, int incY) {
  using enum ConjVariant;
  // a1 means alpha is not read, aR that its real part alone is read, bR the same for beta. A new
  // variant must be entered in these flags as well as in the formulas below.
  constexpr bool a1 = V == a1_bX || V == a1_bXi0, aR = V == aXi0_bX || V == aXi0_bXi0;
  constexpr bool bR = V == a1_bXi0 || V == aX_bXi0 || V == aXi0_bXi0;
  if (N <= 0) return;
  const real_t<C> ar = a1 ? 1 : alpha->real, ai = (a1 || aR) ? 0 : alpha->imag;
  const real_t<C> br = beta->real, bi = bR ? 0 : beta->imag;
  // The brackets fix the rounding, so regrouping the terms can change the last bits. For a1_bX
  // with beta = (0, 1), y = (1, 2) and x = (3, 4) the result is (-2 + 3, 1 - 4) = (1, -3).
  each_pair(N, X, incX, Y, incY, [=](C x, C y) -> C {
    const auto xr = x.real, xi = x.imag, yr = y.real, yi = y.imag;
    if constexpr (V == a1_bX) return {(br * yr - bi * yi) + xr, (bi * yr + br * yi) - xi};
    else if constexpr (V == a1_bXi0) return {br * yr + xr, br * yi - xi};
    else if constexpr (V == aX_bX)
      return {(br * yr - bi * yi) + (ar * xr + ai * xi), (bi * yr + br * yi) + (ai * xr - ar * xi)};
    else if constexpr (V == aX_bXi0) return {br * yr + (ar * xr + ai * xi), (ai * xr - ar * xi) + br * yi};
    else if constexpr (V == aXi0_bX) return {ar * xr + (br * yr - bi * yi), (bi * yr + br * yi) - ar * xi};
    else return {br * yr + ar * xr, br * yi - ar * xi};
  });
}

template <class C>
void axpbyConj(int N, const C *alpha, const C *X, int incX, const C *beta, C *Y, int incY) {
  using enum ConjVariant;
  // Copies of the scalars are passed on from here, so a store to Y cannot change them midway.
  const C a = read(alpha), b = read(beta);
  // The order of the tests matters: a zero alpha goes first, so X is not needed even when beta is
  // zero or one.
  if (is_zero(a)) return vscal(N, &b, Y, incY);
  if (is_zero(b)) return matrix::moveConj(N, &a, X, incX, Y, incY);
  if (is_one(b)) return axpyConj(N, &a, X, incX, Y, incY);
  const bool breal = is_real(b);
  // One is also real, so this test must precede is_real(a); otherwise the a1 variants would not be
  // reached.
  if (is_one(a))
    return breal ? axpbyConjVariant<C, a1_bXi0>(N, &a, X, incX, &b, Y, incY)
                 : axpbyConjVariant<C, a1_bX>(N, &a, X, incX, &b, Y, incY);
  if (is_real(a))
    return breal ? axpbyConjVariant<C, aXi0_bXi0>(N, &a, X, incX, &b, Y, incY)
                 : axpbyConjVariant<C, aXi0_bX>(N, &a, X, incX, &b, Y, incY);
  return breal ? axpbyConjVariant<C, aX_bXi0>(N, &a, X, incX, &b, Y, incY)
               : axpbyConjVariant<C, aX_bX>(N, &a, X, incX, &b, Y, incY);
}

// Works in place: each element is replaced by its scaled conjugate. For alpha = (0, 1), x = (3, 4)
// becomes (4, 3).
template <class C> void scalConj(int N, const C *alpha, C *X, int incX) {
  const C a = read(alpha);
  const auto ar = a.real, ai = a.imag;
  if (N <= 0) return;
  if (ai == 0 && ar == 0) return matrix::vzero(N, X, incX);
  const idx ix = incX;
  if (ai == 0) {
    for (idx k = 0; k < N; ++k) X[k * ix] = C{ar * X[k * ix].real, -ar * X[k * ix].imag};
    return;
  }
  for (idx k = 0; k < N; ++k) {
    const C x = X[k * ix];
    X[k * ix] = C{ar * x.real + ai * x.imag, ai * x.real - ar * x.imag};
  }
}

// The header only declares the templates, and its TVX_ names refer to these instances; a variant
// missing here would fail to link.
#define QM_INSTANTIATE(C)                                                                         \
  template void axpyConj<C>(int, const C *, const C *, int, C *, int);                            \
  template void axpbyConj<C>(int, const C *, const C *, int, const C *, C *, int);                \
  template void scalConj<C>(int, const C *, C *, int);                                            \
  template void axpbyConjVariant<C, ConjVariant::a1_bX>(int, const C *, const C *, int, const C *, C *, int);     \
  template void axpbyConjVariant<C, ConjVariant::a1_bXi0>(int, const C *, const C *, int, const C *, C *, int);   \
  template void axpbyConjVariant<C, ConjVariant::aX_bX>(int, const C *, const C *, int, const C *, C *, int);     \
  template void axpbyConjVariant<C, ConjVariant::aX_bXi0>(int, const C *, const C *, int, const C *, C *, int);   \
  template void axpbyConjVariant<C, ConjVariant::aXi0_bX>(int, const C *, const C *, int, const C *, C *, int);   \
  template void axpbyConjVariant<C, ConjVariant::aXi0_bXi0>(int, const C *, const C *, int, const C *, C *, int);
QM_INSTANTIATE(ccomplex)
QM_INSTANTIATE(zcomplex)
#undef QM_INSTANTIATE

}  // namespace qm::l2c
