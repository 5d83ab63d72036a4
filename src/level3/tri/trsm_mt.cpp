#include "level3/tri/trsm_mt.h"

#include <algorithm>

#include <quelmor/level3.h>

#include "common/thread_limits.h"

#include "level3/tri/strip.h"
#include "level3/tri/trsm_panel.h"
#include "matrix/ptscale.h"

namespace qm::tri {
namespace {

inline constexpr int kSerialMax = 64;

template <class T>
using TrsmPanel = void (*)(int, int, int, int, int, const T *, int, const T *, int, T, T *, int);

// Strip bodies by Side, Uplo and NoTrans-or-not: the panel driver whose
// walk solves the strip in order.
template <class T>
TrsmPanel<T> strip_panel(bool left, bool upper, bool trans) {
  const bool fwd = left ? upper == trans : upper != trans;
  if (left) return fwd ? trsm_panel_dist<T, true, true> : trsm_panel_dist<T, true, false>;
  return fwd ? trsm_panel_dist<T, false, true> : trsm_panel_dist<T, false, false>;
}

}  // namespace

template <class T>
void trsm_mt(int Side, int Uplo, int TransA, int Diag, int M, int N, T alpha, const T *A, int lda,
             T *B, int ldb, int nthreads) {
  if (M <= 0 || N <= 0) return;
  if (alpha == T(0)) return matrix::ptgezero<T>(M, N, B, ldb);
  nthreads = usable_threads(nthreads);
  if (M <= kSerialMax && N <= kSerialMax) {
    with_case(Side, Uplo, TransA, Diag, [&]<Case C>() {
      trsm_dispatch<T, C>(M, N, alpha, A, lda, B, ldb);
    });
    return;
  }
  const bool left = Side == CblasLeft;
  const int D = left ? N : M;
  const StripSplit sp = strip_layout(D, nthreads);
  const StripTask<T, T> task{alpha, A, lda, B, ldb, left ? M : N, Diag, TransA, D, sp.w};
  const TrsmPanel<T> panel = strip_panel<T>(left, Uplo == CblasUpper, TransA != CblasNoTrans);
  // Fewer strips than threads: a strip's updates spread over its share.
  const int inner = std::max(1, nthreads / sp.p);
  run_strips(left, sp.p, task, [&](T *Bk, int width) {
    if (left)
      panel(task.TransA, task.Diag, task.K, width, task.K, task.A, task.lda, Bk, task.ldb,
            task.alpha, Bk, inner);
    else
      panel(task.TransA, task.Diag, width, task.K, task.K, Bk, task.ldb, task.A, task.lda,
            task.alpha, Bk, inner);
  });
}

template void trsm_mt<float>(int, int, int, int, int, int, float, const float *, int, float *, int,
                             int);
template void trsm_mt<double>(int, int, int, int, int, int, double, const double *, int, double *,
                              int, int);

}  // namespace qm::tri

QM_API void dtrsmMT(const enum CBLAS_SIDE Side, const enum CBLAS_UPLO Uplo,
                    const enum CBLAS_TRANSPOSE TransA, const enum CBLAS_DIAG Diag, const int M,
                    const int N, const double alpha, const double *A, const int lda, double *B,
                    const int ldb, const int nthreads) {
  qm::tri::trsm_mt<double>(Side, Uplo, TransA, Diag, M, N, alpha, A, lda, B, ldb, nthreads);
}

QM_API void strsmMT(const enum CBLAS_SIDE Side, const enum CBLAS_UPLO Uplo,
                    const enum CBLAS_TRANSPOSE TransA, const enum CBLAS_DIAG Diag, const int M,
                    const int N, const float alpha, const float *A, const int lda, float *B,
                    const int ldb, const int nthreads) {
  qm::tri::trsm_mt<float>(Side, Uplo, TransA, Diag, M, N, alpha, A, lda, B, ldb, nthreads);
}
