// Complex K cleanups on split blocks: TVX_cpKBmm (single complex, block
// 80) and TVX_zpKBmm (double complex, block 52) pick one real kernel by K
// and run the four calls of split_product.h with it. The real kernels
// update one part of the interleaved C (C stride 2) with the beta*C-first
// chain: a generic kernel for short K, one fixed-K member per K from 17
// (c) or 34 (z) to the block size. These split-plane kernels share names
// with the no-copy ones but not their data, so their names stay in the
// source file; here they are reached as table entries.
#pragma once

#include "kernels/sse3/gen_real/plans.h"

namespace qm::sse3 {

// Entry K - 17 of cpk::mmfunc is TVX_cJIK0x0x<K>TN<K>x<K>x0_a1_bX; the
// generic kernel TVX_cJIK0x0x0TN0x0x0_a1_bX takes K up to 16.
using cpk = KClean<float, 17, 80, 2>;
// Entry K - 34 of zpk::mmfunc is TVX_zJIK0x0x<K>TN<K>x<K>x0_a1_bX; the
// generic kernel TVX_zJIK0x0x0TN0x0x0_a1_bX takes K up to 33.
using zpk = KClean<double, 34, 52, 2>;

void cpKBmm(int M, int N, int K, float alpha, const float *A, int lda, const float *B, int ldb, float beta,
            float *C, int ldc);
void zpKBmm(int M, int N, int K, double alpha, const double *A, int lda, const double *B, int ldb,
            double beta, double *C, int ldc);

}  // namespace qm::sse3

inline constexpr auto &TVX_cpKBmm = qm::sse3::cpKBmm;
inline constexpr auto &TVX_zpKBmm = qm::sse3::zpKBmm;
