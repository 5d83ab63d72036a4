// x := alpha*x and x := alpha.
#include "kernels/vector_contract.h"
#include "level1/baseline.h"
#include "level1/pairwise.h"
#include <quelmor/level1_real.h>

namespace qm::l1 {
namespace {

// Scales or fills a strided vector by handing a small operation to one_apply, which runs it on
// single elements and on aligned SSE vectors alike. A count or stride below 1 therefore leaves x
// unchanged. The exported scal routines take their kernel from the vector set, while the exported
// fills call base::set directly.
template <class T> struct ScaleX {
  T alpha;
  template <class U> void operator()(U &x) const { x = simd::sse3::bc<U>(alpha) * x; }
};
template <class T> struct FillX {
  T alpha;
  template <class U> void operator()(U &x) const { x = simd::sse3::bc<U>(alpha); }
};

}  // namespace

namespace base {
template <class T> void set(int N, T alpha, T *X, int incX) { one_apply(N, X, incX, FillX<T>{alpha}); }

// A zero alpha gives zeros even where x holds NaN or infinity, which a multiplication would turn
// into NaN.
template <class T> void scal(int N, T alpha, T *X, int incX) {
  if (is_one(alpha)) return;
  // Zero of either sign fills with alpha itself, so x is not read.
  if (is_zero(alpha)) return set(N, alpha, X, incX);
  one_apply(N, X, incX, ScaleX<T>{alpha});
}
// The template bodies live in this source file, so other files can link only against the
// precisions instantiated here.
template void set(int, float, float *, int);
template void set(int, double, double *, int);
template void scal(int, float, float *, int);
template void scal(int, double, double *, int);
}  // namespace base
}  // namespace qm::l1

using namespace qm::l1;

QM_API void cblas_sscal(const int N, const float alpha, float *X, const int incX) {
  qm::kernels::vector_set<float>().scal(N, alpha, X, incX);
}
QM_API void cblas_dscal(const int N, const double alpha, double *X, const int incX) {
  qm::kernels::vector_set<double>().scal(N, alpha, X, incX);
}
QM_API void ctarvex_sset(const int N, const float alpha, float *X, const int incX) {
  base::set(N, alpha, X, incX);
}
QM_API void ctarvex_dset(const int N, const double alpha, double *X, const int incX) {
  base::set(N, alpha, X, incX);
}
