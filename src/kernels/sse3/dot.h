// The baseline's dot product, in its order: cblas_?dot on the baseline and
// the one-row block-panel kernels of the baseline's Level 3 (the row of a
// packed block against a packed column) sum their terms the same way, so
// those kernels keep the Level 1 routine's bits whatever set the front end
// runs. Each path adds its terms in a fixed order.
#pragma once

#include "common/align.h"
#include "common/defs.h"
#include "common/stride.h"
#include "common/unaligned.h"
#include "simd/sse3.h"

namespace qm::sse3 {

// One sum in element order; a zero stride is applied as it stands.
template <class Acc, class T> Acc dot_elements(idx n, const T *x, idx incX, const T *y, idx incY) {
  Acc s = 0;
  if (n < 1) return s;
  idx ox = first_offset(n, incX), oy = first_offset(n, incY);
  for (idx i = 0; i < n; ++i, ox += incX, oy += incY)
    s = s + static_cast<Acc>(ld(x + ox)) * static_cast<Acc>(ld(y + oy));
  return s;
}

// Strided: elements at even positions into E, odd ones into O; E + O.
template <class Acc, class T> Acc dot_pairs(idx n, const T *x, idx incX, const T *y, idx incY) {
  auto p = [&](idx i) {
    return static_cast<Acc>(ld(x + first_offset(n, incX) + i * incX)) *
           static_cast<Acc>(ld(y + first_offset(n, incY) + i * incY));
  };
  Acc e = 0, o = 0;
  idx i = 0;
  for (; i + 1 < n; i += 2) e = e + p(i), o = o + p(i + 1);
  if (i < n) e = e + p(i);
  return e + o;
}

// Unit strides, by offset j of y (x at j, or at n-1-j when opposite):
// peeled products into s, then four vector accumulators over blocks from
// the high end, the lowest vector of a block into A; the one to three
// vectors left at the low end into C, highest first.
template <bool kOpposite, class T> T dot_unit(idx n, const T *x, const T *y) {
  using S = simd::Simd<simd::Sse3, T>;
  using V = typename S::V;
  constexpr idx L = S::L;
  auto xat = [&](idx j, idx w) { return kOpposite ? x + (n - j - w) : x + j; };
  auto p1 = [&](idx j) { return ld(xat(j, 1)) * ld(y + j); };
  auto pv = [&](idx j) {
    V xv = S::loadu(xat(j, L));
    if constexpr (kOpposite) xv = S::reverse(xv);
    return xv * S::load(y + j);
  };
  T s = 0;
  idx lo = 0, hi = n;
  while (lo < hi && !aligned16(y + lo)) s = s + p1(lo++);
  while ((hi - lo) % L) s = s + p1(--hi);
  V a = S::zero(), b = a, c = a, d = a;
  while (hi - lo >= 4 * L) {
    hi -= 4 * L;
    a = a + pv(hi), b = b + pv(hi + L), c = c + pv(hi + 2 * L), d = d + pv(hi + 3 * L);
  }
  while (hi > lo) hi -= L, c = c + pv(hi);
  c = c + d, a = a + b, a = a + c;
  return s + S::hsum(a);
}

// The whole routine in the CBLAS form: unit strides of aligned vectors by
// vectors, other strides by pairs or element by element.
template <class T> T dot(int N, const T *X, int incX, const T *Y, int incY) {
  const idx n = N;
  constexpr idx kMin = sizeof(T) == 8 ? 8 : 16;
  if (n >= kMin && elem_aligned<T>(X) && elem_aligned<T>(Y)) {
    switch (stride_pair(incX, incY)) {
      case Pair::same: return dot_unit<false>(n, X, Y);
      case Pair::opposite: return dot_unit<true>(n, X, Y);
      case Pair::strided: return dot_pairs<T>(n, X, idx{incX}, Y, idx{incY});
      case Pair::zero: break;  // the element loop's sum, whatever the length
    }
  }
  return dot_elements<T>(n, X, idx{incX}, Y, idx{incY});
}

}  // namespace qm::sse3
