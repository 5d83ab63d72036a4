#include "kernels/sse3/gen_complex/cz_kclean.h"

#include "kernels/sse3/gen_complex/split_product.h"
#include "kernels/sse3/gen_real/chain.h"

namespace qm::sse3 {

namespace {
// Split planes, C stride 2: not the no-copy kernels of similar names.
inline constexpr auto &TVX_cJIK0x0x0TN0x0x0_a1_bX = chain<float, kGenericK<2>>;
inline constexpr auto &TVX_zJIK0x0x0TN0x0x0_a1_bX = chain<double, kGenericK<2>>;

template <class Family, class T>
TVX_mmkern_t<T> *pick(int K, TVX_mmkern_t<T> *generic) {
  return K >= Family::kLo && K <= Family::kHi ? Family::mmfunc[std::size_t(K - Family::kLo)] : generic;
}
}  // namespace

// The same kernel serves the four calls. A K past the table (above 80 or
// 52, which no engine passes) goes to the generic kernel, never past the
// table's end.
void cpKBmm(int M, int N, int K, float alpha, const float *A, int lda, const float *B, int ldb, float beta,
            float *C, int ldc) {
  TVX_mmkern_t<float> *k = pick<cpk, float>(K, &TVX_cJIK0x0x0TN0x0x0_a1_bX);
  split_product<float>(k, k, k, M, N, K, alpha, A, lda, B, ldb, beta, C, ldc);
}

void zpKBmm(int M, int N, int K, double alpha, const double *A, int lda, const double *B, int ldb,
            double beta, double *C, int ldc) {
  TVX_mmkern_t<double> *k = pick<zpk, double>(K, &TVX_zJIK0x0x0TN0x0x0_a1_bX);
  split_product<double>(k, k, k, M, N, K, alpha, A, lda, B, ldb, beta, C, ldc);
}

}  // namespace qm::sse3
