// Partial-block kernels of the real-split engines: a block short in N
// (NB rows, NB deep) or in M (NB columns, NB deep). They write every row
// (N cleanup) or every column (M cleanup) of their built-in extent, so a
// debug build checks the built-in arguments.
#pragma once

#include "kernels/sse3/gen_real/plans.h"

namespace qm::sse3 {

// M cleanup, single precision, beta 1: row pairs in the four-lane order with
// C added last, the last row of an odd M as a chain with C first. Its rows
// are 72 apart and it covers 72 columns, whatever lda and N hold.
void spMBmm_b1(int M, int N, int K, float alpha, const float *A, int lda, const float *B, int ldb,
               float beta, float *C, int ldc);

}  // namespace qm::sse3

inline constexpr auto &TVX_spNBmm_b0 = qm::sse3::chain<float, qm::sse3::kNClean<72, qm::sse3::Start::First>>;
inline constexpr auto &TVX_spNBmm_b1 = qm::sse3::chain<float, qm::sse3::kNClean<72, qm::sse3::Start::C>>;
inline constexpr auto &TVX_spNBmm_bX = qm::sse3::chain<float, qm::sse3::kNClean<72, qm::sse3::Start::Beta>>;

inline constexpr auto &TVX_spMBmm_b0 = qm::sse3::chain<float, qm::sse3::kMClean<72, qm::sse3::Start::First>>;
inline constexpr auto &TVX_spMBmm_b1 = qm::sse3::spMBmm_b1;
inline constexpr auto &TVX_spMBmm_bX = qm::sse3::chain<float, qm::sse3::kMClean<72, qm::sse3::Start::Beta>>;

inline constexpr auto &TVX_dpNBmm_b0 = qm::sse3::chain<double, qm::sse3::kNClean<60, qm::sse3::Start::First>>;
inline constexpr auto &TVX_dpNBmm_b1 = qm::sse3::chain<double, qm::sse3::kNClean<60, qm::sse3::Start::C>>;
inline constexpr auto &TVX_dpNBmm_bX = qm::sse3::chain<double, qm::sse3::kNClean<60, qm::sse3::Start::Beta>>;

inline constexpr auto &TVX_dpMBmm_b0 = qm::sse3::chain<double, qm::sse3::kMClean<60, qm::sse3::Start::First>>;
inline constexpr auto &TVX_dpMBmm_b1 = qm::sse3::chain<double, qm::sse3::kMClean<60, qm::sse3::Start::C>>;
inline constexpr auto &TVX_dpMBmm_bX = qm::sse3::chain<double, qm::sse3::kMClean<60, qm::sse3::Start::Beta>>;
