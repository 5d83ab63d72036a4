// Double-precision K cleanup: the generic kernel (K, lda, ldb at run time),
// one fixed-K kernel per K from 8 to 60 (TVX_dJIK0x0x<K>TN<K>x<K>x0_a1_bX,
// K fully written out, its corner routine TVX_dJIK0x0x<K>TN1x1x<K>_a1_bX
// inside), and the dispatcher TVX_dpKBmm with its K-indexed table. Every
// member is the beta*C-first chain, so the same call gives the same bits
// through any member.
#pragma once

#include "kernels/sse3/gen_real/plans.h"

namespace qm::sse3 {

// Entry K - 8 of dpk::mmfunc is TVX_dJIK0x0x<K>TN<K>x<K>x0_a1_bX.
using dpk = KClean<double, 8, 60, 1>;

template <int K>
inline constexpr auto &dfixedK = chain<double, kFixedK<K>>;

void dpKBmm(int M, int N, int K, double alpha, const double *A, int lda, const double *B, int ldb,
            double beta, double *C, int ldc);

}  // namespace qm::sse3

inline constexpr auto &TVX_dJIK0x0x0TN0x0x0_a1_bX = qm::sse3::chain<double, qm::sse3::kGenericK<>>;
inline constexpr auto &TVX_dpKBmm = qm::sse3::dpKBmm;
// The beta entries do not specialise: C is read and scaled through all three.
inline constexpr auto &TVX_dpKBmm_b0 = qm::sse3::dpKBmm;
inline constexpr auto &TVX_dpKBmm_b1 = qm::sse3::dpKBmm;
inline constexpr auto &TVX_dpKBmm_bX = qm::sse3::dpKBmm;
