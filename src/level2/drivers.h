// The internal column-major drivers of the real symmetric and triangular
// routines, which the CBLAS front ends call after their checks. Vector
// pointers are at the element treated first (moved for a negative stride).
#pragma once

#include "common/defs.h"

// Declares, for one precision, the routines that work on a symmetric or triangular matrix held in
// full, band or packed form. The symmetric products read A and write Y, the rank updates read
// their vectors and write the matrix, and the triangular routines take X as input and overwrite it
// with the result. Full and band forms carry lda, band forms add K, and packed forms take Ap with
// no leading dimension. All return void, so a caller gets no status back.
#define QM_REAL_DRIVERS(p, T)                                                                   \
  void TVX_##p##symv(int Uplo, int N, T alpha, const T *A, int lda, const T *X, int incX,       \
                     T beta, T *Y, int incY);                                                   \
  void TVX_##p##spmv(int Uplo, int N, T alpha, const T *Ap, const T *X, int incX, T beta, T *Y, \
                     int incY);                                                                 \
  void TVX_##p##sbmv(int Uplo, int N, int K, T alpha, const T *A, int lda, const T *X,          \
                     int incX, T beta, T *Y, int incY);                                         \
  void TVX_##p##syr(int Uplo, int N, T alpha, const T *X, int incX, T *A, int lda);             \
  void TVX_##p##spr(int Uplo, int N, T alpha, const T *X, int incX, T *Ap);                     \
  void TVX_##p##syr2(int Uplo, int N, T alpha, const T *X, int incX, const T *Y, int incY,      \
                     T *A, int lda);                                                            \
  void TVX_##p##spr2(int Uplo, int N, T alpha, const T *X, int incX, const T *Y, int incY,      \
                     T *Ap);                                                                    \
  void TVX_##p##trmv(int Uplo, int Trans, int Diag, int N, const T *A, int lda, T *X,          \
                     int incX);                                                                 \
  void TVX_##p##tbmv(int Uplo, int Trans, int Diag, int N, int K, const T *A, int lda, T *X,   \
                     int incX);                                                                 \
  void TVX_##p##tpmv(int Uplo, int Trans, int Diag, int N, const T *Ap, T *X, int incX);       \
  void TVX_##p##trsv(int Uplo, int Trans, int Diag, int N, const T *A, int lda, T *X,          \
                     int incX);                                                                 \
  void TVX_##p##tbsv(int Uplo, int Trans, int Diag, int N, int K, const T *A, int lda, T *X,   \
                     int incX);                                                                 \
  void TVX_##p##tpsv(int Uplo, int Trans, int Diag, int N, const T *Ap, T *X, int incX)
// The prefix is pasted into each name, so this line declares TVX_ssymv, TVX_strsv and the rest.
// The semicolon here ends the last prototype, which the macro leaves open.
QM_REAL_DRIVERS(s, float);
// Both precisions come from one list, so a changed signature has to be matched by the float and
// the double definitions.
QM_REAL_DRIVERS(d, double);
#undef QM_REAL_DRIVERS
