// Sums of magnitudes.
#include <cmath>

#include "level1/elem.h"
#include "level1/sse.h"
#include <quelmor/level1_real.h>

namespace qm::l1 {
namespace {

// Elements at even positions into E, odd ones into O; E + O.
template <class T> T asum_pairs(idx n, const T *x, idx inc) {
  T e = 0, o = 0;
  idx i = 0;
  for (; i + 1 < n; i += 2) {
    e = e + std::fabs(ld(x + i * inc));
    o = o + std::fabs(ld(x + (i + 1) * inc));
  }
  if (i < n) e = e + std::fabs(ld(x + i * inc));
  return e + o;
}

template <class T> T asum(int N, const T *X, int incX) {
  if (incX < 1 || N < 1) return T(0);
  return asum_pairs(idx{N}, X, idx{incX});
}

}  // namespace
}  // namespace qm::l1

using namespace qm::l1;

QM_API float cblas_sasum(const int N, const float *X, const int incX) { return asum(N, X, incX); }
QM_API double cblas_dasum(const int N, const double *X, const int incX) {
  return asum(N, X, incX);
}
