// Internal complex Level 1 routines: the double-complex kernels behind the
// exported front ends, and the precision templates that other files reach.
//
// Kernel operands: X and Y name the lowest-addressed element; incY > 0,
// incX of either sign (a negative one walks X from its highest element).
// Complex scalars by pointer, read at entry.
#pragma once

#include "common/defs.h"

void MRV_zaxpy_stride11(qm::idx N, const qm::zcomplex *alpha, const qm::zcomplex *X,
                        qm::zcomplex *Y);
void MRV_zaxpy(qm::idx N, const qm::zcomplex *alpha, const qm::zcomplex *X, qm::idx incX,
               qm::zcomplex *Y, qm::idx incY);
void MRV_zaxpby_stride11(qm::idx N, const qm::zcomplex *alpha, const qm::zcomplex *X,
                         const qm::zcomplex *beta, qm::zcomplex *Y);
void MRV_zaxpby(qm::idx N, const qm::zcomplex *alpha, const qm::zcomplex *X, qm::idx incX,
                const qm::zcomplex *beta, qm::zcomplex *Y, qm::idx incY);
void MRV_zax_stride11(qm::idx N, const qm::zcomplex *alpha, const qm::zcomplex *X,
                      qm::zcomplex *Y);
void MRV_zax(qm::idx N, const qm::zcomplex *alpha, const qm::zcomplex *X, qm::idx incX,
             qm::zcomplex *Y, qm::idx incY);
void MRV_zcopy(qm::idx N, const qm::zcomplex *X, qm::idx incX, qm::zcomplex *Y, qm::idx incY);
void MRV_zswap(qm::idx N, qm::zcomplex *X, qm::idx incX, qm::zcomplex *Y, qm::idx incY);
// x := alpha*x with unit increment, and with incX >= 2.
void MRV_zscal_stride1(qm::idx N, const qm::zcomplex *alpha, qm::zcomplex *X);
void MRV_zscal(qm::idx N, const qm::zcomplex *alpha, qm::zcomplex *X, qm::idx incX);
// Stores alpha from the last element down to the first, incX >= 2.
void MRV_zset(qm::idx N, const qm::zcomplex *alpha, qm::zcomplex *X, qm::idx incX);

// Dot products into *result; N <= 0 gives 0+0i.
void MRV_zdotu_stride11(qm::idx N, const qm::zcomplex *X, const qm::zcomplex *Y,
                        qm::zcomplex *result);
void MRV_zdotc_stride11(qm::idx N, const qm::zcomplex *X, const qm::zcomplex *Y,
                        qm::zcomplex *result);
void MRV_zdotu(qm::idx N, const qm::zcomplex *X, qm::idx incX, const qm::zcomplex *Y,
               qm::idx incY, qm::zcomplex *result);
void MRV_zdotc(qm::idx N, const qm::zcomplex *X, qm::idx incX, const qm::zcomplex *Y,
               qm::idx incY, qm::zcomplex *result);

void MRV_zdrot(qm::idx N, qm::zcomplex *X, qm::idx incX, qm::zcomplex *Y, qm::idx incY,
               double c, double s);

namespace qm::l1c {

// The complex scale with a 64-bit increment (the internal vector routines
// pass |inc|, which an int cannot hold for INT_MIN).
template <class C> void scal(idx n, const C *alpha, C *x, idx incX);

}  // namespace qm::l1c
