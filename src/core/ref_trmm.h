// Plain loops for the complex triangular product in place:
//   B := alpha·op(A)·B  (A on the left, M×M) or
//   B := alpha·B·op(A)  (A on the right, N×N),
// op(A) one of A, Aᵀ, Aᴴ; only the stored triangle of A is read, and not
// its diagonal when the diagonal is unit. The small-size fallback of the
// TRMM leaves: no workspace, each loop in its documented order.
//
// TVX_?reftrmm (Side, Uplo, TransA, Diag, M, N, alpha, A, lda, B, ldb)
// settles the empty and alpha = 0 calls (B := +0 without reading A) and
// hands the rest to TVX_?reftrmm{Side}{Uplo}{Trans}{Diag} (M, N, alpha,
// A, lda, B, ldb). It tests Side against CblasLeft, Uplo against
// CblasUpper, TransA against CblasNoTrans then CblasTrans (so 113 and the
// internal 114 act as C) and Diag against CblasNonUnit.
#pragma once

#include "core/ref_options.h"

namespace qm::core {

// Returns at once for M or N below 1 but does not test alpha: called directly with alpha 0 it
// still reads A and multiplies, so a NaN in A or B survives. Go through reftrmm where B := +0 is
// wanted. A and B must not overlap, as B is written while A is being read.
template <class T, Side S, Uplo U, Trans Tr, Diag D>
void reftrmm_loop(int M, int N, const T *alpha, const T *A, int lda, T *B, int ldb);

// The input B is lost. Option values are not checked for validity, and lda and ldb count elements,
// not bytes.
template <class T>
void reftrmm(int side, int uplo, int transa, int diag, int M, int N, const T *alpha, const T *A,
             int lda, T *B, int ldb);

}  // namespace qm::core

// A reference to the function itself, not a wrapper: a call through the name is a call of the
// template instance, and pointers to zcomplex data do not compile here.
inline constexpr auto &TVX_creftrmm = qm::core::reftrmm<qm::ccomplex>;
inline constexpr auto &TVX_zreftrmm = qm::core::reftrmm<qm::zcomplex>;

// The loops by name: side, stored triangle, operation on A, diagonal.
inline constexpr auto &TVX_creftrmmLLNN = qm::core::reftrmm_loop<
    qm::ccomplex, qm::core::Side::L, qm::core::Uplo::L, qm::core::Trans::N, qm::core::Diag::N>;
// With M = 2, b1 becomes alpha·b1 + a10·(alpha·b0), then b0 is alpha·b0; the stored diagonal may
// hold anything.
inline constexpr auto &TVX_creftrmmLLNU = qm::core::reftrmm_loop<
    qm::ccomplex, qm::core::Side::L, qm::core::Uplo::L, qm::core::Trans::N, qm::core::Diag::U>;
// Runs top down: with M = 2, b0 becomes alpha·(a00·b0 + a10·b1) while b1 is still input, then b1
// becomes alpha·(a11·b1).
inline constexpr auto &TVX_creftrmmLLTN = qm::core::reftrmm_loop<
    qm::ccomplex, qm::core::Side::L, qm::core::Uplo::L, qm::core::Trans::T, qm::core::Diag::N>;
inline constexpr auto &TVX_creftrmmLLTU = qm::core::reftrmm_loop<
    qm::ccomplex, qm::core::Side::L, qm::core::Uplo::L, qm::core::Trans::T, qm::core::Diag::U>;
// The conjugate applies to the diagonal as well, so its imaginary part counts, unlike in the
// Hermitian products.
inline constexpr auto &TVX_creftrmmLLCN = qm::core::reftrmm_loop<
    qm::ccomplex, qm::core::Side::L, qm::core::Uplo::L, qm::core::Trans::C, qm::core::Diag::N>;
inline constexpr auto &TVX_creftrmmLLCU = qm::core::reftrmm_loop<
    qm::ccomplex, qm::core::Side::L, qm::core::Uplo::L, qm::core::Trans::C, qm::core::Diag::U>;
// Runs k upward: with M = 2, step k = 1 adds a01·(alpha·b1) into b0, which step 0 has already
// multiplied by alpha·a00.
inline constexpr auto &TVX_creftrmmLUNN = qm::core::reftrmm_loop<
    qm::ccomplex, qm::core::Side::L, qm::core::Uplo::U, qm::core::Trans::N, qm::core::Diag::N>;
inline constexpr auto &TVX_creftrmmLUNU = qm::core::reftrmm_loop<
    qm::ccomplex, qm::core::Side::L, qm::core::Uplo::U, qm::core::Trans::N, qm::core::Diag::U>;
// Runs bottom up: b1 becomes alpha·(a11·b1 + a01·b0) before b0 is touched.
inline constexpr auto &TVX_creftrmmLUTN = qm::core::reftrmm_loop<
    qm::ccomplex, qm::core::Side::L, qm::core::Uplo::U, qm::core::Trans::T, qm::core::Diag::N>;
inline constexpr auto &TVX_creftrmmLUTU = qm::core::reftrmm_loop<
    qm::ccomplex, qm::core::Side::L, qm::core::Uplo::U, qm::core::Trans::T, qm::core::Diag::U>;
inline constexpr auto &TVX_creftrmmLUCN = qm::core::reftrmm_loop<
    qm::ccomplex, qm::core::Side::L, qm::core::Uplo::U, qm::core::Trans::C, qm::core::Diag::N>;
inline constexpr auto &TVX_creftrmmLUCU = qm::core::reftrmm_loop<
    qm::ccomplex, qm::core::Side::L, qm::core::Uplo::U, qm::core::Trans::C, qm::core::Diag::U>;
// On the right A has order N, so lda must cover N rows, whatever M is. Columns go left to right:
// with N = 2, column 0 takes alpha·a00 of itself plus alpha·a10 of column 1.
inline constexpr auto &TVX_creftrmmRLNN = qm::core::reftrmm_loop<
    qm::ccomplex, qm::core::Side::R, qm::core::Uplo::L, qm::core::Trans::N, qm::core::Diag::N>;
inline constexpr auto &TVX_creftrmmRLNU = qm::core::reftrmm_loop<
    qm::ccomplex, qm::core::Side::R, qm::core::Uplo::L, qm::core::Trans::N, qm::core::Diag::U>;
// Columns go right to left: with N = 2, column 1 is scaled by alpha·a11, then takes alpha·a10 of
// column 0, which is scaled last.
inline constexpr auto &TVX_creftrmmRLTN = qm::core::reftrmm_loop<
    qm::ccomplex, qm::core::Side::R, qm::core::Uplo::L, qm::core::Trans::T, qm::core::Diag::N>;
inline constexpr auto &TVX_creftrmmRLTU = qm::core::reftrmm_loop<
    qm::ccomplex, qm::core::Side::R, qm::core::Uplo::L, qm::core::Trans::T, qm::core::Diag::U>;
// Only the element of A is conjugated; alpha enters as given.
inline constexpr auto &TVX_creftrmmRLCN = qm::core::reftrmm_loop<
    qm::ccomplex, qm::core::Side::R, qm::core::Uplo::L, qm::core::Trans::C, qm::core::Diag::N>;
inline constexpr auto &TVX_creftrmmRLCU = qm::core::reftrmm_loop<
    qm::ccomplex, qm::core::Side::R, qm::core::Uplo::L, qm::core::Trans::C, qm::core::Diag::U>;
// Starts at the last column: with N = 2, column 1 takes alpha·a11 of itself plus alpha·a01 of
// column 0 while that is still input.
inline constexpr auto &TVX_creftrmmRUNN = qm::core::reftrmm_loop<
    qm::ccomplex, qm::core::Side::R, qm::core::Uplo::U, qm::core::Trans::N, qm::core::Diag::N>;
// The unit diagonal makes the scaling factor of each column plain alpha.
inline constexpr auto &TVX_creftrmmRUNU = qm::core::reftrmm_loop<
    qm::ccomplex, qm::core::Side::R, qm::core::Uplo::U, qm::core::Trans::N, qm::core::Diag::U>;
// Starts at column 0, which is scaled by alpha·a00 and later takes alpha·a01 of column 1, before
// column 1 is scaled in its turn.
inline constexpr auto &TVX_creftrmmRUTN = qm::core::reftrmm_loop<
    qm::ccomplex, qm::core::Side::R, qm::core::Uplo::U, qm::core::Trans::T, qm::core::Diag::N>;
inline constexpr auto &TVX_creftrmmRUTU = qm::core::reftrmm_loop<
    qm::ccomplex, qm::core::Side::R, qm::core::Uplo::U, qm::core::Trans::T, qm::core::Diag::U>;
inline constexpr auto &TVX_creftrmmRUCN = qm::core::reftrmm_loop<
    qm::ccomplex, qm::core::Side::R, qm::core::Uplo::U, qm::core::Trans::C, qm::core::Diag::N>;
inline constexpr auto &TVX_creftrmmRUCU = qm::core::reftrmm_loop<
    qm::ccomplex, qm::core::Side::R, qm::core::Uplo::U, qm::core::Trans::C, qm::core::Diag::U>;
// From here on the same twelve forms per side in zcomplex; loop order and grouping of products
// match the ccomplex names, only the element type differs.
inline constexpr auto &TVX_zreftrmmLLNN = qm::core::reftrmm_loop<
    qm::zcomplex, qm::core::Side::L, qm::core::Uplo::L, qm::core::Trans::N, qm::core::Diag::N>;
inline constexpr auto &TVX_zreftrmmLLNU = qm::core::reftrmm_loop<
    qm::zcomplex, qm::core::Side::L, qm::core::Uplo::L, qm::core::Trans::N, qm::core::Diag::U>;
// Grouping differs between forms, so even a 1×1 A can give different last bits: this one rounds
// alpha·(a·b), the untransposed left form a·(alpha·b), and the right forms (alpha·a)·b.
inline constexpr auto &TVX_zreftrmmLLTN = qm::core::reftrmm_loop<
    qm::zcomplex, qm::core::Side::L, qm::core::Uplo::L, qm::core::Trans::T, qm::core::Diag::N>;
inline constexpr auto &TVX_zreftrmmLLTU = qm::core::reftrmm_loop<
    qm::zcomplex, qm::core::Side::L, qm::core::Uplo::L, qm::core::Trans::T, qm::core::Diag::U>;
inline constexpr auto &TVX_zreftrmmLLCN = qm::core::reftrmm_loop<
    qm::zcomplex, qm::core::Side::L, qm::core::Uplo::L, qm::core::Trans::C, qm::core::Diag::N>;
inline constexpr auto &TVX_zreftrmmLLCU = qm::core::reftrmm_loop<
    qm::zcomplex, qm::core::Side::L, qm::core::Uplo::L, qm::core::Trans::C, qm::core::Diag::U>;
// Row k is written only after the rows above it have been updated; those updates use the saved
// alpha·b[k], so the result would be the same either way.
inline constexpr auto &TVX_zreftrmmLUNN = qm::core::reftrmm_loop<
    qm::zcomplex, qm::core::Side::L, qm::core::Uplo::U, qm::core::Trans::N, qm::core::Diag::N>;
inline constexpr auto &TVX_zreftrmmLUNU = qm::core::reftrmm_loop<
    qm::zcomplex, qm::core::Side::L, qm::core::Uplo::U, qm::core::Trans::N, qm::core::Diag::U>;
inline constexpr auto &TVX_zreftrmmLUTN = qm::core::reftrmm_loop<
    qm::zcomplex, qm::core::Side::L, qm::core::Uplo::U, qm::core::Trans::T, qm::core::Diag::N>;
inline constexpr auto &TVX_zreftrmmLUTU = qm::core::reftrmm_loop<
    qm::zcomplex, qm::core::Side::L, qm::core::Uplo::U, qm::core::Trans::T, qm::core::Diag::U>;
// Chosen by reftrmm for each transa that is neither CblasNoTrans nor CblasTrans, with side left,
// upper storage and a non-unit diagonal.
inline constexpr auto &TVX_zreftrmmLUCN = qm::core::reftrmm_loop<
    qm::zcomplex, qm::core::Side::L, qm::core::Uplo::U, qm::core::Trans::C, qm::core::Diag::N>;
inline constexpr auto &TVX_zreftrmmLUCU = qm::core::reftrmm_loop<
    qm::zcomplex, qm::core::Side::L, qm::core::Uplo::U, qm::core::Trans::C, qm::core::Diag::U>;
// The inner loops run down whole columns of B, with one factor of A fixed for each pass.
inline constexpr auto &TVX_zreftrmmRLNN = qm::core::reftrmm_loop<
    qm::zcomplex, qm::core::Side::R, qm::core::Uplo::L, qm::core::Trans::N, qm::core::Diag::N>;
inline constexpr auto &TVX_zreftrmmRLNU = qm::core::reftrmm_loop<
    qm::zcomplex, qm::core::Side::R, qm::core::Uplo::L, qm::core::Trans::N, qm::core::Diag::U>;
inline constexpr auto &TVX_zreftrmmRLTN = qm::core::reftrmm_loop<
    qm::zcomplex, qm::core::Side::R, qm::core::Uplo::L, qm::core::Trans::T, qm::core::Diag::N>;
inline constexpr auto &TVX_zreftrmmRLTU = qm::core::reftrmm_loop<
    qm::zcomplex, qm::core::Side::R, qm::core::Uplo::L, qm::core::Trans::T, qm::core::Diag::U>;
inline constexpr auto &TVX_zreftrmmRLCN = qm::core::reftrmm_loop<
    qm::zcomplex, qm::core::Side::R, qm::core::Uplo::L, qm::core::Trans::C, qm::core::Diag::N>;
inline constexpr auto &TVX_zreftrmmRLCU = qm::core::reftrmm_loop<
    qm::zcomplex, qm::core::Side::R, qm::core::Uplo::L, qm::core::Trans::C, qm::core::Diag::U>;
// With N = 1 no column is added, and B is just scaled by alpha·a00.
inline constexpr auto &TVX_zreftrmmRUNN = qm::core::reftrmm_loop<
    qm::zcomplex, qm::core::Side::R, qm::core::Uplo::U, qm::core::Trans::N, qm::core::Diag::N>;
inline constexpr auto &TVX_zreftrmmRUNU = qm::core::reftrmm_loop<
    qm::zcomplex, qm::core::Side::R, qm::core::Uplo::U, qm::core::Trans::N, qm::core::Diag::U>;
inline constexpr auto &TVX_zreftrmmRUTN = qm::core::reftrmm_loop<
    qm::zcomplex, qm::core::Side::R, qm::core::Uplo::U, qm::core::Trans::T, qm::core::Diag::N>;
inline constexpr auto &TVX_zreftrmmRUTU = qm::core::reftrmm_loop<
    qm::zcomplex, qm::core::Side::R, qm::core::Uplo::U, qm::core::Trans::T, qm::core::Diag::U>;
inline constexpr auto &TVX_zreftrmmRUCN = qm::core::reftrmm_loop<
    qm::zcomplex, qm::core::Side::R, qm::core::Uplo::U, qm::core::Trans::C, qm::core::Diag::N>;
// No diagonal element is read, so with N = 1 this loop never touches A.
inline constexpr auto &TVX_zreftrmmRUCU = qm::core::reftrmm_loop<
    qm::zcomplex, qm::core::Side::R, qm::core::Uplo::U, qm::core::Trans::C, qm::core::Diag::U>;
