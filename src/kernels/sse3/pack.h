// The baseline panel packers: a block of op(A) unscaled, or a panel of
// s*op(B), into the layouts of panels.h. The aligned forms take whole
// strips (A) or whole column groups (B) only and return at once for an
// empty block; the unaligned forms also write the leftover rows or
// columns. Both return the end of what they wrote.
//
// Pads as written: double A rows 0.0, double B columns s*0.0, float B
// columns the pair (s*0.0, s*0.0); float A rows leave their 1 to 3 pad
// slots unwritten. No kernel reads a pad.
#pragma once

#include "kernels/sse3/panels.h"

namespace qm::sse3 {

template <class T, bool Tran, bool Aligned>
T *pack_a(int mb, int kb, const T *A, int lda, T *panel);
template <class T, bool Tran, bool Aligned>
T *pack_b(int kb, int n, const T *B, int ldb, T *panel, T s);

inline constexpr auto &dgePack_A_NoTran_Aligned = pack_a<double, false, true>;
inline constexpr auto &dgePack_A_Tran_Aligned = pack_a<double, true, true>;
inline constexpr auto &dgePack_A_NoTran_Unaligned = pack_a<double, false, false>;
inline constexpr auto &dgePack_A_Tran_Unaligned = pack_a<double, true, false>;
inline constexpr auto &dgePack_B_NoTran_Aligned = pack_b<double, false, true>;
inline constexpr auto &dgePack_B_Tran_Aligned = pack_b<double, true, true>;
inline constexpr auto &dgePack_B_NoTran_Unaligned = pack_b<double, false, false>;
inline constexpr auto &dgePack_B_Tran_Unaligned = pack_b<double, true, false>;
inline constexpr auto &sgePack_A_NoTran_Aligned = pack_a<float, false, true>;
inline constexpr auto &sgePack_A_Tran_Aligned = pack_a<float, true, true>;
inline constexpr auto &sgePack_A_NoTran_Unaligned = pack_a<float, false, false>;
inline constexpr auto &sgePack_A_Tran_Unaligned = pack_a<float, true, false>;
inline constexpr auto &sgePack_B_NoTran_Aligned = pack_b<float, false, true>;
inline constexpr auto &sgePack_B_Tran_Aligned = pack_b<float, true, true>;
inline constexpr auto &sgePack_B_NoTran_Unaligned = pack_b<float, false, false>;
inline constexpr auto &sgePack_B_Tran_Unaligned = pack_b<float, true, false>;

}  // namespace qm::sse3
