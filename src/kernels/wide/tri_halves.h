// The diagonal-block walk of the triangular Level 3 drivers on the wide
// sets: a block is halved (on multiples of the leaf piece) down to pieces
// no longer than the piece, so most of its work runs as one deep GEMM per
// level instead of one shallow rank-piece update per piece. Only the order
// of each sum changes against the baseline's linear walk: the walk depends
// on the block's order alone, never on the free dimension or the threads.
//
// Index ranges are along the triangle. For a multiply, couple(t0, nt, i0,
// ni) adds the terms of the still unchanged inputs [i0, i0 + ni) into the
// results [t0, t0 + nt); leaf(s, n) multiplies the piece in place. For a
// solve, couple(t0, nt, i0, ni, first) takes the solved [i0, i0 + ni) out
// of the unknowns [t0, t0 + nt) (scaling them by alpha when first), and
// leaf(s, n, first) solves a piece (alpha when first). fwd: a suffix
// multiply (index r uses k >= r), or a forward solve (r uses k <= r).
#pragma once

#include "kernels/wide_set.h"

namespace qm::wide {

inline constexpr int kTriHalvesPiece = 16;

// Sets other than the baseline walk their diagonal blocks in halves.
inline bool tri_halves(const char *isa) { return kernels::is_wide_set(isa); }

// Where a block of order n > piece is cut: the first part a multiple of
// piece, about half.
inline int halves_cut(int n, int piece) { return (n + 2 * piece - 1) / (2 * piece) * piece; }

template <class Leaf, class Couple>
void trmm_halves(bool fwd, int s, int n, int piece, Leaf &leaf, Couple &couple) {
  if (n <= piece) return leaf(s, n);
  const int h = halves_cut(n, piece);
  if (fwd) {
    trmm_halves(fwd, s, h, piece, leaf, couple);
    couple(s, h, s + h, n - h);
    trmm_halves(fwd, s + h, n - h, piece, leaf, couple);
  } else {
    trmm_halves(fwd, s + h, n - h, piece, leaf, couple);
    couple(s + h, n - h, s, h);
    trmm_halves(fwd, s, h, piece, leaf, couple);
  }
}

template <class Leaf, class Couple>
void trsm_halves(bool fwd, int s, int n, int piece, bool first, Leaf &leaf, Couple &couple) {
  if (n <= piece) return leaf(s, n, first);
  const int h = halves_cut(n, piece);
  if (fwd) {
    trsm_halves(fwd, s, h, piece, first, leaf, couple);
    couple(s + h, n - h, s, h, first);
    trsm_halves(fwd, s + h, n - h, piece, false, leaf, couple);
  } else {
    trsm_halves(fwd, s + h, n - h, piece, first, leaf, couple);
    couple(s, h, s + h, n - h, first);
    trsm_halves(fwd, s, h, piece, false, leaf, couple);
  }
}

}  // namespace qm::wide
