#include "kernels/sse3/gen_complex/cz_mnclean.h"

#include "kernels/sse3/gen_real/chain.h"

namespace qm::sse3 {

template <class T, TVX_mmkern_t<T> *K12, TVX_mmkern_t<T> *K3, TVX_mmkern_t<T> *K4>
void split_block(int M, int N, int K, T alpha, const T *A, int lda, const T *B, int ldb, T beta, T *C,
                 int ldc) {
  split_product<T>(K12, K3, K4, M, N, K, alpha, A, lda, B, ldb, beta, C, ldc);
}

template TVX_mmkern_t<float> split_block<float, &mclean<float, 80, kB0Start<float>>, &mclean<float, 80, Start::Beta>,
                                          &mclean<float, 80, Start::C>>;
template TVX_mmkern_t<float> split_block<float, &mclean<float, 80, Start::Beta>, &mclean<float, 80, Start::Beta>,
                                          &mclean<float, 80, Start::C>>;
template TVX_mmkern_t<float> split_block<float, &nclean<float, 80, kB0Start<float>>, &nclean<float, 80, Start::Beta>,
                                          &nclean<float, 80, Start::C>>;
template TVX_mmkern_t<float> split_block<float, &nclean<float, 80, Start::Beta>, &nclean<float, 80, Start::Beta>,
                                          &nclean<float, 80, Start::C>>;
template TVX_mmkern_t<double> split_block<double, &mclean<double, 52, kB0Start<double>>, &mclean<double, 52, Start::Beta>,
                                          &mclean<double, 52, Start::C>>;
template TVX_mmkern_t<double> split_block<double, &mclean<double, 52, Start::Beta>, &mclean<double, 52, Start::Beta>,
                                          &mclean<double, 52, Start::C>>;
template TVX_mmkern_t<double> split_block<double, &nclean<double, 52, kB0Start<double>>, &nclean<double, 52, Start::Beta>,
                                          &nclean<double, 52, Start::C>>;
template TVX_mmkern_t<double> split_block<double, &nclean<double, 52, Start::Beta>, &nclean<double, 52, Start::Beta>,
                                          &nclean<double, 52, Start::C>>;

}  // namespace qm::sse3
