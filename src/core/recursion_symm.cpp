/*
 * Multiplies by a symmetric or Hermitian matrix by recursing on the leading diagonal block and
 * looping on the trailing one. Two GEMM calls per cut couple the halves, both reading the one
 * stored off-diagonal block.
 */
#include "core/recursion.h"
#include "core/recursion_blocks.h"

namespace qm::core {

template <Side S, Uplo U>
int rsymm(const TVX_rsymm_t *RTYP, int M, int N, const void *alpha, const void *A, int lda,
          const void *B, int ldb, const void *beta, void *C, int ldc, int RB) {
  constexpr bool left = S == Side::L, lower = U == Uplo::L;
  const Blocks bk{RTYP->size};
  const void *b = beta;
  // A reference, so shrinking X also shrinks the M or N the closing leaf call receives.
  int &X = left ? M : N;  // the partitioned dimension, shrunk in place
  while (X - RB > 0) {
    // With X = 200 and RB = 60 the cuts are 120, then 60, leaving 20 for the leaf.
    const int x1 = recursion_cut(X, RB), x2 = X - x1;
    const int st = left ? rsymm<S, U>(RTYP, x1, N, alpha, A, lda, B, ldb, b, C, ldc, RB)
                        : rsymm<S, U>(RTYP, M, x1, alpha, A, lda, B, ldb, b, C, ldc, RB);
    if (st != 0) return st;
    // Below the diagonal the block starts x1 rows down, above it x1 columns across; idx keeps the
    // product 64-bit.
    const void *Aoff = bk.at(A, lower ? x1 : x1 * idx{lda});
    const void *B2 = bk.at(B, left ? x1 : x1 * idx{ldb});
    void *C2 = bk.at(C, left ? x1 : x1 * idx{ldc});
    // C2 := alpha·(A21 or op(A12))·B1 + b·C2 (mirrored on the right):
    // its first write, with the current beta.
    auto first_write = [&] {
      if constexpr (left)
        return (lower ? RTYP->Tgemm : RTYP->TgemmT)(x2, N, x1, alpha, Aoff, lda, B, ldb, b, C2, ldc);
      else
        return (lower ? RTYP->TgemmT : RTYP->Tgemm)(M, x2, x1, alpha, B, ldb, Aoff, lda, b, C2, ldc);
    };
    // C1 := C1 + alpha·(op(A21) or A12)·B2: C1 is already scaled.
    auto add_on = [&] {
      if constexpr (left)
        return (lower ? RTYP->TgemmT : RTYP->Tgemm)(x1, N, x2, alpha, Aoff, lda, B2, ldb,
                                                     RTYP->one, C, ldc);
      else
        return (lower ? RTYP->Tgemm : RTYP->TgemmT)(M, x1, x2, alpha, B2, ldb, Aoff, lda,
                                                     RTYP->one, C, ldc);
    };
    // The untransposed Tgemm call comes first.
    constexpr bool scaled_first = left == lower;
    // Either order is valid: the calls write disjoint parts of C, and the recursion above has
    // already scaled C1.
    int s = scaled_first ? first_write() : add_on();
    if (s == 0) s = scaled_first ? add_on() : first_write();
    if (s != 0) return s;
    A = bk.at(A, x1 * (idx{lda} + 1));
    B = B2;
    C = C2;
    X = x2;
    // first_write has applied beta to all of C2, so a second scaling would be wrong.
    b = RTYP->one;
  }
  RTYP->Tsymm(M, N, alpha, A, lda, B, ldb, b, C, ldc);
  return 0;
}

template decltype(rsymm<Side::L, Uplo::L>) rsymm<Side::L, Uplo::L>;
template decltype(rsymm<Side::L, Uplo::U>) rsymm<Side::L, Uplo::U>;
template decltype(rsymm<Side::R, Uplo::L>) rsymm<Side::R, Uplo::L>;
template decltype(rsymm<Side::R, Uplo::U>) rsymm<Side::R, Uplo::U>;

}  // namespace qm::core
