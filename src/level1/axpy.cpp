// y := alpha*x + y and y := alpha*x + beta*y.
#include "kernels/vector_contract.h"
#include "level1/baseline.h"
#include "level1/pairwise.h"
#include <quelmor/level1_real.h>

namespace qm::l1 {
namespace {

template <class T> struct Axpy {
  T alpha;
  static constexpr bool kReadsY = true, kWritesX = false;
  template <class U> void operator()(U &x, U &y) const { y = x * simd::sse3::bc<U>(alpha) + y; }
};

template <class T> struct Axpby {
  T alpha, beta;
  static constexpr bool kReadsY = true, kWritesX = false;
  template <class U> void operator()(U &x, U &y) const {
    y = simd::sse3::bc<U>(alpha) * x + simd::sse3::bc<U>(beta) * y;
  }
};

// y := alpha*x (alpha neither 0 nor 1) and y := alpha, y not read.
template <class T> struct Scale {
  T alpha;
  static constexpr bool kReadsY = false, kWritesX = false;
  template <class U> void operator()(U &x, U &y) const { y = simd::sse3::bc<U>(alpha) * x; }
};
template <class T> struct Fill {
  T alpha;
  static constexpr bool kReadsY = false, kWritesX = false;
  template <class U> void operator()(U &, U &y) const { y = simd::sse3::bc<U>(alpha); }
};

}  // namespace

namespace base {
template <class T> void axpy(int N, T alpha, const T *X, int incX, T *Y, int incY) {
  if (is_zero(alpha)) return;
  pair_apply(N, X, incX, Y, incY, Axpy<T>{alpha});
}

template <class T> void axpby(int N, T alpha, const T *X, int incX, T beta, T *Y, int incY) {
  if (is_zero(beta)) {
    // y := x then y := alpha*y, in one pass and without reading y: the
    // scale's own cases (alpha 1 keeps x, alpha 0 stores alpha) per element.
    // One pass also gives a zero stride the element loop's result.
    if (is_one(alpha)) {
      copy(N, X, incX, Y, incY);
    } else if (is_zero(alpha)) {
      pair_apply(N, X, incX, Y, incY, Fill<T>{alpha});
    } else {
      pair_apply(N, X, incX, Y, incY, Scale<T>{alpha});
    }
    return;
  }
  pair_apply(N, X, incX, Y, incY, Axpby<T>{alpha, beta});
}
template void axpy(int, float, const float *, int, float *, int);
template void axpy(int, double, const double *, int, double *, int);
template void axpby(int, float, const float *, int, float, float *, int);
template void axpby(int, double, const double *, int, double, double *, int);
}  // namespace base
}  // namespace qm::l1

using namespace qm::l1;

QM_API void cblas_saxpy(const int N, const float alpha, const float *X, const int incX, float *Y,
                        const int incY) {
  qm::kernels::vector_set<float>().axpy(N, alpha, X, incX, Y, incY);
}
QM_API void cblas_daxpy(const int N, const double alpha, const double *X, const int incX,
                        double *Y, const int incY) {
  qm::kernels::vector_set<double>().axpy(N, alpha, X, incX, Y, incY);
}
QM_API void ctarvex_saxpby(const int N, const float alpha, const float *X, const int incX,
                           const float beta, float *Y, const int incY) {
  qm::kernels::vector_set<float>().axpby(N, alpha, X, incX, beta, Y, incY);
}
QM_API void ctarvex_daxpby(const int N, const double alpha, const double *X, const int incX,
                           const double beta, double *Y, const int incY) {
  qm::kernels::vector_set<double>().axpby(N, alpha, X, incX, beta, Y, incY);
}
