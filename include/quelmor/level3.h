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

/* Real symmetric updates and products. */
/* C := alpha*op(A)*op(A)^T + beta*C on the Uplo triangle */
void cblas_ssyrk(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo,
                 const enum CBLAS_TRANSPOSE Trans, const int N, const int K, const float alpha,
                 const float *A, const int lda, const float beta, float *C, const int ldc);
void cblas_dsyrk(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo,
                 const enum CBLAS_TRANSPOSE Trans, const int N, const int K, const double alpha,
                 const double *A, const int lda, const double beta, double *C, const int ldc);
/* C := alpha*op(A)*op(B)^T + alpha*op(B)*op(A)^T + beta*C on the Uplo triangle */
void cblas_ssyr2k(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo,
                  const enum CBLAS_TRANSPOSE Trans, const int N, const int K, const float alpha,
                  const float *A, const int lda, const float *B, const int ldb, const float beta,
                  float *C, const int ldc);
void cblas_dsyr2k(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo,
                  const enum CBLAS_TRANSPOSE Trans, const int N, const int K, const double alpha,
                  const double *A, const int lda, const double *B, const int ldb,
                  const double beta, double *C, const int ldc);
/* C := alpha*S*B + beta*C (CblasLeft) or alpha*B*S + beta*C (CblasRight),
   S symmetric, given by its Uplo triangle in A */
void cblas_ssymm(const enum CBLAS_ORDER Order, const enum CBLAS_SIDE Side,
                 const enum CBLAS_UPLO Uplo, const int M, const int N, const float alpha,
                 const float *A, const int lda, const float *B, const int ldb, const float beta,
                 float *C, const int ldc);
void cblas_dsymm(const enum CBLAS_ORDER Order, const enum CBLAS_SIDE Side,
                 const enum CBLAS_UPLO Uplo, const int M, const int N, const double alpha,
                 const double *A, const int lda, const double *B, const int ldb,
                 const double beta, double *C, const int ldc);

#ifdef __cplusplus
}
#endif

#endif
