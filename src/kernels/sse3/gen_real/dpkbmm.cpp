#include "kernels/sse3/gen_real/dpkbmm.h"

#include "kernels/sse3/gen_real/chain.h"

namespace qm::sse3 {

template TVX_mmkern_t<double> chain<double, kGenericK>;

namespace dpk {
namespace {
template <std::size_t... I>
constexpr std::array<TVX_mmkern_t<double> *, sizeof...(I)> table(std::index_sequence<I...>) {
  return {&dfixedK<kLo + int(I)>...};
}
}  // namespace
constexpr std::array<TVX_mmkern_t<double> *, kHi - kLo + 1> mmfunc =
    table(std::make_index_sequence<kHi - kLo + 1>{});
}  // namespace dpk

// A K outside the table (above 60, or below 8) goes to the generic kernel,
// which reads K, lda and ldb and so computes any depth.
void dpKBmm(int M, int N, int K, double alpha, const double *A, int lda, const double *B, int ldb,
            double beta, double *C, int ldc) {
  if (K >= dpk::kLo && K <= dpk::kHi)
    dpk::mmfunc[K - dpk::kLo](M, N, K, alpha, A, lda, B, ldb, beta, C, ldc);
  else
    chain<double, kGenericK>(M, N, K, alpha, A, lda, B, ldb, beta, C, ldc);
}

}  // namespace qm::sse3
