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

/* Triangular solve: op(A)*X = alpha*B (Left) or X*op(A) = alpha*B (Right), B overwritten by X. */
void cblas_strsm(const enum CBLAS_ORDER Order, const enum CBLAS_SIDE Side,
                 const enum CBLAS_UPLO Uplo, const enum CBLAS_TRANSPOSE TransA,
                 const enum CBLAS_DIAG Diag, const int M, const int N, const float alpha,
                 const float *A, const int lda, float *B, const int ldb);
void cblas_dtrsm(const enum CBLAS_ORDER Order, const enum CBLAS_SIDE Side,
                 const enum CBLAS_UPLO Uplo, const enum CBLAS_TRANSPOSE TransA,
                 const enum CBLAS_DIAG Diag, const int M, const int N, const double alpha,
                 const double *A, const int lda, double *B, const int ldb);

/* Triangular multiply: B := alpha*op(A)*B (Left) or alpha*B*op(A) (Right). */
void cblas_strmm(const enum CBLAS_ORDER Order, const enum CBLAS_SIDE Side,
                 const enum CBLAS_UPLO Uplo, const enum CBLAS_TRANSPOSE TransA,
                 const enum CBLAS_DIAG Diag, const int M, const int N, const float alpha,
                 const float *A, const int lda, float *B, const int ldb);
void cblas_dtrmm(const enum CBLAS_ORDER Order, const enum CBLAS_SIDE Side,
                 const enum CBLAS_UPLO Uplo, const enum CBLAS_TRANSPOSE TransA,
                 const enum CBLAS_DIAG Diag, const int M, const int N, const double alpha,
                 const double *A, const int lda, double *B, const int ldb);

/* The column-major triangular solve on up to nthreads strips (below 1 counts
   as 1); no argument checks: a Side other than Left is Right, an Uplo other
   than Upper is Lower, a TransA other than NoTrans transposes, a Diag other
   than Unit is non-unit. */
void strsmMT(const enum CBLAS_SIDE Side, const enum CBLAS_UPLO Uplo,
             const enum CBLAS_TRANSPOSE TransA, const enum CBLAS_DIAG Diag, const int M,
             const int N, const float alpha, const float *A, const int lda, float *B,
             const int ldb, const int nthreads);
void dtrsmMT(const enum CBLAS_SIDE Side, const enum CBLAS_UPLO Uplo,
             const enum CBLAS_TRANSPOSE TransA, const enum CBLAS_DIAG Diag, const int M,
             const int N, const double alpha, const double *A, const int lda, double *B,
             const int ldb, const int nthreads);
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
