/*
 * Runs the triangular solve through tri_mt with Kind::solve and exports it for double and float as
 * dtrsmMT and strsmMT. Both wrappers call trsm_mt, which passes everything on unchanged. The
 * complex instances have no wrapper here.
 */
#include "level3/tri/trsm_mt.h"

#include <quelmor/level3.h>

#include "level3/tri/driver.h"

namespace qm::tri {

template <class T>
void trsm_mt(int Side, int Uplo, int TransA, int Diag, int M, int N, Scalar<T> alpha, const T *A,
             int lda, T *B, int ldb, int nthreads) {
  tri_mt<Kind::solve, T>(Side, Uplo, TransA, Diag, M, N, alpha, A, lda, B, ldb, nthreads);
}

// These instances supply the bodies that trsm_mt.h leaves out; callers in other files need them to
// link.
template void trsm_mt<float>(int, int, int, int, int, int, float, const float *, int, float *, int,
                             int);
template void trsm_mt<double>(int, int, int, int, int, int, double, const double *, int, double *,
                              int, int);
template void trsm_mt<ccomplex>(int, int, int, int, int, int, const ccomplex *, const ccomplex *,
                                int, ccomplex *, int, int);
template void trsm_mt<zcomplex>(int, int, int, int, int, int, const zcomplex *, const zcomplex *,
                                int, zcomplex *, int, int);

}  // namespace qm::tri

// Defined outside the namespace, hence the qualified call. The CBLAS enums convert implicitly to
// the int parameters of the template. There is no Order argument, and alpha goes by value.
QM_API void dtrsmMT(const enum CBLAS_SIDE Side, const enum CBLAS_UPLO Uplo,
                    const enum CBLAS_TRANSPOSE TransA, const enum CBLAS_DIAG Diag, const int M,
                    const int N, const double alpha, const double *A, const int lda, double *B,
                    const int ldb, const int nthreads) {
  qm::tri::trsm_mt<double>(Side, Uplo, TransA, Diag, M, N, alpha, A, lda, B, ldb, nthreads);
}

// The float twin keeps alpha in single precision all the way down.
QM_API void strsmMT(const enum CBLAS_SIDE Side, const enum CBLAS_UPLO Uplo,
                    const enum CBLAS_TRANSPOSE TransA, const enum CBLAS_DIAG Diag, const int M,
                    const int N, const float alpha, const float *A, const int lda, float *B,
                    const int ldb, const int nthreads) {
  qm::tri::trsm_mt<float>(Side, Uplo, TransA, Diag, M, N, alpha, A, lda, B, ldb, nthreads);
}
