// Complex vector helpers: conjugating move and copy, copy-scale, inversion.
//
// Vectors are (pointer to the first element treated, nonzero increment),
// increments in complex elements, except for cplxinvert whose increments
// count reals (2 = consecutive elements). Alpha is read once, at entry.
#pragma once

#include "matrix/elem.h"

namespace qm::matrix {

// y := alpha * conj(x); Y is not read.
template <class T>
void moveConj(int N, const T *alpha, const T *X, int incX, T *Y, int incY);
// y := conj(x).
template <class T>
void copyConj(int N, const T *X, int incX, T *Y, int incY);
// y := alpha * x, with a real copy-scale for unit strides and a real alpha.
template <class T>
void cpsc(int N, const T *alpha, const T *X, int incX, T *Y, int incY);
// The general strided loop of cpsc.
template <class T>
void cpsc_loop(int N, const T *alpha, const T *X, int incX, T *Y, int incY);
// y := 1 / x by Smith's division; X and Y may be the same array.
template <class T>
void cplxinvert(int N, const T *X, int incX, T *Y, int incY);

}  // namespace qm::matrix

inline constexpr auto &TVX_cmoveConj = qm::matrix::moveConj<qm::ccomplex>;
inline constexpr auto &TVX_zmoveConj = qm::matrix::moveConj<qm::zcomplex>;
inline constexpr auto &TVX_ccopyConj = qm::matrix::copyConj<qm::ccomplex>;
inline constexpr auto &TVX_zcopyConj = qm::matrix::copyConj<qm::zcomplex>;
inline constexpr auto &TVX_ccpsc = qm::matrix::cpsc<qm::ccomplex>;
inline constexpr auto &TVX_zcpsc = qm::matrix::cpsc<qm::zcomplex>;
inline constexpr auto &TVX_ccpsc_xp0yp0aXbX = qm::matrix::cpsc_loop<qm::ccomplex>;
inline constexpr auto &TVX_zcpsc_xp0yp0aXbX = qm::matrix::cpsc_loop<qm::zcomplex>;
inline constexpr auto &TVX_ccplxinvert = qm::matrix::cplxinvert<qm::ccomplex>;
inline constexpr auto &TVX_zcplxinvert = qm::matrix::cplxinvert<qm::zcomplex>;
