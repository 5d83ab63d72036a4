/*
 * Forms a complex block product from real kernel calls, two on each part of C, the second building
 * on what the first stored.
 */
#include "kernels/sse3/gen_complex/split_product.h"

namespace qm::sse3 {

template <class T>
void split_product(TVX_mmkern_t<T> *k12, TVX_mmkern_t<T> *k3, TVX_mmkern_t<T> *k4, int M, int N, int K,
                   T alpha, const T *A, int lda, const T *B, int ldb, T beta, T *C, int ldc) {
  const T *Ai = A, *Ar = A + idx{lda} * M, *Bi = B, *Br = B + idx{ldb} * N;
  k12(M, N, K, alpha, Ai, lda, Bi, ldb, -beta, C, ldc);
  k12(M, N, K, alpha, Ai, lda, Br, ldb, beta, C + 1, ldc);
  // Must follow call 1, whose stored result it negates. With beta 2, Re C 5, Ai'Bi 3 and Ar'Br 7,
  // call 1 leaves -10 + 3 = -7 and this one 7 + 7 = 14.
  k3(M, N, K, alpha, Ar, lda, Br, ldb, T(-1), C, ldc);
  k4(M, N, K, alpha, Ar, lda, Bi, ldb, T(1), C + 1, ldc);
}

template void split_product<float>(TVX_mmkern_t<float> *, TVX_mmkern_t<float> *, TVX_mmkern_t<float> *, int,
                                   int, int, float, const float *, int, const float *, int, float, float *,
                                   int);
template void split_product<double>(TVX_mmkern_t<double> *, TVX_mmkern_t<double> *, TVX_mmkern_t<double> *,
                                    int, int, int, double, const double *, int, const double *, int, double,
                                    double *, int);

}  // namespace qm::sse3
