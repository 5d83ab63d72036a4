// Steps the plain reference loops of the band and packed general products
// share, in the order they fix.
#pragma once

#include "common/unaligned.h"
#include "common/defs.h"

namespace qm::l2 {

// The beta step on m elements of y: zero stores 0 without reading, one
// leaves y, any other value multiplies.
template <class T> void beta_step(idx m, T beta, T *Y, idx iy) {
  if (beta == T(0)) {
    for (idx i = 0; i < m; ++i) st(Y + i * iy, T(0));
  } else if (beta != T(1)) {
    for (idx i = 0; i < m; ++i) st(Y + i * iy, ld(Y + i * iy) * beta);
  }
}

// An element of y finished from its dot product s: s*alpha + b, b being 0
// (y not read), y, or y*beta.
template <class T> void finish_dot(T s, T alpha, T beta, T *y) {
  T b;
  if (beta == T(0)) b = T(0);
  else if (beta == T(1)) b = ld(y);
  else b = ld(y) * beta;
  st(y, s * alpha + b);
}

}  // namespace qm::l2
