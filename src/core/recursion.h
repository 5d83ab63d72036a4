// The type-generic recursion of the core complex Level 3: SYMM/HEMM,
// SYR2K/HER2K, TRMM and TRSM cut into diagonal blocks for the leaf in
// their record (core/records.h) and off-diagonal updates through its GEMM
// slot. The routines never touch an element: the record's `size` turns
// block positions into byte offsets, so one copy serves both precisions.
//
// Every family cuts the dimension X it partitions, while X − RB > 0, at
// recursion_cut(X, RB); the leaves thus never see a block larger than RB
// and every cut falls on a multiple of RB from the start of the block.
//
// Results: 0 when the whole problem is done. A GEMM slot that fails (it
// has reported) stops the routine at once and its result is passed on.
// The rank-2K routines also fail when their leaf declines a block of
// order at most RB twice: they report it and return 1. On a failure the
// blocks finished before it keep their new values and nothing after it is
// written, so the output is untouched when the first block fails.
#pragma once

#include "common/defs.h"
#include "core/records.h"
#include "core/ref_options.h"

namespace qm::core {

// x1 = ((X − RB)/(2·RB) + 1)·RB with truncating division: RB times half
// the whole blocks of X rounded up, RB ≤ x1 < X when X > RB ≥ 1.
constexpr int recursion_cut(int X, int RB) {
  const idx x = X, rb = RB;
  return static_cast<int>(((x - rb) / (2 * rb) + 1) * rb);
}

// C := alpha·A·B + beta·C (S = L, A M×M) or alpha·B·A + beta·C (S = R,
// A N×N), A symmetric or Hermitian (which one is the record's business)
// with its U triangle stored. Leading block first; every element of C
// meets the caller's beta exactly once.
template <Side S, Uplo U>
int rsymm(const TVX_rsymm_t *RTYP, int M, int N, const void *alpha, const void *A, int lda,
          const void *B, int ldb, const void *beta, void *C, int ldc, int RB);

// The U triangle of the N×N matrix C := alpha·op(A)·op(B)' + a2·op(B)·
// op(A)' + beta·C, op(X) = X (Tr false, A and B N×K) or X' (A and B K×N),
// ' the transpose (SYR2K, a2 = alpha) or the conjugate transpose (HER2K,
// a2 = calpha = conj(alpha), beta (b, 0)). The whole problem goes to the
// leaf first; only a declined block is cut.
template <Uplo U, bool Tr>
int rsyr2k(const TVX_rsyr2k_t *RTYP, int N, int K, const void *alpha, const void *A, int lda,
           const void *B, int ldb, const void *beta, void *C, int ldc, int RB);
template <Uplo U, bool Tr>
int rher2k(const TVX_rsyr2k_t *RTYP, int N, int K, const void *alpha, const void *calpha,
           const void *A, int lda, const void *B, int ldb, const void *beta, void *C, int ldc,
           int RB);
// The recursion's report for a block of order at most RB declined twice.
template <Uplo U, bool Tr, bool Herm>
void report_r2k_declined();

// B := alpha·op(A)·B (S = L) or alpha·B·op(A) (S = R), A triangular with
// its U triangle stored; Tr: op(A) is Aᵀ or Aᴴ (the record's GEMM and
// leaf tell which), else A.
template <Side S, Uplo U, bool Tr>
int rtrmm(const TVX_rtrmm_t *RTYP, int M, int N, const void *alpha, const void *A, int lda,
          void *B, int ldb, int RB);

// Solves op(A)·X = alpha·B (S = L) or X·op(A) = alpha·B (S = R) in place.
// Alpha reaches B only through the first level: later levels and their
// leaves run with `one`, the GEMM updates fold alpha in as their beta.
template <Side S, Uplo U, bool Tr>
int rtrsm(const TVX_rtrsm_t *RTYP, int M, int N, const void *alpha, const void *A, int lda,
          void *B, int ldb, int RB);

}  // namespace qm::core

// SYMM and HEMM are one algorithm: the record makes it Hermitian.
inline constexpr auto &TVX_rsymmLL = qm::core::rsymm<qm::core::Side::L, qm::core::Uplo::L>;
inline constexpr auto &TVX_rsymmLU = qm::core::rsymm<qm::core::Side::L, qm::core::Uplo::U>;
inline constexpr auto &TVX_rsymmRL = qm::core::rsymm<qm::core::Side::R, qm::core::Uplo::L>;
inline constexpr auto &TVX_rsymmRU = qm::core::rsymm<qm::core::Side::R, qm::core::Uplo::U>;
inline constexpr auto &TVX_rhemmLL = qm::core::rsymm<qm::core::Side::L, qm::core::Uplo::L>;
inline constexpr auto &TVX_rhemmLU = qm::core::rsymm<qm::core::Side::L, qm::core::Uplo::U>;
inline constexpr auto &TVX_rhemmRL = qm::core::rsymm<qm::core::Side::R, qm::core::Uplo::L>;
inline constexpr auto &TVX_rhemmRU = qm::core::rsymm<qm::core::Side::R, qm::core::Uplo::U>;

inline constexpr auto &TVX_rsyr2kLN = qm::core::rsyr2k<qm::core::Uplo::L, false>;
inline constexpr auto &TVX_rsyr2kLT = qm::core::rsyr2k<qm::core::Uplo::L, true>;
inline constexpr auto &TVX_rsyr2kUN = qm::core::rsyr2k<qm::core::Uplo::U, false>;
inline constexpr auto &TVX_rsyr2kUT = qm::core::rsyr2k<qm::core::Uplo::U, true>;
inline constexpr auto &TVX_rher2kLN = qm::core::rher2k<qm::core::Uplo::L, false>;
inline constexpr auto &TVX_rher2kLC = qm::core::rher2k<qm::core::Uplo::L, true>;
inline constexpr auto &TVX_rher2kUN = qm::core::rher2k<qm::core::Uplo::U, false>;
inline constexpr auto &TVX_rher2kUC = qm::core::rher2k<qm::core::Uplo::U, true>;

// The T and C routines share a body: the record's GEMM and leaf conjugate.
inline constexpr auto &TVX_rtrmmLLN =
    qm::core::rtrmm<qm::core::Side::L, qm::core::Uplo::L, false>;
inline constexpr auto &TVX_rtrmmLLT =
    qm::core::rtrmm<qm::core::Side::L, qm::core::Uplo::L, true>;
inline constexpr auto &TVX_rtrmmLLC =
    qm::core::rtrmm<qm::core::Side::L, qm::core::Uplo::L, true>;
inline constexpr auto &TVX_rtrmmLUN =
    qm::core::rtrmm<qm::core::Side::L, qm::core::Uplo::U, false>;
inline constexpr auto &TVX_rtrmmLUT =
    qm::core::rtrmm<qm::core::Side::L, qm::core::Uplo::U, true>;
inline constexpr auto &TVX_rtrmmLUC =
    qm::core::rtrmm<qm::core::Side::L, qm::core::Uplo::U, true>;
inline constexpr auto &TVX_rtrmmRLN =
    qm::core::rtrmm<qm::core::Side::R, qm::core::Uplo::L, false>;
inline constexpr auto &TVX_rtrmmRLT =
    qm::core::rtrmm<qm::core::Side::R, qm::core::Uplo::L, true>;
inline constexpr auto &TVX_rtrmmRLC =
    qm::core::rtrmm<qm::core::Side::R, qm::core::Uplo::L, true>;
inline constexpr auto &TVX_rtrmmRUN =
    qm::core::rtrmm<qm::core::Side::R, qm::core::Uplo::U, false>;
inline constexpr auto &TVX_rtrmmRUT =
    qm::core::rtrmm<qm::core::Side::R, qm::core::Uplo::U, true>;
inline constexpr auto &TVX_rtrmmRUC =
    qm::core::rtrmm<qm::core::Side::R, qm::core::Uplo::U, true>;
inline constexpr auto &TVX_rtrsmLLN =
    qm::core::rtrsm<qm::core::Side::L, qm::core::Uplo::L, false>;
inline constexpr auto &TVX_rtrsmLLT =
    qm::core::rtrsm<qm::core::Side::L, qm::core::Uplo::L, true>;
inline constexpr auto &TVX_rtrsmLLC =
    qm::core::rtrsm<qm::core::Side::L, qm::core::Uplo::L, true>;
inline constexpr auto &TVX_rtrsmLUN =
    qm::core::rtrsm<qm::core::Side::L, qm::core::Uplo::U, false>;
inline constexpr auto &TVX_rtrsmLUT =
    qm::core::rtrsm<qm::core::Side::L, qm::core::Uplo::U, true>;
inline constexpr auto &TVX_rtrsmLUC =
    qm::core::rtrsm<qm::core::Side::L, qm::core::Uplo::U, true>;
inline constexpr auto &TVX_rtrsmRLN =
    qm::core::rtrsm<qm::core::Side::R, qm::core::Uplo::L, false>;
inline constexpr auto &TVX_rtrsmRLT =
    qm::core::rtrsm<qm::core::Side::R, qm::core::Uplo::L, true>;
inline constexpr auto &TVX_rtrsmRLC =
    qm::core::rtrsm<qm::core::Side::R, qm::core::Uplo::L, true>;
inline constexpr auto &TVX_rtrsmRUN =
    qm::core::rtrsm<qm::core::Side::R, qm::core::Uplo::U, false>;
inline constexpr auto &TVX_rtrsmRUT =
    qm::core::rtrsm<qm::core::Side::R, qm::core::Uplo::U, true>;
inline constexpr auto &TVX_rtrsmRUC =
    qm::core::rtrsm<qm::core::Side::R, qm::core::Uplo::U, true>;
