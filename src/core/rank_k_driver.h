// Packed symmetric and Hermitian rank-K updates of one triangle of C:
//   symmetric  C := alpha·op(A)·op(A)^T + beta·C, alpha and beta complex;
//   Hermitian  C := alpha·op(A)·op(A)^H + beta·C, alpha and beta real, the
//              diagonal kept real;
// op(A) N x K: A for CblasNoTrans, otherwise A^T (symmetric) or A^H
// (Hermitian), A then being K x N. Only the UC triangle is read or written.
//
// Layers, one template over (precision, Hermitian):
//  - the fronts (Uplo, Trans, N, K, alpha, A, lda, beta, C, ldc) on general
//    storage;
//  - the packed drivers (UA, TA, UC, CP, N, K, alpha, A, IA, JA, lda, beta,
//    C, IC, JC, ldc): A of kind UA, C of kind UC when CP is nonzero, else
//    general, both from their elements (IA, JA) and (IC, JC). N = 0 returns;
//    alpha zero or K = 0 scales the triangle by beta (nothing for beta one;
//    the Hermitian form then zeroes the diagonal's imaginary parts unless
//    beta is 0); anything else goes to the K blocking with R = 4·NB;
//  - the K blocking (..., R, alpha, A, lda, beta, C, ldc), complex scalars
//    by pointer: blocks of R with a tail under 2·NB joined to the last, beta
//    on the first block only; a block the kernel refuses is retried with R
//    halved (at most 8·NB) while R > 8·NB, otherwise split. R < NB starts
//    at 16·NB;
//  - the split rk_rec over (Uplo, Trans): the kernel is offered the whole
//    triangle; refused, the leading nL = floor(N/2) rows (rounded down to a
//    multiple of NB when above NB) recurse, the off-diagonal rectangle goes
//    through gpmm and the trailing part is offered again.
// NB here is the GEMM engine's block, 80 single and 52 double complex (the
// kernels' own is 72 and 60). A triangle of order 1 that the kernel
// refuses is computed without workspace. The split serves general storage
// only: a packed A or C reaching it is reported (gpmm's invariant) before
// the split writes anything, and the update stops there.
//
// The K blocking and the split take the block kernel as an argument
// (prk_rK_on); the listed routines pass the kernel of their form.
#pragma once

#include <type_traits>

#include "common/defs.h"
#include "core/packed_kind.h"
#include "core/precision.h"
#include "core/rank_k_kernel.h"

namespace qm::core {

// The scalars of the fronts and packed drivers: complex by pointer, real by value.
template <class T, bool Herm>
using rk_scalar_t = std::conditional_t<Herm, real_t<T>, const T *>;

template <class T, bool Herm>
using rank_k_fn = void(CBLAS_UPLO Uplo, CBLAS_TRANSPOSE Trans, int N, int K, rk_scalar_t<T, Herm> alpha, const T *A,
                       int lda, rk_scalar_t<T, Herm> beta, T *C, int ldc);
template <class T, bool Herm>
using prk_fn = void(TVX_packkind_t UA, CBLAS_TRANSPOSE TA, CBLAS_UPLO UC, int CP, int N, int K,
                    rk_scalar_t<T, Herm> alpha, const T *A, int IA, int JA, int lda, rk_scalar_t<T, Herm> beta, T *C,
                    int IC, int JC, int ldc);
template <class T>
using prk_rK_fn = void(TVX_packkind_t UA, CBLAS_TRANSPOSE TA, CBLAS_UPLO UC, int CP, int N, int K, int R,
                       const T *alpha, const T *A, int lda, const T *beta, T *C, int ldc);
template <class T>
using prk_rK_on_fn = int(prk_kmm_fn<T> *kmm, TVX_packkind_t UA, CBLAS_TRANSPOSE TA, CBLAS_UPLO UC, int CP, int N,
                         int K, int R, const T *alpha, const T *A, int lda, const T *beta, T *C, int ldc);
template <class T>
using rk_rec_fn = int(prk_kmm_fn<T> *kmm, TVX_packkind_t UA, CBLAS_TRANSPOSE TA, CBLAS_UPLO UC, int CP, int N,
                      int K, const T *alpha, const T *A, int lda, const T *beta, T *C, int ldc);

template <class T, bool Herm>
void rank_k(CBLAS_UPLO Uplo, CBLAS_TRANSPOSE Trans, int N, int K, rk_scalar_t<T, Herm> alpha, const T *A, int lda,
            rk_scalar_t<T, Herm> beta, T *C, int ldc);

template <class T, bool Herm>
void prk(TVX_packkind_t UA, CBLAS_TRANSPOSE TA, CBLAS_UPLO UC, int CP, int N, int K, rk_scalar_t<T, Herm> alpha,
         const T *A, int IA, int JA, int lda, rk_scalar_t<T, Herm> beta, T *C, int IC, int JC, int ldc);

template <class T, bool Herm>
void prk_rK(TVX_packkind_t UA, CBLAS_TRANSPOSE TA, CBLAS_UPLO UC, int CP, int N, int K, int R, const T *alpha,
            const T *A, int lda, const T *beta, T *C, int ldc);

// 0 done; -1 a split met a packed operand (reported, the update stopped).
template <class T, bool Herm>
int prk_rK_on(prk_kmm_fn<T> *kmm, TVX_packkind_t UA, CBLAS_TRANSPOSE TA, CBLAS_UPLO UC, int CP, int N, int K, int R,
              const T *alpha, const T *A, int lda, const T *beta, T *C, int ldc);

// The split of one K block of width K; Tr: TA is not CblasNoTrans. Same
// results as prk_rK_on.
template <class T, bool Herm, CBLAS_UPLO U, bool Tr>
int rk_rec(prk_kmm_fn<T> *kmm, TVX_packkind_t UA, CBLAS_TRANSPOSE TA, CBLAS_UPLO UC, int CP, int N, int K,
           const T *alpha, const T *A, int lda, const T *beta, T *C, int ldc);

template <class T, bool Herm>
inline constexpr auto &TVX_rk_recUN = rk_rec<T, Herm, CblasUpper, false>;
template <class T, bool Herm>
inline constexpr auto &TVX_rk_recUT = rk_rec<T, Herm, CblasUpper, true>;
template <class T, bool Herm>
inline constexpr auto &TVX_rk_recLN = rk_rec<T, Herm, CblasLower, false>;
template <class T, bool Herm>
inline constexpr auto &TVX_rk_recLT = rk_rec<T, Herm, CblasLower, true>;

}  // namespace qm::core

inline constexpr auto &TVX_csyrk = qm::core::rank_k<qm::ccomplex, false>;
inline constexpr auto &TVX_cherk = qm::core::rank_k<qm::ccomplex, true>;
inline constexpr auto &TVX_csprk = qm::core::prk<qm::ccomplex, false>;
inline constexpr auto &TVX_chprk = qm::core::prk<qm::ccomplex, true>;
inline constexpr auto &TVX_csprk_rK = qm::core::prk_rK<qm::ccomplex, false>;
inline constexpr auto &TVX_chprk_rK = qm::core::prk_rK<qm::ccomplex, true>;

inline constexpr auto &TVX_zsyrk = qm::core::rank_k<qm::zcomplex, false>;
inline constexpr auto &TVX_zherk = qm::core::rank_k<qm::zcomplex, true>;
inline constexpr auto &TVX_zsprk = qm::core::prk<qm::zcomplex, false>;
inline constexpr auto &TVX_zhprk = qm::core::prk<qm::zcomplex, true>;
inline constexpr auto &TVX_zsprk_rK = qm::core::prk_rK<qm::zcomplex, false>;
inline constexpr auto &TVX_zhprk_rK = qm::core::prk_rK<qm::zcomplex, true>;
