// Zero and scale of a general matrix, and zero of a complex vector.
//
// Matrices are column-major, element (i, j) at C + i + j*ldc. Complex
// scalars come by pointer and are read once, at entry. Zeroing stores +0.0
// without reading; a zero beta zeroes, a beta of exactly one touches nothing.
#pragma once

#include "matrix/elem.h"

namespace qm::matrix {

template <class T>
void gezero(int M, int N, T *C, int ldc);
// Dispatcher: zero, one, real (complex only) or general beta.
template <class T>
void gescal(int M, int N, Scal<T> beta, T *C, int ldc);
template <class T>
void gescal_bX(int M, int N, Scal<T> beta, T *C, int ldc);
// Complex C scaled by the real part of beta, as a 2M x N real matrix.
template <class T>
void gescal_bXi0(int M, int N, Scal<T> beta, T *C, int ldc);
// C := 0; beta is not read.
template <class T>
void gescal_b0(int M, int N, Scal<T> beta, T *C, int ldc);
// x := 0+0i at N elements from X, step incX (may be negative).
template <class T>
void vzero(int N, T *X, int incX);

// The loops behind them, in idx sizes so the real views (2M rows, 2*ldc)
// cannot overflow.
template <class R>
void zero_cols(idx m, idx n, R *c, idx ldc);
template <class R>
void scale_cols(idx m, idx n, R beta, R *c, idx ldc);

}  // namespace qm::matrix

inline constexpr auto &TVX_sgezero = qm::matrix::gezero<float>;
inline constexpr auto &TVX_dgezero = qm::matrix::gezero<double>;
inline constexpr auto &TVX_cgezero = qm::matrix::gezero<qm::ccomplex>;
inline constexpr auto &TVX_zgezero = qm::matrix::gezero<qm::zcomplex>;

inline constexpr auto &TVX_sgescal = qm::matrix::gescal<float>;
inline constexpr auto &TVX_dgescal = qm::matrix::gescal<double>;
inline constexpr auto &TVX_cgescal = qm::matrix::gescal<qm::ccomplex>;
inline constexpr auto &TVX_zgescal = qm::matrix::gescal<qm::zcomplex>;

inline constexpr auto &TVX_sgescal_bX = qm::matrix::gescal_bX<float>;
inline constexpr auto &TVX_dgescal_bX = qm::matrix::gescal_bX<double>;
inline constexpr auto &TVX_cgescal_bX = qm::matrix::gescal_bX<qm::ccomplex>;
inline constexpr auto &TVX_zgescal_bX = qm::matrix::gescal_bX<qm::zcomplex>;

inline constexpr auto &TVX_cgescal_bXi0 = qm::matrix::gescal_bXi0<qm::ccomplex>;
inline constexpr auto &TVX_zgescal_bXi0 = qm::matrix::gescal_bXi0<qm::zcomplex>;

inline constexpr auto &TVX_cgescal_b0 = qm::matrix::gescal_b0<qm::ccomplex>;
inline constexpr auto &TVX_zgescal_b0 = qm::matrix::gescal_b0<qm::zcomplex>;

inline constexpr auto &TVX_czero = qm::matrix::vzero<qm::ccomplex>;
inline constexpr auto &TVX_zzero = qm::matrix::vzero<qm::zcomplex>;
