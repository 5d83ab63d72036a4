// The 24 leaves of the recursive complex TRMM per precision,
// TVX_?trmm{Side}{Uplo}{Trans}{Diag} (M, N, alpha, A, lda, B, ldb): the
// TriLeaf slot of TVX_rtrmm_t. One diagonal block in place:
//   B := alpha·op(A)·B  (Side L, A M×M) or  B := alpha·B·op(A)  (Side R),
// op(A) one of A, Aᵀ, Aᴴ; only the stored triangle of A is read, and not
// its diagonal when it is unit.
//
// From kLeafCopyFrom (41 single, 33 double complex) columns of B (A on the
// left) or rows (on the right) on, the triangle copy of trcopy.h writes a
// full K×K square W, zero in its other triangle, holding op(A)ᵀ on the
// left and op(A) on the right, and the aliased GEMM multiplies in place:
// B := alpha·Wᵀ·B or alpha·B·W. Below that the reference loops of
// ref_trmm.h do it without workspace.
//
// A leaf always completes. When W cannot be had it reports that ("va")
// and when the aliased GEMM fails (it has reported, B as it was) it says
// nothing more; either way it then finishes through the reference loops:
// the same product, rounded in their order. Alpha is read at entry and
// not tested.
#pragma once

#include "core/records.h"
#include "core/ref_options.h"

namespace qm::core {

template <class T, Side S, Uplo U, Trans Tr, Diag D>
void trmm_leaf(int M, int N, const void *alpha, const void *A, int lda, void *B, int ldb);

}  // namespace qm::core

inline constexpr qm::core::TriLeaf &TVX_ctrmmLLNN = qm::core::trmm_leaf<
    qm::ccomplex, qm::core::Side::L, qm::core::Uplo::L, qm::core::Trans::N, qm::core::Diag::N>;
inline constexpr qm::core::TriLeaf &TVX_ctrmmLLNU = qm::core::trmm_leaf<
    qm::ccomplex, qm::core::Side::L, qm::core::Uplo::L, qm::core::Trans::N, qm::core::Diag::U>;
inline constexpr qm::core::TriLeaf &TVX_ctrmmLLTN = qm::core::trmm_leaf<
    qm::ccomplex, qm::core::Side::L, qm::core::Uplo::L, qm::core::Trans::T, qm::core::Diag::N>;
inline constexpr qm::core::TriLeaf &TVX_ctrmmLLTU = qm::core::trmm_leaf<
    qm::ccomplex, qm::core::Side::L, qm::core::Uplo::L, qm::core::Trans::T, qm::core::Diag::U>;
inline constexpr qm::core::TriLeaf &TVX_ctrmmLLCN = qm::core::trmm_leaf<
    qm::ccomplex, qm::core::Side::L, qm::core::Uplo::L, qm::core::Trans::C, qm::core::Diag::N>;
inline constexpr qm::core::TriLeaf &TVX_ctrmmLLCU = qm::core::trmm_leaf<
    qm::ccomplex, qm::core::Side::L, qm::core::Uplo::L, qm::core::Trans::C, qm::core::Diag::U>;
inline constexpr qm::core::TriLeaf &TVX_ctrmmLUNN = qm::core::trmm_leaf<
    qm::ccomplex, qm::core::Side::L, qm::core::Uplo::U, qm::core::Trans::N, qm::core::Diag::N>;
inline constexpr qm::core::TriLeaf &TVX_ctrmmLUNU = qm::core::trmm_leaf<
    qm::ccomplex, qm::core::Side::L, qm::core::Uplo::U, qm::core::Trans::N, qm::core::Diag::U>;
inline constexpr qm::core::TriLeaf &TVX_ctrmmLUTN = qm::core::trmm_leaf<
    qm::ccomplex, qm::core::Side::L, qm::core::Uplo::U, qm::core::Trans::T, qm::core::Diag::N>;
inline constexpr qm::core::TriLeaf &TVX_ctrmmLUTU = qm::core::trmm_leaf<
    qm::ccomplex, qm::core::Side::L, qm::core::Uplo::U, qm::core::Trans::T, qm::core::Diag::U>;
inline constexpr qm::core::TriLeaf &TVX_ctrmmLUCN = qm::core::trmm_leaf<
    qm::ccomplex, qm::core::Side::L, qm::core::Uplo::U, qm::core::Trans::C, qm::core::Diag::N>;
inline constexpr qm::core::TriLeaf &TVX_ctrmmLUCU = qm::core::trmm_leaf<
    qm::ccomplex, qm::core::Side::L, qm::core::Uplo::U, qm::core::Trans::C, qm::core::Diag::U>;
inline constexpr qm::core::TriLeaf &TVX_ctrmmRLNN = qm::core::trmm_leaf<
    qm::ccomplex, qm::core::Side::R, qm::core::Uplo::L, qm::core::Trans::N, qm::core::Diag::N>;
inline constexpr qm::core::TriLeaf &TVX_ctrmmRLNU = qm::core::trmm_leaf<
    qm::ccomplex, qm::core::Side::R, qm::core::Uplo::L, qm::core::Trans::N, qm::core::Diag::U>;
inline constexpr qm::core::TriLeaf &TVX_ctrmmRLTN = qm::core::trmm_leaf<
    qm::ccomplex, qm::core::Side::R, qm::core::Uplo::L, qm::core::Trans::T, qm::core::Diag::N>;
inline constexpr qm::core::TriLeaf &TVX_ctrmmRLTU = qm::core::trmm_leaf<
    qm::ccomplex, qm::core::Side::R, qm::core::Uplo::L, qm::core::Trans::T, qm::core::Diag::U>;
inline constexpr qm::core::TriLeaf &TVX_ctrmmRLCN = qm::core::trmm_leaf<
    qm::ccomplex, qm::core::Side::R, qm::core::Uplo::L, qm::core::Trans::C, qm::core::Diag::N>;
inline constexpr qm::core::TriLeaf &TVX_ctrmmRLCU = qm::core::trmm_leaf<
    qm::ccomplex, qm::core::Side::R, qm::core::Uplo::L, qm::core::Trans::C, qm::core::Diag::U>;
inline constexpr qm::core::TriLeaf &TVX_ctrmmRUNN = qm::core::trmm_leaf<
    qm::ccomplex, qm::core::Side::R, qm::core::Uplo::U, qm::core::Trans::N, qm::core::Diag::N>;
inline constexpr qm::core::TriLeaf &TVX_ctrmmRUNU = qm::core::trmm_leaf<
    qm::ccomplex, qm::core::Side::R, qm::core::Uplo::U, qm::core::Trans::N, qm::core::Diag::U>;
inline constexpr qm::core::TriLeaf &TVX_ctrmmRUTN = qm::core::trmm_leaf<
    qm::ccomplex, qm::core::Side::R, qm::core::Uplo::U, qm::core::Trans::T, qm::core::Diag::N>;
inline constexpr qm::core::TriLeaf &TVX_ctrmmRUTU = qm::core::trmm_leaf<
    qm::ccomplex, qm::core::Side::R, qm::core::Uplo::U, qm::core::Trans::T, qm::core::Diag::U>;
inline constexpr qm::core::TriLeaf &TVX_ctrmmRUCN = qm::core::trmm_leaf<
    qm::ccomplex, qm::core::Side::R, qm::core::Uplo::U, qm::core::Trans::C, qm::core::Diag::N>;
inline constexpr qm::core::TriLeaf &TVX_ctrmmRUCU = qm::core::trmm_leaf<
    qm::ccomplex, qm::core::Side::R, qm::core::Uplo::U, qm::core::Trans::C, qm::core::Diag::U>;
inline constexpr qm::core::TriLeaf &TVX_ztrmmLLNN = qm::core::trmm_leaf<
    qm::zcomplex, qm::core::Side::L, qm::core::Uplo::L, qm::core::Trans::N, qm::core::Diag::N>;
inline constexpr qm::core::TriLeaf &TVX_ztrmmLLNU = qm::core::trmm_leaf<
    qm::zcomplex, qm::core::Side::L, qm::core::Uplo::L, qm::core::Trans::N, qm::core::Diag::U>;
inline constexpr qm::core::TriLeaf &TVX_ztrmmLLTN = qm::core::trmm_leaf<
    qm::zcomplex, qm::core::Side::L, qm::core::Uplo::L, qm::core::Trans::T, qm::core::Diag::N>;
inline constexpr qm::core::TriLeaf &TVX_ztrmmLLTU = qm::core::trmm_leaf<
    qm::zcomplex, qm::core::Side::L, qm::core::Uplo::L, qm::core::Trans::T, qm::core::Diag::U>;
inline constexpr qm::core::TriLeaf &TVX_ztrmmLLCN = qm::core::trmm_leaf<
    qm::zcomplex, qm::core::Side::L, qm::core::Uplo::L, qm::core::Trans::C, qm::core::Diag::N>;
inline constexpr qm::core::TriLeaf &TVX_ztrmmLLCU = qm::core::trmm_leaf<
    qm::zcomplex, qm::core::Side::L, qm::core::Uplo::L, qm::core::Trans::C, qm::core::Diag::U>;
inline constexpr qm::core::TriLeaf &TVX_ztrmmLUNN = qm::core::trmm_leaf<
    qm::zcomplex, qm::core::Side::L, qm::core::Uplo::U, qm::core::Trans::N, qm::core::Diag::N>;
inline constexpr qm::core::TriLeaf &TVX_ztrmmLUNU = qm::core::trmm_leaf<
    qm::zcomplex, qm::core::Side::L, qm::core::Uplo::U, qm::core::Trans::N, qm::core::Diag::U>;
inline constexpr qm::core::TriLeaf &TVX_ztrmmLUTN = qm::core::trmm_leaf<
    qm::zcomplex, qm::core::Side::L, qm::core::Uplo::U, qm::core::Trans::T, qm::core::Diag::N>;
inline constexpr qm::core::TriLeaf &TVX_ztrmmLUTU = qm::core::trmm_leaf<
    qm::zcomplex, qm::core::Side::L, qm::core::Uplo::U, qm::core::Trans::T, qm::core::Diag::U>;
inline constexpr qm::core::TriLeaf &TVX_ztrmmLUCN = qm::core::trmm_leaf<
    qm::zcomplex, qm::core::Side::L, qm::core::Uplo::U, qm::core::Trans::C, qm::core::Diag::N>;
inline constexpr qm::core::TriLeaf &TVX_ztrmmLUCU = qm::core::trmm_leaf<
    qm::zcomplex, qm::core::Side::L, qm::core::Uplo::U, qm::core::Trans::C, qm::core::Diag::U>;
inline constexpr qm::core::TriLeaf &TVX_ztrmmRLNN = qm::core::trmm_leaf<
    qm::zcomplex, qm::core::Side::R, qm::core::Uplo::L, qm::core::Trans::N, qm::core::Diag::N>;
inline constexpr qm::core::TriLeaf &TVX_ztrmmRLNU = qm::core::trmm_leaf<
    qm::zcomplex, qm::core::Side::R, qm::core::Uplo::L, qm::core::Trans::N, qm::core::Diag::U>;
inline constexpr qm::core::TriLeaf &TVX_ztrmmRLTN = qm::core::trmm_leaf<
    qm::zcomplex, qm::core::Side::R, qm::core::Uplo::L, qm::core::Trans::T, qm::core::Diag::N>;
inline constexpr qm::core::TriLeaf &TVX_ztrmmRLTU = qm::core::trmm_leaf<
    qm::zcomplex, qm::core::Side::R, qm::core::Uplo::L, qm::core::Trans::T, qm::core::Diag::U>;
inline constexpr qm::core::TriLeaf &TVX_ztrmmRLCN = qm::core::trmm_leaf<
    qm::zcomplex, qm::core::Side::R, qm::core::Uplo::L, qm::core::Trans::C, qm::core::Diag::N>;
inline constexpr qm::core::TriLeaf &TVX_ztrmmRLCU = qm::core::trmm_leaf<
    qm::zcomplex, qm::core::Side::R, qm::core::Uplo::L, qm::core::Trans::C, qm::core::Diag::U>;
inline constexpr qm::core::TriLeaf &TVX_ztrmmRUNN = qm::core::trmm_leaf<
    qm::zcomplex, qm::core::Side::R, qm::core::Uplo::U, qm::core::Trans::N, qm::core::Diag::N>;
inline constexpr qm::core::TriLeaf &TVX_ztrmmRUNU = qm::core::trmm_leaf<
    qm::zcomplex, qm::core::Side::R, qm::core::Uplo::U, qm::core::Trans::N, qm::core::Diag::U>;
inline constexpr qm::core::TriLeaf &TVX_ztrmmRUTN = qm::core::trmm_leaf<
    qm::zcomplex, qm::core::Side::R, qm::core::Uplo::U, qm::core::Trans::T, qm::core::Diag::N>;
inline constexpr qm::core::TriLeaf &TVX_ztrmmRUTU = qm::core::trmm_leaf<
    qm::zcomplex, qm::core::Side::R, qm::core::Uplo::U, qm::core::Trans::T, qm::core::Diag::U>;
inline constexpr qm::core::TriLeaf &TVX_ztrmmRUCN = qm::core::trmm_leaf<
    qm::zcomplex, qm::core::Side::R, qm::core::Uplo::U, qm::core::Trans::C, qm::core::Diag::N>;
inline constexpr qm::core::TriLeaf &TVX_ztrmmRUCU = qm::core::trmm_leaf<
    qm::zcomplex, qm::core::Side::R, qm::core::Uplo::U, qm::core::Trans::C, qm::core::Diag::U>;
