#include "core/trmm_leaf.h"

#include "core/aliased_gemm.h"
#include "core/leaf_common.h"
#include "core/ref_trmm.h"
#include "frame/error.h"
#include "matrix/trcopy.h"

namespace qm::core {
namespace {

template <Side S, Uplo U, Trans Tr, Diag D>
constexpr char kLetters[] = {letter(S), letter(U), letter(Tr), letter(D), '\0'};

template <class T, Side S, Uplo U, Trans Tr, Diag D>
constexpr auto kPath = core_path<T>("TVX_trmm", kLetters<S, U, Tr, D>);

// W := op(A)ᵀ (left) or op(A) (right) from the stored triangle: the
// triangle moves to the other side of W when exactly one transpose is
// wanted, and a C letter conjugates.
template <class T, Side S, Uplo U, Trans Tr, Diag D>
void copy_triangle(int K, const T *A, int lda, T *W) {
  constexpr matrix::Tri src = U == Uplo::L ? matrix::Tri::L : matrix::Tri::U;
  constexpr matrix::Tri other = U == Uplo::L ? matrix::Tri::U : matrix::Tri::L;
  constexpr bool moves = S == Side::L ? Tr == Trans::N : Tr != Trans::N;
  matrix::trcopy<src, moves ? other : src, Tr == Trans::C, D == Diag::U>(K, A, lda, W);
}

}  // namespace

template <class T, Side S, Uplo U, Trans Tr, Diag D>
void trmm_leaf(int M, int N, const void *alpha, const void *A, int lda, void *B, int ldb) {
  constexpr bool left = S == Side::L;
  const T al = *static_cast<const T *>(alpha);
  const T *a = static_cast<const T *>(A);
  T *b = static_cast<T *>(B);
  const int K = left ? M : N, Dm = left ? N : M;
  if (Dm >= kLeafCopyFrom<T>) {
    Work w;
    if (T *W = square_workspace<T>(w, K)) {
      copy_triangle<T, S, U, Tr, D>(K, a, lda, W);
      const T zero{0, 0};
      const int st = left ? aliased_gemm<T, true>(M, N, M, &al, W, M, b, ldb, &zero, b, ldb)
                          : aliased_gemm<T, false>(M, N, N, &al, b, ldb, W, N, &zero, b, ldb);
      if (st == 0) return;
      // The aliased GEMM has reported and left B as it was.
    } else {
      report_internal({kPath<T, S, U, Tr, D>.data(), "va", 123});
    }
  }
  reftrmm<T>(cblas_of(S), cblas_of(U), cblas_of(Tr), cblas_of(D), M, N, &al, a, lda, b, ldb);
}

#define QM_MEMBER(P, Sd, Ul, Tr, Dg)                                      \
  template decltype(trmm_leaf<P, Side::Sd, Uplo::Ul, Trans::Tr, Diag::Dg>) \
      trmm_leaf<P, Side::Sd, Uplo::Ul, Trans::Tr, Diag::Dg>;
QM_CORE_TRI_FAMILY(QM_MEMBER)
#undef QM_MEMBER

}  // namespace qm::core
