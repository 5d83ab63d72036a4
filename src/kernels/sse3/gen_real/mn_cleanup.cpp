/*
 * Instantiates the cleanup chains and defines the one kernel that joins two summation orders,
 * splitting its rows between lane4 and a chain.
 */
#include "kernels/sse3/gen_real/mn_cleanup.h"

#include "kernels/sse3/gen_real/lane4.h"

namespace qm::sse3 {

template TVX_mmkern_t<float> chain<float, kNClean<72, Start::First>>;
template TVX_mmkern_t<float> chain<float, kNClean<72, Start::C>>;
template TVX_mmkern_t<float> chain<float, kNClean<72, Start::Beta>>;
template TVX_mmkern_t<float> chain<float, kMClean<72, Start::First>>;
template TVX_mmkern_t<float> chain<float, kMClean<72, Start::Beta>>;

template TVX_mmkern_t<double> chain<double, kNClean<60, Start::First>>;
template TVX_mmkern_t<double> chain<double, kNClean<60, Start::C>>;
template TVX_mmkern_t<double> chain<double, kNClean<60, Start::Beta>>;
template TVX_mmkern_t<double> chain<double, kMClean<60, Start::First>>;
template TVX_mmkern_t<double> chain<double, kMClean<60, Start::C>>;
template TVX_mmkern_t<double> chain<double, kMClean<60, Start::Beta>>;

void spMBmm_b1(int M, int N, int K, float alpha, const float *A, int lda, const float *B, int ldb,
               float beta, float *C, int ldc) {
  QM_FIXED_ARG(N == 72 && K == 72 && lda == 72 && ldb == 72);
  // A negative M must stop here: -1 would give M2 = -2, and the chain below would update a row
  // ahead of C.
  if (M <= 0) return;
  const int M2 = M & ~1;
  lane4<Finish::CPlusSum>(M2, 72, 72, alpha, A, 72, B, 72, beta, C, ldc);
  // M = 7 gives M2 = 6: lane4 takes rows 0 to 5 and the chain row 6, at A + 432 and C + 6. With M
  // = 1, lane4 returns at once.
  if (M2 != M)
    chain<float, kMClean<72, Start::C>>(1, 72, 72, alpha, A + idx{72} * M2, 72, B, 72, beta, C + M2, ldc);
}

}  // namespace qm::sse3
