/* Level 3 matrix-matrix routines and the parallel drivers. */
#ifndef QUELMOR_LEVEL3_H
#define QUELMOR_LEVEL3_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* C := alpha*op(A)*op(B) + beta*C */
void cblas_sgemm(const enum CBLAS_ORDER Order, const enum CBLAS_TRANSPOSE TransA,
                 const enum CBLAS_TRANSPOSE TransB, const int M, const int N, const int K,
                 const float alpha, const float *A, const int lda, const float *B, const int ldb,
                 const float beta, float *C, const int ldc);
void cblas_dgemm(const enum CBLAS_ORDER Order, const enum CBLAS_TRANSPOSE TransA,
                 const enum CBLAS_TRANSPOSE TransB, const int M, const int N, const int K,
                 const double alpha, const double *A, const int lda, const double *B,
                 const int ldb, const double beta, double *C, const int ldc);

/* The column-major GEMM engine on nthreads threads (below 1 counts as 1);
   no argument checks. */
void sgemmMT(const enum CBLAS_TRANSPOSE TransA, const enum CBLAS_TRANSPOSE TransB, const int M,
             const int N, const int K, const float alpha, const float *A, const int lda,
             const float *B, const int ldb, const float beta, float *C, const int ldc,
             const int nthreads);
void dgemmMT(const enum CBLAS_TRANSPOSE TransA, const enum CBLAS_TRANSPOSE TransB, const int M,
             const int N, const int K, const double alpha, const double *A, const int lda,
             const double *B, const int ldb, const double beta, double *C, const int ldc,
             const int nthreads);

#ifdef __cplusplus
}
#endif

#endif
