// Complex rank-1 updates: TVX_?gerc (A := alpha*x*conj(y)' + A), TVX_?geru
// (A := alpha*x*y' + A) and their column kernels.
//
// A is M x N column-major, x has M elements and y N. The kernels take alpha
// as one and incX as one, honour incY, and add conj(y[j])*x (ger1c) or
// y[j]*x (ger1u) to column j, column by column, as one axpy per column
// would.
#pragma once

#include "level2/complex_ops.h"

namespace qm::l2c {

template <class C, bool Conj>
void ger(int M, int N, const C *alpha, const C *X, int incX, const C *Y, int incY, C *A, int lda);
template <class C, bool Conj>
void ger1(int M, int N, const C *alpha, const C *X, int incX, const C *Y, int incY, C *A, int lda);

}  // namespace qm::l2c

inline constexpr auto &TVX_cgerc = qm::l2c::ger<qm::ccomplex, true>;
inline constexpr auto &TVX_zgerc = qm::l2c::ger<qm::zcomplex, true>;
inline constexpr auto &TVX_cgeru = qm::l2c::ger<qm::ccomplex, false>;
inline constexpr auto &TVX_zgeru = qm::l2c::ger<qm::zcomplex, false>;
inline constexpr auto &TVX_cger1c_a1_x1_yX = qm::l2c::ger1<qm::ccomplex, true>;
inline constexpr auto &TVX_zger1c_a1_x1_yX = qm::l2c::ger1<qm::zcomplex, true>;
inline constexpr auto &TVX_cger1u_a1_x1_yX = qm::l2c::ger1<qm::ccomplex, false>;
inline constexpr auto &TVX_zger1u_a1_x1_yX = qm::l2c::ger1<qm::zcomplex, false>;
