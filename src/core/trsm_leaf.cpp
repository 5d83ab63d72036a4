/*
 * Turns the four template letters of a leaf into CBLAS constants, casts the untyped operands to T
 * and hands the whole block to one of two solvers according to its shape. The explicit
 * instantiations at the end provide the functions that the aliases in the header refer to.
 */
#include "core/trsm_leaf.h"

#include "core/ref_trsm.h"
#include "core/trsm_small.h"

namespace qm::core {

template <class T, Side S, Uplo U, Trans Tr, Diag D>
void trsm_leaf(int M, int N, const void *alpha, const void *A, int lda, void *B, int ldb) {
  constexpr int uplo = U == Uplo::U ? CblasUpper : CblasLower;
  constexpr int trans = Tr == Trans::N ? CblasNoTrans : Tr == Trans::T ? CblasTrans : CblasConjTrans;
  constexpr int diag = D == Diag::N ? CblasNonUnit : CblasUnit;
  const T *al = static_cast<const T *>(alpha), *a = static_cast<const T *>(A);
  T *b = static_cast<T *>(B);
  // In 64 bits: 4·M must not wrap for a huge M.
  if constexpr (S == Side::L) {
    // With M = 3 the kernel takes N = 13 (12 < 13) but not N = 12; with M = 5 the reference solver
    // runs at any N.
    if (4 * idx{M} < N && M <= 4) return ctrsmk<T, Side::L>(uplo, trans, diag, M, N, al, a, lda, b, ldb);
    reftrsm<T>(CblasLeft, uplo, trans, diag, M, N, al, a, lda, b, ldb);
  } else {
    if (4 * idx{N} < M && N <= 4) return ctrsmk<T, Side::R>(uplo, trans, diag, M, N, al, a, lda, b, ldb);
    reftrsm<T>(CblasRight, uplo, trans, diag, M, N, al, a, lda, b, ldb);
  }
}

#define QM_MEMBER(P, Sd, Ul, Tr, Dg)                                      \
  template decltype(trsm_leaf<P, Side::Sd, Uplo::Ul, Trans::Tr, Diag::Dg>) \
      trsm_leaf<P, Side::Sd, Uplo::Ul, Trans::Tr, Diag::Dg>;
QM_CORE_TRI_FAMILY(QM_MEMBER)
#undef QM_MEMBER

}  // namespace qm::core
