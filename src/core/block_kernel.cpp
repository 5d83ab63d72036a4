/*
 * Builds the complex product of two full blocks from four real kernel calls, each fed one plane of
 * A and one of B. The body of CNBmm is here, so the instantiations at the end, NB 80 for float and
 * 52 for double, are what other sources link against.
 */
#include "core/block_kernel.h"

#include "kernels/sse3/gen_real/chain.h"

namespace qm::core {

template <class R, int NB, BlockBeta BB>
void CNBmm(int M, int N, int K, R alpha, const R *A, int lda, const R *B, int ldb, R beta, R *C, int ldc) {
  constexpr idx plane = idx{NB} * NB;
  constexpr auto &b0 = block_kernel<R, NB, kBlockB0<R>>;
  constexpr auto &b1 = block_kernel<R, NB, Start::C>;
  constexpr auto &bX = block_kernel<R, NB, Start::Beta>;
  // The imaginary plane comes first in a split block, the real one NB·NB reals later (6400 for NB
  // 80), while C holds each real part first.
  const R *Ai = A, *Ar = A + plane, *Bi = B, *Br = B + plane;
  R *Cr = C, *Ci = C + 1;
  if constexpr (BB == BlockBeta::B0) {
    b0(M, N, K, alpha, Ai, lda, Bi, ldb, R(0), Cr, ldc);
    b0(M, N, K, alpha, Ai, lda, Br, ldb, R(0), Ci, ldc);
  } else if constexpr (BB == BlockBeta::B1) {
    bX(M, N, K, alpha, Ai, lda, Bi, ldb, R(-1), Cr, ldc);
    b1(M, N, K, alpha, Ai, lda, Br, ldb, R(1), Ci, ldc);
  } else {
    bX(M, N, K, alpha, Ai, lda, Bi, ldb, -beta, Cr, ldc);
    bX(M, N, K, alpha, Ai, lda, Br, ldb, beta, Ci, ldc);
  }
  // Must follow the first call, whose result it subtracts: with beta 1, c = 10, Ai·Bi = 3 and
  // Ar·Br = 5, that call leaves 3 - 10 = -7 and this one 5 + 7 = 12, which is 10 + 5 - 3.
  bX(M, N, K, alpha, Ar, lda, Br, ldb, R(-1), Cr, ldc);
  b1(M, N, K, alpha, Ar, lda, Bi, ldb, R(1), Ci, ldc);
}

}  // namespace qm::core

namespace qm::sse3 {
template TVX_mmkern_t<float> chain<float, core::kSplitBlock<80, Start::Zero>>;
template TVX_mmkern_t<float> chain<float, core::kSplitBlock<80, Start::C>>;
template TVX_mmkern_t<float> chain<float, core::kSplitBlock<80, Start::Beta>>;
template TVX_mmkern_t<double> chain<double, core::kSplitBlock<52, Start::First>>;
template TVX_mmkern_t<double> chain<double, core::kSplitBlock<52, Start::C>>;
template TVX_mmkern_t<double> chain<double, core::kSplitBlock<52, Start::Beta>>;
}  // namespace qm::sse3

namespace qm::core {
template TVX_mmkern_t<float> CNBmm<float, 80, BlockBeta::B0>;
template TVX_mmkern_t<float> CNBmm<float, 80, BlockBeta::B1>;
template TVX_mmkern_t<float> CNBmm<float, 80, BlockBeta::BX>;
template TVX_mmkern_t<double> CNBmm<double, 52, BlockBeta::B0>;
template TVX_mmkern_t<double> CNBmm<double, 52, BlockBeta::B1>;
template TVX_mmkern_t<double> CNBmm<double, 52, BlockBeta::BX>;
}  // namespace qm::core
