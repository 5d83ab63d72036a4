/*
 * Runs the triangular multiply by handing its arguments unchanged to tri_mt, the driver template
 * it shares with the solve; Kind::multiply is what sets the two apart.
 */
#include "level3/tri/driver.h"
#include "level3/tri/trsm_mt.h"

namespace qm::tri {

template <class T>
void trmm_mt(int Side, int Uplo, int TransA, int Diag, int M, int N, Scalar<T> alpha, const T *A,
             int lda, T *B, int ldb, int nthreads) {
  tri_mt<Kind::multiply, T>(Side, Uplo, TransA, Diag, M, N, alpha, A, lda, B, ldb, nthreads);
}

// The header holds no body for trmm_mt, so other files link against these four instances, and
// another element type needs its own line here. Alpha's type must match Scalar of the element
// type.
template void trmm_mt<float>(int, int, int, int, int, int, float, const float *, int, float *,
                             int, int);
template void trmm_mt<double>(int, int, int, int, int, int, double, const double *, int, double *,
                              int, int);
template void trmm_mt<ccomplex>(int, int, int, int, int, int, const ccomplex *, const ccomplex *,
                                int, ccomplex *, int, int);
template void trmm_mt<zcomplex>(int, int, int, int, int, int, const zcomplex *, const zcomplex *,
                                int, zcomplex *, int, int);

}  // namespace qm::tri
