/* Complex Level 2: general and Hermitian matrix-vector routines. */
#ifndef QUELMOR_LEVEL2_COMPLEX_H
#define QUELMOR_LEVEL2_COMPLEX_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Vectors: pointer to the lowest-addressed element; increments count
 * complex elements. Complex scalars and arrays pass by pointer. */

/* y := alpha*op(A)*x + beta*y */
void cblas_cgemv(const enum CBLAS_ORDER Order, const enum CBLAS_TRANSPOSE TransA, const int M,
                 const int N, const void *alpha, const void *A, const int lda, const void *X,
                 const int incX, const void *beta, void *Y, const int incY);
/* Each complex value is a pair of doubles, real part first, and alpha and beta point to such
   pairs. The void pointers hide the precision, so passing float data here compiles without
   complaint. A conjugate transpose also negates the imaginary parts of A: a 1 by 1 A holding i
   acts as -i. */
void cblas_zgemv(const enum CBLAS_ORDER Order, const enum CBLAS_TRANSPOSE TransA, const int M,
                 const int N, const void *alpha, const void *A, const int lda, const void *X,
                 const int incX, const void *beta, void *Y, const int incY);
/* The same with A a band of KL sub- and KU super-diagonals. */
void cblas_cgbmv(const enum CBLAS_ORDER Order, const enum CBLAS_TRANSPOSE TransA, const int M,
                 const int N, const int KL, const int KU, const void *alpha, const void *A,
                 const int lda, const void *X, const int incX, const void *beta, void *Y,
                 const int incY);
/* Element (i, j) sits at KU+i-j + j*lda in column-major order and at KL+j-i + i*lda in row-major,
   counted in complex elements, with lda >= KL+KU+1. For KL = 1, KU = 2 and lda = 4, column-major
   element (2, 1) is at 2+2-1+4 = 7. */
void cblas_zgbmv(const enum CBLAS_ORDER Order, const enum CBLAS_TRANSPOSE TransA, const int M,
                 const int N, const int KL, const int KU, const void *alpha, const void *A,
                 const int lda, const void *X, const int incX, const void *beta, void *Y,
                 const int incY);

/* A := alpha*x*conj(y)' + A and A := alpha*x*y' + A */
void cblas_cgerc(const enum CBLAS_ORDER Order, const int M, const int N, const void *alpha,
                 const void *X, const int incX, const void *Y, const int incY, void *A,
                 const int lda);
/* The conjugate falls on y: with alpha 1, x = i and y = i, the element gains i*(-i) = 1. */
void cblas_zgerc(const enum CBLAS_ORDER Order, const int M, const int N, const void *alpha,
                 const void *X, const int incX, const void *Y, const int incY, void *A,
                 const int lda);
/* Here y is used as it stands, so the same x = i and y = i add i*i = -1. The two forms agree when
   y is real. */
void cblas_cgeru(const enum CBLAS_ORDER Order, const int M, const int N, const void *alpha,
                 const void *X, const int incX, const void *Y, const int incY, void *A,
                 const int lda);
/* lda counts complex elements, so in column-major order column j starts 2*j*lda doubles into A. */
void cblas_zgeru(const enum CBLAS_ORDER Order, const int M, const int N, const void *alpha,
                 const void *X, const int incX, const void *Y, const int incY, void *A,
                 const int lda);

/* y := alpha*A*x + beta*y, A Hermitian with triangle Uplo stored: full,
 * band (K off-diagonals) or packed. */
void cblas_chemv(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo, const int N,
                 const void *alpha, const void *A, const int lda, const void *X, const int incX,
                 const void *beta, void *Y, const int incY);
/* The triangle that is not stored is the conjugate of the stored one: 2+3i at (0, 1) stands for
   2-3i at (1, 0). The diagonal of a Hermitian matrix is real, so its stored imaginary parts are
   taken as zero. */
void cblas_zhemv(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo, const int N,
                 const void *alpha, const void *A, const int lda, const void *X, const int incX,
                 const void *beta, void *Y, const int incY);
/* K counts the diagonals on one side of the main one, so lda is at least K+1. For K = 2 each
   stored column or row has 3 slots, while the full matrix has up to 5 nonzeros per row. */
void cblas_chbmv(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo, const int N, const int K,
                 const void *alpha, const void *A, const int lda, const void *X, const int incX,
                 const void *beta, void *Y, const int incY);
void cblas_zhbmv(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo, const int N, const int K,
                 const void *alpha, const void *A, const int lda, const void *X, const int incX,
                 const void *beta, void *Y, const int incY);
/* Upper column-major and lower row-major packing put the same positions in the same places, but
   with conjugated values. Unlike the symmetric case, Order and Uplo can't be switched together
   without conjugating Ap. */
void cblas_chpmv(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo, const int N,
                 const void *alpha, const void *Ap, const void *X, const int incX,
                 const void *beta, void *Y, const int incY);
/* Ap has N*(N+1)/2 complex elements; N = 3 needs 6, which is 12 doubles. */
void cblas_zhpmv(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo, const int N,
                 const void *alpha, const void *Ap, const void *X, const int incX,
                 const void *beta, void *Y, const int incY);

/* A := alpha*x*conj(x)' + A with a real alpha, full or packed. */
void cblas_cher(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo, const int N,
                const float alpha, const void *X, const int incX, void *A, const int lda);
/* A real alpha keeps A Hermitian: the diagonal gains alpha*|x[i]|^2, so x = 1+2i with alpha 3 adds
   3*5 = 15 and no imaginary part. */
void cblas_zher(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo, const int N,
                const double alpha, const void *X, const int incX, void *A, const int lda);
/* alpha passes by value here, unlike in the rank-2 update cblas_chpr2, which takes a pointer to a
   complex alpha. */
void cblas_chpr(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo, const int N,
                const float alpha, const void *X, const int incX, void *Ap);
/* With alpha 2 and x = (1, i), both diagonal elements gain 2. Element (0, 1) gains 2*1*conj(i) =
   -2i, or, if the lower triangle is stored, element (1, 0) gains 2i. */
void cblas_zhpr(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo, const int N,
                const double alpha, const void *X, const int incX, void *Ap);

/* A := alpha*x*conj(y)' + conj(alpha)*y*conj(x)' + A, full or packed. */
void cblas_cher2(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo, const int N,
                 const void *alpha, const void *X, const int incX, const void *Y, const int incY,
                 void *A, const int lda);
/* The second term is the conjugate transpose of the first, which keeps the sum Hermitian even for
   a complex alpha. A diagonal element gains twice the real part of alpha*x[i]*conj(y[i]): with
   alpha = i and x = y = 1 that is i - i = 0. */
void cblas_zher2(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo, const int N,
                 const void *alpha, const void *X, const int incX, const void *Y, const int incY,
                 void *A, const int lda);
void cblas_chpr2(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo, const int N,
                 const void *alpha, const void *X, const int incX, const void *Y, const int incY,
                 void *Ap);
/* Swapping X and Y gives the same update if alpha is conjugated too; with a real alpha the swap
   alone changes nothing. */
void cblas_zhpr2(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo, const int N,
                 const void *alpha, const void *X, const int incX, const void *Y, const int incY,
                 void *Ap);

/* Triangular: x := op(A)*x (mv) or the solution of op(A)*x = b (sv), with A
 * full (tr), band with K off-diagonals (tb) or packed (tp). */
void cblas_ctrmv(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo,
                 const enum CBLAS_TRANSPOSE TransA, const enum CBLAS_DIAG Diag, const int N,
                 const void *A, const int lda, void *X, const int incX);
/* The opposite triangle counts as zero here, not as a mirrored copy as in the Hermitian routines,
   so Uplo changes the matrix that is meant. Its stored values take no part and may belong to other
   data. */
void cblas_ztrmv(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo,
                 const enum CBLAS_TRANSPOSE TransA, const enum CBLAS_DIAG Diag, const int N,
                 const void *A, const int lda, void *X, const int incX);
/* With K = 0 the matrix is diagonal, and each x[i] is just multiplied by its diagonal element, or
   by its conjugate for a conjugate transpose. */
void cblas_ctbmv(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo,
                 const enum CBLAS_TRANSPOSE TransA, const enum CBLAS_DIAG Diag, const int N,
                 const int K, const void *A, const int lda, void *X, const int incX);
void cblas_ztbmv(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo,
                 const enum CBLAS_TRANSPOSE TransA, const enum CBLAS_DIAG Diag, const int N,
                 const int K, const void *A, const int lda, void *X, const int incX);
/* In lower column-major packing, column j starts at j*N - j*(j-1)/2: for N = 3 the columns start
   at 0, 3 and 5. */
void cblas_ctpmv(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo,
                 const enum CBLAS_TRANSPOSE TransA, const enum CBLAS_DIAG Diag, const int N,
                 const void *Ap, void *X, const int incX);
void cblas_ztpmv(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo,
                 const enum CBLAS_TRANSPOSE TransA, const enum CBLAS_DIAG Diag, const int N,
                 const void *Ap, void *X, const int incX);
/* Undoes cblas_ctrmv called with the same arguments, up to rounding, as long as the diagonal has
   no zero or Diag is unit. */
void cblas_ctrsv(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo,
                 const enum CBLAS_TRANSPOSE TransA, const enum CBLAS_DIAG Diag, const int N,
                 const void *A, const int lda, void *X, const int incX);
/* Conjugation changes the solution: for a 1 by 1 A holding i and b = 1, the plain system gives x =
   1/i = -i, and the conjugate transpose gives x = 1/(-i) = i. */
void cblas_ztrsv(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo,
                 const enum CBLAS_TRANSPOSE TransA, const enum CBLAS_DIAG Diag, const int N,
                 const void *A, const int lda, void *X, const int incX);
void cblas_ctbsv(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo,
                 const enum CBLAS_TRANSPOSE TransA, const enum CBLAS_DIAG Diag, const int N,
                 const int K, const void *A, const int lda, void *X, const int incX);
/* The matrix stays unchanged, so several right-hand sides can be solved with one A, one call for
   each vector. */
void cblas_ztbsv(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo,
                 const enum CBLAS_TRANSPOSE TransA, const enum CBLAS_DIAG Diag, const int N,
                 const int K, const void *A, const int lda, void *X, const int incX);
void cblas_ctpsv(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo,
                 const enum CBLAS_TRANSPOSE TransA, const enum CBLAS_DIAG Diag, const int N,
                 const void *Ap, void *X, const int incX);
/* A transpose reverses the order of substitution: an untransposed lower matrix yields x[0] first,
   its transpose x[N-1] first. */
void cblas_ztpsv(const enum CBLAS_ORDER Order, const enum CBLAS_UPLO Uplo,
                 const enum CBLAS_TRANSPOSE TransA, const enum CBLAS_DIAG Diag, const int N,
                 const void *Ap, void *X, const int incX);

#ifdef __cplusplus
}
#endif

#endif
