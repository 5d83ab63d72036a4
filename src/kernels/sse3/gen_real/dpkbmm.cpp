/*
 * Serves K cleanup by picking the kernel for K and passing it the whole argument list unchanged.
 */
#include "kernels/sse3/gen_real/dpkbmm.h"

#include "kernels/sse3/gen_real/chain.h"

namespace qm::sse3 {

template TVX_mmkern_t<double> chain<double, kGenericK<>>;

void dpKBmm(int M, int N, int K, double alpha, const double *A, int lda, const double *B, int ldb,
            double beta, double *C, int ldc) {
  dpk::pick(K)(M, N, K, alpha, A, lda, B, ldb, beta, C, ldc);
}

}  // namespace qm::sse3
