// Triangle and symmetric copies of a complex N x N matrix into a full
// work matrix W (leading dimension N, every element written).
//
// trcopy<Src, Dst, Conj, Unit>: the Src triangle of A (with its diagonal)
// becomes the Dst triangle of W, in place when Src == Dst and transposed
// otherwise; Conj conjugates every copied element; Unit writes 1+0i on the
// diagonal and never reads A's; the strict other triangle of W becomes 0.
// Named TVX_?trcopy{Src}2{Dst}[c]_{N|U}.
#pragma once

#include "matrix/elem.h"

namespace qm::matrix {

enum class Tri { L, U };

template <Tri Src, Tri Dst, bool Conj, bool Unit, class T>
void trcopy(int N, const T *A, int lda, T *W);
// W := the symmetric matrix whose Src triangle (with diagonal) is A's.
template <Tri Src, class T>
void sycopy(int N, const T *A, int lda, T *W);

}  // namespace qm::matrix

namespace qm::matrix::trcopy_names {
using enum Tri;
inline constexpr auto &TVX_ctrcopyL2L_N = trcopy<L, L, false, false, ccomplex>;
inline constexpr auto &TVX_ctrcopyL2L_U = trcopy<L, L, false, true, ccomplex>;
inline constexpr auto &TVX_ctrcopyL2Lc_N = trcopy<L, L, true, false, ccomplex>;
inline constexpr auto &TVX_ctrcopyL2Lc_U = trcopy<L, L, true, true, ccomplex>;
inline constexpr auto &TVX_ctrcopyL2U_N = trcopy<L, U, false, false, ccomplex>;
inline constexpr auto &TVX_ctrcopyL2U_U = trcopy<L, U, false, true, ccomplex>;
inline constexpr auto &TVX_ctrcopyL2Uc_N = trcopy<L, U, true, false, ccomplex>;
inline constexpr auto &TVX_ctrcopyL2Uc_U = trcopy<L, U, true, true, ccomplex>;
inline constexpr auto &TVX_ctrcopyU2L_N = trcopy<U, L, false, false, ccomplex>;
inline constexpr auto &TVX_ctrcopyU2L_U = trcopy<U, L, false, true, ccomplex>;
inline constexpr auto &TVX_ctrcopyU2Lc_N = trcopy<U, L, true, false, ccomplex>;
inline constexpr auto &TVX_ctrcopyU2Lc_U = trcopy<U, L, true, true, ccomplex>;
inline constexpr auto &TVX_ctrcopyU2U_N = trcopy<U, U, false, false, ccomplex>;
inline constexpr auto &TVX_ctrcopyU2U_U = trcopy<U, U, false, true, ccomplex>;
inline constexpr auto &TVX_ctrcopyU2Uc_N = trcopy<U, U, true, false, ccomplex>;
inline constexpr auto &TVX_ctrcopyU2Uc_U = trcopy<U, U, true, true, ccomplex>;
inline constexpr auto &TVX_ztrcopyL2L_N = trcopy<L, L, false, false, zcomplex>;
inline constexpr auto &TVX_ztrcopyL2L_U = trcopy<L, L, false, true, zcomplex>;
inline constexpr auto &TVX_ztrcopyL2Lc_N = trcopy<L, L, true, false, zcomplex>;
inline constexpr auto &TVX_ztrcopyL2Lc_U = trcopy<L, L, true, true, zcomplex>;
inline constexpr auto &TVX_ztrcopyL2U_N = trcopy<L, U, false, false, zcomplex>;
inline constexpr auto &TVX_ztrcopyL2U_U = trcopy<L, U, false, true, zcomplex>;
inline constexpr auto &TVX_ztrcopyL2Uc_N = trcopy<L, U, true, false, zcomplex>;
inline constexpr auto &TVX_ztrcopyL2Uc_U = trcopy<L, U, true, true, zcomplex>;
inline constexpr auto &TVX_ztrcopyU2L_N = trcopy<U, L, false, false, zcomplex>;
inline constexpr auto &TVX_ztrcopyU2L_U = trcopy<U, L, false, true, zcomplex>;
inline constexpr auto &TVX_ztrcopyU2Lc_N = trcopy<U, L, true, false, zcomplex>;
inline constexpr auto &TVX_ztrcopyU2Lc_U = trcopy<U, L, true, true, zcomplex>;
inline constexpr auto &TVX_ztrcopyU2U_N = trcopy<U, U, false, false, zcomplex>;
inline constexpr auto &TVX_ztrcopyU2U_U = trcopy<U, U, false, true, zcomplex>;
inline constexpr auto &TVX_ztrcopyU2Uc_N = trcopy<U, U, true, false, zcomplex>;
inline constexpr auto &TVX_ztrcopyU2Uc_U = trcopy<U, U, true, true, zcomplex>;
}  // namespace qm::matrix::trcopy_names
using namespace qm::matrix::trcopy_names;

inline constexpr auto &TVX_csycopyL = qm::matrix::sycopy<qm::matrix::Tri::L, qm::ccomplex>;
inline constexpr auto &TVX_zsycopyL = qm::matrix::sycopy<qm::matrix::Tri::L, qm::zcomplex>;
inline constexpr auto &TVX_csycopyU = qm::matrix::sycopy<qm::matrix::Tri::U, qm::ccomplex>;
inline constexpr auto &TVX_zsycopyU = qm::matrix::sycopy<qm::matrix::Tri::U, qm::zcomplex>;
