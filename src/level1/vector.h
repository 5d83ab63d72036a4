// Internal vector routines on which the core code builds.
//
// Vector operands are in the internal form: a pointer to element 0 (the
// element the operation treats first) and a nonzero stride, element i at
// pointer + i*inc, so a negative stride walks down. Most of these adapt to
// the CBLAS form (pointer at the lowest address) and call the exported
// routine of the same operation. Every caller passes positive strides to
// TVX_?axpy and TVX_?dot; a negative one is converted like the others
// rather than walking below the vector.
#pragma once

#include "common/defs.h"

void TVX_scopy(int N, const float *X, int incX, float *Y, int incY);
void TVX_dcopy(int N, const double *X, int incX, double *Y, int incY);
void TVX_ccopy(int N, const qm::ccomplex *X, int incX, qm::ccomplex *Y, int incY);
void TVX_zcopy(int N, const qm::zcomplex *X, int incX, qm::zcomplex *Y, int incY);

void TVX_saxpby(int N, float alpha, const float *X, int incX, float beta, float *Y, int incY);
void TVX_daxpby(int N, double alpha, const double *X, int incX, double beta, double *Y, int incY);
void TVX_caxpby(int N, const qm::ccomplex *alpha, const qm::ccomplex *X, int incX,
                const qm::ccomplex *beta, qm::ccomplex *Y, int incY);
void TVX_zaxpby(int N, const qm::zcomplex *alpha, const qm::zcomplex *X, int incX,
                const qm::zcomplex *beta, qm::zcomplex *Y, int incY);

void TVX_sscal(int N, float alpha, float *X, int incX);
void TVX_dscal(int N, double alpha, double *X, int incX);
void TVX_cscal(int N, const qm::ccomplex *alpha, qm::ccomplex *X, int incX);
void TVX_zscal(int N, const qm::zcomplex *alpha, qm::zcomplex *X, int incX);

void TVX_sset(int N, float alpha, float *X, int incX);
void TVX_dset(int N, double alpha, double *X, int incX);

void TVX_saxpy(int N, float alpha, const float *X, int incX, float *Y, int incY);
void TVX_daxpy(int N, double alpha, const double *X, int incX, double *Y, int incY);
void TVX_caxpy(int N, const qm::ccomplex *alpha, const qm::ccomplex *X, int incX, qm::ccomplex *Y,
               int incY);
void TVX_zaxpy(int N, const qm::zcomplex *alpha, const qm::zcomplex *X, int incX, qm::zcomplex *Y,
               int incY);

float TVX_sdot(int N, const float *X, int incX, const float *Y, int incY);
double TVX_ddot(int N, const double *X, int incX, const double *Y, int incY);

// y := alpha*x; alpha 0 zeroes y without reading x, alpha 1 copies.
void TVX_scpsc(int N, float alpha, const float *X, int incX, float *Y, int incY);
void TVX_dcpsc(int N, double alpha, const double *X, int incX, double *Y, int incY);
void TVX_scpsc_xp0yp0aXbX(int N, float alpha, const float *X, int incX, float *Y, int incY);
void TVX_dcpsc_xp0yp0aXbX(int N, double alpha, const double *X, int incX, double *Y, int incY);

// x := +0.0 at N elements.
void TVX_szero(int N, float *X, int incX);
void TVX_dzero(int N, double *X, int incX);
