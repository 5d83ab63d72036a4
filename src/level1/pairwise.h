// The walk shared by the two-vector updates and rotations: one operation
// applied to element pairs (x[i], y[i]). An operation is a function object
//   template <class U> void operator()(U &x, U &y) const;
// called with scalars or with SSE vectors (lane by lane the same
// arithmetic), plus flags telling whether it reads y and writes x.
#pragma once

#include "level1/elem.h"
#include "level1/sse.h"

namespace qm::l1 {

template <class Op, class T, class XP>
inline void pair_step(const Op &op, XP px, T *py) {
  T x = ld(px);
  T y{};
  if constexpr (Op::kReadsY) y = ld(py);
  op(x, y);
  if constexpr (Op::kWritesX) st(px, x);
  st(py, y);
}

// Element loop in the CBLAS form: element i of each vector in turn. A zero
// stride is applied as it stands (every step meets the same element).
template <class Op, class T, class XP>
void pair_elements(idx n, XP x, idx incX, T *y, idx incY, const Op &op) {
  if (n < 1) return;
  idx ox = first(n, incX), oy = first(n, incY);
  for (idx i = 0; i < n; ++i, ox += incX, oy += incY) pair_step(op, x + ox, y + oy);
}

template <class Op, class T, class XP>
void pair_apply(int N, XP X, int incX, T *Y, int incY, const Op &op) {
  pair_elements(idx{N}, X, idx{incX}, Y, idx{incY}, op);
}

// One-vector walk (scale, fill) with an operation op(U &x): incX < 1 or
// N < 1 does nothing.
template <class Op, class T>
void one_apply(int N, T *X, int incX, const Op &op) {
  if (incX <= 0 || N <= 0) return;
  const idx n = N, inc = incX;
  for (idx i = 0; i < n; ++i) {
    T x = ld(X + i * inc);
    op(x);
    st(X + i * inc, x);
  }
}

}  // namespace qm::l1
