/*
 * Finishes a small rank-2K block even when the leaf kernel declines it: the leaf is offered the
 * block twice, then plain one-column GEMMs compute it. Larger blocks are handed back after one
 * refusal.
 */
#include "core/complete_slots.h"

#include "core/leaf_common.h"
#include "core/recursion.h"
#include "core/serial_drivers.h"
#include "core/syr2k_leaf.h"

namespace qm::core {
namespace {

// The leaf's triangle column by column, each column two GEMMs of one
// column: op(A)·op(B)ᵀ's and then op(B)·op(A)ᵀ's part of it.
template <class T, bool Herm, Uplo U, bool Tr>
void syr2k_plain(int N, int K, const T &alpha, const T *A, int lda, const T *B, int ldb, const T &beta, T *C,
                 int ldc) {
  constexpr Op opA = Tr ? (Herm ? Op::C : Op::T) : Op::N;
  constexpr Op opB = Tr ? Op::N : (Herm ? Op::C : Op::T);
  // The Hermitian second term takes the conjugate of alpha, which makes it the conjugate transpose
  // of the first.
  const T a2 = Herm ? T{alpha.real, -alpha.imag} : alpha, one{1, 0};
  // Row r of op(X) (Tr false) or its column r (Tr true) of an operand.
  auto row = [](const T *X, int ldx, int r) { return X + (Tr ? r * idx{ldx} : idx{r}); };
  for (int j = 0; j < N; ++j) {
    // For N = 5 and j = 2 the lower triangle takes rows 2 to 4 and the upper rows 0 to 2, so the
    // opposite triangle is not written.
    const int first = U == Uplo::L ? j : 0, rows = U == Uplo::L ? N - j : j + 1;
    T *c = C + first + j * idx{ldc};
    gemm_plain<T>(cblas_of(opA), cblas_of(opB), rows, 1, K, alpha, row(A, lda, first), lda, row(B, ldb, j), ldb,
                  beta, c, ldc);
    // The first GEMM has already applied beta, so this one must add with a beta of one.
    gemm_plain<T>(cblas_of(opA), cblas_of(opB), rows, 1, K, a2, row(B, ldb, first), ldb, row(A, lda, j), lda, one,
                  c, ldc);
    // A Hermitian diagonal is real, so whatever imaginary part C held there is cleared.
    if constexpr (Herm) C[j + j * idx{ldc}].imag = 0;
  }
}

}  // namespace

template <class T, bool Herm, Uplo U, bool Tr>
int syr2k_leaf_complete(int N, int K, const void *alpha, const void *A, int lda, const void *B, int ldb,
                        const void *beta, void *C, int ldc) {
  constexpr auto leaf = &syr2k_leaf<T, Herm, U, Tr>;
  if (leaf(N, K, alpha, A, lda, B, ldb, beta, C, ldc) == 0) return 0;
  // Status 1 leaves the block to the caller. The second offer and the loops apply beta afresh, so
  // they rely on a declined leaf leaving C unwritten.
  if (N > kSerialRB<T>) return 1;
  if (leaf(N, K, alpha, A, lda, B, ldb, beta, C, ldc) == 0) return 0;
  report_r2k_declined<U, Tr, Herm>();
  syr2k_plain<T, Herm, U, Tr>(N, K, *static_cast<const T *>(alpha), static_cast<const T *>(A), lda,
                              static_cast<const T *>(B), ldb, *static_cast<const T *>(beta), static_cast<T *>(C),
                              ldc);
  return 0;
}

#define QM_MEMBER(P, Herm, Ul, Tr) \
  template decltype(syr2k_leaf_complete<P, Herm, Uplo::Ul, Tr>) syr2k_leaf_complete<P, Herm, Uplo::Ul, Tr>;
#define QM_KIND(P, Herm) \
  QM_MEMBER(P, Herm, L, false) QM_MEMBER(P, Herm, L, true) QM_MEMBER(P, Herm, U, false) QM_MEMBER(P, Herm, U, true)
QM_CORE_LEAF_KINDS(QM_KIND)
#undef QM_KIND
#undef QM_MEMBER

}  // namespace qm::core
