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

template <class T, int NB>
inline constexpr auto &mclean_b0 = chain<T, kMClean<NB, kB0Start<T>, 2>>;
template <class T, int NB>
inline constexpr auto &mclean_b1 = chain<T, kMClean<NB, Start::C, 2>>;
template <class T, int NB>
inline constexpr auto &mclean_bX = chain<T, kMClean<NB, Start::Beta, 2>>;
template <class T, int NB>
inline constexpr auto &nclean_b0 = chain<T, kNClean<NB, kB0Start<T>, 2>>;
template <class T, int NB>
inline constexpr auto &nclean_b1 = chain<T, kNClean<NB, Start::C, 2>>;
template <class T, int NB>
inline constexpr auto &nclean_bX = chain<T, kNClean<NB, Start::Beta, 2>>;

template <class T, int NB>
inline constexpr auto &pMBmm_b0 = split_block<T, &mclean_b0<T, NB>, &mclean_bX<T, NB>, &mclean_b1<T, NB>>;
template <class T, int NB>
inline constexpr auto &pMBmm_bX = split_block<T, &mclean_bX<T, NB>, &mclean_bX<T, NB>, &mclean_b1<T, NB>>;
template <class T, int NB>
inline constexpr auto &pNBmm_b0 = split_block<T, &nclean_b0<T, NB>, &nclean_bX<T, NB>, &nclean_b1<T, NB>>;
template <class T, int NB>
inline constexpr auto &pNBmm_bX = split_block<T, &nclean_bX<T, NB>, &nclean_bX<T, NB>, &nclean_b1<T, NB>>;

}  // namespace qm::sse3

inline constexpr auto &TVX_cpMBmm_b0 = qm::sse3::pMBmm_b0<float, 80>;
inline constexpr auto &TVX_cpMBmm_b1 = qm::sse3::pMBmm_bX<float, 80>;
inline constexpr auto &TVX_cpMBmm_bX = qm::sse3::pMBmm_bX<float, 80>;
inline constexpr auto &TVX_cpNBmm_b0 = qm::sse3::pNBmm_b0<float, 80>;
inline constexpr auto &TVX_cpNBmm_b1 = qm::sse3::pNBmm_bX<float, 80>;
inline constexpr auto &TVX_cpNBmm_bX = qm::sse3::pNBmm_bX<float, 80>;
inline constexpr auto &TVX_zpMBmm_b0 = qm::sse3::pMBmm_b0<double, 52>;
inline constexpr auto &TVX_zpMBmm_b1 = qm::sse3::pMBmm_bX<double, 52>;
inline constexpr auto &TVX_zpMBmm_bX = qm::sse3::pMBmm_bX<double, 52>;
inline constexpr auto &TVX_zpNBmm_b0 = qm::sse3::pNBmm_b0<double, 52>;
inline constexpr auto &TVX_zpNBmm_b1 = qm::sse3::pNBmm_bX<double, 52>;
inline constexpr auto &TVX_zpNBmm_bX = qm::sse3::pNBmm_bX<double, 52>;
