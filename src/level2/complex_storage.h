// Full and packed storage of a Hermitian triangle, as the blocked Hermitian
// routines see it: a block is (pointer to its element (0,0), ld), and a
// sub-block starting at (r, c) of a block is again such a pair.
//  - full: element (i, j) at A + i + j*ld, ld fixed;
//  - packed upper: at A + i + j*ld + j(j-1)/2, a sub-block's ld is ld + c;
//  - packed lower: at A + i + j*ld - j(j+1)/2, a sub-block's ld is ld - c.
// A whole packed triangle of order n is (Ap, 1) when upper, (Ap, n) lower.
#pragma once

#include "common/defs.h"

namespace qm::l2c {

struct FullStore {
  static constexpr bool packed = false;
  template <class P> static P at(P a, idx ld, idx r, idx c) { return a + r + c * ld; }
  static idx ld_at(idx ld, idx) { return ld; }
  static idx whole_ld(idx lda, idx) { return lda; }
};

template <bool Lower> struct PackedStore {
  static constexpr bool packed = true;
  template <class P> static P at(P a, idx ld, idx r, idx c) {
    return Lower ? a + r + c * ld - c * (c + 1) / 2 : a + r + c * ld + c * (c - 1) / 2;
  }
  static idx ld_at(idx ld, idx c) { return Lower ? ld - c : ld + c; }
  static idx whole_ld(idx, idx n) { return Lower ? n : 1; }
};

// A block of a triangle with its storage.
template <class S, class P> struct Blk {
  P a;
  idx ld;
  Blk sub(idx r, idx c) const { return {S::at(a, ld, r, c), S::ld_at(ld, c)}; }
  P elem(idx i, idx j) const { return S::at(a, ld, i, j); }
};

}  // namespace qm::l2c
