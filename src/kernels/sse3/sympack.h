// Symmetric panel packers: a block of S, stored as one triangle of A, into
// the A-block and B-panel layouts of panels.h (the same layouts pack_a and
// pack_b write, pads included). Only the stored triangle is read: every
// element comes from the side that holds it, so a block may start or end
// anywhere against the diagonal. The aligned forms write whole strips or
// column groups only; the B forms fold the scalar in.
#pragma once

#include "kernels/sse3/panels.h"

namespace qm::sse3 {

// D = &A(i0, k0), Tr = &A(k0, i0); mb x kb block S(i0.., k0..), unscaled.
template <class T, bool Upper, bool Aligned>
T *sy_pack_a(int mb, int kb, int i0, int k0, const T *D, const T *Tr, int lda, T *panel);
// D = &A(k0, c0), Tr = &A(c0, k0); kb x n block s*S(k0.., c0..).
template <class T, bool Upper, bool Aligned>
T *sy_pack_b(int kb, int n, int k0, int c0, const T *D, const T *Tr, int lda, T *panel, T s);

inline constexpr auto &ssyPack_Upper_Aligned = sy_pack_a<float, true, true>;
inline constexpr auto &ssyPack_Upper_Unaligned = sy_pack_a<float, true, false>;
inline constexpr auto &ssyPack_Lower_Aligned = sy_pack_a<float, false, true>;
inline constexpr auto &ssyPack_Lower_Unaligned = sy_pack_a<float, false, false>;
inline constexpr auto &ssyPack_Upper_Aligned_Scl = sy_pack_b<float, true, true>;
inline constexpr auto &ssyPack_Upper_Unaligned_Scl = sy_pack_b<float, true, false>;
inline constexpr auto &ssyPack_Lower_Aligned_Scl = sy_pack_b<float, false, true>;
inline constexpr auto &ssyPack_Lower_Unaligned_Scl = sy_pack_b<float, false, false>;

}  // namespace qm::sse3
