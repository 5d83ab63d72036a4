// The split layout in which the core engine copies its operands for the
// real kernels. A K-vector is what one row of op(A), or one column of
// op(B), contributes to the product. A block holds r K-vectors over kb
// values of K in two real planes, the imaginary parts first; each plane is
// a kb x r column-major real matrix with leading dimension kb, which is how
// the kernels read it. A panel holds r K-vectors over the whole of K: its
// full-depth blocks (kb = NB), then the remainder block. A whole operand is
// its panels of NB K-vectors back to back, the partial panel last.
//
// Value k of K-vector v: panel p = v / NB, row i = v % NB, block q = k / NB,
// column c = k % NB; with r the panel's rows and kb the block's depth its
// imaginary part lies at 2·NB·K·p + 2·NB·r·q + i·kb + c and its real part
// r·kb further.
#pragma once

#include "common/defs.h"

namespace qm::core {

template <class R, int NB>
struct TVX_splitblk_t {
  static constexpr idx kPlane = idx{NB} * NB;  // reals in one plane of a full block
  static constexpr idx kReals = 2 * kPlane;    // reals in a full block

  R *v;
  idx r, kb;

  R *imag() const { return v; }
  R *real() const { return v + r * kb; }
};

template <class R, int NB>
struct TVX_splitpanel_t {
  R *v;
  idx r, K;

  idx full_blocks() const { return K / NB; }
  idx rest() const { return K - NB * (K / NB); }
  TVX_splitblk_t<R, NB> block(idx q) const {
    return {v + 2 * NB * r * q, r, q < full_blocks() ? idx{NB} : rest()};
  }
  // Panel p of a whole copy of depth K (every panel before it is full).
  static R *of_whole(R *whole, idx K, idx p) { return whole + 2 * NB * K * p; }
};

}  // namespace qm::core
