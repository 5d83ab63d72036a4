// The copy-to-block algorithms of the complex GEMM C := alpha·op(A)·op(B) +
// beta·C (the TVX_mmalg_t form, algorithm.h): blocks of NB = 80 (single
// complex) or 52 (double complex) in M, N and K, both operands copied into
// the split layout and every block product made of real plane products.
//  - mmJIK copies op(A) whole, alpha folded in, and op(B) one NB-column
//    panel at a time into one reused panel buffer; column panels of C are
//    outermost (mmJIK2). It also finds the product of an array with its own
//    transpose and copies that array once.
//  - mmIJK is the mirror: op(B) whole, op(A) panel by panel, row panels of
//    C outermost (mmIJK2).
// A complex beta scales each C block just before its first product, which
// then adds with beta 1; a real beta enters the first product. Workspace is
// one block of at most 64 MiB; when it cannot be had the routine retries
// in passes of fewer panels of the operand copied whole, where its loop
// order allows, and otherwise declines: 1 without a smaller try, -1 when
// the tries ran out. A declined call has not touched C.
#pragma once

#include "common/defs.h"
#include "core/algorithm.h"
#include "core/precision.h"
#include "core/split_copy.h"
#include "kernels/sse3/gen_real/mmkern.h"

namespace qm::core {

// The pre-scaling routine of a complex beta (gescal_bX) or none.
template <class T>
using gescal_fn = void(int M, int N, const T *beta, T *C, int ldc);

// The block loops. nMb ... kr are the block counts of the call (full
// blocks and remainders in M, N and K); beta is the complex beta, gescal
// its pre-scaling routine or null, NBmm the full-block product of beta's
// class (the block products get beta 1 when gescal is given, else Re beta).
//  mmJIK2: pA holds the whole copy of op(A); B, ldb the stored B at the
//  first column panel, copied into the panel buffer pB by B2blk (K, n, B,
//  ldb, pB, alpha) and moved on by incB reals per panel; or B null and pB
//  the whole copy of op(B).
//  mmIJK2: the mirror, A, lda, pA, incA, A2blk for op(A), pB its whole copy.
template <class T>
void mmJIK2(int K, int nMb, int nNb, int nKb, int mr, int nr, int kr, const T *alpha, const real_t<T> *pA,
            const T *B, int ldb, real_t<T> *pB, idx incB, copy_fn<T> *B2blk, const T *beta, T *C, int ldc,
            gescal_fn<T> *gescal, TVX_mmkern_t<real_t<T>> *NBmm);
template <class T>
void mmIJK2(int K, int nMb, int nNb, int nKb, int mr, int nr, int kr, const T *alpha, const T *A, int lda,
            real_t<T> *pA, idx incA, copy_fn<T> *A2blk, const real_t<T> *pB, const T *beta, T *C, int ldc,
            gescal_fn<T> *gescal, TVX_mmkern_t<real_t<T>> *NBmm);

template <class T>
int mmJIK(CBLAS_TRANSPOSE TA, CBLAS_TRANSPOSE TB, int M, int N, int K, const T *alpha, const T *A, int lda,
          const T *B, int ldb, const T *beta, T *C, int ldc);
template <class T>
int mmIJK(CBLAS_TRANSPOSE TA, CBLAS_TRANSPOSE TB, int M, int N, int K, const T *alpha, const T *A, int lda,
          const T *B, int ldb, const T *beta, T *C, int ldc);

}  // namespace qm::core

inline constexpr auto &TVX_cmmJIK = qm::core::mmJIK<qm::ccomplex>;
inline constexpr auto &TVX_cmmIJK = qm::core::mmIJK<qm::ccomplex>;
inline constexpr auto &TVX_cmmJIK2 = qm::core::mmJIK2<qm::ccomplex>;
inline constexpr auto &TVX_cmmIJK2 = qm::core::mmIJK2<qm::ccomplex>;
inline constexpr auto &TVX_zmmJIK = qm::core::mmJIK<qm::zcomplex>;
inline constexpr auto &TVX_zmmIJK = qm::core::mmIJK<qm::zcomplex>;
inline constexpr auto &TVX_zmmJIK2 = qm::core::mmJIK2<qm::zcomplex>;
inline constexpr auto &TVX_zmmIJK2 = qm::core::mmIJK2<qm::zcomplex>;
