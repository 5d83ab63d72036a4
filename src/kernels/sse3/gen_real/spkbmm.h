// Single-precision K cleanup: a 72 x 72 block with a short K, and the
// generic kernel for every other shape. The vector paths (four-lane order,
// C last) need K, lda and ldb multiples of 4 and A, B on 16 bytes; the copy
// paths (one running sum per element from +0, C or beta*C) take the rest,
// so the same data can give other last bits on another path.
#pragma once

#include "kernels/sse3/gen_real/mmkern.h"

namespace qm::sse3 {

// The 72 x 72 kernels: C := S, C + S or beta*C + S. They read M, N and K.
template <Finish F>
void spKBmm72(int M, int N, int K, float alpha, const float *A, int lda, const float *B, int ldb,
              float beta, float *C, int ldc);

// The generic kernel: bX, C read for every beta, all sizes at run time.
void sgeneric(int M, int N, int K, float alpha, const float *A, int lda, const float *B, int ldb,
              float beta, float *C, int ldc);
void sgpKBmm(int M, int N, int K, float alpha, const float *A, int lda, const float *B, int ldb,
             float beta, float *C, int ldc);
// M = N = 72 goes to the 72 x 72 kernel of beta (1, 0 or -0, any other);
// every other shape to the generic kernel.
void spKBmm(int M, int N, int K, float alpha, const float *A, int lda, const float *B, int ldb,
            float beta, float *C, int ldc);

}  // namespace qm::sse3

inline constexpr auto &TVX_spKBmm = qm::sse3::spKBmm;
inline constexpr auto &TVX_sgpKBmm = qm::sse3::sgpKBmm;
inline constexpr auto &TVX_sJIK0x0x0TN0x0x0_a1_bX = qm::sse3::sgeneric;
inline constexpr auto &TVX_spKBmm_b0 = qm::sse3::spKBmm72<qm::sse3::Finish::Sum>;
inline constexpr auto &TVX_spKBmm_b1 = qm::sse3::spKBmm72<qm::sse3::Finish::CPlusSum>;
inline constexpr auto &TVX_spKBmm_bX = qm::sse3::spKBmm72<qm::sse3::Finish::BetaCPlusSum>;
