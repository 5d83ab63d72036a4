/* Real Level 1, the real ctarvex_ extensions and the matrix copy and zero routines. */
#ifndef QUELMOR_LEVEL1_REAL_H
#define QUELMOR_LEVEL1_REAL_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Vector updates. */
void cblas_saxpy(const int N, const float alpha, const float *X, const int incX, float *Y,
                 const int incY);
/* An increment sets the stride: with N = 3 and incX = 2 the elements X[0], X[2] and X[4] take
   part, so X needs 1 + (N-1)*|incX| = 5 entries. */
void cblas_daxpy(const int N, const double alpha, const double *X, const int incX, double *Y,
                 const int incY);
void cblas_scopy(const int N, const float *X, const int incX, float *Y, const int incY);
void cblas_dcopy(const int N, const double *X, const int incX, double *Y, const int incY);
void cblas_sswap(const int N, float *X, const int incX, float *Y, const int incY);
void cblas_dswap(const int N, double *X, const int incX, double *Y, const int incY);
void cblas_sscal(const int N, const float alpha, float *X, const int incX);
void cblas_dscal(const int N, const double alpha, double *X, const int incX);

/* y := alpha*x + beta*y; beta 0 does not read y. */
void ctarvex_saxpby(const int N, const float alpha, const float *X, const int incX,
                    const float beta, float *Y, const int incY);
/* With alpha 2 and beta -1, x = 3 and y = 5 give 1. Since beta 0 leaves Y unread, Y may then hold
   uninitialized values. */
void ctarvex_daxpby(const int N, const double alpha, const double *X, const int incX,
                    const double beta, double *Y, const int incY);
/* Every element of x := alpha. */
void ctarvex_sset(const int N, const float alpha, float *X, const int incX);
void ctarvex_dset(const int N, const double alpha, double *X, const int incX);

/* Plane rotations. */
void cblas_srot(const int N, float *X, const int incX, float *Y, const int incY, const float c,
                const float s);
/* Each pair (x, y) becomes (c*x + s*y, c*y - s*x), so both vectors are overwritten. With c = 0.6
   and s = 0.8 the pair (3, 4) turns into (5, 0). */
void cblas_drot(const int N, double *X, const int incX, double *Y, const int incY,
                const double c, const double s);
/* P holds five values: a flag, then h11, h21, h12, h22. Flag -1 uses all four, 0 takes h11 and h22
   as 1, 1 takes h21 as -1 and h12 as 1, and -2 is the identity. */
void cblas_srotm(const int N, float *X, const int incX, float *Y, const int incY,
                 const float *P);
void cblas_drotm(const int N, double *X, const int incX, double *Y, const int incY,
                 const double *P);
void cblas_srotg(float *a, float *b, float *c, float *s);
void cblas_drotg(double *a, double *b, double *c, double *s);
/* Updates d1, d2 and b1 in place and fills the five entries of P that cblas_srotm reads, so it
   runs before that call. */
void cblas_srotmg(float *d1, float *d2, float *b1, const float b2, float *P);
void cblas_drotmg(double *d1, double *d2, double *b1, const double b2, double *P);

/* Reductions. The searches return a 0-based index. */
float cblas_sdot(const int N, const float *X, const int incX, const float *Y, const int incY);
double cblas_ddot(const int N, const double *X, const int incX, const double *Y,
                  const int incY);
/* Float inputs with a double sum: the product of two 24-bit significands fits in 48 bits, so no
   product is rounded. */
double cblas_dsdot(const int N, const float *X, const int incX, const float *Y,
                   const int incY);
float cblas_sdsdot(const int N, const float alpha, const float *X, const int incX,
                   const float *Y, const int incY);
float cblas_sasum(const int N, const float *X, const int incX);
double cblas_dasum(const int N, const double *X, const int incX);
float cblas_snrm2(const int N, const float *X, const int incX);
double cblas_dnrm2(const int N, const double *X, const int incX);
/* Magnitudes are compared, so {1, -7, 7} gives 1. */
int cblas_isamax(const int N, const float *X, const int incX);
int cblas_idamax(const int N, const double *X, const int incX);

/* Column-major matrix copy and zero; the lower triangle includes the diagonal. */
void sgeCopy(int M, int N, float *Dst, int ldd, const float *Src, int lds);
/* Element (i, j) is Src[i + j*lds], which needs lds >= M. With M = 2 and lds = 4, column 1 starts
   at Src[4]. */
void dgeCopy(int M, int N, double *Dst, int ldd, const double *Src, int lds);
void sgeSetZero(int M, int N, float *A, int lda);
void dgeSetZero(int M, int N, double *A, int lda);
void strCopyLower(int N, float *Dst, int ldd, const float *Src, int lds);
/* Column j starts on the diagonal at offset j*(lds+1) and has N-j elements. */
void dtrCopyLower(int N, double *Dst, int ldd, const double *Src, int lds);
void strSetZeroLower(int N, float *A, int lda);
void dtrSetZeroLower(int N, double *A, int lda);

#ifdef __cplusplus
}
#endif

#endif
