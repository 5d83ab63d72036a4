// The 24 leaves of the recursive complex TRSM per precision,
// TVX_?trsm{Side}{Uplo}{Trans}{Diag} (M, N, alpha, A, lda, B, ldb): the
// TriLeaf slot of TVX_rtrsm_t. A leaf only chooses: the small-count
// kernel when the right-hand side is long and thin (left: 4·M < N and
// M ≤ 4; right: 4·N < M and N ≤ 4), the reference solver otherwise. It
// allocates nothing and cannot fail.
#pragma once

#include "core/records.h"
#include "core/ref_options.h"

namespace qm::core {

// The body is in trsm_leaf.cpp, so a combination that is not instantiated there compiles against
// this declaration and fails at link time. alpha, A and B are cast to T without any check: the
// caller must pick the leaf whose precision matches its data.
template <class T, Side S, Uplo U, Trans Tr, Diag D>
void trsm_leaf(int M, int N, const void *alpha, const void *A, int lda, void *B, int ldb);

}  // namespace qm::core

// Declared with auto, the alias takes whatever type the template has; a signature that drifts from
// TriLeaf is noticed only where the leaf is used as one, whereas the TRMM aliases name TriLeaf and
// would fail at once. Here op(A) = A is lower triangular: the first row of A·X = alpha·B involves
// only the first row of X, so the dependencies run from the top down.
inline constexpr auto &TVX_ctrsmLLNN = qm::core::trsm_leaf<
    qm::ccomplex, qm::core::Side::L, qm::core::Uplo::L, qm::core::Trans::N, qm::core::Diag::N>;
// A final U selects CblasUnit: the diagonal counts as ones, so the solution needs no division by
// it. In second place the same letter means the upper triangle.
inline constexpr auto &TVX_ctrsmLLNU = qm::core::trsm_leaf<
    qm::ccomplex, qm::core::Side::L, qm::core::Uplo::L, qm::core::Trans::N, qm::core::Diag::U>;
// The second letter names the stored triangle, not the shape of op(A). The transpose of a lower A
// is upper triangular, so here the last row of X depends on no other and the order is bottom up.
inline constexpr auto &TVX_ctrsmLLTN = qm::core::trsm_leaf<
    qm::ccomplex, qm::core::Side::L, qm::core::Uplo::L, qm::core::Trans::T, qm::core::Diag::N>;
inline constexpr auto &TVX_ctrsmLLTU = qm::core::trsm_leaf<
    qm::ccomplex, qm::core::Side::L, qm::core::Uplo::L, qm::core::Trans::T, qm::core::Diag::U>;
// C conjugates the diagonal as well: where LLTN divides by a diagonal element 2 + 3i, this one
// divides by 2 − 3i. For an A with zero imaginary parts the two solve the same system.
inline constexpr auto &TVX_ctrsmLLCN = qm::core::trsm_leaf<
    qm::ccomplex, qm::core::Side::L, qm::core::Uplo::L, qm::core::Trans::C, qm::core::Diag::N>;
inline constexpr auto &TVX_ctrsmLLCU = qm::core::trsm_leaf<
    qm::ccomplex, qm::core::Side::L, qm::core::Uplo::L, qm::core::Trans::C, qm::core::Diag::U>;
// Bottom up again, now without a transpose. For M = 2 and alpha = 1: x2 = b2 / a22, then x1 = (b1
// − a12·x2) / a11.
inline constexpr auto &TVX_ctrsmLUNN = qm::core::trsm_leaf<
    qm::ccomplex, qm::core::Side::L, qm::core::Uplo::U, qm::core::Trans::N, qm::core::Diag::N>;
inline constexpr auto &TVX_ctrsmLUNU = qm::core::trsm_leaf<
    qm::ccomplex, qm::core::Side::L, qm::core::Uplo::U, qm::core::Trans::N, qm::core::Diag::U>;
// The same stored a12 now couples the rows the other way: x1 = b1 / a11, then x2 = (b2 − a12·x1) /
// a22.
inline constexpr auto &TVX_ctrsmLUTN = qm::core::trsm_leaf<
    qm::ccomplex, qm::core::Side::L, qm::core::Uplo::U, qm::core::Trans::T, qm::core::Diag::N>;
inline constexpr auto &TVX_ctrsmLUTU = qm::core::trsm_leaf<
    qm::ccomplex, qm::core::Side::L, qm::core::Uplo::U, qm::core::Trans::T, qm::core::Diag::U>;
inline constexpr auto &TVX_ctrsmLUCN = qm::core::trsm_leaf<
    qm::ccomplex, qm::core::Side::L, qm::core::Uplo::U, qm::core::Trans::C, qm::core::Diag::N>;
inline constexpr auto &TVX_ctrsmLUCU = qm::core::trsm_leaf<
    qm::ccomplex, qm::core::Side::L, qm::core::Uplo::U, qm::core::Trans::C, qm::core::Diag::U>;
// On the right A is N×N and the unknowns are coupled by columns, so the shape test swaps its
// roles: M = 13, N = 3 goes to the kernel. With X·A and a lower A, the last column of X depends on
// no other.
inline constexpr auto &TVX_ctrsmRLNN = qm::core::trsm_leaf<
    qm::ccomplex, qm::core::Side::R, qm::core::Uplo::L, qm::core::Trans::N, qm::core::Diag::N>;
inline constexpr auto &TVX_ctrsmRLNU = qm::core::trsm_leaf<
    qm::ccomplex, qm::core::Side::R, qm::core::Uplo::L, qm::core::Trans::N, qm::core::Diag::U>;
// Aᵀ is upper triangular here, so the first column of X comes first, the reverse of RLNN.
inline constexpr auto &TVX_ctrsmRLTN = qm::core::trsm_leaf<
    qm::ccomplex, qm::core::Side::R, qm::core::Uplo::L, qm::core::Trans::T, qm::core::Diag::N>;
inline constexpr auto &TVX_ctrsmRLTU = qm::core::trsm_leaf<
    qm::ccomplex, qm::core::Side::R, qm::core::Uplo::L, qm::core::Trans::T, qm::core::Diag::U>;
inline constexpr auto &TVX_ctrsmRLCN = qm::core::trsm_leaf<
    qm::ccomplex, qm::core::Side::R, qm::core::Uplo::L, qm::core::Trans::C, qm::core::Diag::N>;
inline constexpr auto &TVX_ctrsmRLCU = qm::core::trsm_leaf<
    qm::ccomplex, qm::core::Side::R, qm::core::Uplo::L, qm::core::Trans::C, qm::core::Diag::U>;
// An upper A on the right also starts from the first column: for N = 2 and alpha = 1, x1 = b1 /
// a11, then x2 = (b2 − x1·a12) / a22.
inline constexpr auto &TVX_ctrsmRUNN = qm::core::trsm_leaf<
    qm::ccomplex, qm::core::Side::R, qm::core::Uplo::U, qm::core::Trans::N, qm::core::Diag::N>;
inline constexpr auto &TVX_ctrsmRUNU = qm::core::trsm_leaf<
    qm::ccomplex, qm::core::Side::R, qm::core::Uplo::U, qm::core::Trans::N, qm::core::Diag::U>;
inline constexpr auto &TVX_ctrsmRUTN = qm::core::trsm_leaf<
    qm::ccomplex, qm::core::Side::R, qm::core::Uplo::U, qm::core::Trans::T, qm::core::Diag::N>;
inline constexpr auto &TVX_ctrsmRUTU = qm::core::trsm_leaf<
    qm::ccomplex, qm::core::Side::R, qm::core::Uplo::U, qm::core::Trans::T, qm::core::Diag::U>;
inline constexpr auto &TVX_ctrsmRUCN = qm::core::trsm_leaf<
    qm::ccomplex, qm::core::Side::R, qm::core::Uplo::U, qm::core::Trans::C, qm::core::Diag::N>;
inline constexpr auto &TVX_ctrsmRUCU = qm::core::trsm_leaf<
    qm::ccomplex, qm::core::Side::R, qm::core::Uplo::U, qm::core::Trans::C, qm::core::Diag::U>;
// The double complex names share their function type with the single ones, since T appears only
// behind void pointers. A table that mixes up c and z, or T and C, therefore still compiles and
// gives wrong numbers. The limits in the shape test do not depend on T, unlike the copy threshold
// of the TRMM leaves.
inline constexpr auto &TVX_ztrsmLLNN = qm::core::trsm_leaf<
    qm::zcomplex, qm::core::Side::L, qm::core::Uplo::L, qm::core::Trans::N, qm::core::Diag::N>;
inline constexpr auto &TVX_ztrsmLLNU = qm::core::trsm_leaf<
    qm::zcomplex, qm::core::Side::L, qm::core::Uplo::L, qm::core::Trans::N, qm::core::Diag::U>;
inline constexpr auto &TVX_ztrsmLLTN = qm::core::trsm_leaf<
    qm::zcomplex, qm::core::Side::L, qm::core::Uplo::L, qm::core::Trans::T, qm::core::Diag::N>;
inline constexpr auto &TVX_ztrsmLLTU = qm::core::trsm_leaf<
    qm::zcomplex, qm::core::Side::L, qm::core::Uplo::L, qm::core::Trans::T, qm::core::Diag::U>;
inline constexpr auto &TVX_ztrsmLLCN = qm::core::trsm_leaf<
    qm::zcomplex, qm::core::Side::L, qm::core::Uplo::L, qm::core::Trans::C, qm::core::Diag::N>;
inline constexpr auto &TVX_ztrsmLLCU = qm::core::trsm_leaf<
    qm::zcomplex, qm::core::Side::L, qm::core::Uplo::L, qm::core::Trans::C, qm::core::Diag::U>;
inline constexpr auto &TVX_ztrsmLUNN = qm::core::trsm_leaf<
    qm::zcomplex, qm::core::Side::L, qm::core::Uplo::U, qm::core::Trans::N, qm::core::Diag::N>;
inline constexpr auto &TVX_ztrsmLUNU = qm::core::trsm_leaf<
    qm::zcomplex, qm::core::Side::L, qm::core::Uplo::U, qm::core::Trans::N, qm::core::Diag::U>;
inline constexpr auto &TVX_ztrsmLUTN = qm::core::trsm_leaf<
    qm::zcomplex, qm::core::Side::L, qm::core::Uplo::U, qm::core::Trans::T, qm::core::Diag::N>;
inline constexpr auto &TVX_ztrsmLUTU = qm::core::trsm_leaf<
    qm::zcomplex, qm::core::Side::L, qm::core::Uplo::U, qm::core::Trans::T, qm::core::Diag::U>;
inline constexpr auto &TVX_ztrsmLUCN = qm::core::trsm_leaf<
    qm::zcomplex, qm::core::Side::L, qm::core::Uplo::U, qm::core::Trans::C, qm::core::Diag::N>;
inline constexpr auto &TVX_ztrsmLUCU = qm::core::trsm_leaf<
    qm::zcomplex, qm::core::Side::L, qm::core::Uplo::U, qm::core::Trans::C, qm::core::Diag::U>;
// With A on the right each row of B is a system of its own, as each column is on the left; that is
// the long dimension the kernel choice looks for.
inline constexpr auto &TVX_ztrsmRLNN = qm::core::trsm_leaf<
    qm::zcomplex, qm::core::Side::R, qm::core::Uplo::L, qm::core::Trans::N, qm::core::Diag::N>;
inline constexpr auto &TVX_ztrsmRLNU = qm::core::trsm_leaf<
    qm::zcomplex, qm::core::Side::R, qm::core::Uplo::L, qm::core::Trans::N, qm::core::Diag::U>;
inline constexpr auto &TVX_ztrsmRLTN = qm::core::trsm_leaf<
    qm::zcomplex, qm::core::Side::R, qm::core::Uplo::L, qm::core::Trans::T, qm::core::Diag::N>;
inline constexpr auto &TVX_ztrsmRLTU = qm::core::trsm_leaf<
    qm::zcomplex, qm::core::Side::R, qm::core::Uplo::L, qm::core::Trans::T, qm::core::Diag::U>;
inline constexpr auto &TVX_ztrsmRLCN = qm::core::trsm_leaf<
    qm::zcomplex, qm::core::Side::R, qm::core::Uplo::L, qm::core::Trans::C, qm::core::Diag::N>;
inline constexpr auto &TVX_ztrsmRLCU = qm::core::trsm_leaf<
    qm::zcomplex, qm::core::Side::R, qm::core::Uplo::L, qm::core::Trans::C, qm::core::Diag::U>;
inline constexpr auto &TVX_ztrsmRUNN = qm::core::trsm_leaf<
    qm::zcomplex, qm::core::Side::R, qm::core::Uplo::U, qm::core::Trans::N, qm::core::Diag::N>;
inline constexpr auto &TVX_ztrsmRUNU = qm::core::trsm_leaf<
    qm::zcomplex, qm::core::Side::R, qm::core::Uplo::U, qm::core::Trans::N, qm::core::Diag::U>;
inline constexpr auto &TVX_ztrsmRUTN = qm::core::trsm_leaf<
    qm::zcomplex, qm::core::Side::R, qm::core::Uplo::U, qm::core::Trans::T, qm::core::Diag::N>;
inline constexpr auto &TVX_ztrsmRUTU = qm::core::trsm_leaf<
    qm::zcomplex, qm::core::Side::R, qm::core::Uplo::U, qm::core::Trans::T, qm::core::Diag::U>;
inline constexpr auto &TVX_ztrsmRUCN = qm::core::trsm_leaf<
    qm::zcomplex, qm::core::Side::R, qm::core::Uplo::U, qm::core::Trans::C, qm::core::Diag::N>;
// Conjugating a unit diagonal leaves it at one, so RUCU differs from RUTU only in the elements
// above the diagonal of A.
inline constexpr auto &TVX_ztrsmRUCU = qm::core::trsm_leaf<
    qm::zcomplex, qm::core::Side::R, qm::core::Uplo::U, qm::core::Trans::C, qm::core::Diag::U>;
