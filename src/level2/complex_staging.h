// The staging of the Hermitian products HEMV, HPMV and HBMV: x copied as
// alpha*x when incX is not one or alpha can be folded into it (incY one),
// y accumulated in a buffer when incY is not one (beta then applied by the
// final y := alpha'*yb + beta*y). The block walk gets unit-stride x and y,
// alpha one or folded later, and the beta of the first writes.
#pragma once

#include "frame/error.h"
#include "level2/complex_ops.h"
#include "matrix/cvector.h"
#include "platform/workspace.h"

namespace qm::l2c {

// walk(x, beta', y). Allocation failures are reported at the lines given
// and leave y as it was.
template <class C, class Walk>
void staged_hermitian(int N, const C &alpha, const C *X, int incX, const C &beta, C *Y, int incY,
                      const char *path, int line_x, int line_y, Walk walk) {
  platform::Aligned<C> xb, yb;
  const C *x = X;
  C a1 = alpha;
  if (incX != 1 || (incY == 1 && !is_one(alpha))) {
    xb = platform::ws_aligned<C>(static_cast<std::size_t>(N));
    if (!xb) return report_internal({path, "vx", line_x});
    matrix::cpsc(N, &alpha, X, incX, xb.data, 1);
    x = xb.data;
    a1 = one<C>();
  }
  C *y = Y;
  C b1 = beta;
  if (incY != 1) {
    yb = platform::ws_aligned<C>(static_cast<std::size_t>(N));
    if (!yb) {
      platform::ws_free(xb.raw);
      return report_internal({path, "vy", line_y});
    }
    y = yb.data;
    b1 = zero<C>();
  }
  walk(x, b1, y);
  platform::ws_free(xb.raw);
  if (yb) {
    add_staged(N, a1, yb.data, beta, Y, incY);
    platform::ws_free(yb.raw);
  }
}

}  // namespace qm::l2c
