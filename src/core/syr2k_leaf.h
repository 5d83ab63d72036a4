// The leaves of the recursive complex SYR2K and HER2K: the Syr2kLeaf slot
// of TVX_rsyr2k_t. One diagonal block, the Uplo triangle of the N×N C:
//   SYR2K  C := alpha·op(A)·op(B)ᵀ + alpha·op(B)·op(A)ᵀ + beta·C
//   HER2K  C := alpha·op(A)·op(B)ᴴ + conj(alpha)·op(B)·op(A)ᴴ + Re(beta)·C,
//          the diagonal left real,
// op(X) = X (letter N, A and B N×K) or Xᵀ / Xᴴ (letter T / C, K×N). One
// one-pair GEMM forms W = alpha·op(A)·op(B)ᵀ (or ᴴ) into an N×N
// workspace with a zero beta; the put routine of syr2k_put.h for the kind
// of beta adds W and its mirror into C.
//
// TVX_?syr2k{L,U}{N,T} and TVX_?her2k{L,U}{N,C} (N, K, alpha, A, lda, B,
// ldb, beta, C, ldc): 0 when C is updated; 1 when the leaf declines with
// C untouched and no report of its own: W would pass kSyr2kLeafCap (N up
// to 2896 single and 2048 double complex fit), W cannot be had, or the
// GEMM into W failed (it has reported). The recursion then cuts the block
// and reports if even its smallest piece is declined twice. Alpha and
// beta are read at entry.
#pragma once

#include <cstddef>

#include "core/records.h"
#include "core/ref_options.h"
#include "core/work.h"

namespace qm::core {

inline constexpr std::size_t kSyr2kLeafCap = 64 * kMiB;

template <class T, bool Herm, Uplo U, bool Tr>
int syr2k_leaf(int N, int K, const void *alpha, const void *A, int lda, const void *B, int ldb,
               const void *beta, void *C, int ldc);

}  // namespace qm::core

inline constexpr qm::core::Syr2kLeaf &TVX_csyr2kLN =
    qm::core::syr2k_leaf<qm::ccomplex, false, qm::core::Uplo::L, false>;
inline constexpr qm::core::Syr2kLeaf &TVX_csyr2kLT =
    qm::core::syr2k_leaf<qm::ccomplex, false, qm::core::Uplo::L, true>;
inline constexpr qm::core::Syr2kLeaf &TVX_csyr2kUN =
    qm::core::syr2k_leaf<qm::ccomplex, false, qm::core::Uplo::U, false>;
inline constexpr qm::core::Syr2kLeaf &TVX_csyr2kUT =
    qm::core::syr2k_leaf<qm::ccomplex, false, qm::core::Uplo::U, true>;
inline constexpr qm::core::Syr2kLeaf &TVX_cher2kLN =
    qm::core::syr2k_leaf<qm::ccomplex, true, qm::core::Uplo::L, false>;
inline constexpr qm::core::Syr2kLeaf &TVX_cher2kLC =
    qm::core::syr2k_leaf<qm::ccomplex, true, qm::core::Uplo::L, true>;
inline constexpr qm::core::Syr2kLeaf &TVX_cher2kUN =
    qm::core::syr2k_leaf<qm::ccomplex, true, qm::core::Uplo::U, false>;
inline constexpr qm::core::Syr2kLeaf &TVX_cher2kUC =
    qm::core::syr2k_leaf<qm::ccomplex, true, qm::core::Uplo::U, true>;
inline constexpr qm::core::Syr2kLeaf &TVX_zsyr2kLN =
    qm::core::syr2k_leaf<qm::zcomplex, false, qm::core::Uplo::L, false>;
inline constexpr qm::core::Syr2kLeaf &TVX_zsyr2kLT =
    qm::core::syr2k_leaf<qm::zcomplex, false, qm::core::Uplo::L, true>;
inline constexpr qm::core::Syr2kLeaf &TVX_zsyr2kUN =
    qm::core::syr2k_leaf<qm::zcomplex, false, qm::core::Uplo::U, false>;
inline constexpr qm::core::Syr2kLeaf &TVX_zsyr2kUT =
    qm::core::syr2k_leaf<qm::zcomplex, false, qm::core::Uplo::U, true>;
inline constexpr qm::core::Syr2kLeaf &TVX_zher2kLN =
    qm::core::syr2k_leaf<qm::zcomplex, true, qm::core::Uplo::L, false>;
inline constexpr qm::core::Syr2kLeaf &TVX_zher2kLC =
    qm::core::syr2k_leaf<qm::zcomplex, true, qm::core::Uplo::L, true>;
inline constexpr qm::core::Syr2kLeaf &TVX_zher2kUN =
    qm::core::syr2k_leaf<qm::zcomplex, true, qm::core::Uplo::U, false>;
inline constexpr qm::core::Syr2kLeaf &TVX_zher2kUC =
    qm::core::syr2k_leaf<qm::zcomplex, true, qm::core::Uplo::U, true>;
