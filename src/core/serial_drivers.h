// The serial drivers of the core complex Level 3, single and double
// complex, column-major, arguments already validated by their callers
// (non-negative dimensions, valid leading dimensions):
//
//   TVX_?symm  (Side, Uplo, M, N, alpha, A, lda, B, ldb, beta, C, ldc)
//              C := alpha·A·B + beta·C (Side CblasLeft, A M×M) or
//              alpha·B·A + beta·C (else, A N×N), A symmetric, its Uplo
//              triangle read;
//   TVX_?hemm  the same with A Hermitian;
//   TVX_?syr2k (Uplo, Trans, N, K, alpha, A, lda, B, ldb, beta, C, ldc)
//              the Uplo triangle of C := alpha·A·Bᵀ + alpha·B·Aᵀ + beta·C
//              (Trans CblasNoTrans, A and B N×K) or alpha·Aᵀ·B +
//              alpha·Bᵀ·A + beta·C (else, K×N);
//   TVX_?her2k the same with ᴴ, conj(alpha) on the second product and a
//              real beta by value; the diagonal of C is left real;
//   TVX_?trmm  (Side, Uplo, TransA, Diag, M, N, alpha, A, lda, B, ldb)
//              B := alpha·op(A)·B (Side CblasLeft) or alpha·B·op(A);
//   TVX_?trsm  the same arguments: solves op(A)·X = alpha·B or
//              X·op(A) = alpha·B, X overwriting B.
//
// Options: Side is tested against CblasLeft, Uplo against CblasUpper,
// Trans against CblasNoTrans, TransA against CblasNoTrans then CblasTrans
// (anything else is the conjugate transpose), Diag against CblasNonUnit;
// any other value, valid or not, is the alternative.
//
// Each driver reads its scalars at entry, settles the empty and the
// scale-only calls (alpha zero, or K = 0 for the rank-2K updates: C, its
// triangle or B scaled by beta, or zeroed without being read; untouched for
// beta one), fills a recursion record (records.h) on its stack with the
// one-pair GEMM wrappers and the leaves of its options, and runs the
// recursion of recursion.h with the block kSerialRB (80 single, 52 double
// complex) or kTrsmRB (4). The driver allocates nothing itself.
//
// Result: 0 when the operation is done. Non-zero when the recursion
// stopped: a GEMM update could not be computed, or a rank-2K leaf declined
// a smallest block twice; it has been reported through TVX_xerbla, the
// blocks done before it hold their new values and nothing after it is
// written. The leaves of SYMM, HEMM, TRMM and TRSM always complete.
// The tree workers use the Complete form, which never stops (see below).
#pragma once

#include <quelmor/types.h>

#include "core/precision.h"

namespace qm::core {

template <class T>
inline constexpr int kSerialRB = is_single<T> ? 80 : 52;
inline constexpr int kTrsmRB = 4;

// Complete (the tree workers' form): the GEMM updates and the rank-2K
// leaves take plain loops after their report instead of stopping the
// recursion, so the result is always 0 and the operation always done.
template <class T, bool He, bool Complete = false>
int symm(CBLAS_SIDE Side, CBLAS_UPLO Uplo, int M, int N, const T *alpha, const T *A, int lda,
         const T *B, int ldb, const T *beta, T *C, int ldc);

template <class T, bool Complete = false>
int syr2k(CBLAS_UPLO Uplo, CBLAS_TRANSPOSE Trans, int N, int K, const T *alpha, const T *A, int lda,
          const T *B, int ldb, const T *beta, T *C, int ldc);

template <class T, bool Complete = false>
int her2k(CBLAS_UPLO Uplo, CBLAS_TRANSPOSE Trans, int N, int K, const T *alpha, const T *A, int lda,
          const T *B, int ldb, real_t<T> beta, T *C, int ldc);

// TRMM (Solve false) and TRSM (Solve true).
template <class T, bool Solve, bool Complete = false>
int trxm(CBLAS_SIDE Side, CBLAS_UPLO Uplo, CBLAS_TRANSPOSE TransA, CBLAS_DIAG Diag, int M, int N,
         const T *alpha, const T *A, int lda, T *B, int ldb);

}  // namespace qm::core

inline constexpr auto &TVX_csymm = qm::core::symm<qm::ccomplex, false>;
inline constexpr auto &TVX_zsymm = qm::core::symm<qm::zcomplex, false>;
inline constexpr auto &TVX_chemm = qm::core::symm<qm::ccomplex, true>;
inline constexpr auto &TVX_zhemm = qm::core::symm<qm::zcomplex, true>;
inline constexpr auto &TVX_csyr2k = qm::core::syr2k<qm::ccomplex>;
inline constexpr auto &TVX_zsyr2k = qm::core::syr2k<qm::zcomplex>;
inline constexpr auto &TVX_cher2k = qm::core::her2k<qm::ccomplex>;
inline constexpr auto &TVX_zher2k = qm::core::her2k<qm::zcomplex>;
inline constexpr auto &TVX_ctrmm = qm::core::trxm<qm::ccomplex, false>;
inline constexpr auto &TVX_ztrmm = qm::core::trxm<qm::zcomplex, false>;
inline constexpr auto &TVX_ctrsm = qm::core::trxm<qm::ccomplex, true>;
inline constexpr auto &TVX_ztrsm = qm::core::trxm<qm::zcomplex, true>;
