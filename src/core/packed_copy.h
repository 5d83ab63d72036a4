// Copies of op(A) into split row panels of blk K-vectors (the layout of
// split_layout.h with the block edge given at run time) from A in any
// storage kind, given as its column-step sign ldinc (packed_kind.h), lda
// being the column-length parameter at A's first column.
//  - prow2blkTF_blk (blk, N, K, alpha, A, lda, ldinc, V): op(A) = A, N x K;
//    one row-block worker call per block of a panel, (h, kb, alpha, A at
//    (blk·p, k0), its lda at column k0, ldinc, block).
//  - pcol2blkF_blk / pcol2blkConjF_blk (blk, M, N, alpha, A, lda, ldinc, V):
//    op(A) = A transposed (or conjugate-transposed), A being M x N with
//    M along K; one panel worker call per blk columns of A.
// Workers:
//  - row_KB (M, N, alpha, A, lda, ldinc, V): one split block of M K-vectors
//    (rows of A) and depth N (columns of A): V[r·N + k] the imaginary part,
//    V[M·N + r·N + k] the real part.
//  - col_panel (blk, M, N, alpha, A, lda, ldinc, V): the N <= blk columns of
//    A as one panel: depth blocks of min(blk, M), the rest last. More than
//    blk columns is a broken invariant: reported, nothing copied.
// Stored values (alpha = (ar, ai), x = (xr, xi)): a1 x, aXi0 ar·x,
// aX alpha·x, each product rounded before the one addition; the Conj forms
// store conj(x), ar·conj(x), alpha·conj(x). The dispatchers choose a1 for
// alpha (1, 0), aXi0 for any other real alpha, aX otherwise.
#pragma once

#include "common/defs.h"
#include "core/precision.h"
#include "core/split_copy.h"

namespace qm::core {

template <class T>
using prow_KB_fn = void(int M, int N, const T *alpha, const T *A, int lda, int ldinc, real_t<T> *V);
template <class T>
using pcol_panel_fn = void(int blk, int M, int N, const T *alpha, const T *A, int lda, int ldinc, real_t<T> *V);
// The dispatchers: (blk, N, K, ...) for rows, (blk, M, N, ...) for columns.
template <class T>
using pcopy_fn = void(int blk, int e1, int e2, const T *alpha, const T *A, int lda, int ldinc, real_t<T> *V);

template <class T, Alpha A>
void prow_KB(int M, int N, const T *alpha, const T *X, int lda, int ldinc, real_t<T> *V);
template <class T, bool Conj, Alpha A>
void pcol_panel(int blk, int M, int N, const T *alpha, const T *X, int lda, int ldinc, real_t<T> *V);

template <class T>
void prow2blkTF_blk(int blk, int N, int K, const T *alpha, const T *A, int lda, int ldinc, real_t<T> *V);
template <class T, bool Conj>
void pcol2blkF_blk(int blk, int M, int N, const T *alpha, const T *A, int lda, int ldinc, real_t<T> *V);

}  // namespace qm::core

inline constexpr auto &TVX_cprow2blkTF_blk = qm::core::prow2blkTF_blk<qm::ccomplex>;
inline constexpr auto &TVX_cprow2blkT_KB_a1 = qm::core::prow_KB<qm::ccomplex, qm::core::a1>;
inline constexpr auto &TVX_cprow2blkT_KB_aX = qm::core::prow_KB<qm::ccomplex, qm::core::aX>;
inline constexpr auto &TVX_cprow2blkT_KB_aXi0 = qm::core::prow_KB<qm::ccomplex, qm::core::aXi0>;
inline constexpr auto &TVX_cpcol2blkF_blk = qm::core::pcol2blkF_blk<qm::ccomplex, false>;
inline constexpr auto &TVX_cpcol2blkConjF_blk = qm::core::pcol2blkF_blk<qm::ccomplex, true>;
inline constexpr auto &TVX_cpcol2blk_a1_blk = qm::core::pcol_panel<qm::ccomplex, false, qm::core::a1>;
inline constexpr auto &TVX_cpcol2blk_aX_blk = qm::core::pcol_panel<qm::ccomplex, false, qm::core::aX>;
inline constexpr auto &TVX_cpcol2blk_aXi0_blk = qm::core::pcol_panel<qm::ccomplex, false, qm::core::aXi0>;
inline constexpr auto &TVX_cpcol2blkConj_a1_blk = qm::core::pcol_panel<qm::ccomplex, true, qm::core::a1>;
inline constexpr auto &TVX_cpcol2blkConj_aX_blk = qm::core::pcol_panel<qm::ccomplex, true, qm::core::aX>;
inline constexpr auto &TVX_cpcol2blkConj_aXi0_blk = qm::core::pcol_panel<qm::ccomplex, true, qm::core::aXi0>;

inline constexpr auto &TVX_zprow2blkTF_blk = qm::core::prow2blkTF_blk<qm::zcomplex>;
inline constexpr auto &TVX_zprow2blkT_KB_a1 = qm::core::prow_KB<qm::zcomplex, qm::core::a1>;
inline constexpr auto &TVX_zprow2blkT_KB_aX = qm::core::prow_KB<qm::zcomplex, qm::core::aX>;
inline constexpr auto &TVX_zprow2blkT_KB_aXi0 = qm::core::prow_KB<qm::zcomplex, qm::core::aXi0>;
inline constexpr auto &TVX_zpcol2blkF_blk = qm::core::pcol2blkF_blk<qm::zcomplex, false>;
inline constexpr auto &TVX_zpcol2blkConjF_blk = qm::core::pcol2blkF_blk<qm::zcomplex, true>;
inline constexpr auto &TVX_zpcol2blk_a1_blk = qm::core::pcol_panel<qm::zcomplex, false, qm::core::a1>;
inline constexpr auto &TVX_zpcol2blk_aX_blk = qm::core::pcol_panel<qm::zcomplex, false, qm::core::aX>;
inline constexpr auto &TVX_zpcol2blk_aXi0_blk = qm::core::pcol_panel<qm::zcomplex, false, qm::core::aXi0>;
inline constexpr auto &TVX_zpcol2blkConj_a1_blk = qm::core::pcol_panel<qm::zcomplex, true, qm::core::a1>;
inline constexpr auto &TVX_zpcol2blkConj_aX_blk = qm::core::pcol_panel<qm::zcomplex, true, qm::core::aX>;
inline constexpr auto &TVX_zpcol2blkConj_aXi0_blk = qm::core::pcol_panel<qm::zcomplex, true, qm::core::aXi0>;
