// How the rank-K and rank-2K recursions, real and complex, spread a level
// over the threads: the block joining the two halves takes the level's
// whole thread count and each half half of it, all as tasks, so no thread
// is left with a long serial share beside the others.
#pragma once

namespace qm::l3 {

// A triangle left to one thread goes to its leaf whole up to this order:
// halving it further gains no threads, and each smaller joining block and
// leaf packs its rows of the operands again (below 256 their packing grows
// past a tenth of the work; the leaf packs each row once).
inline constexpr int kOneThreadLeaf = 256;

constexpr bool one_thread_leaf(int N, int nthreads) {
  return nthreads == 1 && N <= kOneThreadLeaf;
}
// The thread count of each half of a level.
constexpr int half_threads(int nthreads) { return nthreads > 1 ? nthreads / 2 : 1; }

}  // namespace qm::l3
