/*
 * Multiplies complex matrices one element of C at a time: operand elements are fetched through
 * their transpose codes, summed along k, and alpha and beta are applied once to the finished sum.
 */
#include "core/gemm_plain.h"

#include "common/scalar_class.h"
#include "core/dispatch_rules.h"

namespace qm::core {
namespace {

template <class T>
T op_at(Op o, const T *X, idx ldx, idx r, idx c) {
  // Storage is column-major: with ldx = 5, element (1, 2) is X[11] untransposed and X[7]
  // otherwise.
  if (o == Op::N) return X[r + c * ldx];
  T v = X[c + r * ldx];
  if (o == Op::C) v.imag = -v.imag;
  return v;
}

}  // namespace

template <class T>
void gemm_plain(CBLAS_TRANSPOSE TA, CBLAS_TRANSPOSE TB, int M, int N, int K, const T &alpha, const T *A,
                int lda, const T *B, int ldb, const T &beta, T *C, int ldc) {
  const Op a = op_of(TA), b = op_of(TB);
  // Local copies keep both scalars fixed even if the caller's references point into C, which the
  // loops overwrite.
  const T al = alpha, be = beta;
  const bool keep = !is_zero(be);
  for (idx j = 0; j < N; ++j)
    for (idx i = 0; i < M; ++i) {
      T s{0, 0};
      for (idx k = 0; k < K; ++k) {
        const T x = op_at(a, A, lda, i, k), y = op_at(b, B, ldb, k, j);
        s.real += x.real * y.real - x.imag * y.imag;
        s.imag += x.real * y.imag + x.imag * y.real;
      }
      T &c = C[i + j * idx{ldc}];
      // The result is built in r because both parts of beta·c need the old c.
      T r{al.real * s.real - al.imag * s.imag, al.real * s.imag + al.imag * s.real};
      if (keep) {
        r.real += be.real * c.real - be.imag * c.imag;
        r.imag += be.real * c.imag + be.imag * c.real;
      }
      c = r;
    }
}

template void gemm_plain<ccomplex>(CBLAS_TRANSPOSE, CBLAS_TRANSPOSE, int, int, int, const ccomplex &,
                                   const ccomplex *, int, const ccomplex *, int, const ccomplex &, ccomplex *,
                                   int);
template void gemm_plain<zcomplex>(CBLAS_TRANSPOSE, CBLAS_TRANSPOSE, int, int, int, const zcomplex &,
                                   const zcomplex *, int, const zcomplex *, int, const zcomplex &, zcomplex *,
                                   int);

}  // namespace qm::core
