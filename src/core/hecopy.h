// Hermitian expansion: from the stored triangle of the N×N complex matrix
// A (leading dimension lda) write the whole Hermitian matrix W (leading
// dimension N): the stored triangle as it is, its mirror conjugated (the
// sign bit of the imaginary part flipped, so +0 becomes −0), and the
// diagonal (Re A(j,j), +0) whatever A's diagonal holds in its imaginary
// part. The other triangle of A is never read. N = 0 writes nothing.
//
// TVX_?hecopyL (lower triangle stored) and TVX_?hecopyU (upper), the
// expansion of the HEMM leaves (symm_leaf.h).
#pragma once

#include "core/ref_options.h"

namespace qm::core {

template <class T, Uplo U>
void hecopy(int N, const T *A, int lda, T *W);

}  // namespace qm::core

inline constexpr auto &TVX_checopyL = qm::core::hecopy<qm::ccomplex, qm::core::Uplo::L>;
inline constexpr auto &TVX_checopyU = qm::core::hecopy<qm::ccomplex, qm::core::Uplo::U>;
inline constexpr auto &TVX_zhecopyL = qm::core::hecopy<qm::zcomplex, qm::core::Uplo::L>;
inline constexpr auto &TVX_zhecopyU = qm::core::hecopy<qm::zcomplex, qm::core::Uplo::U>;
