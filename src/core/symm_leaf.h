// The leaves of the recursive complex SYMM and HEMM, TVX_?symm{Side}
// {Uplo} and TVX_?hemm{Side}{Uplo} (M, N, alpha, A, lda, B, ldb, beta, C,
// ldc): the SymmLeaf slot of TVX_rsymm_t. One diagonal block:
//   C := alpha·A·B + beta·C  (Side L, A M×M) or
//   C := alpha·B·A + beta·C  (Side R, A N×N),
// A symmetric or Hermitian with its Uplo triangle stored; the other
// triangle is never read, nor the imaginary parts of a Hermitian diagonal.
//
// From kLeafCopyFrom (41 single, 33 double complex) columns of C (A on the
// left) or rows (on the right) on, the stored triangle is expanded into a
// full K×K square W (sycopy, or hecopy for HEMM) and one one-pair GEMM
// forms the product: Wᵀ·B for SYMM on the left (the transposed form, W
// being symmetric), W·B for HEMM, B·W on the right. Below that the
// reference loops of ref_symm.h do it without workspace.
//
// A leaf always completes. When W cannot be had it reports that ("va")
// and when the GEMM fails (it has reported, C as it was) it says nothing
// more; either way it then finishes through the reference loops: the same
// product, rounded in their order. Alpha and beta are read at entry, and
// neither is tested: alpha = 0 still runs the product.
#pragma once

#include "core/records.h"
#include "core/ref_options.h"

namespace qm::core {

template <class T, bool He, Side S, Uplo U>
void symm_leaf(int M, int N, const void *alpha, const void *A, int lda, const void *B, int ldb,
               const void *beta, void *C, int ldc);

}  // namespace qm::core

inline constexpr qm::core::SymmLeaf &TVX_csymmLL =
    qm::core::symm_leaf<qm::ccomplex, false, qm::core::Side::L, qm::core::Uplo::L>;
inline constexpr qm::core::SymmLeaf &TVX_csymmLU =
    qm::core::symm_leaf<qm::ccomplex, false, qm::core::Side::L, qm::core::Uplo::U>;
inline constexpr qm::core::SymmLeaf &TVX_csymmRL =
    qm::core::symm_leaf<qm::ccomplex, false, qm::core::Side::R, qm::core::Uplo::L>;
inline constexpr qm::core::SymmLeaf &TVX_csymmRU =
    qm::core::symm_leaf<qm::ccomplex, false, qm::core::Side::R, qm::core::Uplo::U>;
inline constexpr qm::core::SymmLeaf &TVX_chemmLL =
    qm::core::symm_leaf<qm::ccomplex, true, qm::core::Side::L, qm::core::Uplo::L>;
inline constexpr qm::core::SymmLeaf &TVX_chemmLU =
    qm::core::symm_leaf<qm::ccomplex, true, qm::core::Side::L, qm::core::Uplo::U>;
inline constexpr qm::core::SymmLeaf &TVX_chemmRL =
    qm::core::symm_leaf<qm::ccomplex, true, qm::core::Side::R, qm::core::Uplo::L>;
inline constexpr qm::core::SymmLeaf &TVX_chemmRU =
    qm::core::symm_leaf<qm::ccomplex, true, qm::core::Side::R, qm::core::Uplo::U>;
inline constexpr qm::core::SymmLeaf &TVX_zsymmLL =
    qm::core::symm_leaf<qm::zcomplex, false, qm::core::Side::L, qm::core::Uplo::L>;
inline constexpr qm::core::SymmLeaf &TVX_zsymmLU =
    qm::core::symm_leaf<qm::zcomplex, false, qm::core::Side::L, qm::core::Uplo::U>;
inline constexpr qm::core::SymmLeaf &TVX_zsymmRL =
    qm::core::symm_leaf<qm::zcomplex, false, qm::core::Side::R, qm::core::Uplo::L>;
inline constexpr qm::core::SymmLeaf &TVX_zsymmRU =
    qm::core::symm_leaf<qm::zcomplex, false, qm::core::Side::R, qm::core::Uplo::U>;
inline constexpr qm::core::SymmLeaf &TVX_zhemmLL =
    qm::core::symm_leaf<qm::zcomplex, true, qm::core::Side::L, qm::core::Uplo::L>;
inline constexpr qm::core::SymmLeaf &TVX_zhemmLU =
    qm::core::symm_leaf<qm::zcomplex, true, qm::core::Side::L, qm::core::Uplo::U>;
inline constexpr qm::core::SymmLeaf &TVX_zhemmRL =
    qm::core::symm_leaf<qm::zcomplex, true, qm::core::Side::R, qm::core::Uplo::L>;
inline constexpr qm::core::SymmLeaf &TVX_zhemmRU =
    qm::core::symm_leaf<qm::zcomplex, true, qm::core::Side::R, qm::core::Uplo::U>;
