/* Complex Level 1 and the complex ctarvex_ extensions. */
#ifndef QUELMOR_LEVEL1_COMPLEX_H
#define QUELMOR_LEVEL1_COMPLEX_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Vectors: pointer to the lowest-addressed element; increments count
 * complex elements. Complex scalars pass by pointer. */

void cblas_caxpy(const int N, const void *alpha, const void *X, const int incX, void *Y,
                 const int incY);
void cblas_zaxpy(const int N, const void *alpha, const void *X, const int incX, void *Y,
                 const int incY);
void cblas_ccopy(const int N, const void *X, const int incX, void *Y, const int incY);
void cblas_zcopy(const int N, const void *X, const int incX, void *Y, const int incY);
void cblas_cswap(const int N, void *X, const int incX, void *Y, const int incY);
void cblas_zswap(const int N, void *X, const int incX, void *Y, const int incY);
void cblas_cscal(const int N, const void *alpha, void *X, const int incX);
void cblas_zscal(const int N, const void *alpha, void *X, const int incX);
void cblas_csscal(const int N, const float alpha, void *X, const int incX);
void cblas_zdscal(const int N, const double alpha, void *X, const int incX);

/* Y := alpha*X + beta*Y; Y is not read when beta is zero. */
void ctarvex_caxpby(const int N, const void *alpha, const void *X, const int incX,
                    const void *beta, void *Y, const int incY);
void ctarvex_zaxpby(const int N, const void *alpha, const void *X, const int incX,
                    const void *beta, void *Y, const int incY);
/* Every element of X := alpha. */
void ctarvex_cset(const int N, const void *alpha, void *X, const int incX);
void ctarvex_zset(const int N, const void *alpha, void *X, const int incX);

void cblas_cdotu_sub(const int N, const void *X, const int incX, const void *Y, const int incY,
                     void *dotu);
void cblas_cdotc_sub(const int N, const void *X, const int incX, const void *Y, const int incY,
                     void *dotc);
void cblas_zdotu_sub(const int N, const void *X, const int incX, const void *Y, const int incY,
                     void *dotu);
void cblas_zdotc_sub(const int N, const void *X, const int incX, const void *Y, const int incY,
                     void *dotc);

/* 0-based index of the first element with the largest |re| + |im|. */
int cblas_icamax(const int N, const void *X, const int incX);
int cblas_izamax(const int N, const void *X, const int incX);
/* Sum of |re| + |im| over the elements. */
float cblas_scasum(const int N, const void *X, const int incX);
double cblas_dzasum(const int N, const void *X, const int incX);
float cblas_scnrm2(const int N, const void *X, const int incX);
double cblas_dznrm2(const int N, const void *X, const int incX);

void cblas_csrot(const int N, void *X, const int incX, void *Y, const int incY, const float c,
                 const float s);
void cblas_zdrot(const int N, void *X, const int incX, void *Y, const int incY, const double c,
                 const double s);
void cblas_crotg(void *a, void *b, float *c, void *s);
void cblas_zrotg(void *a, void *b, double *c, void *s);

#ifdef __cplusplus
}
#endif

#endif
