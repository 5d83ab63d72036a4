// Internal vector routines of single and double precision: adapters from
// the internal form (pointer to element 0) to the CBLAS routines (the
// baseline's bodies, see level1/baseline.h), and the copy-scale and
// zero-fill that compute by themselves.
#include <climits>

#include "level1/baseline.h"
#include "level1/elem.h"
#include "level1/vector.h"
#include <quelmor/level1_real.h>

namespace qm::l1 {
namespace {

// The scale and fill adapters pass abs(inc); a stride of INT_MIN has no
// int magnitude (whatever N, even 1), so its elements go one at a time.
template <class T, class Fn> void by_magnitude(Fn fn, int N, T alpha, T *X, int incX) {
  if (incX != INT_MIN) return fn(N, alpha, lowest_element(X, N, incX), incX < 0 ? -incX : incX);
  for (idx i = 0; i < N; ++i) fn(1, alpha, X + i * idx{incX}, 1);
}

// The CBLAS routine of each operation, by precision.
template <class T> struct Blas {
  static constexpr auto copy = &base::copy<T>;
  static constexpr auto axpby = &base::axpby<T>;
  static constexpr auto scal = &base::scal<T>;
  static constexpr auto set = &base::set<T>;
};

// The adapters, each one template over the precision.
template <class T> void copy_adapter(int N, const T *X, int incX, T *Y, int incY) {
  Blas<T>::copy(N, lowest_element(X, N, incX), incX, lowest_element(Y, N, incY), incY);
}
template <class T>
void axpby_adapter(int N, T alpha, const T *X, int incX, T beta, T *Y, int incY) {
  Blas<T>::axpby(N, alpha, lowest_element(X, N, incX), incX, beta, lowest_element(Y, N, incY),
                 incY);
}
// Every caller passes positive strides; a negative one is still converted,
// so it walks the vector it names rather than the memory below it.
template <class T> void axpy_adapter(int N, T alpha, const T *X, int incX, T *Y, int incY) {
  base::axpy<T>(N, alpha, lowest_element(X, N, incX), incX,
                                             lowest_element(Y, N, incY), incY);
}
template <class T> T dot_adapter(int N, const T *X, int incX, const T *Y, int incY) {
  return base::dot<T>(N, lowest_element(X, N, incX), incX,
                                                  lowest_element(Y, N, incY), incY);
}

template <class T> void zero(int N, T *X, int incX) {
  if (N < 1) return;
  const idx n = N, inc = incX;
  if (inc == 1) {
    std::memset(static_cast<void *>(X), 0, static_cast<std::size_t>(n) * sizeof(T));
    return;
  }
  for (idx i = 0; i < n; ++i) st(X + i * inc, T(0));
}

template <class T> void cpsc_kernel(idx n, T alpha, const T *X, idx ix, T *Y, idx iy) {
  for (idx i = 0; i < n; ++i) st(Y + i * iy, ld(X + i * ix) * alpha);
}

template <class T> void cpsc(int N, T alpha, const T *X, int incX, T *Y, int incY) {
  if (N < 1) return;
  if (is_zero(alpha)) return zero(N, Y, incY);
  if (is_one(alpha)) return copy_adapter(N, X, incX, Y, incY);
  // The direction of the walk decides only which element is written first;
  // the strides are negated for a walk from element N-1 down.
  const idx last = idx{N} - 1;
  bool down;
  if (incX > 0 && incY > 0) down = false;
  else if (incX < 0 && incY > 0) down = incX == -1 && incY != 1;
  else if (incX < 0 && incY < 0) down = true;
  else if (incX > 0 && incY < 0) down = !(incX == 1 && incY != -1);
  else down = false;  // a zero stride: element order
  const idx ix = incX, iy = incY;
  if (down)
    cpsc_kernel(last + 1, alpha, X + last * ix, -ix, Y + last * iy, -iy);
  else
    cpsc_kernel(last + 1, alpha, X, ix, Y, iy);
}

}  // namespace
}  // namespace qm::l1

using namespace qm::l1;

void TVX_scopy(int N, const float *X, int incX, float *Y, int incY) {
  copy_adapter(N, X, incX, Y, incY);
}
void TVX_dcopy(int N, const double *X, int incX, double *Y, int incY) {
  copy_adapter(N, X, incX, Y, incY);
}
void TVX_saxpby(int N, float alpha, const float *X, int incX, float beta, float *Y, int incY) {
  axpby_adapter(N, alpha, X, incX, beta, Y, incY);
}
void TVX_daxpby(int N, double alpha, const double *X, int incX, double beta, double *Y,
                int incY) {
  axpby_adapter(N, alpha, X, incX, beta, Y, incY);
}
void TVX_sscal(int N, float alpha, float *X, int incX) {
  by_magnitude(Blas<float>::scal, N, alpha, X, incX);
}
void TVX_dscal(int N, double alpha, double *X, int incX) {
  by_magnitude(Blas<double>::scal, N, alpha, X, incX);
}
void TVX_sset(int N, float alpha, float *X, int incX) {
  by_magnitude(Blas<float>::set, N, alpha, X, incX);
}
void TVX_dset(int N, double alpha, double *X, int incX) {
  by_magnitude(Blas<double>::set, N, alpha, X, incX);
}
void TVX_saxpy(int N, float alpha, const float *X, int incX, float *Y, int incY) {
  axpy_adapter(N, alpha, X, incX, Y, incY);
}
void TVX_daxpy(int N, double alpha, const double *X, int incX, double *Y, int incY) {
  axpy_adapter(N, alpha, X, incX, Y, incY);
}
float TVX_sdot(int N, const float *X, int incX, const float *Y, int incY) {
  return dot_adapter(N, X, incX, Y, incY);
}
double TVX_ddot(int N, const double *X, int incX, const double *Y, int incY) {
  return dot_adapter(N, X, incX, Y, incY);
}
void TVX_scpsc(int N, float alpha, const float *X, int incX, float *Y, int incY) {
  cpsc(N, alpha, X, incX, Y, incY);
}
void TVX_dcpsc(int N, double alpha, const double *X, int incX, double *Y, int incY) {
  cpsc(N, alpha, X, incX, Y, incY);
}
void TVX_scpsc_xp0yp0aXbX(int N, float alpha, const float *X, int incX, float *Y, int incY) {
  cpsc_kernel(idx{N}, alpha, X, idx{incX}, Y, idx{incY});
}
void TVX_dcpsc_xp0yp0aXbX(int N, double alpha, const double *X, int incX, double *Y, int incY) {
  cpsc_kernel(idx{N}, alpha, X, idx{incX}, Y, idx{incY});
}
void TVX_szero(int N, float *X, int incX) { zero(N, X, incX); }
void TVX_dzero(int N, double *X, int incX) { zero(N, X, incX); }
