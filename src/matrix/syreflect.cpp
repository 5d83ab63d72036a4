#include "matrix/syreflect.h"

#include "level1/vector.h"

namespace qm::matrix {

namespace {
inline void vcopy(int n, const float *x, int incx, float *y, int incy) {
  TVX_scopy(n, x, incx, y, incy);
}
inline void vcopy(int n, const double *x, int incx, double *y, int incy) {
  TVX_dcopy(n, x, incx, y, incy);
}
inline void vcopy(int n, const ccomplex *x, int incx, ccomplex *y, int incy) {
  TVX_ccopy(n, x, incx, y, incy);
}
inline void vcopy(int n, const zcomplex *x, int incx, zcomplex *y, int incy) {
  TVX_zcopy(n, x, incx, y, incy);
}
}  // namespace

template <class T>
void syreflect(int Uplo, int N, T *C, int ldc) {
  const idx ld = ldc;
  if (Uplo == CblasLower) {
    // Column j below the diagonal becomes row j right of it.
    for (int j = 0; j < N - 1; ++j)
      vcopy(N - 1 - j, C + (j + 1) + j * ld, 1, C + j + (j + 1) * ld, ldc);
  } else {
    for (int j = N - 1; j >= 1; --j) vcopy(j, C + j * ld, 1, C + j, ldc);
  }
}

template void syreflect<float>(int, int, float *, int);
template void syreflect<double>(int, int, double *, int);
template void syreflect<ccomplex>(int, int, ccomplex *, int);
template void syreflect<zcomplex>(int, int, zcomplex *, int);

}  // namespace qm::matrix
