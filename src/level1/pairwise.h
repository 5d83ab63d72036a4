// The walk shared by the two-vector updates and rotations: one operation
// applied to element pairs (x[i], y[i]). An operation is a function object
//   template <class U> void operator()(U &x, U &y) const;
// called with scalars or with SSE vectors (lane by lane the same
// arithmetic), plus flags telling whether it reads y and writes x.
#pragma once

#include "level1/elem.h"
#include "simd/sse3.h"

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
  idx ox = first_offset(n, incX), oy = first_offset(n, incY);
  for (idx i = 0; i < n; ++i, ox += incX, oy += incY) pair_step(op, x + ox, y + oy);
}

// The vector part of a unit-stride walk over y offsets [lo, hi), hi - lo a
// multiple of the vector length and y + lo 16-byte aligned: blocks of two
// vectors from the high end down (four blocks a turn), then one vector if
// one remains. x is loaded aligned when its vectors are aligned too.
template <bool kOpposite, bool kXAligned, class Op, class T, class XP>
void pair_vectors(idx n, XP x, T *y, idx lo, idx hi, const Op &op) {
  using S = simd::Simd<simd::Sse3, T>;
  constexpr idx L = S::L;
  auto vec = [&](idx j) {
    T *xp = const_cast<T *>(kOpposite ? x + (n - j - L) : x + j);
    auto xv = kXAligned ? S::load(xp) : S::loadu(xp);
    if constexpr (kOpposite) xv = S::reverse(xv);
    auto yv = Op::kReadsY ? S::load(y + j) : S::zero();
    op(xv, yv);
    if constexpr (Op::kWritesX) {
      if constexpr (kOpposite) xv = S::reverse(xv);
      if constexpr (kXAligned) S::store(xp, xv);
      else S::storeu(xp, xv);
    }
    S::store(y + j, yv);
  };
  while (hi - lo >= 8 * L) {
    hi -= 8 * L;
    for (idx b = 7; b >= 0; --b) vec(hi + b * L);
  }
  while (hi - lo >= 2 * L) {
    hi -= 2 * L;
    vec(hi + L);
    vec(hi);
  }
  if (hi > lo) vec(lo);
}

// Same- or opposite-direction unit strides, both pointers element-aligned.
// y is brought to a 16-byte boundary so every vector store to it is
// aligned (single elements from the front, then from the back until whole
// vectors remain). In the opposite direction y at offset j pairs with x at
// offset n-1-j, so x vectors are reversed.
template <bool kOpposite, class Op, class T, class XP>
void pair_unit(idx n, XP x, T *y, const Op &op) {
  constexpr idx L = simd::Simd<simd::Sse3, T>::L;
  auto xat = [&](idx j) { return kOpposite ? x + (n - 1 - j) : x + j; };
  idx lo = 0, hi = n;
  while (lo < hi && !aligned16(y + lo)) pair_step(op, xat(lo), y + lo), ++lo;
  while ((hi - lo) % L) --hi, pair_step(op, xat(hi), y + hi);
  if (hi == lo) return;
  if (aligned16(kOpposite ? x + (n - lo - L) : x + lo))
    pair_vectors<kOpposite, true>(n, x, y, lo, hi, op);
  else
    pair_vectors<kOpposite, false>(n, x, y, lo, hi, op);
}

// Fast paths for long element-aligned vectors of unit strides; a zero
// stride, like short or misaligned vectors, takes the element loop, so
// its result never depends on the length or the alignment.
template <class Op, class T, class XP>
void pair_apply(int N, XP X, int incX, T *Y, int incY, const Op &op) {
  const idx n = N;
  constexpr idx kMin = sizeof(T) == 8 ? 8 : 16;
  if (n >= kMin && elem_aligned<T>(X) && elem_aligned<T>(Y)) {
    switch (stride_pair(incX, incY)) {
      case Pair::same:  // both -1 pairs the same offsets as both 1
        return pair_unit<false>(n, X, Y, op);
      case Pair::opposite:
        return pair_unit<true>(n, X, Y, op);
      default:
        break;
    }
  }
  pair_elements(n, X, idx{incX}, Y, idx{incY}, op);
}

// One-vector walk (scale, fill) with an operation op(U &x): incX < 1 or
// N < 1 does nothing.
template <class Op, class T>
void one_apply(int N, T *X, int incX, const Op &op) {
  if (incX <= 0 || N <= 0) return;
  const idx n = N, inc = incX;
  auto one = [&](T *p) {
    T x = ld(p);
    op(x);
    st(p, x);
  };
  constexpr idx kMin = sizeof(T) == 8 ? 4 : 8;
  if (inc == 1 && n >= kMin && elem_aligned<T>(X)) {
    using S = simd::Simd<simd::Sse3, T>;
    constexpr idx L = S::L;
    auto vec = [&](idx j) {
      auto v = S::load(X + j);
      op(v);
      S::store(X + j, v);
    };
    idx lo = 0, hi = n;
    while (lo < hi && !aligned16(X + lo)) one(X + lo++);
    while ((hi - lo) % L) one(X + --hi);
    while (hi - lo >= 4 * L) {
      hi -= 4 * L;
      vec(hi + 3 * L), vec(hi + 2 * L), vec(hi + L), vec(hi);
    }
    while (hi > lo) hi -= L, vec(hi);
    return;
  }
  for (idx i = 0; i < n; ++i) one(X + i * inc);
}

}  // namespace qm::l1
