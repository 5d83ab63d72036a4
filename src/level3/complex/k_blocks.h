// The k-blocks of the complex tile workers: blocks of the set's block with
// a short last one, or, where the set asks for even blocks, ceil(K/block)
// blocks whose depths differ by at most one (the longer ones first). A
// 600-deep product then runs 300 + 300 rather than 384 + 216, and a
// larger block no longer leaves a thin last block behind. Every worker
// walks K through this, so an element's sums do not depend on the routine
// that formed it.
#pragma once

#include <algorithm>

#include "common/defs.h"
#include "kernels/complex_contract.h"

namespace qm::l3c {

class KBlocks {
 public:
  template <class T>
  KBlocks(const kernels::ComplexKernelSet<T> &ks, idx K) : K_(K), base_(ks.block) {
    if (!ks.even_k || K <= ks.block) return;
    const idx n = (K + ks.block - 1) / ks.block;
    base_ = K / n, long_end_ = K % n * (base_ + 1);
  }
  // The depth of the block that starts at kk (a start the walk reached).
  int len(idx kk) const {
    return static_cast<int>(std::min(kk < long_end_ ? base_ + 1 : base_, K_ - kk));
  }

 private:
  idx K_, base_, long_end_ = 0;
};

}  // namespace qm::l3c
