// Kernels of cblas_dgemv on the row-major view of A (rows x cols, rows lda
// apart). X and Y point at element 0 and may have any nonzero stride unless
// the name says unit.
#pragma once

// Row products: y_i := (even + odd)*alpha + y_i*beta over a row of length
// cols, x of length cols.
void dgemv_N_xyStrided(int rows, int cols, const double *A, int lda, const double *X, int incX,
                       double *Y, int incY, double alpha, double beta);
// x unit stride.
void dgemv_N_yStrided(int rows, int cols, const double *A, int lda, const double *X, double *Y,
                      int incY, double alpha, double beta);
// x unit stride, every row of A on a 16-byte boundary.
void dgemv_N_yStrided_aAligned(int rows, int cols, const double *A, int lda, const double *X,
                               double *Y, int incY, double alpha, double beta);

// Row sums: y := y + alpha*A'*x (beta already applied), y of length cols.
void dgemv_T_xyStrided(int rows, int cols, const double *A, int lda, const double *X, int incX,
                       double *Y, int incY, double alpha);
// y unit stride, not 16-byte aligned.
void dgemv_T_xStrided(int rows, int cols, const double *A, int lda, const double *X, int incX,
                      double *Y, double alpha);
// y unit stride and 16-byte aligned.
void dgemv_T_xStrided_yAligned(int rows, int cols, const double *A, int lda, const double *X,
                               int incX, double *Y, double alpha);
// y and every row of A 16-byte aligned.
void dgemv_T_xStrided_yaAligned(int rows, int cols, const double *A, int lda, const double *X,
                                int incX, double *Y, double alpha);
