// The parallel rank-K (SYRK) and rank-2k (SYR2K) drivers and the halving
// recursion they share: SYRK is one pass with Y = X, SYR2K two passes,
// (A, B, beta) and then (B, A, 1), each waited for.
//
// The recursion cuts a triangle of order N >= 64 (above 256 when it has
// one thread) at N1, about N/2 rounded down to a multiple of 4, into the
// off-diagonal N1 x (N - N1) rectangle (a task running the GEMM driver on
// the level's threads) and the half triangles of orders N1 and N - N1
// (tasks with half the threads each); the rest go to the leaf whole.
// Every task submits its children to the call's one group before it ends,
// so one wait covers a whole pass; the GEMM inside a rectangle's task
// waits on its own group from inside the task, which the work queue's
// helping wait makes safe on any pool. Within a kernel set the bits do not
// depend on the thread count.
//
// The drivers take the thread count explicitly (the ?syrkMT entry points
// pass MORVA_NTHREADS) and bring it to 1 .. kMaxThreadsPerCall at entry.
#pragma once

#include "common/defs.h"

namespace qm::platform {
struct TaskGroup;
}

namespace qm::l3 {

// Adds alpha*L*R to the Uplo triangle of C after scaling it by beta, where
// L*R is X*Y^T (Trans CblasNoTrans) or X^T*Y; may return before the work
// is done (wait on the group).
template <class T>
void rank_update_r(int Uplo, int Trans, int N, int K, T alpha, const T *X, int ldX, const T *Y,
                   int ldY, T beta, T *C, int ldc, int nthreads, platform::TaskGroup *group);

template <class T>
void syrk_mt(int Uplo, int Trans, int N, int K, T alpha, const T *A, int lda, T beta, T *C,
             int ldc, int nthreads);

template <class T>
void syr2k_mt(int Uplo, int Trans, int N, int K, T alpha, const T *A, int lda, const T *B, int ldb,
              T beta, T *C, int ldc, int nthreads);

// The serial method of SYR2K: W = alpha*L*R through the GEMM driver, then
// C = (C*beta + W) + W^T over the triangle. W is N x N when that is at
// most kFullWorkBytes and can be had, else it is formed a block of columns
// at a time with the same arithmetic. When not even a block can be had
// (reported), the triangle workers add the two products straight onto the
// triangle, beta with the first. The limit keeps W whole up to order 5792
// in double (8192 in single): the blocked form, which repacks the operands
// once per block, measured 10-25% slower at 4096 on the wide sets.
inline constexpr std::size_t kFullWorkBytes = std::size_t{256} << 20;
template <class T>
void syr2k_serial(int Uplo, int Trans, int N, int K, T alpha, const T *A, int lda, const T *B,
                  int ldb, T beta, T *C, int ldc, int nthreads, std::size_t full_limit = kFullWorkBytes);

}  // namespace qm::l3

// Column-major drivers on MORVA_NTHREADS threads; internal (the CBLAS front
// ends and the same-array road of cblas_?gemm call them).
extern "C" {
void ssyrkMT(int Uplo, int Trans, int N, int K, float alpha, const float *A, int lda, float beta,
             float *C, int ldc);
void dsyrkMT(int Uplo, int Trans, int N, int K, double alpha, const double *A, int lda,
             double beta, double *C, int ldc);
void ssyr2kMT(int Uplo, int Trans, int N, int K, float alpha, const float *A, int lda,
              const float *B, int ldb, float beta, float *C, int ldc);
void dsyr2kMT(int Uplo, int Trans, int N, int K, double alpha, const double *A, int lda,
              const double *B, int ldb, double beta, double *C, int ldc);
}
