// GEMM on operands given with storage kinds (packed_kind.h), for the
// rectangles of the rank-K split: C := alpha·op(A)·op(B) + beta·C, C M x N,
// A, B and C starting at their elements (IA, JA), (IB, JB), (IC, JC).
//  - M or N zero: nothing.
//  - K zero or alpha zero: the M x N rectangle of C scaled by beta column
//    by column, in C's kind UC (beta one scales by one).
//  - Otherwise the product goes to the serial GEMM, which serves general
//    storage only: a packed kind there is a broken invariant, reported
//    (gpmm_kinds_ok) before anything is written, and the call returns.
#pragma once

#include "common/defs.h"
#include "core/packed_kind.h"
#include "level1/vector.h"

namespace qm::core {

template <class T>
void gpmm(TVX_packkind_t UA, CBLAS_TRANSPOSE TA, TVX_packkind_t UB, CBLAS_TRANSPOSE TB, TVX_packkind_t UC, int M,
          int N, int K, const T *alpha, const T *A, int IA, int JA, int lda, const T *B, int IB, int JB, int ldb,
          const T *beta, T *C, int IC, int JC, int ldc);

// True when all three kinds are PackGen; otherwise reports the broken
// invariant through TVX_xerbla and returns false.
template <class T>
bool gpmm_kinds_ok(TVX_packkind_t UA, TVX_packkind_t UB, TVX_packkind_t UC);

// x := beta·x on n consecutive elements.
inline void scal_run(int n, const ccomplex *beta, ccomplex *x) { TVX_cscal(n, beta, x, 1); }
inline void scal_run(int n, const zcomplex *beta, zcomplex *x) { TVX_zscal(n, beta, x, 1); }

}  // namespace qm::core

inline constexpr auto &TVX_cgpmm = qm::core::gpmm<qm::ccomplex>;
inline constexpr auto &TVX_zgpmm = qm::core::gpmm<qm::zcomplex>;
