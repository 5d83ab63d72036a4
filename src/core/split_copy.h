// Copies of op(A) and op(B) into the split layout (split_layout.h), with
// alpha folded in and the conjugate taken where the operand is used
// conjugate-transposed. One template over the precision, the block edge,
// the source's shape, conjugation, alpha's class and panel or whole:
//  - row copies read an R x K source, K-vector v being row v (op(A) = A,
//    op(B) = B transposed); column copies a K x R source, K-vector v being
//    column v (op(A) = A transposed, op(B) = B);
//  - a panel copy (K, r, X, ldx, V, alpha) writes one panel of r <= NB
//    K-vectors; a whole copy writes every panel of an operand and takes the
//    source's shape in storage order: row copies (R, K, ...), column copies
//    (K, R, ...).
// Stored values, x = (xr, xi), alpha = (ar, ai), each product rounded before
// the one addition: a1 (xr, xi); aXi0 (xr·ar, xi·ar); aX (ar·xr - ai·xi,
// xr·ai + xi·ar); the conjugating copies store alpha·conj(x), the a1 one
// flipping the sign of every imaginary part (+0 becomes -0). The a1 copies
// never read alpha, so every copy fits one function-pointer type.
#pragma once

#include "common/defs.h"
#include "core/precision.h"

namespace qm::core {

enum class Src : unsigned char { Row, Col };
enum class Alpha : unsigned char { One, Real, Cplx };
inline constexpr Alpha a1 = Alpha::One, aXi0 = Alpha::Real, aX = Alpha::Cplx;

template <class T>
using copy_fn = void(int, int, const T *X, int ldx, real_t<T> *V, const T *alpha);

template <class T, int NB, Src S, bool Conj, Alpha A>
struct SplitCopy {
  static void panel(int K, int r, const T *X, int ldx, real_t<T> *V, const T *alpha);
  static void whole(int e1, int e2, const T *X, int ldx, real_t<T> *V, const T *alpha);
};

// The engine's copies, at its own block edge.
template <class T, bool Conj, Alpha A>
inline constexpr auto &row_panel = SplitCopy<T, Prec<T>::nb, Src::Row, Conj, A>::panel;
template <class T, bool Conj, Alpha A>
inline constexpr auto &col_panel = SplitCopy<T, Prec<T>::nb, Src::Col, Conj, A>::panel;
template <class T, bool Conj, Alpha A>
inline constexpr auto &row_whole = SplitCopy<T, Prec<T>::nb, Src::Row, Conj, A>::whole;
template <class T, bool Conj, Alpha A>
inline constexpr auto &col_whole = SplitCopy<T, Prec<T>::nb, Src::Col, Conj, A>::whole;

}  // namespace qm::core

// Single complex, blocks of 80.
inline constexpr auto &TVX_crow2blkT_a1 = qm::core::row_panel<qm::ccomplex, false, qm::core::a1>;
inline constexpr auto &TVX_crow2blkT2_a1 = qm::core::row_whole<qm::ccomplex, false, qm::core::a1>;
inline constexpr auto &TVX_crow2blkT2_aX = qm::core::row_whole<qm::ccomplex, false, qm::core::aX>;
inline constexpr auto &TVX_crow2blkT2_aXi0 = qm::core::row_whole<qm::ccomplex, false, qm::core::aXi0>;
inline constexpr auto &TVX_crow2blkC_a1 = qm::core::row_panel<qm::ccomplex, true, qm::core::a1>;
inline constexpr auto &TVX_crow2blkC2_a1 = qm::core::row_whole<qm::ccomplex, true, qm::core::a1>;
inline constexpr auto &TVX_crow2blkC2_aX = qm::core::row_whole<qm::ccomplex, true, qm::core::aX>;
inline constexpr auto &TVX_crow2blkC2_aXi0 = qm::core::row_whole<qm::ccomplex, true, qm::core::aXi0>;
inline constexpr auto &TVX_ccol2blk_a1 = qm::core::col_panel<qm::ccomplex, false, qm::core::a1>;
inline constexpr auto &TVX_ccol2blk2_a1 = qm::core::col_whole<qm::ccomplex, false, qm::core::a1>;
inline constexpr auto &TVX_ccol2blk_aX = qm::core::col_panel<qm::ccomplex, false, qm::core::aX>;
inline constexpr auto &TVX_ccol2blk2_aX = qm::core::col_whole<qm::ccomplex, false, qm::core::aX>;
inline constexpr auto &TVX_ccol2blk_aXi0 = qm::core::col_panel<qm::ccomplex, false, qm::core::aXi0>;
inline constexpr auto &TVX_ccol2blk2_aXi0 = qm::core::col_whole<qm::ccomplex, false, qm::core::aXi0>;
inline constexpr auto &TVX_ccol2blkConj_a1 = qm::core::col_panel<qm::ccomplex, true, qm::core::a1>;
inline constexpr auto &TVX_ccol2blkConj2_a1 = qm::core::col_whole<qm::ccomplex, true, qm::core::a1>;
inline constexpr auto &TVX_ccol2blkConj_aX = qm::core::col_panel<qm::ccomplex, true, qm::core::aX>;
inline constexpr auto &TVX_ccol2blkConj2_aX = qm::core::col_whole<qm::ccomplex, true, qm::core::aX>;
inline constexpr auto &TVX_ccol2blkConj_aXi0 = qm::core::col_panel<qm::ccomplex, true, qm::core::aXi0>;
inline constexpr auto &TVX_ccol2blkConj2_aXi0 = qm::core::col_whole<qm::ccomplex, true, qm::core::aXi0>;

// Double complex, blocks of 52.
inline constexpr auto &TVX_zrow2blkT_a1 = qm::core::row_panel<qm::zcomplex, false, qm::core::a1>;
inline constexpr auto &TVX_zrow2blkT2_a1 = qm::core::row_whole<qm::zcomplex, false, qm::core::a1>;
inline constexpr auto &TVX_zrow2blkT2_aX = qm::core::row_whole<qm::zcomplex, false, qm::core::aX>;
inline constexpr auto &TVX_zrow2blkT2_aXi0 = qm::core::row_whole<qm::zcomplex, false, qm::core::aXi0>;
inline constexpr auto &TVX_zrow2blkC_a1 = qm::core::row_panel<qm::zcomplex, true, qm::core::a1>;
inline constexpr auto &TVX_zrow2blkC2_a1 = qm::core::row_whole<qm::zcomplex, true, qm::core::a1>;
inline constexpr auto &TVX_zrow2blkC2_aX = qm::core::row_whole<qm::zcomplex, true, qm::core::aX>;
inline constexpr auto &TVX_zrow2blkC2_aXi0 = qm::core::row_whole<qm::zcomplex, true, qm::core::aXi0>;
inline constexpr auto &TVX_zcol2blk_a1 = qm::core::col_panel<qm::zcomplex, false, qm::core::a1>;
inline constexpr auto &TVX_zcol2blk2_a1 = qm::core::col_whole<qm::zcomplex, false, qm::core::a1>;
inline constexpr auto &TVX_zcol2blk_aX = qm::core::col_panel<qm::zcomplex, false, qm::core::aX>;
inline constexpr auto &TVX_zcol2blk2_aX = qm::core::col_whole<qm::zcomplex, false, qm::core::aX>;
inline constexpr auto &TVX_zcol2blk_aXi0 = qm::core::col_panel<qm::zcomplex, false, qm::core::aXi0>;
inline constexpr auto &TVX_zcol2blk2_aXi0 = qm::core::col_whole<qm::zcomplex, false, qm::core::aXi0>;
inline constexpr auto &TVX_zcol2blkConj_a1 = qm::core::col_panel<qm::zcomplex, true, qm::core::a1>;
inline constexpr auto &TVX_zcol2blkConj2_a1 = qm::core::col_whole<qm::zcomplex, true, qm::core::a1>;
inline constexpr auto &TVX_zcol2blkConj_aX = qm::core::col_panel<qm::zcomplex, true, qm::core::aX>;
inline constexpr auto &TVX_zcol2blkConj2_aX = qm::core::col_whole<qm::zcomplex, true, qm::core::aX>;
inline constexpr auto &TVX_zcol2blkConj_aXi0 = qm::core::col_panel<qm::zcomplex, true, qm::core::aXi0>;
inline constexpr auto &TVX_zcol2blkConj2_aXi0 = qm::core::col_whole<qm::zcomplex, true, qm::core::aXi0>;
