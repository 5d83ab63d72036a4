// Recursion slots that never stop half way. The tree workers run the
// serial drivers on their pieces and have no status to hand back, so a
// GEMM update or a rank-2K leaf that declines (it has reported) must not
// end the recursion with part of the piece written: these slots take
// plain loops that need no workspace in its place.
#pragma once

#include <quelmor/types.h>

#include "core/dispatch_rules.h"
#include "core/gemm_pair.h"
#include "core/gemm_plain.h"
#include "core/records.h"
#include "core/ref_options.h"

namespace qm::core {

inline constexpr CBLAS_TRANSPOSE cblas_of(Op o) {
  return o == Op::N ? CblasNoTrans : o == Op::T ? CblasTrans : CblasConjTrans;
}

// C := alpha·op1(X)·op2(Y) + beta·C with the one-pair GEMM; should it
// decline (reported, C as it was) the plain loops compute it.
template <class T, Op A_, Op B_>
void piece_gemm(int p, int q, int L, const T *alpha, const T *X, int ldx, const T *Y, int ldy, const T *beta,
                T *C, int ldc) {
  if (gemm_pair<T, A_, B_>(p, q, L, alpha, X, ldx, Y, ldy, beta, C, ldc) != 0)
    gemm_plain<T>(cblas_of(A_), cblas_of(B_), p, q, L, *alpha, X, ldx, Y, ldy, *beta, C, ldc);
}

// The GEMM slot of a record (GemmSlot) built on piece_gemm: always 0.
template <class T, Op A_, Op B_>
int gemm_complete_rb(int M, int N, int K, const void *alpha, const void *A, int lda, const void *B, int ldb,
                     const void *beta, void *C, int ldc) {
  if (M > 0 && N > 0 && K > 0)
    piece_gemm<T, A_, B_>(M, N, K, static_cast<const T *>(alpha), static_cast<const T *>(A), lda,
                          static_cast<const T *>(B), ldb, static_cast<const T *>(beta), static_cast<T *>(C), ldc);
  return 0;
}

// The rank-2K leaf slot (Syr2kLeaf) for the serial drivers' block
// kSerialRB: a larger block may still be declined (the recursion cuts it);
// one of at most kSerialRB gets the leaf's two offers and then, reported
// as the recursion would report it, the plain loops. Returns 0 for those.
template <class T, bool Herm, Uplo U, bool Tr>
int syr2k_leaf_complete(int N, int K, const void *alpha, const void *A, int lda, const void *B, int ldb,
                        const void *beta, void *C, int ldc);

}  // namespace qm::core
