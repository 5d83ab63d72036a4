// The small-K GEMM of the core engine (K of 1 to 4, many rows): C =
// alpha·op(A)·op(B) + beta·C as column updates, each column of C receiving
// K vector updates of one column of op(A) times one element of op(B), beta
// applied by the first. Rows go in pieces sized from K; a transposed op(A)
// is gathered piece by piece, alpha folded in, into a buffer whose columns
// are contiguous.
//
// mmJKI returns 0 when C is done, -1 when the piece buffer (needed only when
// op(A) is transposed) could not be had, C untouched.
#pragma once

#include "core/algorithm.h"
#include "core/precision.h"

namespace qm::core {

template <class T>
int mmJKI(CBLAS_TRANSPOSE TA, CBLAS_TRANSPOSE TB, int M, int N, int K, const T *alpha, const T *A,
          int lda, const T *B, int ldb, const T *beta, T *C, int ldc);

// C = A·(alpha·op(B)) + beta·C with A an M x K matrix used as stored; TA is
// not read.
template <class T>
void mm_axpy(CBLAS_TRANSPOSE TA, CBLAS_TRANSPOSE TB, int M, int N, int K, const T *alpha,
             const T *A, int lda, const T *B, int ldb, const T *beta, T *C, int ldc);

// Rows per piece for an M-row product of depth K.
template <class T>
idx small_k_rows(idx M, int K);

}  // namespace qm::core

inline constexpr auto &TVX_cmmJKI = qm::core::mmJKI<qm::ccomplex>;
inline constexpr auto &TVX_zmmJKI = qm::core::mmJKI<qm::zcomplex>;
inline constexpr auto &TVX_cmm_axpy = qm::core::mm_axpy<qm::ccomplex>;
inline constexpr auto &TVX_zmm_axpy = qm::core::mm_axpy<qm::zcomplex>;
