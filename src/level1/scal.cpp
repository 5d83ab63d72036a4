// x := alpha*x and x := alpha.
#include "level1/pairwise.h"
#include <quelmor/level1_real.h>

namespace qm::l1 {
namespace {

template <class T> struct ScaleX {
  T alpha;
  template <class U> void operator()(U &x) const { x = simd::sse3::bc<U>(alpha) * x; }
};
template <class T> struct FillX {
  T alpha;
  template <class U> void operator()(U &x) const { x = simd::sse3::bc<U>(alpha); }
};

template <class T> void set(int N, T alpha, T *X, int incX) { one_apply(N, X, incX, FillX<T>{alpha}); }

template <class T> void scal(int N, T alpha, T *X, int incX) {
  if (is_one(alpha)) return;
  // Zero of either sign fills with alpha itself, so x is not read.
  if (is_zero(alpha)) return set(N, alpha, X, incX);
  one_apply(N, X, incX, ScaleX<T>{alpha});
}

}  // namespace
}  // namespace qm::l1

using namespace qm::l1;

QM_API void cblas_sscal(const int N, const float alpha, float *X, const int incX) {
  scal(N, alpha, X, incX);
}
QM_API void cblas_dscal(const int N, const double alpha, double *X, const int incX) {
  scal(N, alpha, X, incX);
}
QM_API void ctarvex_sset(const int N, const float alpha, float *X, const int incX) {
  set(N, alpha, X, incX);
}
QM_API void ctarvex_dset(const int N, const double alpha, double *X, const int incX) {
  set(N, alpha, X, incX);
}
