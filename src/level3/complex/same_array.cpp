/*
 * Forms one triangle of a symmetric product, then mirrors it in place to fill C.
 */
#include "level3/complex/same_array.h"

#include "level3/complex/crank_mt.h"
#include "matrix/syreflect.h"

namespace qm::l3c {

template <class T>
void rank_k_same_array(int Trans, int N, int K, const T *alpha, const T *A, int lda, const T *beta, T *C,
                       int ldc) {
  // Any Trans but 111, even 113, becomes a plain transpose, so nothing is conjugated.
  syrk_driver<T>(CblasUpper, Trans == CblasNoTrans ? CblasNoTrans : CblasTrans, N, K, alpha, A, lda, beta, C,
                 ldc);
  // Must run second: it copies the finished upper triangle down, e.g. C(0,2) into C(2,0).
  matrix::syreflect<T>(CblasUpper, N, C, ldc);
}

template void rank_k_same_array<ccomplex>(int, int, int, const ccomplex *, const ccomplex *, int, const ccomplex *,
                                          ccomplex *, int);
template void rank_k_same_array<zcomplex>(int, int, int, const zcomplex *, const zcomplex *, int, const zcomplex *,
                                          zcomplex *, int);

}  // namespace qm::l3c
