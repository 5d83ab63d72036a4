// Dot products: float, double, and float vectors accumulated in double.
#include "level1/elem.h"
#include "level1/sse.h"
#include <quelmor/level1_real.h>

namespace qm::l1 {
namespace {

// One sum in element order; a zero stride is applied as it stands.
template <class Acc, class T> Acc dot_elements(idx n, const T *x, idx incX, const T *y, idx incY) {
  Acc s = 0;
  if (n < 1) return s;
  idx ox = first(n, incX), oy = first(n, incY);
  for (idx i = 0; i < n; ++i, ox += incX, oy += incY)
    s = s + static_cast<Acc>(ld(x + ox)) * static_cast<Acc>(ld(y + oy));
  return s;
}

template <class T> T dot(int N, const T *X, int incX, const T *Y, int incY) {
  return dot_elements<T>(idx{N}, X, idx{incX}, Y, idx{incY});
}

double dsdot(int N, const float *X, int incX, const float *Y, int incY) {
  return dot_elements<double>(idx{N}, X, idx{incX}, Y, idx{incY});
}

}  // namespace
}  // namespace qm::l1

using namespace qm::l1;

QM_API float cblas_sdot(const int N, const float *X, const int incX, const float *Y,
                        const int incY) {
  return dot(N, X, incX, Y, incY);
}
QM_API double cblas_ddot(const int N, const double *X, const int incX, const double *Y,
                         const int incY) {
  return dot(N, X, incX, Y, incY);
}
QM_API double cblas_dsdot(const int N, const float *X, const int incX, const float *Y,
                          const int incY) {
  return dsdot(N, X, incX, Y, incY);
}
QM_API float cblas_sdsdot(const int N, const float alpha, const float *X, const int incX,
                          const float *Y, const int incY) {
  return static_cast<float>(static_cast<double>(alpha) + dsdot(N, X, incX, Y, incY));
}
