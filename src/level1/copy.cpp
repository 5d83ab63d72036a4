// y := x and the exchange of x and y.
#include <utility>

#include "kernels/vector_contract.h"
#include "level1/baseline.h"
#include "level1/pairwise.h"
#include <quelmor/level1_real.h>

namespace qm::l1 {
namespace {

template <class T> struct Copy {
  static constexpr bool kReadsY = false, kWritesX = false;
  template <class U> void operator()(U &x, U &y) const { y = x; }
};

template <class T> struct Swap {
  static constexpr bool kReadsY = true, kWritesX = true;
  template <class U> void operator()(U &x, U &y) const { std::swap(x, y); }
};

}  // namespace

namespace base {
// The single-precision copy has no vector path: one block move for unit
// strides. memmove, not memcpy: a copy of an array onto itself stays defined.
template <> void copy(int N, const float *X, int incX, float *Y, int incY) {
  if (incX == 1 && incY == 1) {
    if (N > 0) std::memmove(Y, X, static_cast<std::size_t>(N) * sizeof(float));
    return;
  }
  pair_elements(idx{N}, X, idx{incX}, Y, idx{incY}, Copy<float>{});
}
template <> void copy(int N, const double *X, int incX, double *Y, int incY) {
  // Same-direction unit strides on the fast path are one block move.
  if (N >= 8 && elem_aligned<double>(X) && elem_aligned<double>(Y) &&
      stride_pair(incX, incY) == Pair::same) {
    std::memmove(Y, X, static_cast<std::size_t>(N) * sizeof(double));
    return;
  }
  pair_apply(N, X, incX, Y, incY, Copy<double>{});
}

template <class T> void swap(int N, T *X, int incX, T *Y, int incY) {
  if (X == Y && incX == incY) return;
  pair_apply(N, X, incX, Y, incY, Swap<T>{});
}
template void swap(int, float *, int, float *, int);
template void swap(int, double *, int, double *, int);
}  // namespace base
}  // namespace qm::l1

using namespace qm::l1;

QM_API void cblas_scopy(const int N, const float *X, const int incX, float *Y, const int incY) {
  qm::kernels::vector_set<float>().copy(N, X, incX, Y, incY);
}
QM_API void cblas_dcopy(const int N, const double *X, const int incX, double *Y, const int incY) {
  qm::kernels::vector_set<double>().copy(N, X, incX, Y, incY);
}
QM_API void cblas_sswap(const int N, float *X, const int incX, float *Y, const int incY) {
  qm::kernels::vector_set<float>().swap(N, X, incX, Y, incY);
}
QM_API void cblas_dswap(const int N, double *X, const int incX, double *Y, const int incY) {
  qm::kernels::vector_set<double>().swap(N, X, incX, Y, incY);
}
