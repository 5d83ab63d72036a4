// The threaded symmetric rank-K update of the core complex Level 3, the
// door through which cblas_cgemm and cblas_zgemm enter the core for the
// product of an array with its own transpose:
//   the Uplo triangle (121 upper, 122 lower; diagonal included) of the
//   N x N matrix C := alpha·op(A)·op(A)^T + beta·C, op(A) = A (N x K) for
//   CblasNoTrans, A^T (A stored K x N) otherwise; no conjugation, the other
//   triangle untouched, nothing checked (N, K >= 0, valid leading
//   dimensions).
//
// TVX_?ptsyrk reads alpha and beta once. N = 0 returns; a zero alpha or
// K = 0 only scales the triangle by beta (nothing for beta one); a zero
// beta first zeroes the triangle and the update then adds onto it with
// beta one, so nothing C held survives. Then TVX_?ptsyrk_nt decides: more
// than 4 blocks of NB^3 (ceil(N/NB)^2·ceil(K/NB), NB 80 single and 52
// double complex) and at least two threads build a tree of min(threads,
// blocks) threads with TVX_Ssyrk, run, joined and freed within the call;
// otherwise the serial TVX_?syrk computes it on the calling thread.
//
// TVX_Ssyrk cuts the trapezoid (M rows of the rectangle R1 sharing the
// diagonal block's columns, N columns of the rectangle R2 spanning all its
// rows, K the order of the diagonal block) as TVX_tzsplit says; a piece
// that is a plain rectangle goes to TVX_Sgemm, an uncut trapezoid is a
// leaf that runs the one-pair GEMMs on R1 and R2 and TVX_?syrk on the
// diagonal block. A record or node that cannot be allocated is reported
// and its piece computed at once on the calling thread; a thread that
// cannot start is reported and its worker runs during the join; a one-pair
// GEMM that declines its rectangle (reported) is followed by the plain
// loops. So the call always completes the triangle.
#pragma once

#include <quelmor/types.h>

#include "common/defs.h"
#include "core/ptl3type.h"
#include "matrix/thread_tree.h"

// A trapezoid leaf, owned by its node. A is the operand address of the
// trapezoid: for CblasNoTrans the row of A that belongs to its first row,
// otherwise the column of A that belongs to its first column (the others
// follow from M, N, K and may lie before it). alpha and beta point into
// the entry's frame.
struct TVX_ptsyrk_arg_t {
  const void *A;
  const void *alpha;
  const void *beta;
  void *C;  // the trapezoid's top-left corner
  int Uplo;
  int Trans;  // CblasNoTrans, or the transposed form
  int L;      // inner dimension of the update
  int lda;
  int ldc;
  int M;
  int N;
  int K;
};

namespace qm::core {

template <class T>
void ptsyrk(CBLAS_UPLO Uplo, CBLAS_TRANSPOSE Trans, int N, int K, const T *alpha, const T *A, int lda,
            const T *beta, T *C, int ldc);

// The same on `nthreads` threads instead of MORVA_NTHREADS (tests, benchmarks).
template <class T>
void ptsyrk_on(int nthreads, CBLAS_UPLO Uplo, CBLAS_TRANSPOSE Trans, int N, int K, const T *alpha, const T *A,
               int lda, const T *beta, T *C, int ldc);

// The root of a started tree (the caller joins and frees it; alpha and beta
// stay valid until then), or null when the update is done. The thread
// count is brought to 1 .. 256.
template <class T>
TVX_thread_node_t *ptsyrk_nt(int nthreads, pthread_attr_t *attr, CBLAS_UPLO Uplo, CBLAS_TRANSPOSE Trans, int N,
                             int K, const T *alpha, const T *A, int lda, const T *beta, T *C, int ldc);

// The leaf worker: takes its node, returns null.
template <class T>
void *ptsyrk0(void *node);

// The front ends' same-array product through the core: C := alpha·op(A)·
// op(A)^T over the whole N x N C (op by Trans: A for CblasNoTrans, else
// A^T) with a zero beta: TVX_?ptsyrk on the upper triangle, then
// TVX_?syreflect, so C is exactly symmetric.
template <class T>
void ptsyrk_same_array(int Trans, int N, int K, const T *alpha, const T *A, int lda, const T *beta, T *C,
                       int ldc);

}  // namespace qm::core

// The subtree (built, not started) of the trapezoid (M, N, K) at C, its
// root numbered `node`, on `threads` threads (0 counts as 1); null when
// nothing is left to run (an empty piece, or every piece already computed
// after a failure). Leaves run type->syrk0 when TransT is CblasTrans and
// type->herk0 otherwise (the Hermitian worker, not built yet). Rectangles
// go to TVX_Sgemm with (CblasNoTrans, TransT) or (TransT, CblasNoTrans).
TVX_thread_node_t *TVX_Ssyrk(const TVX_ptl3type_t *type, int node, unsigned threads, pthread_attr_t *attr, int NB,
                             int Uplo, int Trans, int TransT, int M, int N, int K, int L, const void *alpha,
                             const void *A, int lda, const void *beta, void *C, int ldc);

inline constexpr auto &TVX_cptsyrk = qm::core::ptsyrk<qm::ccomplex>;
inline constexpr auto &TVX_zptsyrk = qm::core::ptsyrk<qm::zcomplex>;
inline constexpr auto &TVX_cptsyrk_nt = qm::core::ptsyrk_nt<qm::ccomplex>;
inline constexpr auto &TVX_zptsyrk_nt = qm::core::ptsyrk_nt<qm::zcomplex>;
inline constexpr auto &TVX_cptsyrk0 = qm::core::ptsyrk0<qm::ccomplex>;
inline constexpr auto &TVX_zptsyrk0 = qm::core::ptsyrk0<qm::zcomplex>;
