// The frame the symmetric matrix-vector drivers share (SYMV, SPMV, SBMV):
// x staged as alpha*x when it must be copied anyway or y is unit-stride, a
// y buffer unless y is unit-stride and alpha is folded, a walk over the
// diagonal blocks, and y := alpha'*buffer + beta*y at the end.
#pragma once

#include "common/failure_site.h"
#include "frame/error.h"
#include "level1/vector_by_type.h"
#include "platform/workspace.h"

namespace qm::l2 {

// Where a failed x or y buffer is reported.
struct FrameSites {
  FailureSite x, y;
};
constexpr FrameSites frame_sites(const char *path, int line_x, int line_y) {
  return {{path, "vx", line_x}, {path, "vy", line_y}};
}

// walk(xs, ys, beta') computes ys := A*xs + beta'*ys with unit strides.
template <class T, class Walk>
void symmetric_frame(int N, T alpha, const T *X, int incX, T beta, T *Y, int incY,
                     const FrameSites &site, const Walk &walk) {
  if (N <= 0) return;
  if (alpha == T(0)) {
    if (beta != T(1)) vec::scal(N, beta, Y, incY);
    return;
  }
  const auto n = static_cast<std::size_t>(N);
  platform::Aligned<T> xb, yb;
  const T *xs = X;
  T alpha1 = alpha;
  if (incX != 1 || (incY == 1 && alpha != T(1))) {
    xb = platform::ws_aligned<T>(n);
    if (!xb) {
      report_internal(site.x);
      return;
    }
    vec::cpsc(N, alpha, X, incX, xb.data, 1);
    xs = xb.data;
    alpha1 = T(1);
  }
  T *ys = Y;
  T beta1 = beta;
  if (incY != 1 || alpha1 != T(1)) {
    yb = platform::ws_aligned<T>(n);
    if (!yb) {
      report_internal(site.y);
      platform::ws_free(xb.raw);
      return;
    }
    ys = yb.data;
    beta1 = T(0);
  }
  walk(xs, ys, beta1);
  platform::ws_free(xb.raw);
  if (yb) {
    vec::axpby(N, alpha1, yb.data, 1, beta, Y, incY);
    platform::ws_free(yb.raw);
  }
}

// Block sizes of the symmetric matrix-vector walks.
template <class T> constexpr idx kSymvBlock = sizeof(T) == 4 ? 352 : 192;
template <class T> constexpr const char *kPrecision = sizeof(T) == 4 ? "Single" : "Double";

}  // namespace qm::l2
