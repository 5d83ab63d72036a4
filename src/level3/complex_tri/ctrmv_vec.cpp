// The vector step of the complex TRMM leaves: the odd last column or row,
// x := alpha*x by the CBLAS scaling, then x := op(A) x with the options of
// a CBLAS TRMV call. The product runs here on its own loop until the
// complex triangular TRMV is on hand; a row-major call is the column-major
// one on the other triangle, its ConjTrans a conjugate without transpose.
#include <quelmor/level1_complex.h>

#include "kernels/sse3/complex/ctrmm_leaf.h"

namespace qm::ctri {
namespace {

template <class T>
void trmv_loop(int Order, int Uplo, int TransA, int Diag, int n, const T *A, int lda, T *x,
               int incx) {
  bool upper = Uplo == CblasUpper, trans = TransA != CblasNoTrans;
  const bool conj = TransA == CblasConjTrans;
  if (Order == CblasRowMajor) upper = !upper, trans = !trans;
  const bool op_upper = upper != trans;
  const idx ld = lda, inc = incx;
  auto X = [&](int i) -> T & { return x[i * inc]; };
  for (int s = 0; s < n; ++s) {
    const int i = op_upper ? s : n - 1 - s;
    const int k0 = op_upper ? i : 0, k1 = op_upper ? n - 1 : i;
    kernels::creal_t<T> sr = 0, si = 0;
    for (int k = k0; k <= k1; ++k) {
      const Cv<T> v{X(k).real, X(k).imag};
      if (k == i && Diag == CblasUnit) {
        sr = sr + v.re, si = si + v.im;
        continue;
      }
      const T &e = trans ? A[k + i * ld] : A[i + k * ld];
      const Cv<T> p = conj ? mul<T, true>({e.real, e.imag}, v) : mul<T, false>({e.real, e.imag}, v);
      sr = sr + p.re, si = si + p.im;
    }
    X(i) = T{sr, si};
  }
}

}  // namespace

template <class T>
void leaf_vector(int Order, int Uplo, int TransA, int Diag, int n, const T *alpha, const T *A,
                 int lda, T *x, int incx) {
  if constexpr (sizeof(T) == 16)
    cblas_zscal(n, alpha, x, incx);
  else
    cblas_cscal(n, alpha, x, incx);
  trmv_loop<T>(Order, Uplo, TransA, Diag, n, A, lda, x, incx);
}

template void leaf_vector<ccomplex>(int, int, int, int, int, const ccomplex *, const ccomplex *,
                                    int, ccomplex *, int);
template void leaf_vector<zcomplex>(int, int, int, int, int, const zcomplex *, const zcomplex *,
                                    int, zcomplex *, int);

}  // namespace qm::ctri
