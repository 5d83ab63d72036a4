#include <algorithm>

#include "common/thread_limits.h"

#include "level3/tri/trmm_panel.h"
#include "level3/tri/strip.h"
#include "level3/tri/trsm_mt.h"
#include "matrix/ptscale.h"

namespace qm::tri {
namespace {

// The split dimension up to this runs in one case routine, unless the
// triangle is longer than one panel: then the strips' panel drivers run
// the bulk of it on the packed kernels (a tall-skinny multiply would
// otherwise be one long leaf on one thread; only rounding changes).
inline constexpr int kSerialMax = 64, kSerialOrderMax = 128;

template <class T>
using TrmmPanel = void (*)(int, int, int, int, int, T, const T *, int, const T *, int, T *, int,
                           int);

template <class T>
TrmmPanel<T> strip_panel(bool left, bool upper, bool trans) {
  // A multiply walks forward when op(A) is upper (Left) or lower (Right).
  const bool fwd = left ? upper != trans : upper == trans;
  if (left) return fwd ? trmm_panel_drv<T, true, true> : trmm_panel_drv<T, true, false>;
  return fwd ? trmm_panel_drv<T, false, true> : trmm_panel_drv<T, false, false>;
}

}  // namespace

template <class T>
void trmm_mt(int Side, int Uplo, int TransA, int Diag, int M, int N, T alpha, const T *A, int lda,
             T *B, int ldb, int nthreads) {
  if (M <= 0 || N <= 0) return;
  if (alpha == T(0)) return matrix::ptgezero<T>(M, N, B, ldb);
  const bool left = Side == CblasLeft;
  const int D = left ? N : M;
  if (D <= kSerialMax && (left ? M : N) <= kSerialOrderMax) {
    with_case(Side, Uplo, TransA, Diag, [&]<Case C>() {
      trmm_forward<T, C>(M, N, alpha, A, lda, B, ldb);
    });
    return;
  }
  const int threads = usable_threads(nthreads);
  const StripSplit sp = strip_layout(D, threads);
  const StripTask<T, T> task{alpha, A, lda, B, ldb, left ? M : N, Diag, TransA, D, sp.w};
  const TrmmPanel<T> panel = strip_panel<T>(left, Uplo == CblasUpper, TransA != CblasNoTrans);
  // Fewer strips than threads: a strip's updates spread over its share.
  const int inner = std::max(1, threads / sp.p);
  run_strips(left, sp.p, task, [&](T *Bk, int width) {
    if (left)
      panel(task.TransA, task.Diag, task.K, width, task.K, task.alpha, task.A, task.lda, Bk,
            task.ldb, Bk, task.ldb, inner);
    else
      panel(task.TransA, task.Diag, width, task.K, task.K, task.alpha, Bk, task.ldb, task.A,
            task.lda, Bk, task.ldb, inner);
  });
}

template void trmm_mt<float>(int, int, int, int, int, int, float, const float *, int, float *,
                             int, int);
template void trmm_mt<double>(int, int, int, int, int, int, double, const double *, int, double *,
                              int, int);

}  // namespace qm::tri
