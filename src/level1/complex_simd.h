// Machinery shared by the complex Level 1 routines: the baseline traits of
// the two complex precisions, the normalisation of two-vector strides, and
// the loops that walk element pairs.
//
// Every path of an elementwise routine (single elements, vector blocks,
// strided loop) runs the same SSE operations on each element, so a result
// never depends on the path, the length or the alignment. Loads and stores
// assume no alignment they have not checked: a single-complex vector may
// start at any float, and a double-complex one at any byte.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "common/align.h"
#include "common/defs.h"
#include "common/scalar_class.h"
#include "common/stride.h"
#include "simd/sse3.h"

namespace qm::l1c {

// The complex traits of the baseline.
template <class C> using Vec = simd::Simd<simd::Sse3, C>;

// Reads a scalar passed by pointer (any alignment), once, at entry.
template <class C> C read(const void *p) {
  C v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
template <class C> void write(void *p, C v) { std::memcpy(p, &v, sizeof v); }

// Marks v as changed by an empty asm statement, so the compiler keeps the
// loaded value in one register: otherwise it re-reads memory for the lane
// exchange, and the extra load costs more than a register shuffle.
template <class V> inline V in_register(V v) {
  asm("" : "+x"(v));
  return v;
}

// Multiplication by a complex scalar a: x*a = (xr*ar + xi*(-ai), xi*ar + xr*ai),
// both products of a part formed, then added.
template <class C> struct Mul {
  using T = Vec<C>;
  using V = typename T::V;
  V rr, mi;
  explicit Mul(const C &a) : rr(T::splat(a.real, a.real)), mi(T::splat(-a.imag, a.imag)) {}
  V operator()(V x) const {
    x = in_register(x);
    return T::add(T::mul(x, rr), T::mul(T::swap_parts(x), mi));
  }
};

// How a two-vector routine walks its operands once the increments are
// normalised: Y from its lowest address with the step sy = |incY|, X with
// sx = incX (incY > 0) or -incX (incY < 0), from its highest element when
// sx is negative. This pairs exactly the elements the CBLAS form pairs.
enum class Walk { same, opposite, strided };
struct Steps {
  idx n, sx, sy;
  Walk kind;
};
inline Steps steps(idx n, idx incX, idx incY) {
  const idx sx = incY > 0 ? incX : -incX, sy = incY > 0 ? incY : -incY;
  const Walk kind = sy != 1 ? Walk::strided
                    : sx == 1  ? Walk::same
                    : sx == -1 ? Walk::opposite
                               : Walk::strided;
  return {n, sx, sy, kind};
}

template <class P> using elem_of = std::remove_cv_t<std::remove_pointer_t<P>>;

// An operation on one pair of registers (x, y) declares in io which of the
// two it reads and writes; the walks skip the other loads and stores, so Y
// is never read where an operation does not read it.
struct Io {
  bool reads_x, writes_x, reads_y, writes_y;
};

// Unit walk over n pairs, Y and X contiguous: X in the same direction, or
// (Opp) from its far end. Single elements from the low end while Y is not
// 16-byte aligned (all of them when Y is misaligned for its element), then
// from the high end until a multiple of Block remains, then blocks from the
// high end down, each block's registers in ascending order. The block loop
// has a copy with aligned loads and stores, taken when every pointer it
// moves is 16-byte aligned, and runs several blocks per iteration (in the
// same order) to spread the loop's own cost.
template <idx Block, bool Opp, class XP, class YP, class Op>
void walk_unit(idx n, XP x, YP y, Op &op_ref) {
  // A local copy keeps the operation's constants and sums in registers:
  // through the reference they could alias Y and be reloaded every step.
  Op op = op_ref;
  using C = elem_of<YP>;
  using T = Vec<C>;
  using V = typename T::V;
  constexpr idx L = T::lanes;
  constexpr bool uses_x = Op::io.reads_x || Op::io.writes_x;
  static_assert(Block % L == 0);
  auto one = [&](idx j) {
    XP xp = x + (Opp ? n - 1 - j : j);
    V xv = Op::io.reads_x ? T::load1(xp) : T::zero();
    V yv = Op::io.reads_y ? T::load1(y + j) : T::zero();
    op(xv, yv);
    if constexpr (Op::io.writes_y) T::store1(y + j, yv);
    if constexpr (Op::io.writes_x) T::store1(xp, xv);
  };
  // ax, ay: std::bool_constant, whether X's and Y's registers are aligned.
  auto vec = [&](auto ax, auto ay, idx j) {  // elements j .. j+L-1 of y
    auto ld = [](auto a, const C *p) { return decltype(a)::value ? T::load_aligned(p) : T::load(p); };
    auto st = [](auto a, C *p, V v) {
      if constexpr (decltype(a)::value) T::store_aligned(p, v);
      else T::store(p, v);
    };
    XP xp = x + (Opp ? n - j - L : j);
    V xv = T::zero();
    if constexpr (Op::io.reads_x) xv = Opp ? T::reverse(ld(ax, xp)) : ld(ax, xp);
    V yv = Op::io.reads_y ? ld(ay, y + j) : T::zero();
    op(xv, yv);
    if constexpr (Op::io.writes_y) st(ay, y + j, yv);
    if constexpr (Op::io.writes_x) st(ax, xp, Opp ? T::reverse(xv) : xv);
  };
  idx lo = 0, hi = n;
  if constexpr (L > 1)
    while (lo < hi && !aligned16(y + lo)) one(lo++);
  while ((hi - lo) % Block != 0) one(--hi);
  // Blocks per iteration: at least eight registers' worth.
  constexpr idx unroll = Block >= 8 * L ? 1 : 8 * L / Block;
  auto blocks = [&](auto ax, auto ay) {
    idx top = hi;
    for (; top - lo >= unroll * Block; top -= unroll * Block)
      for (idx b = 1; b <= unroll; ++b)
        for (idx v = 0; v < Block; v += L) vec(ax, ay, top - b * Block + v);
    for (idx j = top - Block; j >= lo; j -= Block)
      for (idx v = 0; v < Block; v += L) vec(ax, ay, j + v);
  };
  // Two copies: every pointer aligned, and the others. Single-complex Y is
  // aligned here whenever blocks remain.
  constexpr std::bool_constant<(L > 1)> y_always{};
  const bool x_aligned = !uses_x || aligned16(Opp ? x + (n - hi) : x + lo);
  const bool y_aligned = aligned16(y + lo);
  if (hi == lo) {
  } else if (x_aligned && y_aligned) {
    blocks(std::true_type{}, std::true_type{});
  } else {
    blocks(std::false_type{}, y_always);
  }
  op_ref = op;
}

// Strided walk, one pair per step from element 0: x0 is the element walked
// first, sx its step (either sign), sy > 0.
template <class XP, class YP, class Op>
void walk_strided(idx n, XP x0, idx sx, YP y, idx sy, Op &op) {
  using T = Vec<elem_of<YP>>;
  using V = typename T::V;
  for (idx j = 0; j < n; ++j) {
    XP xp = x0 + j * sx;
    YP yp = y + j * sy;
    V xv = Op::io.reads_x ? T::load1(xp) : T::zero();
    V yv = Op::io.reads_y ? T::load1(yp) : T::zero();
    op(xv, yv);
    if constexpr (Op::io.writes_y) T::store1(yp, yv);
    if constexpr (Op::io.writes_x) T::store1(xp, xv);
  }
}

// Runs op over every pair of a normalised two-vector call (n > 0): unit
// strides in the same direction with the vector loop, opposite directions
// with the reversed vector loop when OppVector, everything else strided.
template <idx Block, bool OppVector, class XP, class YP, class Op>
void walk(const Steps &s, XP x, YP y, Op &op) {
  if (s.kind == Walk::same) return walk_unit<Block, false>(s.n, x, y, op);
  if (OppVector && s.kind == Walk::opposite) return walk_unit<Block, true>(s.n, x, y, op);
  walk_strided(s.n, first_element(x, s.n, s.sx), s.sx, y, s.sy, op);
}

// A zero stride: the element loop in the CBLAS order (element 0 first, a
// negative stride from its highest element), as the real routines run it;
// with a stride of zero the order decides the result.
template <class XP, class YP, class Op>
void walk_in_order(idx n, XP x, idx incX, YP y, idx incY, Op &op) {
  walk_strided(n, first_element(x, n, incX), incX, first_element(y, n, incY), incY, op);
}

// Any stride pair of a call with n > 0.
template <idx Block, bool OppVector, class XP, class YP, class Op>
void walk_call(idx n, XP x, idx incX, YP y, idx incY, Op &op) {
  if (incX == 0 || incY == 0) return walk_in_order(n, x, incX, y, incY, op);
  walk<Block, OppVector>(steps(n, incX, incY), x, y, op);
}

// Per-precision choices of the routines: single complex runs its own vector
// loops for opposite directions, double complex treats them as strided and
// fills strided vectors from the last element down. Blocks are elements
// per step of the unit loops.
template <class C> struct Tab;
template <> struct Tab<ccomplex> {
  static constexpr bool opposite_vector = true, set_downwards = false;
  static constexpr idx axpy = 4, ax = 4, axpby = 2, copy_reversed = 8, swap_reversed = 4, scal = 4,
                       dot = 2, rot = 2;
};
template <> struct Tab<zcomplex> {
  static constexpr bool opposite_vector = false, set_downwards = true;
  static constexpr idx axpy = 4, ax = 4, axpby = 4, copy_reversed = 2, swap_reversed = 2, scal = 4,
                       dot = 1, rot = 2;
};

// The real view of unit-stride complex data is 2n reals, more than an int
// counts once n exceeds INT_MAX / 2: fn(offset, reals) runs over pieces
// that fit. Elementwise routines only.
inline constexpr idx kRealViewMax = INT_MAX / 2;
template <idx Max = kRealViewMax, class F> void over_real_view(idx n, F fn) {
  for (idx off = 0; off < n; off += Max) fn(off, static_cast<int>(2 * std::min(Max, n - off)));
}

}  // namespace qm::l1c
