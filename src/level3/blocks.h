// Walks over a length in blocks of P, and the sizes of its blocks, for the
// packed drivers and their buffers.
#pragma once

#include <algorithm>
#include <utility>

namespace qm::l3 {

// A block of a walk: its start and length.
struct Block {
  int start, len;
};

// Blocks of len in blocks of P (len >= 0, P >= 1).
inline int block_count(int len, int P) { return (len + P - 1) / P; }

// Block b of a walk over [lo, hi) in blocks of P: forward from lo with the
// short block, if any, last; backward in blocks ending at hi, hi - P, ...,
// so the short block, if any, is the last one walked and starts at lo.
inline Block block_in(bool forward, int lo, int hi, int P, int b) {
  if (forward) {
    const int s = lo + b * P;
    return {s, std::min(P, hi - s)};
  }
  const int e = hi - b * P, s = std::max(e - P, lo);
  return {s, e - s};
}
// The same over [0, n).
inline Block block_at(bool forward, int n, int P, int b) { return block_in(forward, 0, n, P, b); }

// The length of a full block and of the last one of len in blocks of P
// (len >= 1): a buffer sized for one block takes the larger need of the
// two, since a short last block can be padded past a full one.
inline std::pair<int, int> full_and_last(int len, int P) {
  return {std::min(len, P), len - (len - 1) / P * P};
}

}  // namespace qm::l3
