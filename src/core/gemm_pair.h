// The one-pair GEMMs of the core engine, TVX_?gemm{NN,NT,TN,NC,CN}: C =
// alpha·op1(A)·op2(B) + beta·C with op1 and op2 fixed by the two letters
// (N as stored, T transposed, C conjugate-transposed), the dispatcher of
// gemm.h for that pair without its scalar cases. M, N or K of 0 returns at
// once with C untouched, whatever beta; a zero alpha runs the algorithms
// like any other value (the callers settle alpha = 0 and K = 0 first). A
// zero beta never reads C.
//
// Result 0 when C holds the product; non-zero when a chunk could not be
// computed, reported through TVX_xerbla, C as it was.
//
// The _RB forms take the same arguments type-erased (the GEMM slot of the
// recursion records, records.h) and only forward them.
#pragma once

#include "core/dispatch_rules.h"
#include "core/records.h"

namespace qm::core {

template <class T, Op A_, Op B_>
int gemm_pair(int M, int N, int K, const T *alpha, const T *A, int lda, const T *B, int ldb, const T *beta,
              T *C, int ldc);

template <class T, Op A_, Op B_>
int gemm_pair_rb(int M, int N, int K, const void *alpha, const void *A, int lda, const void *B, int ldb,
                 const void *beta, void *C, int ldc);

}  // namespace qm::core

// Single complex.
inline constexpr auto &TVX_cgemmNN = qm::core::gemm_pair<qm::ccomplex, qm::core::Op::N, qm::core::Op::N>;
inline constexpr auto &TVX_cgemmNT = qm::core::gemm_pair<qm::ccomplex, qm::core::Op::N, qm::core::Op::T>;
inline constexpr auto &TVX_cgemmTN = qm::core::gemm_pair<qm::ccomplex, qm::core::Op::T, qm::core::Op::N>;
inline constexpr auto &TVX_cgemmNC = qm::core::gemm_pair<qm::ccomplex, qm::core::Op::N, qm::core::Op::C>;
inline constexpr auto &TVX_cgemmCN = qm::core::gemm_pair<qm::ccomplex, qm::core::Op::C, qm::core::Op::N>;
inline constexpr qm::core::GemmSlot &TVX_cgemmNN_RB =
    qm::core::gemm_pair_rb<qm::ccomplex, qm::core::Op::N, qm::core::Op::N>;
inline constexpr qm::core::GemmSlot &TVX_cgemmNT_RB =
    qm::core::gemm_pair_rb<qm::ccomplex, qm::core::Op::N, qm::core::Op::T>;
inline constexpr qm::core::GemmSlot &TVX_cgemmTN_RB =
    qm::core::gemm_pair_rb<qm::ccomplex, qm::core::Op::T, qm::core::Op::N>;
inline constexpr qm::core::GemmSlot &TVX_cgemmNC_RB =
    qm::core::gemm_pair_rb<qm::ccomplex, qm::core::Op::N, qm::core::Op::C>;
inline constexpr qm::core::GemmSlot &TVX_cgemmCN_RB =
    qm::core::gemm_pair_rb<qm::ccomplex, qm::core::Op::C, qm::core::Op::N>;

// Double complex.
inline constexpr auto &TVX_zgemmNN = qm::core::gemm_pair<qm::zcomplex, qm::core::Op::N, qm::core::Op::N>;
inline constexpr auto &TVX_zgemmNT = qm::core::gemm_pair<qm::zcomplex, qm::core::Op::N, qm::core::Op::T>;
inline constexpr auto &TVX_zgemmTN = qm::core::gemm_pair<qm::zcomplex, qm::core::Op::T, qm::core::Op::N>;
inline constexpr auto &TVX_zgemmNC = qm::core::gemm_pair<qm::zcomplex, qm::core::Op::N, qm::core::Op::C>;
inline constexpr auto &TVX_zgemmCN = qm::core::gemm_pair<qm::zcomplex, qm::core::Op::C, qm::core::Op::N>;
inline constexpr qm::core::GemmSlot &TVX_zgemmNN_RB =
    qm::core::gemm_pair_rb<qm::zcomplex, qm::core::Op::N, qm::core::Op::N>;
inline constexpr qm::core::GemmSlot &TVX_zgemmNT_RB =
    qm::core::gemm_pair_rb<qm::zcomplex, qm::core::Op::N, qm::core::Op::T>;
inline constexpr qm::core::GemmSlot &TVX_zgemmTN_RB =
    qm::core::gemm_pair_rb<qm::zcomplex, qm::core::Op::T, qm::core::Op::N>;
inline constexpr qm::core::GemmSlot &TVX_zgemmNC_RB =
    qm::core::gemm_pair_rb<qm::zcomplex, qm::core::Op::N, qm::core::Op::C>;
inline constexpr qm::core::GemmSlot &TVX_zgemmCN_RB =
    qm::core::gemm_pair_rb<qm::zcomplex, qm::core::Op::C, qm::core::Op::N>;
