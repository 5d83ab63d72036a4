// The baseline complex packers: blocks of op(A) into zgePanelA/cgePanelA
// and panels of s*op(B) into zgePanelB/cgePanelB (layouts in cpanels.h).
// The aligned A packers write whole strips only; the B packers of both
// forms write the same panel. Nothing is written for an empty block.
#pragma once

#include "kernels/sse3/complex/cpanels.h"

namespace qm::sse3 {

// A points at the block's first element and lda is the stride of the matrix as stored; under a
// transpose, element (i, k) is read at A[k + i*lda]. The panel needs c_a_panel_elems() reals: in
// single complex, mb = 6 and kb = 3 take 24 for one strip and 16 for two padded rows, 40 together.
template <class T, int Op, bool Aligned>
void cpack_a(int mb, int kb, const T *A, int lda, real_t<T> *panel);
// The panel takes n times c_b_col_elems(kb) reals: for kb = 3 and n = 2, 12 in double complex and
// 24 in single, where each part is stored twice.
template <class T, int Op, bool Aligned>
void cpack_b(int kb, int n, const T *B, int ldb, real_t<T> *panel, const T *s);

// Each name is a reference to one instantiation, so a call through it adds no wrapper.
inline constexpr auto &zgePack_A_NoTran_Aligned = cpack_a<zcomplex, kNoTran, true>;
inline constexpr auto &zgePack_A_NoTran_Unaligned = cpack_a<zcomplex, kNoTran, false>;
inline constexpr auto &zgePack_A_Tran_Aligned = cpack_a<zcomplex, kTran, true>;
inline constexpr auto &zgePack_A_Tran_Unaligned = cpack_a<zcomplex, kTran, false>;
inline constexpr auto &zgePack_A_ConjTran_Aligned = cpack_a<zcomplex, kConjTran, true>;
inline constexpr auto &zgePack_A_ConjTran_Unaligned = cpack_a<zcomplex, kConjTran, false>;
inline constexpr auto &zgePack_B_NoTran_Aligned = cpack_b<zcomplex, kNoTran, true>;
inline constexpr auto &zgePack_B_NoTran_Unaligned = cpack_b<zcomplex, kNoTran, false>;
inline constexpr auto &zgePack_B_Tran_Aligned = cpack_b<zcomplex, kTran, true>;
inline constexpr auto &zgePack_B_Tran_Unaligned = cpack_b<zcomplex, kTran, false>;
inline constexpr auto &zgePack_B_ConjTran_Aligned = cpack_b<zcomplex, kConjTran, true>;
inline constexpr auto &zgePack_B_ConjTran_Unaligned = cpack_b<zcomplex, kConjTran, false>;
// Strips are four rows high here, so an aligned A packer given mb = 6 writes rows 0-3 only.
inline constexpr auto &cgePack_A_NoTran_Aligned = cpack_a<ccomplex, kNoTran, true>;
inline constexpr auto &cgePack_A_NoTran_Unaligned = cpack_a<ccomplex, kNoTran, false>;
inline constexpr auto &cgePack_A_Tran_Aligned = cpack_a<ccomplex, kTran, true>;
inline constexpr auto &cgePack_A_Tran_Unaligned = cpack_a<ccomplex, kTran, false>;
inline constexpr auto &cgePack_A_ConjTran_Aligned = cpack_a<ccomplex, kConjTran, true>;
inline constexpr auto &cgePack_A_ConjTran_Unaligned = cpack_a<ccomplex, kConjTran, false>;
inline constexpr auto &cgePack_B_NoTran_Aligned = cpack_b<ccomplex, kNoTran, true>;
inline constexpr auto &cgePack_B_NoTran_Unaligned = cpack_b<ccomplex, kNoTran, false>;
inline constexpr auto &cgePack_B_Tran_Aligned = cpack_b<ccomplex, kTran, true>;
inline constexpr auto &cgePack_B_Tran_Unaligned = cpack_b<ccomplex, kTran, false>;
inline constexpr auto &cgePack_B_ConjTran_Aligned = cpack_b<ccomplex, kConjTran, true>;
inline constexpr auto &cgePack_B_ConjTran_Unaligned = cpack_b<ccomplex, kConjTran, false>;

}  // namespace qm::sse3
