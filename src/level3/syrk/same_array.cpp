/*
 * Tries a general product as a rank-K update: a call that fails the test returns false with C
 * untouched, otherwise one triangle is computed and mirrored.
 */
#include "level3/syrk/same_array.h"

#include "common/defs.h"
#include "level3/syrk/rank_update.h"
#include "matrix/syreflect.h"

namespace qm::l3 {

template <class T>
bool gemm_same_array(int Order, int TransA, int TransB, int M, int N, int K, T alpha, const T *A,
                     int lda, const T *B, int ldb, T beta, T *C, int ldc, int nthreads) {
  const bool na = TransA == CblasNoTrans, nb = TransB == CblasNoTrans;
  // The negated equality also turns away a NaN beta.
  if (A != B || M != N || lda != ldb || !(beta == T(0)) || na == nb) return false;
  // Column-major computes op(A)*op(B), row-major op(B)*op(A) on the same memory.
  const int trans = Order == CblasRowMajor ? TransB : TransA;
  // Row-major A*A^T arrives with TransB = CblasTrans, so this forms X^T*X over the column-major
  // view.
  syrk_mt<T>(CblasUpper, trans, N, K, alpha, A, lda, T(0), C, ldc, nthreads);
  // Needs the finished upper triangle; syrk_mt returns only after waiting for its tasks.
  matrix::syreflect<T>(CblasUpper, N, C, ldc);
  return true;
}

template bool gemm_same_array<float>(int, int, int, int, int, int, float, const float *, int,
                                     const float *, int, float, float *, int, int);
template bool gemm_same_array<double>(int, int, int, int, int, int, double, const double *, int,
                                      const double *, int, double, double *, int, int);

}  // namespace qm::l3
