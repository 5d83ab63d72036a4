#include <type_traits>

#include "core/recursion.h"
#include "core/recursion_blocks.h"

namespace qm::core {
namespace {

// TRMM and TRSM share one shape: cut the triangle, recurse on one diagonal
// block, one GEMM on the off-diagonal block, go on with the other block.
//
// TRMM finishes first the block whose new value does not depend on the
// other one, then adds the off-diagonal term into it while the other block
// still holds its input (alpha, beta one). TRSM solves first the block
// whose equations do not involve the other unknowns, then folds the
// current alpha into the other block as the beta of its update (alpha
// −1), so every later level runs with one.
template <class Rec, Side S, Uplo U, bool Tr>
int rtri(const Rec *RTYP, int M, int N, const void *alpha, const void *A, int lda, void *B,
         int ldb, int RB) {
  constexpr bool solve = std::is_same_v<Rec, TVX_rtrsm_t>;
  constexpr bool left = S == Side::L, lower = U == Uplo::L;
  // Which block the recursion takes: for TRMM the leading one when
  // (upper ≠ transposed) on the left and (upper = transposed) on the
  // right; TRSM the other way round.
  constexpr bool leading_first = solve != (left ? (!lower != Tr) : (!lower == Tr));
  const Blocks bk{RTYP->size};
  const void *a = alpha;
  int &X = left ? M : N;  // the partitioned dimension, shrunk in place
  while (X - RB > 0) {
    const int x1 = recursion_cut(X, RB), x2 = X - x1;
    const void *Aoff = bk.at(A, lower ? x1 : x1 * idx{lda});
    const void *A22 = bk.at(A, x1 * (idx{lda} + 1));
    void *B2 = bk.at(B, left ? x1 : x1 * idx{ldb});

    const int xr = leading_first ? x1 : x2;
    const void *Ar = leading_first ? A : A22;
    void *Br = leading_first ? B : B2;
    int st = left ? rtri<Rec, S, U, Tr>(RTYP, xr, N, a, Ar, lda, Br, ldb, RB)
                  : rtri<Rec, S, U, Tr>(RTYP, M, xr, a, Ar, lda, Br, ldb, RB);
    if (st != 0) return st;

    // TRMM updates the block just finished from the other; TRSM the other
    // from the block just solved.
    const bool dst_is_recursed = !solve;
    void *Bother = leading_first ? B2 : B;
    const int xother = leading_first ? x2 : x1;
    void *dst = dst_is_recursed ? Br : Bother;
    const void *src = dst_is_recursed ? Bother : Br;
    const int xd = dst_is_recursed ? xr : xother, xs = dst_is_recursed ? xother : xr;
    const void *ga, *gb;
    if constexpr (solve) {
      ga = RTYP->negone;
      gb = a;
    } else {
      ga = alpha;
      gb = RTYP->one;
    }
    st = left ? RTYP->Tgemm(xd, N, xs, ga, Aoff, lda, src, ldb, gb, dst, ldb)
              : RTYP->Tgemm(M, xd, xs, ga, src, ldb, Aoff, lda, gb, dst, ldb);
    if (st != 0) return st;

    if (!leading_first) {
      X = x1;
    } else {
      A = A22;
      B = B2;
      X = x2;
    }
    if constexpr (solve) a = RTYP->one;
  }
  if constexpr (solve)
    RTYP->Ttrsm(M, N, a, A, lda, B, ldb);
  else
    RTYP->Ttrmm(M, N, a, A, lda, B, ldb);
  return 0;
}

}  // namespace

template <Side S, Uplo U, bool Tr>
int rtrmm(const TVX_rtrmm_t *RTYP, int M, int N, const void *alpha, const void *A, int lda,
          void *B, int ldb, int RB) {
  return rtri<TVX_rtrmm_t, S, U, Tr>(RTYP, M, N, alpha, A, lda, B, ldb, RB);
}

template <Side S, Uplo U, bool Tr>
int rtrsm(const TVX_rtrsm_t *RTYP, int M, int N, const void *alpha, const void *A, int lda,
          void *B, int ldb, int RB) {
  return rtri<TVX_rtrsm_t, S, U, Tr>(RTYP, M, N, alpha, A, lda, B, ldb, RB);
}

#define QM_RTRI(S, U, Tr)                                                  \
  template decltype(rtrmm<Side::S, Uplo::U, Tr>) rtrmm<Side::S, Uplo::U, Tr>; \
  template decltype(rtrsm<Side::S, Uplo::U, Tr>) rtrsm<Side::S, Uplo::U, Tr>;
QM_RTRI(L, L, false)
QM_RTRI(L, L, true)
QM_RTRI(L, U, false)
QM_RTRI(L, U, true)
QM_RTRI(R, L, false)
QM_RTRI(R, L, true)
QM_RTRI(R, U, false)
QM_RTRI(R, U, true)
#undef QM_RTRI

}  // namespace qm::core
