// Index of the first element of largest magnitude, NaN elements ignored.
#include <cmath>

#include "level1/elem.h"
#include "level1/sse.h"
#include <quelmor/level1_real.h>

namespace qm::l1 {
namespace {

template <class T> int iamax(int N, const T *X, int incX) {
  if (incX < 1 || N < 1) return 0;
  const idx n = N, inc = incX;
  T best = 0;
  int index = 0;
  for (idx i = 0; i < n; ++i) {
    const T a = std::fabs(ld(X + i * inc));
    if (a > best) best = a, index = static_cast<int>(i);
  }
  return index;
}

}  // namespace
}  // namespace qm::l1

using namespace qm::l1;

QM_API int cblas_isamax(const int N, const float *X, const int incX) { return iamax(N, X, incX); }
QM_API int cblas_idamax(const int N, const double *X, const int incX) { return iamax(N, X, incX); }
