#include "kernels/sse3/gen_complex/cz_mnclean.h"

#include "kernels/sse3/gen_real/chain.h"

namespace qm::sse3 {

template <class T, TVX_mmkern_t<T> *K12, TVX_mmkern_t<T> *K3, TVX_mmkern_t<T> *K4>
void split_block(int M, int N, int K, T alpha, const T *A, int lda, const T *B, int ldb, T beta, T *C,
                 int ldc) {
  split_product<T>(K12, K3, K4, M, N, K, alpha, A, lda, B, ldb, beta, C, ldc);
}

template TVX_mmkern_t<float> split_block<float, &mclean_b0<float, 80>, &mclean_bX<float, 80>, &mclean_b1<float, 80>>;
template TVX_mmkern_t<float> split_block<float, &mclean_bX<float, 80>, &mclean_bX<float, 80>, &mclean_b1<float, 80>>;
template TVX_mmkern_t<float> split_block<float, &nclean_b0<float, 80>, &nclean_bX<float, 80>, &nclean_b1<float, 80>>;
template TVX_mmkern_t<float> split_block<float, &nclean_bX<float, 80>, &nclean_bX<float, 80>, &nclean_b1<float, 80>>;
template TVX_mmkern_t<double> split_block<double, &mclean_b0<double, 52>, &mclean_bX<double, 52>, &mclean_b1<double, 52>>;
template TVX_mmkern_t<double> split_block<double, &mclean_bX<double, 52>, &mclean_bX<double, 52>, &mclean_b1<double, 52>>;
template TVX_mmkern_t<double> split_block<double, &nclean_b0<double, 52>, &nclean_bX<double, 52>, &nclean_b1<double, 52>>;
template TVX_mmkern_t<double> split_block<double, &nclean_bX<double, 52>, &nclean_bX<double, 52>, &nclean_b1<double, 52>>;

}  // namespace qm::sse3
