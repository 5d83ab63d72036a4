/*
 * Updates one triangle of C with a symmetric or Hermitian rank-2K product by offering the block to
 * the record's own routine and cutting it only when that routine declines. After a cut, r2k calls
 * itself on the leading block, forms the off-diagonal block with two GEMMs and loops on the
 * trailing block. rsyr2k and rher2k differ only in the second alpha and in the report text. Zero
 * means success, and a nonzero status goes straight up, leaving blocks already updated as they
 * are.
 */
#include "core/recursion.h"
#include "core/recursion_blocks.h"
#include "frame/error.h"

namespace qm::core {
namespace {

// The report after a second decline of a block of order ≤ RB. The rank-2K
// recursion serves both precisions, so its texts name one folder each.
template <Uplo U, bool Tr, bool Herm>
constexpr FailureSite kDeclined = {
    Herm ? (U == Uplo::L ? (Tr ? "BLAS/Tuned/Level 3/Single Complex/Intel/TVX_rher2kLC"
                               : "BLAS/Tuned/Level 3/Single Complex/Intel/TVX_rher2kLN")
                         : (Tr ? "BLAS/Tuned/Level 3/Single Complex/Intel/TVX_rher2kUC"
                               : "BLAS/Tuned/Level 3/Single Complex/Intel/TVX_rher2kUN"))
         : (U == Uplo::L ? (Tr ? "BLAS/Tuned/Level 3/Single/Intel/TVX_rsyr2kLT"
                               : "BLAS/Tuned/Level 3/Single/Intel/TVX_rsyr2kLN")
                         : (Tr ? "BLAS/Tuned/Level 3/Single/Intel/TVX_rsyr2kUT"
                               : "BLAS/Tuned/Level 3/Single/Intel/TVX_rsyr2kUN")),
    Herm ? "RTYP->Ther2k( N, K, ALPHA, A, LDA, B, LDB, BETA, C, LDC ) == 0"
         : "RTYP->Tsyr2k( N, K, ALPHA, A, LDA, B, LDB, BETA, C, LDC ) == 0",
    Herm ? 101 : 99};

// a2 is the alpha of the second update: alpha (SYR2K) or calpha (HER2K).
template <Uplo U, bool Tr, bool Herm>
int r2k(const TVX_rsyr2k_t *RTYP, int N, int K, const void *alpha, const void *a2,
        const void *A, int lda, const void *B, int ldb, const void *beta, void *C, int ldc,
        int RB) {
  const Blocks bk{RTYP->size};
  for (;;) {
    // Tried at each size, so a block larger than RB is cut only after a refusal. A refusal must
    // leave C untouched, because the same beta is applied again to the same elements afterwards.
    if (RTYP->Tsyr2k(N, K, alpha, A, lda, B, ldb, beta, C, ldc) == 0) return 0;
    // A block of order RB or less is not cut again: the identical call is repeated once, and a
    // second refusal ends the recursion.
    if (N - RB <= 0) {
      if (RTYP->Tsyr2k(N, K, alpha, A, lda, B, ldb, beta, C, ldc) == 0) return 0;
      report_r2k_declined<U, Tr, Herm>();
      return 1;
    }
    const int n1 = recursion_cut(N, RB), n2 = N - n1;
    int st = r2k<U, Tr, Herm>(RTYP, n1, K, alpha, a2, A, lda, B, ldb, beta, C, ldc, RB);
    if (st != 0) return st;
    // The second part of A and B starts n1 columns on when transposed, n1 rows down otherwise; idx
    // keeps the product out of int arithmetic.
    const void *A2 = bk.at(A, Tr ? n1 * idx{lda} : n1);
    const void *B2 = bk.at(B, Tr ? n1 * idx{ldb} : n1);
    // The off-diagonal block takes beta once, then the mirrored product.
    if constexpr (U == Uplo::L) {
      void *C21 = bk.at(C, n1);
      st = RTYP->Tgemm(n2, n1, K, alpha, A2, lda, B, ldb, beta, C21, ldc);
      // Beta here is one, since the first GEMM has already scaled C21.
      if (st == 0) st = RTYP->Tgemm(n2, n1, K, a2, B2, ldb, A, lda, RTYP->one, C21, ldc);
    } else {
      void *C12 = bk.at(C, n1 * idx{ldc});
      st = RTYP->Tgemm(n1, n2, K, alpha, A, lda, B2, ldb, beta, C12, ldc);
      if (st == 0) st = RTYP->Tgemm(n1, n2, K, a2, B, ldb, A2, lda, RTYP->one, C12, ldc);
    }
    if (st != 0) return st;
    // The trailing block has not been written: it keeps the caller's beta.
    A = A2;
    B = B2;
    // One step down the diagonal is ldc + 1 elements: with N = 100, n1 = 64 and ldc = 200, C moves
    // by 64·201 = 12864 and N becomes 36.
    C = bk.at(C, n1 * (idx{ldc} + 1));
    N = n2;
  }
}

}  // namespace

template <Uplo U, bool Tr, bool Herm>
void report_r2k_declined() {
  report_internal(kDeclined<U, Tr, Herm>);
}

template <Uplo U, bool Tr>
int rsyr2k(const TVX_rsyr2k_t *RTYP, int N, int K, const void *alpha, const void *A, int lda,
           const void *B, int ldb, const void *beta, void *C, int ldc, int RB) {
  return r2k<U, Tr, false>(RTYP, N, K, alpha, alpha, A, lda, B, ldb, beta, C, ldc, RB);
}

template <Uplo U, bool Tr>
int rher2k(const TVX_rsyr2k_t *RTYP, int N, int K, const void *alpha, const void *calpha,
           const void *A, int lda, const void *B, int ldb, const void *beta, void *C, int ldc,
           int RB) {
  // calpha is used as given; nothing here conjugates alpha, so the caller must pass the conjugate.
  return r2k<U, Tr, true>(RTYP, N, K, alpha, calpha, A, lda, B, ldb, beta, C, ldc, RB);
}

template void report_r2k_declined<Uplo::L, false, false>();
template void report_r2k_declined<Uplo::L, true, false>();
template void report_r2k_declined<Uplo::U, false, false>();
template void report_r2k_declined<Uplo::U, true, false>();
template void report_r2k_declined<Uplo::L, false, true>();
template void report_r2k_declined<Uplo::L, true, true>();
template void report_r2k_declined<Uplo::U, false, true>();
template void report_r2k_declined<Uplo::U, true, true>();
// decltype supplies the parameter list, so a changed signature needs no edit here.
template decltype(rsyr2k<Uplo::L, false>) rsyr2k<Uplo::L, false>;
template decltype(rsyr2k<Uplo::L, true>) rsyr2k<Uplo::L, true>;
template decltype(rsyr2k<Uplo::U, false>) rsyr2k<Uplo::U, false>;
template decltype(rsyr2k<Uplo::U, true>) rsyr2k<Uplo::U, true>;
template decltype(rher2k<Uplo::L, false>) rher2k<Uplo::L, false>;
template decltype(rher2k<Uplo::L, true>) rher2k<Uplo::L, true>;
template decltype(rher2k<Uplo::U, false>) rher2k<Uplo::U, false>;
template decltype(rher2k<Uplo::U, true>) rher2k<Uplo::U, true>;

}  // namespace qm::core
