/*
 * Settles the calls that need no product by scaling C in place and hands the others to gemm_chain
 * with op codes, alpha and beta by value.
 */
#include "core/gemm.h"

#include "common/scalar_class.h"
#include "core/gemm_chain.h"
#include "matrix/gescal.h"

namespace qm::core {

template <class T>
int gemm_status(CBLAS_TRANSPOSE TA, CBLAS_TRANSPOSE TB, int M, int N, int K, const T *alpha, const T *A,
                int lda, const T *B, int ldb, const T *beta, T *C, int ldc) {
  if (M <= 0 || N <= 0) return 0;
  // Read before C is written: the scaling routines take beta by address, and the caller's beta may
  // be an element of the C they overwrite.
  const T al = *alpha, be = *beta;
  // A and B are not read on this path, and the result is 0.
  if (is_zero(al) || K <= 0) {
    switch (classify(be)) {
      // Zero is kept apart from Real because 0 times a NaN or infinity in C would give NaN.
      case Sc::Zero: matrix::gezero<T>(M, N, C, ldc); break;
      case Sc::One: break;
      case Sc::Real: matrix::gescal_bXi0<T>(M, N, &be, C, ldc); break;
      case Sc::Gen: matrix::gescal_bX<T>(M, N, &be, C, ldc); break;
    }
    return 0;
  }
  return gemm_chain<T>(op_of(TA), op_of(TB), false, M, N, K, al, A, lda, B, ldb, be, C, ldc);
}

template <class T>
void gemm(CBLAS_TRANSPOSE TA, CBLAS_TRANSPOSE TB, int M, int N, int K, const T *alpha, const T *A, int lda,
          const T *B, int ldb, const T *beta, T *C, int ldc) {
  // The status is dropped, so a caller of gemm learns of a failed chunk only through the report.
  gemm_status<T>(TA, TB, M, N, K, alpha, A, lda, B, ldb, beta, C, ldc);
}

#define QM_GEMM(T)                                                                                        \
  template void gemm<T>(CBLAS_TRANSPOSE, CBLAS_TRANSPOSE, int, int, int, const T *, const T *, int,       \
                        const T *, int, const T *, T *, int);                                             \
  template int gemm_status<T>(CBLAS_TRANSPOSE, CBLAS_TRANSPOSE, int, int, int, const T *, const T *, int, \
                              const T *, int, const T *, T *, int);
QM_GEMM(ccomplex)
QM_GEMM(zcomplex)
#undef QM_GEMM

}  // namespace qm::core
