/*
 * Computes one diagonal block by one of two routes, picked from the dimension of C that A does not
 * span. Large blocks are expanded into a square workspace and passed to a single GEMM, whose
 * success returns at once. A small block, a missing workspace and a failed GEMM all reach the
 * reference loops at the end, which work from the caller's own a, b and c. That fallback relies on
 * C being unmodified until the GEMM succeeds.
 */
#include "core/symm_leaf.h"

#include "core/gemm_pair.h"
#include "core/hecopy.h"
#include "core/leaf_common.h"
#include "core/ref_symm.h"
#include "frame/error.h"
#include "matrix/trcopy.h"

namespace qm::core {
namespace {

template <bool He, Side S, Uplo U>
constexpr char kName[] = {He ? 'h' : 's', He ? 'e' : 'y', 'm', 'm', letter(S), letter(U), '\0'};

template <class T, bool He, Side S, Uplo U>
constexpr auto kPath = core_path<T>("TVX_", kName<He, S, U>);

// The report lines differ by kind and side (and for SYMM LU), not by
// precision.
template <bool He, Side S, Uplo U>
constexpr int kLine = He ? (S == Side::L ? 64 : 61) : (S == Side::L && U == Uplo::U ? 70 : 69);

template <class T, bool He, Uplo U>
void expand(int K, const T *A, int lda, T *W) {
  if constexpr (He)
    hecopy<T, U>(K, A, lda, W);
  else
    matrix::sycopy<U == Uplo::L ? matrix::Tri::L : matrix::Tri::U>(K, A, lda, W);
}

}  // namespace

template <class T, bool He, Side S, Uplo U>
void symm_leaf(int M, int N, const void *alpha, const void *A, int lda, const void *B, int ldb,
               const void *beta, void *C, int ldc) {
  constexpr bool left = S == Side::L;
  const T al = *static_cast<const T *>(alpha), be = *static_cast<const T *>(beta);
  const T *a = static_cast<const T *>(A), *b = static_cast<const T *>(B);
  T *c = static_cast<T *>(C);
  // K is the order of A and D the other dimension of C. On the right with M = 50 and N = 200, W is
  // 200×200 and D = 50 takes the GEMM route.
  const int K = left ? M : N, D = left ? N : M;
  if (D >= kLeafCopyFrom<T>) {
    Work w;
    if (T *W = square_workspace<T>(w, K)) {
      expand<T, He, U>(K, a, lda, W);
      int st;
      if constexpr (!left)
        st = gemm_pair<T, Op::N, Op::N>(M, N, N, &al, b, ldb, W, N, &be, c, ldc);
      else if constexpr (He)
        st = gemm_pair<T, Op::N, Op::N>(M, N, M, &al, W, M, b, ldb, &be, c, ldc);
      else
        st = gemm_pair<T, Op::T, Op::N>(M, N, M, &al, W, M, b, ldb, &be, c, ldc);
      if (st == 0) return;
      // The GEMM has reported and left C as it was.
    } else {
      report_internal({kPath<T, He, S, U>.data(), "va", kLine<He, S, U>});
    }
  }
  refsymm<T, He>(cblas_of(S), cblas_of(U), M, N, &al, a, lda, b, ldb, &be, c, ldc);
}

// The decltype supplies the whole function type, so a changed parameter list needs no edit here.
#define QM_MEMBER(P, He, Sd, Ul) \
  template decltype(symm_leaf<P, He, Side::Sd, Uplo::Ul>) symm_leaf<P, He, Side::Sd, Uplo::Ul>;
#define QM_KIND(P, He) QM_MEMBER(P, He, L, L) QM_MEMBER(P, He, L, U) QM_MEMBER(P, He, R, L) QM_MEMBER(P, He, R, U)
QM_CORE_LEAF_KINDS(QM_KIND)
#undef QM_KIND
#undef QM_MEMBER

}  // namespace qm::core
