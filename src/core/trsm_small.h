// Small-count complex triangular solves for a long, thin right-hand side:
//   TVX_?CtrsmKL: op(A)·X = alpha·B, A M×M on the left, B M×N;
//   TVX_?CtrsmKR: X·op(A) = alpha·B, A N×N on the right, B M×N;
// X overwriting B. Arguments (Uplo, Trans, Diag, M, N, alpha, A, lda, B,
// ldb). Uplo CblasLower means the lower triangle is stored, any other
// value the upper one; Trans CblasNoTrans is A, CblasConjTrans Aᴴ, any
// other value Aᵀ; Diag CblasUnit is a unit diagonal (never read), any
// other value non-unit.
//
// The order K of the triangle (M left, N right) of 1 needs no workspace.
// For K = 2, 3, 4 alpha and the reciprocals are folded into a private
// K×K copy W of the triangle (strict part ρ·op(A), ρ = 1/alpha, diagonal
// alpha/d or alpha) and B is read and written once, column by column
// (left) or row by row (right), in a fixed order of operations. K ≥ 5
// solves on W through the reference solver.
//
// The caller guarantees alpha ≠ 0, lda ≥ K, ldb ≥ M and a nonzero
// non-unit diagonal. W's size is formed in 64 bits; a size that does not
// fit, like a refused allocation, is reported ("vp") and the solve is then
// done by the reference solver on A itself, which needs no workspace and
// gives the same solution up to rounding.
#pragma once

#include <cstddef>

#include "core/ref_options.h"
#include "core/work.h"

namespace qm::core {

// Bytes of W for an order K (the 32 of alignment slack come on top), in
// 64 bits: K·K·e passes 2^31 from K = 11586 in double complex. SIZE_MAX,
// which no allocation satisfies, when it does not fit.
template <class T>
constexpr std::size_t ctrsmk_bytes(int K) {
  return bytes_of(static_cast<std::size_t>(K) * static_cast<std::size_t>(K), sizeof(T));
}

template <class T, Side S>
void ctrsmk(int uplo, int trans, int diag, int M, int N, const T *alpha, const T *A, int lda,
            T *B, int ldb);

}  // namespace qm::core

inline constexpr auto &TVX_cCtrsmKL = qm::core::ctrsmk<qm::ccomplex, qm::core::Side::L>;
inline constexpr auto &TVX_cCtrsmKR = qm::core::ctrsmk<qm::ccomplex, qm::core::Side::R>;
inline constexpr auto &TVX_zCtrsmKL = qm::core::ctrsmk<qm::zcomplex, qm::core::Side::L>;
inline constexpr auto &TVX_zCtrsmKR = qm::core::ctrsmk<qm::zcomplex, qm::core::Side::R>;
