/* Level 2 matrix-vector routines. */
#ifndef QUELMOR_LEVEL2_H
#define QUELMOR_LEVEL2_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* y := alpha*op(A)*x + beta*y */
void cblas_sgemv(const enum CBLAS_ORDER Order, const enum CBLAS_TRANSPOSE TransA, const int M,
                 const int N, const float alpha, const float *A, const int lda, const float *X,
                 const int incX, const float beta, float *Y, const int incY);
void cblas_dgemv(const enum CBLAS_ORDER Order, const enum CBLAS_TRANSPOSE TransA, const int M,
                 const int N, const double alpha, const double *A, const int lda, const double *X,
                 const int incX, const double beta, double *Y, const int incY);

/* A := alpha*x*y' + A */
void cblas_sger(const enum CBLAS_ORDER Order, const int M, const int N, const float alpha,
                const float *X, const int incX, const float *Y, const int incY, float *A,
                const int lda);
void cblas_dger(const enum CBLAS_ORDER Order, const int M, const int N, const double alpha,
                const double *X, const int incX, const double *Y, const int incY, double *A,
                const int lda);

#ifdef __cplusplus
}
#endif

#endif
