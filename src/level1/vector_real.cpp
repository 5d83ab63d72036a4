// Internal vector routines of single and double precision: adapters from
// the internal form (pointer to element 0) to the CBLAS routines, and the
// copy-scale and zero-fill that compute by themselves.
#include "level1/elem.h"
#include "level1/vector.h"
#include <quelmor/level1_real.h>

namespace qm::l1 {
namespace {

inline int abs_inc(int inc) { return inc < 0 ? -inc : inc; }

// The CBLAS routine of each operation, by precision.
template <class T> struct Blas;
template <> struct Blas<float> {
  static constexpr auto copy = cblas_scopy;
  static constexpr auto axpby = ctarvex_saxpby;
  static constexpr auto scal = cblas_sscal;
  static constexpr auto set = ctarvex_sset;
  static constexpr auto axpy = cblas_saxpy;
  static constexpr auto dot = cblas_sdot;
};
template <> struct Blas<double> {
  static constexpr auto copy = cblas_dcopy;
  static constexpr auto axpby = ctarvex_daxpby;
  static constexpr auto scal = cblas_dscal;
  static constexpr auto set = ctarvex_dset;
  static constexpr auto axpy = cblas_daxpy;
  static constexpr auto dot = cblas_ddot;
};

template <class T> void zero(int N, T *X, int incX) {
  if (N < 1) return;
  const idx n = N, inc = incX;
  if (inc == 1) {
    std::memset(static_cast<void *>(X), 0, static_cast<std::size_t>(n) * sizeof(T));
    return;
  }
  for (idx i = 0; i < n; ++i) st(X + i * inc, T(0));
}

template <class T> void cpsc_kernel(int N, T alpha, const T *X, int incX, T *Y, int incY) {
  const idx n = N, ix = incX, iy = incY;
  for (idx i = 0; i < n; ++i) st(Y + i * iy, ld(X + i * ix) * alpha);
}

template <class T> void cpsc(int N, T alpha, const T *X, int incX, T *Y, int incY) {
  if (N < 1) return;
  if (is_zero(alpha)) return zero(N, Y, incY);
  if (is_one(alpha)) return Blas<T>::copy(N, to_cblas(X, N, incX), incX, to_cblas(Y, N, incY), incY);
  // The direction of the walk decides only which element is written first;
  // the strides are negated for a walk from element N-1 down.
  const idx last = idx{N} - 1;
  bool down;
  if (incX > 0 && incY > 0) down = false;
  else if (incX < 0 && incY > 0) down = incX == -1 && incY != 1;
  else if (incX < 0 && incY < 0) down = true;
  else if (incX > 0 && incY < 0) down = !(incX == 1 && incY != -1);
  else down = false;  // a zero stride: element order
  if (down)
    cpsc_kernel(N, alpha, X + last * incX, -incX, Y + last * incY, -incY);
  else
    cpsc_kernel(N, alpha, X, incX, Y, incY);
}

}  // namespace
}  // namespace qm::l1

using namespace qm::l1;

void TVX_scopy(int N, const float *X, int incX, float *Y, int incY) {
  cblas_scopy(N, to_cblas(X, N, incX), incX, to_cblas(Y, N, incY), incY);
}
void TVX_dcopy(int N, const double *X, int incX, double *Y, int incY) {
  cblas_dcopy(N, to_cblas(X, N, incX), incX, to_cblas(Y, N, incY), incY);
}
void TVX_saxpby(int N, float alpha, const float *X, int incX, float beta, float *Y, int incY) {
  ctarvex_saxpby(N, alpha, to_cblas(X, N, incX), incX, beta, to_cblas(Y, N, incY), incY);
}
void TVX_daxpby(int N, double alpha, const double *X, int incX, double beta, double *Y,
                int incY) {
  ctarvex_daxpby(N, alpha, to_cblas(X, N, incX), incX, beta, to_cblas(Y, N, incY), incY);
}
void TVX_sscal(int N, float alpha, float *X, int incX) {
  cblas_sscal(N, alpha, to_cblas(X, N, incX), abs_inc(incX));
}
void TVX_dscal(int N, double alpha, double *X, int incX) {
  cblas_dscal(N, alpha, to_cblas(X, N, incX), abs_inc(incX));
}
void TVX_sset(int N, float alpha, float *X, int incX) {
  ctarvex_sset(N, alpha, to_cblas(X, N, incX), abs_inc(incX));
}
void TVX_dset(int N, double alpha, double *X, int incX) {
  ctarvex_dset(N, alpha, to_cblas(X, N, incX), abs_inc(incX));
}
// Every caller passes positive strides; a negative one is still converted,
// so it walks the vector it names rather than the memory below it.
void TVX_saxpy(int N, float alpha, const float *X, int incX, float *Y, int incY) {
  cblas_saxpy(N, alpha, to_cblas(X, N, incX), incX, to_cblas(Y, N, incY), incY);
}
void TVX_daxpy(int N, double alpha, const double *X, int incX, double *Y, int incY) {
  cblas_daxpy(N, alpha, to_cblas(X, N, incX), incX, to_cblas(Y, N, incY), incY);
}
float TVX_sdot(int N, const float *X, int incX, const float *Y, int incY) {
  return cblas_sdot(N, to_cblas(X, N, incX), incX, to_cblas(Y, N, incY), incY);
}
double TVX_ddot(int N, const double *X, int incX, const double *Y, int incY) {
  return cblas_ddot(N, to_cblas(X, N, incX), incX, to_cblas(Y, N, incY), incY);
}
void TVX_scpsc(int N, float alpha, const float *X, int incX, float *Y, int incY) {
  cpsc(N, alpha, X, incX, Y, incY);
}
void TVX_dcpsc(int N, double alpha, const double *X, int incX, double *Y, int incY) {
  cpsc(N, alpha, X, incX, Y, incY);
}
void TVX_scpsc_xp0yp0aXbX(int N, float alpha, const float *X, int incX, float *Y, int incY) {
  cpsc_kernel(N, alpha, X, incX, Y, incY);
}
void TVX_dcpsc_xp0yp0aXbX(int N, double alpha, const double *X, int incX, double *Y, int incY) {
  cpsc_kernel(N, alpha, X, incX, Y, incY);
}
void TVX_szero(int N, float *X, int incX) { zero(N, X, incX); }
void TVX_dzero(int N, double *X, int incX) { zero(N, X, incX); }
