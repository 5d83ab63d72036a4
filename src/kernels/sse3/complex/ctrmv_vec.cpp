// The vector step of the complex TRMM leaves: the odd last column or row,
// x := alpha*x by the CBLAS scaling, then x := op(A) x by the CBLAS TRMV
// with the leaf's options (both keep no state, so strips may call them at
// once).
#include <quelmor/level1_complex.h>
#include <quelmor/level2_complex.h>

#include "kernels/sse3/complex/ctrmm_leaf.h"

namespace qm::ctri {

namespace {

template <class T>
void scale_and_multiply(int Order, int Uplo, int TransA, int Diag, int n, const T *alpha,
                        const T *A, int lda, T *x, int incx) {
  const auto o = CBLAS_ORDER(Order);
  const auto u = CBLAS_UPLO(Uplo);
  const auto t = CBLAS_TRANSPOSE(TransA);
  const auto d = CBLAS_DIAG(Diag);
  if constexpr (sizeof(T) == 16) {
    cblas_zscal(n, alpha, x, incx);
    cblas_ztrmv(o, u, t, d, n, A, lda, x, incx);
  } else {
    cblas_cscal(n, alpha, x, incx);
    cblas_ctrmv(o, u, t, d, n, A, lda, x, incx);
  }
}

// The leaves' orders are at most this (the drivers' serial limit and block).
constexpr int kVectorOrder = 128;

}  // namespace

// A strided x (a row of B) is gathered into an aligned copy first, as the
// TRMV would gather it into a work vector of its own after the scaling:
// the same bits, and nothing to refuse half-way.
template <class T>
void leaf_vector(int Order, int Uplo, int TransA, int Diag, int n, const T *alpha, const T *A,
                 int lda, T *x, int incx) {
  if (incx == 1 || n > kVectorOrder)
    return scale_and_multiply(Order, Uplo, TransA, Diag, n, alpha, A, lda, x, incx);
  alignas(32) T v[kVectorOrder];
  const idx s = incx;
  for (idx i = 0; i < n; ++i) v[i] = x[i * s];
  scale_and_multiply(Order, Uplo, TransA, Diag, n, alpha, A, lda, v, 1);
  for (idx i = 0; i < n; ++i) x[i * s] = v[i];
}

template void leaf_vector<ccomplex>(int, int, int, int, int, const ccomplex *, const ccomplex *,
                                    int, ccomplex *, int);
template void leaf_vector<zcomplex>(int, int, int, int, int, const zcomplex *, const zcomplex *,
                                    int, zcomplex *, int);

}  // namespace qm::ctri
