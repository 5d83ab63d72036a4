// Complex M- and N-cleanup block products on split blocks: M (or N) at run
// time, the other two sizes the block size (80 single complex, 52 double
// complex), four real kernel calls each (split_product.h). Calls 1 and 2
// use the family's b0 kernel in the _b0 products (C not read) and its bX
// kernel otherwise; call 3 is bX with beta -1, call 4 b1. A _b1 product is
// its _bX sibling: it applies the beta it is given.
#pragma once

#include "kernels/sse3/gen_complex/split_product.h"
#include "kernels/sse3/gen_real/plans.h"

namespace qm::sse3 {

// The real kernels (TVX_?JIK0x<NB>x<NB>TN<NB>x<NB>x0_a1_b? for M cleanup,
// TVX_?JIK<NB>x0x<NB>TN<NB>x<NB>x0_a1_b? for N cleanup) update one part of
// the interleaved C (stride 2). The single-complex b0 sums start at +0, the
// double-complex ones at their first products.
template <class T>
inline constexpr Start kB0Start = sizeof(T) == sizeof(float) ? Start::Zero : Start::First;

template <class T, int NB, Start S>
inline constexpr auto &mclean = chain<T, kMClean<NB, S, 2>>;
template <class T, int NB, Start S>
inline constexpr auto &nclean = chain<T, kNClean<NB, S, 2>>;

// Calls 1 and 2 with the kernel of start S12 (b0 or bX), 3 with bX, 4 with b1.
template <class T, int NB, Start S12>
inline constexpr auto &pMBmm = split_block<T, &mclean<T, NB, S12>, &mclean<T, NB, Start::Beta>, &mclean<T, NB, Start::C>>;
template <class T, int NB, Start S12>
inline constexpr auto &pNBmm = split_block<T, &nclean<T, NB, S12>, &nclean<T, NB, Start::Beta>, &nclean<T, NB, Start::C>>;

}  // namespace qm::sse3

inline constexpr auto &TVX_cpMBmm_b0 = qm::sse3::pMBmm<float, 80, qm::sse3::kB0Start<float>>;
inline constexpr auto &TVX_cpMBmm_b1 = qm::sse3::pMBmm<float, 80, qm::sse3::Start::Beta>;
inline constexpr auto &TVX_cpMBmm_bX = qm::sse3::pMBmm<float, 80, qm::sse3::Start::Beta>;
inline constexpr auto &TVX_cpNBmm_b0 = qm::sse3::pNBmm<float, 80, qm::sse3::kB0Start<float>>;
inline constexpr auto &TVX_cpNBmm_b1 = qm::sse3::pNBmm<float, 80, qm::sse3::Start::Beta>;
inline constexpr auto &TVX_cpNBmm_bX = qm::sse3::pNBmm<float, 80, qm::sse3::Start::Beta>;
inline constexpr auto &TVX_zpMBmm_b0 = qm::sse3::pMBmm<double, 52, qm::sse3::kB0Start<double>>;
inline constexpr auto &TVX_zpMBmm_b1 = qm::sse3::pMBmm<double, 52, qm::sse3::Start::Beta>;
inline constexpr auto &TVX_zpMBmm_bX = qm::sse3::pMBmm<double, 52, qm::sse3::Start::Beta>;
inline constexpr auto &TVX_zpNBmm_b0 = qm::sse3::pNBmm<double, 52, qm::sse3::kB0Start<double>>;
inline constexpr auto &TVX_zpNBmm_b1 = qm::sse3::pNBmm<double, 52, qm::sse3::Start::Beta>;
inline constexpr auto &TVX_zpNBmm_bX = qm::sse3::pNBmm<double, 52, qm::sse3::Start::Beta>;
