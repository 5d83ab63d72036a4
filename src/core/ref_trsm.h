// Plain loops for the complex triangular solve in place:
//   op(A)·X = alpha·B  (A on the left, M×M) or
//   X·op(A) = alpha·B  (A on the right, N×N), X overwriting B,
// op(A) one of A, Aᵀ, Aᴴ; only the stored triangle of A is read, and not
// its diagonal when the diagonal is unit. A non-unit diagonal is divided
// out by Smith's scaled division, decided anew for every element. The
// solvers under the TRSM recursion and behind the small-count kernels.
//
// TVX_?reftrsm (Side, Uplo, TransA, Diag, M, N, alpha, A, lda, B, ldb)
// settles the empty and alpha = 0 calls (B := +0 without reading A) and
// hands the rest to TVX_?reftrsm{Side}{Uplo}{Trans}{Diag} (M, N, alpha,
// A, lda, B, ldb), decoding the options as TVX_?reftrmm does. Nothing
// tests for a singular triangle: a zero divisor gives NaN.
#pragma once

#include "core/ref_options.h"

namespace qm::core {

// b / c by Smith's method. |Re c| > |Im c| (strictly) takes the first
// branch; equality and any NaN part take the second. Every step rounds.
template <class T>
inline T smith_div(T b, T c) {
  using R = real_t<T>;
  // Magnitudes are taken by comparison and negation. A NaN part fails the test against zero and
  // stays NaN, so the comparison below is false and the second branch runs.
  const R ar = c.real < 0 ? -c.real : c.real, ai = c.imag < 0 ? -c.imag : c.imag;
  if (ar > ai) {
    // Dividing by the larger part keeps |r| below 1 and avoids squaring c, which could overflow:
    // for c = 4 + 3i, r = 0.75 and d = 4 + 0.75·3 = 6.25, so b = 25 gives 4 − 3i.
    const R r = c.imag / c.real, d = c.real + r * c.imag;
    return {(b.real + b.imag * r) / d, (b.imag - b.real * r) / d};
  }
  // The mirrored case: for c = 3 + 4i, r = 0.75 and d = 6.25, so b = 25 gives 3 − 4i. With c = 0
  // the ratio is 0/0, and the NaN in r spreads to both parts of the result.
  const R r = c.real / c.imag, d = c.imag + r * c.real;
  return {(b.real * r + b.imag) / d, (b.imag * r - b.real) / d};
}

// Returns before reading alpha when M or N is below 1, but has no shortcut for alpha = 0: called
// directly, it still runs the whole solve, and a NaN in B stays NaN because 0·NaN is NaN. The body
// lives in the .cpp file, so only the combinations instantiated there can be linked.
template <class T, Side S, Uplo U, Trans Tr, Diag D>
void reftrsm_loop(int M, int N, const T *alpha, const T *A, int lda, T *B, int ldb);

// Takes the four options as run-time integers and selects one loop instance from them. B is both
// input and output, so a caller that still needs the right-hand side must keep its own copy.
template <class T>
void reftrsm(int side, int uplo, int transa, int diag, int M, int N, const T *alpha, const T *A,
             int lda, T *B, int ldb);

}  // namespace qm::core

// The entry that decodes options at run time. It is a reference to the function itself, not a
// wrapper, so calling through it adds no further layer; the names below fix the options and bypass
// the decoding.
inline constexpr auto &TVX_creftrsm = qm::core::reftrsm<qm::ccomplex>;
inline constexpr auto &TVX_zreftrsm = qm::core::reftrsm<qm::zcomplex>;

// The loops by name: side, stored triangle, operation on A, diagonal.
inline constexpr auto &TVX_creftrsmLLNN = qm::core::reftrsm_loop<
    qm::ccomplex, qm::core::Side::L, qm::core::Uplo::L, qm::core::Trans::N, qm::core::Diag::N>;
// Rows are solved from the first down, and each solved value is taken out of the rows below it.
// With 3 below the unit diagonal, alpha = 1 and a column (2, 10) of B, row 1 becomes 10 − 3·2 = 4.
inline constexpr auto &TVX_creftrsmLLNU = qm::core::reftrsm_loop<
    qm::ccomplex, qm::core::Side::L, qm::core::Uplo::L, qm::core::Trans::N, qm::core::Diag::U>;
// The transpose of a lower triangle is upper, so rows are solved from the last up. Each element is
// scaled by alpha at its own turn, then reduced by the solved rows below it; walking down a column
// of A keeps the reads contiguous.
inline constexpr auto &TVX_creftrsmLLTN = qm::core::reftrsm_loop<
    qm::ccomplex, qm::core::Side::L, qm::core::Uplo::L, qm::core::Trans::T, qm::core::Diag::N>;
inline constexpr auto &TVX_creftrsmLLTU = qm::core::reftrsm_loop<
    qm::ccomplex, qm::core::Side::L, qm::core::Uplo::L, qm::core::Trans::T, qm::core::Diag::U>;
// Conjugation covers the diagonal as well as the off-diagonal elements: a stored diagonal of 2i
// divides by −2i, so 4 becomes 2i.
inline constexpr auto &TVX_creftrsmLLCN = qm::core::reftrsm_loop<
    qm::ccomplex, qm::core::Side::L, qm::core::Uplo::L, qm::core::Trans::C, qm::core::Diag::N>;
inline constexpr auto &TVX_creftrsmLLCU = qm::core::reftrsm_loop<
    qm::ccomplex, qm::core::Side::L, qm::core::Uplo::L, qm::core::Trans::C, qm::core::Diag::U>;
// Rows are solved from the last up. For A with rows (2, 1) and (0, 4), alpha = 1 and a column (4,
// 8), row 1 is 8/4 = 2 and row 0 is (4 − 1·2)/2 = 1.
inline constexpr auto &TVX_creftrsmLUNN = qm::core::reftrsm_loop<
    qm::ccomplex, qm::core::Side::L, qm::core::Uplo::U, qm::core::Trans::N, qm::core::Diag::N>;
inline constexpr auto &TVX_creftrsmLUNU = qm::core::reftrsm_loop<
    qm::ccomplex, qm::core::Side::L, qm::core::Uplo::U, qm::core::Trans::N, qm::core::Diag::U>;
// Transposing the upper triangle makes it lower, so rows are solved from the first down, each
// gathering the solved rows above it.
inline constexpr auto &TVX_creftrsmLUTN = qm::core::reftrsm_loop<
    qm::ccomplex, qm::core::Side::L, qm::core::Uplo::U, qm::core::Trans::T, qm::core::Diag::N>;
inline constexpr auto &TVX_creftrsmLUTU = qm::core::reftrsm_loop<
    qm::ccomplex, qm::core::Side::L, qm::core::Uplo::U, qm::core::Trans::T, qm::core::Diag::U>;
inline constexpr auto &TVX_creftrsmLUCN = qm::core::reftrsm_loop<
    qm::ccomplex, qm::core::Side::L, qm::core::Uplo::U, qm::core::Trans::C, qm::core::Diag::N>;
inline constexpr auto &TVX_creftrsmLUCU = qm::core::reftrsm_loop<
    qm::ccomplex, qm::core::Side::L, qm::core::Uplo::U, qm::core::Trans::C, qm::core::Diag::U>;
// Columns are solved from the last to the first, each reduced by the solved columns after it
// before its own division. For A with rows (2, 0) and (1, 4), alpha = 1 and a row (6, 8) of B,
// column 1 gives 8/4 = 2 and column 0 gives (6 − 2·1)/2 = 2.
inline constexpr auto &TVX_creftrsmRLNN = qm::core::reftrsm_loop<
    qm::ccomplex, qm::core::Side::R, qm::core::Uplo::L, qm::core::Trans::N, qm::core::Diag::N>;
inline constexpr auto &TVX_creftrsmRLNU = qm::core::reftrsm_loop<
    qm::ccomplex, qm::core::Side::R, qm::core::Uplo::L, qm::core::Trans::N, qm::core::Diag::U>;
// Columns run from the first to the last, each pushing its unscaled solution into the columns
// after it.
inline constexpr auto &TVX_creftrsmRLTN = qm::core::reftrsm_loop<
    qm::ccomplex, qm::core::Side::R, qm::core::Uplo::L, qm::core::Trans::T, qm::core::Diag::N>;
inline constexpr auto &TVX_creftrsmRLTU = qm::core::reftrsm_loop<
    qm::ccomplex, qm::core::Side::R, qm::core::Uplo::L, qm::core::Trans::T, qm::core::Diag::U>;
inline constexpr auto &TVX_creftrsmRLCN = qm::core::reftrsm_loop<
    qm::ccomplex, qm::core::Side::R, qm::core::Uplo::L, qm::core::Trans::C, qm::core::Diag::N>;
inline constexpr auto &TVX_creftrsmRLCU = qm::core::reftrsm_loop<
    qm::ccomplex, qm::core::Side::R, qm::core::Uplo::L, qm::core::Trans::C, qm::core::Diag::U>;
// Column 0 comes first, since with an upper triangle column j depends only on the columns before
// it.
inline constexpr auto &TVX_creftrsmRUNN = qm::core::reftrsm_loop<
    qm::ccomplex, qm::core::Side::R, qm::core::Uplo::U, qm::core::Trans::N, qm::core::Diag::N>;
inline constexpr auto &TVX_creftrsmRUNU = qm::core::reftrsm_loop<
    qm::ccomplex, qm::core::Side::R, qm::core::Uplo::U, qm::core::Trans::N, qm::core::Diag::U>;
// Columns run from the last to the first, each pushing its unscaled solution into the columns
// before it.
inline constexpr auto &TVX_creftrsmRUTN = qm::core::reftrsm_loop<
    qm::ccomplex, qm::core::Side::R, qm::core::Uplo::U, qm::core::Trans::T, qm::core::Diag::N>;
inline constexpr auto &TVX_creftrsmRUTU = qm::core::reftrsm_loop<
    qm::ccomplex, qm::core::Side::R, qm::core::Uplo::U, qm::core::Trans::T, qm::core::Diag::U>;
inline constexpr auto &TVX_creftrsmRUCN = qm::core::reftrsm_loop<
    qm::ccomplex, qm::core::Side::R, qm::core::Uplo::U, qm::core::Trans::C, qm::core::Diag::N>;
inline constexpr auto &TVX_creftrsmRUCU = qm::core::reftrsm_loop<
    qm::ccomplex, qm::core::Side::R, qm::core::Uplo::U, qm::core::Trans::C, qm::core::Diag::U>;
// The double complex names instantiate the same templates, so any change to the loop order or to
// smith_div affects both precisions.
inline constexpr auto &TVX_zreftrsmLLNN = qm::core::reftrsm_loop<
    qm::zcomplex, qm::core::Side::L, qm::core::Uplo::L, qm::core::Trans::N, qm::core::Diag::N>;
inline constexpr auto &TVX_zreftrsmLLNU = qm::core::reftrsm_loop<
    qm::zcomplex, qm::core::Side::L, qm::core::Uplo::L, qm::core::Trans::N, qm::core::Diag::U>;
inline constexpr auto &TVX_zreftrsmLLTN = qm::core::reftrsm_loop<
    qm::zcomplex, qm::core::Side::L, qm::core::Uplo::L, qm::core::Trans::T, qm::core::Diag::N>;
inline constexpr auto &TVX_zreftrsmLLTU = qm::core::reftrsm_loop<
    qm::zcomplex, qm::core::Side::L, qm::core::Uplo::L, qm::core::Trans::T, qm::core::Diag::U>;
inline constexpr auto &TVX_zreftrsmLLCN = qm::core::reftrsm_loop<
    qm::zcomplex, qm::core::Side::L, qm::core::Uplo::L, qm::core::Trans::C, qm::core::Diag::N>;
inline constexpr auto &TVX_zreftrsmLLCU = qm::core::reftrsm_loop<
    qm::zcomplex, qm::core::Side::L, qm::core::Uplo::L, qm::core::Trans::C, qm::core::Diag::U>;
inline constexpr auto &TVX_zreftrsmLUNN = qm::core::reftrsm_loop<
    qm::zcomplex, qm::core::Side::L, qm::core::Uplo::U, qm::core::Trans::N, qm::core::Diag::N>;
inline constexpr auto &TVX_zreftrsmLUNU = qm::core::reftrsm_loop<
    qm::zcomplex, qm::core::Side::L, qm::core::Uplo::U, qm::core::Trans::N, qm::core::Diag::U>;
inline constexpr auto &TVX_zreftrsmLUTN = qm::core::reftrsm_loop<
    qm::zcomplex, qm::core::Side::L, qm::core::Uplo::U, qm::core::Trans::T, qm::core::Diag::N>;
inline constexpr auto &TVX_zreftrsmLUTU = qm::core::reftrsm_loop<
    qm::zcomplex, qm::core::Side::L, qm::core::Uplo::U, qm::core::Trans::T, qm::core::Diag::U>;
inline constexpr auto &TVX_zreftrsmLUCN = qm::core::reftrsm_loop<
    qm::zcomplex, qm::core::Side::L, qm::core::Uplo::U, qm::core::Trans::C, qm::core::Diag::N>;
inline constexpr auto &TVX_zreftrsmLUCU = qm::core::reftrsm_loop<
    qm::zcomplex, qm::core::Side::L, qm::core::Uplo::U, qm::core::Trans::C, qm::core::Diag::U>;
// With A on the right, lda has to span N rows, while ldb spans M rows whichever side A is on.
inline constexpr auto &TVX_zreftrsmRLNN = qm::core::reftrsm_loop<
    qm::zcomplex, qm::core::Side::R, qm::core::Uplo::L, qm::core::Trans::N, qm::core::Diag::N>;
inline constexpr auto &TVX_zreftrsmRLNU = qm::core::reftrsm_loop<
    qm::zcomplex, qm::core::Side::R, qm::core::Uplo::L, qm::core::Trans::N, qm::core::Diag::U>;
inline constexpr auto &TVX_zreftrsmRLTN = qm::core::reftrsm_loop<
    qm::zcomplex, qm::core::Side::R, qm::core::Uplo::L, qm::core::Trans::T, qm::core::Diag::N>;
inline constexpr auto &TVX_zreftrsmRLTU = qm::core::reftrsm_loop<
    qm::zcomplex, qm::core::Side::R, qm::core::Uplo::L, qm::core::Trans::T, qm::core::Diag::U>;
inline constexpr auto &TVX_zreftrsmRLCN = qm::core::reftrsm_loop<
    qm::zcomplex, qm::core::Side::R, qm::core::Uplo::L, qm::core::Trans::C, qm::core::Diag::N>;
inline constexpr auto &TVX_zreftrsmRLCU = qm::core::reftrsm_loop<
    qm::zcomplex, qm::core::Side::R, qm::core::Uplo::L, qm::core::Trans::C, qm::core::Diag::U>;
inline constexpr auto &TVX_zreftrsmRUNN = qm::core::reftrsm_loop<
    qm::zcomplex, qm::core::Side::R, qm::core::Uplo::U, qm::core::Trans::N, qm::core::Diag::N>;
inline constexpr auto &TVX_zreftrsmRUNU = qm::core::reftrsm_loop<
    qm::zcomplex, qm::core::Side::R, qm::core::Uplo::U, qm::core::Trans::N, qm::core::Diag::U>;
inline constexpr auto &TVX_zreftrsmRUTN = qm::core::reftrsm_loop<
    qm::zcomplex, qm::core::Side::R, qm::core::Uplo::U, qm::core::Trans::T, qm::core::Diag::N>;
inline constexpr auto &TVX_zreftrsmRUTU = qm::core::reftrsm_loop<
    qm::zcomplex, qm::core::Side::R, qm::core::Uplo::U, qm::core::Trans::T, qm::core::Diag::U>;
inline constexpr auto &TVX_zreftrsmRUCN = qm::core::reftrsm_loop<
    qm::zcomplex, qm::core::Side::R, qm::core::Uplo::U, qm::core::Trans::C, qm::core::Diag::N>;
inline constexpr auto &TVX_zreftrsmRUCU = qm::core::reftrsm_loop<
    qm::zcomplex, qm::core::Side::R, qm::core::Uplo::U, qm::core::Trans::C, qm::core::Diag::U>;
