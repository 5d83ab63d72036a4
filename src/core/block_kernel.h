// The full-block kernels of the copy-to-block engine and the complex block
// products made of them.
//
// TVX_?JIK<NB>x<NB>x<NB>TN<NB>x<NB>x0_a1_b{0,1,X}: one real NB x NB x NB
// product on a plane of a full A block and a plane of a full B block (split
// layout, lda = ldb = NB built in) into one part of an interleaved complex
// C block: c(i, j) at C + 2i + 2·ldc·j, the other part neither read nor
// written. Each element is one running sum in ascending k, every product
// and addition rounded on its own: b0 starts at +0 (single complex) or at
// the first product (double complex) and never reads C, b1 starts at c and
// bX at beta·c. Column pairs outermost, 4 x 2 register blocks, one
// non-temporal hint per block at the next NB·NB reals after A (8 reals
// further each block); the double-complex b0 also hints the C column heads
// it is about to write. M, N, K, alpha, lda and ldb are not read.
//
// TVX_?CNBmm_b{0,1,X}: the complex product of one full A block by one full
// B block into an NB x NB block of C, as four kernel calls on the planes
// (Ai, Bi -> Re C; Ai, Br -> Im C; Ar, Br -> Re C with -1; Ar, Bi -> Im C):
//   b0: b0, b0, bX(-1), b1   C := A·B, C not read
//   b1: bX(-1), b1, bX(-1), b1   C := A·B + C
//   bX: bX(-beta), bX(beta), bX(-1), b1   C := A·B + beta·C, beta real
// The first call leaves the negated partial real part, the third turns it
// back while adding Ar·Br.
#pragma once

#include "common/defs.h"
#include "kernels/sse3/gen_real/mmkern.h"

namespace qm::core {

using qm::sse3::Start;

template <int NB, Start S>
inline constexpr qm::sse3::Plan kSplitBlock{.start = S, .m = NB, .n = NB, .k = NB, .cs = 2, .pf_step = 8,
                                            .pf_c = S == Start::First, .whole = true};

template <class R, int NB, Start S>
inline constexpr auto &block_kernel = qm::sse3::chain<R, kSplitBlock<NB, S>>;

// The b0 kernel's start: +0 in single complex, the first product in double.
template <class R>
inline constexpr Start kBlockB0 = sizeof(R) == sizeof(float) ? Start::Zero : Start::First;

enum class BlockBeta : unsigned char { B0, B1, BX };

template <class R, int NB, BlockBeta BB>
void CNBmm(int M, int N, int K, R alpha, const R *A, int lda, const R *B, int ldb, R beta, R *C, int ldc);

}  // namespace qm::core

inline constexpr auto &TVX_cJIK80x80x80TN80x80x0_a1_b0 = qm::core::block_kernel<float, 80, qm::core::Start::Zero>;
inline constexpr auto &TVX_cJIK80x80x80TN80x80x0_a1_b1 = qm::core::block_kernel<float, 80, qm::core::Start::C>;
inline constexpr auto &TVX_cJIK80x80x80TN80x80x0_a1_bX = qm::core::block_kernel<float, 80, qm::core::Start::Beta>;
inline constexpr auto &TVX_zJIK52x52x52TN52x52x0_a1_b0 = qm::core::block_kernel<double, 52, qm::core::Start::First>;
inline constexpr auto &TVX_zJIK52x52x52TN52x52x0_a1_b1 = qm::core::block_kernel<double, 52, qm::core::Start::C>;
inline constexpr auto &TVX_zJIK52x52x52TN52x52x0_a1_bX = qm::core::block_kernel<double, 52, qm::core::Start::Beta>;

inline constexpr auto &TVX_cCNBmm_b0 = qm::core::CNBmm<float, 80, qm::core::BlockBeta::B0>;
inline constexpr auto &TVX_cCNBmm_b1 = qm::core::CNBmm<float, 80, qm::core::BlockBeta::B1>;
inline constexpr auto &TVX_cCNBmm_bX = qm::core::CNBmm<float, 80, qm::core::BlockBeta::BX>;
inline constexpr auto &TVX_zCNBmm_b0 = qm::core::CNBmm<double, 52, qm::core::BlockBeta::B0>;
inline constexpr auto &TVX_zCNBmm_b1 = qm::core::CNBmm<double, 52, qm::core::BlockBeta::B1>;
inline constexpr auto &TVX_zCNBmm_bX = qm::core::CNBmm<double, 52, qm::core::BlockBeta::BX>;
