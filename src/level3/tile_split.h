// The tile grid of the threaded Level 3 drivers and the split that sizes
// it (defined with the GEMM driver, level3/gemm/gemm_mt.cpp).
#pragma once

namespace qm::l3 {

// The tile grid: row and column counts (MT_tileSplit gives powers of two).
struct TileGrid {
  int rows = 1, cols = 1;
};

// MT_tileSplit: halve the larger part (a tie halves the columns) while it
// exceeds the threshold and there are fewer pieces than threads; else lower
// the threshold by 32 until it drops below the precision's floor.
template <class T>
TileGrid MT_tileSplit(int M, int N, int nthreads);

}  // namespace qm::l3
