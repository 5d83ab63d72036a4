// Interim chain until the full dispatcher: the scale-only cases, then the
// copy-to-block routines in both loop orders, then a plain loop.
#include "core/gemm.h"

#include "core/copy_to_block.h"
#include "matrix/gescal.h"

namespace qm::core {

namespace {

template <class T>
T op_at(CBLAS_TRANSPOSE t, const T *X, int ldx, idx r, idx c) {
  if (t == CblasNoTrans) return X[r + c * idx{ldx}];
  T v = X[c + r * idx{ldx}];
  if (t == CblasConjTrans) v.imag = -v.imag;
  return v;
}

template <class T>
void plain(CBLAS_TRANSPOSE TA, CBLAS_TRANSPOSE TB, int M, int N, int K, const T &alpha, const T *A, int lda,
           const T *B, int ldb, const T &beta, T *C, int ldc) {
  for (idx j = 0; j < N; ++j)
    for (idx i = 0; i < M; ++i) {
      T s{0, 0};
      for (idx k = 0; k < K; ++k) {
        const T a = op_at(TA, A, lda, i, k), b = op_at(TB, B, ldb, k, j);
        s.real += a.real * b.real - a.imag * b.imag;
        s.imag += a.real * b.imag + a.imag * b.real;
      }
      T &c = C[i + j * idx{ldc}];
      T r{alpha.real * s.real - alpha.imag * s.imag, alpha.real * s.imag + alpha.imag * s.real};
      if (beta.real != 0 || beta.imag != 0) {
        r.real += beta.real * c.real - beta.imag * c.imag;
        r.imag += beta.real * c.imag + beta.imag * c.real;
      }
      c = r;
    }
}

}  // namespace

template <class T>
void gemm(CBLAS_TRANSPOSE TA, CBLAS_TRANSPOSE TB, int M, int N, int K, const T *alpha, const T *A, int lda,
          const T *B, int ldb, const T *beta, T *C, int ldc) {
  if (M == 0 || N == 0) return;
  const T al = *alpha, be = *beta;
  if ((al.real == 0 && al.imag == 0) || K == 0) {
    if (be.imag != 0 || be.imag != be.imag) matrix::gescal_bX<T>(M, N, &be, C, ldc);
    else if (be.real == 0) matrix::gezero<T>(M, N, C, ldc);
    else if (be.real != 1) matrix::gescal_bXi0<T>(M, N, &be, C, ldc);
    return;
  }
  if (mmJIK<T>(TA, TB, M, N, K, &al, A, lda, B, ldb, &be, C, ldc) == 0) return;
  if (mmIJK<T>(TA, TB, M, N, K, &al, A, lda, B, ldb, &be, C, ldc) == 0) return;
  plain<T>(TA, TB, M, N, K, al, A, lda, B, ldb, be, C, ldc);
}

template void gemm<ccomplex>(CBLAS_TRANSPOSE, CBLAS_TRANSPOSE, int, int, int, const ccomplex *, const ccomplex *,
                             int, const ccomplex *, int, const ccomplex *, ccomplex *, int);
template void gemm<zcomplex>(CBLAS_TRANSPOSE, CBLAS_TRANSPOSE, int, int, int, const zcomplex *, const zcomplex *,
                             int, const zcomplex *, int, const zcomplex *, zcomplex *, int);

}  // namespace qm::core
