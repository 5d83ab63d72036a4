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
/* TransA decides the vector lengths. For M = 2 and N = 3, the untransposed product takes 3
   elements of X and yields 2 of Y; the transposed one takes 2 and yields 3. M and N describe A as
   stored in both cases, and lda is at least N in row-major order, at least M in column-major. */
void cblas_dgemv(const enum CBLAS_ORDER Order, const enum CBLAS_TRANSPOSE TransA, const int M,
                 const int N, const double alpha, const double *A, const int lda, const double *X,
                 const int incX, const double beta, double *Y, const int incY);

/* A := alpha*x*y' + A */
void cblas_sger(const enum CBLAS_ORDER Order, const int M, const int N, const float alpha,
                const float *X, const int incX, const float *Y, const int incY, float *A,
                const int lda);
/* Element (i, j) gains alpha*x[i]*y[j], so X has M elements and Y has N in either Order. With
   alpha 2, x = (1, 3) and y = (4, 5), the rows of A gain (8, 10) and (24, 30). */
void cblas_dger(const enum CBLAS_ORDER Order, const int M, const int N, const double alpha,
                const double *X, const int incX, const double *Y, const int incY, double *A,
                const int lda);

/* y := alpha*op(A)*x + beta*y, A a band matrix with KL sub- and KU super-diagonals */
void cblas_sgbmv(const enum CBLAS_ORDER Order, const enum CBLAS_TRANSPOSE TransA, const int M,
                 const int N, const int KL, const int KU, const float alpha, const float *A,
                 const int lda, const float *X, const int incX, const float beta, float *Y,
                 const int incY);
/* y := alpha*A*x + beta*y, A symmetric: full, band (K diagonals) or packed storage */
void cblas_ssymv(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo, const int N,
                 const float alpha, const float *A, const int lda, const float *X, const int incX,
                 const float beta, float *Y, const int incY);
/* Band storage needs lda >= K+1. In column-major order, element (i, j) is at K+i-j + j*lda for the
   upper triangle and at i-j + j*lda for the lower one. In row-major order these become j-i + i*lda
   for the upper and K+j-i + i*lda for the lower. */
void cblas_ssbmv(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo, const int N,
                 const int K, const float alpha, const float *A, const int lda, const float *X,
                 const int incX, const float beta, float *Y, const int incY);
/* Packed storage has no leading dimension: the triangle fills N*(N+1)/2 consecutive entries, 6 for
   N = 3. Upper column-major order runs a00, a01, a11, a02, a12, a22; upper row-major order runs
   a00, a01, a02, a11, a12, a22. */
void cblas_sspmv(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo, const int N,
                 const float alpha, const float *Ap, const float *X, const int incX, const float beta,
                 float *Y, const int incY);
/* A := alpha*x*x' + A and A := alpha*x*y' + alpha*y*x' + A, A symmetric (one triangle) */
void cblas_ssyr(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo, const int N,
                const float alpha, const float *X, const int incX, float *A, const int lda);
/* With alpha 3 and x = (1, 2), the three packed entries gain 3, 6 and 12 in that order, whichever
   Order and Uplo are given. */
void cblas_sspr(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo, const int N,
                const float alpha, const float *X, const int incX, float *Ap);
/* Element (i, j) gains alpha*(x[i]*y[j] + y[i]*x[j]). Swapping i and j leaves that sum unchanged,
   which is why one triangle carries the whole update. A diagonal element gains 2*alpha*x[i]*y[i]. */
void cblas_ssyr2(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo, const int N,
                 const float alpha, const float *X, const int incX, const float *Y, const int incY,
                 float *A, const int lda);
/* For a symmetric matrix, upper column-major and lower row-major packing give the same sequence,
   so changing both Order and Uplo together leaves Ap valid. Changing just one of them misplaces
   elements once N reaches 3. */
void cblas_sspr2(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo, const int N,
                 const float alpha, const float *X, const int incX, const float *Y, const int incY,
                 float *Ap);
/* x := op(A)*x, A triangular: full, band (K diagonals) or packed storage */
void cblas_strmv(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo,
                 const enum CBLAS_TRANSPOSE TransA, const enum CBLAS_DIAG Diag, const int N,
                 const float *A, const int lda, float *X, const int incX);
/* X is input and output, so a caller that still needs the old vector copies it first. With a unit
   Diag the diagonal counts as 1 and its stored values are not used, but its slots stay in the band
   layout. */
void cblas_stbmv(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo,
                 const enum CBLAS_TRANSPOSE TransA, const enum CBLAS_DIAG Diag, const int N,
                 const int K, const float *A, const int lda, float *X, const int incX);
/* A unit diagonal still takes up its places in Ap, so the array keeps N*(N+1)/2 entries. */
void cblas_stpmv(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo,
                 const enum CBLAS_TRANSPOSE TransA, const enum CBLAS_DIAG Diag, const int N,
                 const float *Ap, float *X, const int incX);
/* solves op(A)*x = b in place, A triangular: full, band (K diagonals) or packed storage */
void cblas_strsv(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo,
                 const enum CBLAS_TRANSPOSE TransA, const enum CBLAS_DIAG Diag, const int N,
                 const float *A, const int lda, float *X, const int incX);
/* X holds b on entry and x on return. With a non-unit Diag, each diagonal element is a divisor and
   must be nonzero for a solution to exist. */
void cblas_stbsv(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo,
                 const enum CBLAS_TRANSPOSE TransA, const enum CBLAS_DIAG Diag, const int N,
                 const int K, const float *A, const int lda, float *X, const int incX);
/* For the lower matrix with rows (2, 0) and (1, 4), Ap is 2, 1, 4. The right-hand side (2, 9)
   gives x0 = 2/2 = 1, then x1 = (9 - 1*1)/4 = 2. */
void cblas_stpsv(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo,
                 const enum CBLAS_TRANSPOSE TransA, const enum CBLAS_DIAG Diag, const int N,
                 const float *Ap, float *X, const int incX);

/* y := alpha*op(A)*x + beta*y, A a band matrix with KL sub- and KU super-diagonals */
void cblas_dgbmv(const enum CBLAS_ORDER Order, const enum CBLAS_TRANSPOSE TransA, const int M,
                 const int N, const int KL, const int KU, const double alpha, const double *A,
                 const int lda, const double *X, const int incX, const double beta, double *Y,
                 const int incY);
/* y := alpha*A*x + beta*y, A symmetric: full, band (K diagonals) or packed storage */
void cblas_dsymv(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo, const int N,
                 const double alpha, const double *A, const int lda, const double *X, const int incX,
                 const double beta, double *Y, const int incY);
/* The band layout leaves corner slots that belong to no matrix element. With N = 4, K = 1 and lda
   = 2, the array has 8 slots for 4 + 3 = 7 elements. */
void cblas_dsbmv(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo, const int N,
                 const int K, const double alpha, const double *A, const int lda, const double *X,
                 const int incX, const double beta, double *Y, const int incY);
void cblas_dspmv(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo, const int N,
                 const double alpha, const double *Ap, const double *X, const int incX, const double beta,
                 double *Y, const int incY);
/* A := alpha*x*x' + A and A := alpha*x*y' + alpha*y*x' + A, A symmetric (one triangle) */
void cblas_dsyr(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo, const int N,
                const double alpha, const double *X, const int incX, double *A, const int lda);
void cblas_dspr(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo, const int N,
                const double alpha, const double *X, const int incX, double *Ap);
/* Uplo names the triangle that is updated; the opposite one does not follow along, so code that
   reads the full matrix has to mirror it first. */
void cblas_dsyr2(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo, const int N,
                 const double alpha, const double *X, const int incX, const double *Y, const int incY,
                 double *A, const int lda);
void cblas_dspr2(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo, const int N,
                 const double alpha, const double *X, const int incX, const double *Y, const int incY,
                 double *Ap);
/* x := op(A)*x, A triangular: full, band (K diagonals) or packed storage */
void cblas_dtrmv(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo,
                 const enum CBLAS_TRANSPOSE TransA, const enum CBLAS_DIAG Diag, const int N,
                 const double *A, const int lda, double *X, const int incX);
/* For an untransposed upper band, result element i depends on the old x[i] to x[i+K], so working
   in place means going from low i to high. */
void cblas_dtbmv(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo,
                 const enum CBLAS_TRANSPOSE TransA, const enum CBLAS_DIAG Diag, const int N,
                 const int K, const double *A, const int lda, double *X, const int incX);
/* Uplo describes A as stored, not op(A): an upper A with a transpose acts as a lower triangular
   matrix, yet Uplo stays upper. */
void cblas_dtpmv(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo,
                 const enum CBLAS_TRANSPOSE TransA, const enum CBLAS_DIAG Diag, const int N,
                 const double *Ap, double *X, const int incX);
/* solves op(A)*x = b in place, A triangular: full, band (K diagonals) or packed storage */
void cblas_dtrsv(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo,
                 const enum CBLAS_TRANSPOSE TransA, const enum CBLAS_DIAG Diag, const int N,
                 const double *A, const int lda, double *X, const int incX);
/* For an untransposed upper band the last unknown comes first, and each earlier one needs at most
   the K unknowns after it. */
void cblas_dtbsv(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo,
                 const enum CBLAS_TRANSPOSE TransA, const enum CBLAS_DIAG Diag, const int N,
                 const int K, const double *A, const int lda, double *X, const int incX);
/* A negative incX walks the vector backwards while X still points to the lowest address: with N =
   3 and incX = -1, element 0 of the vector is X[2]. */
void cblas_dtpsv(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo,
                 const enum CBLAS_TRANSPOSE TransA, const enum CBLAS_DIAG Diag, const int N,
                 const double *Ap, double *X, const int incX);

#ifdef __cplusplus
}
#endif

#endif
