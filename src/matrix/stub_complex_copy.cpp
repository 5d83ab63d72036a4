// TEMPORARY: stands in for the complex vector copies until they land.
#include "level1/vector.h"

template <class T> static void copy_loop(int n, const T *x, int incx, T *y, int incy) {
  for (qm::idx i = 0; i < n; ++i) y[i * incy] = x[i * incx];
}
void TVX_ccopy(int N, const qm::ccomplex *X, int incX, qm::ccomplex *Y, int incY) { copy_loop(N, X, incX, Y, incY); }
void TVX_zcopy(int N, const qm::zcomplex *X, int incX, qm::zcomplex *Y, int incY) { copy_loop(N, X, incX, Y, incY); }
