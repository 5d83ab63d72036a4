// The tile grid of the complex drivers: MT_tileSplit with the complex
// constants cuts C into tiles of ceil(M/rows) x ceil(N/cols) (no rounding to
// the register block), walked by l3::run_tiles.
#pragma once

#include "common/defs.h"
#include "level3/tile_split.h"
#include "level3/tile_walk.h"

namespace qm::l3c {

struct TileSpan {
  idx mb = 0, nb = 0;      // tile height and width
  idx rows = 0, cols = 0;  // tile rows and columns that exist
};

// nthreads as its driver brought it to 1 .. kMaxThreadsPerCall.
template <class T>
TileSpan tile_span(int M, int N, int nthreads) {
  const l3::TileGrid g = l3::MT_tileSplit<T>(M, N, nthreads);
  TileSpan s;
  s.mb = (static_cast<idx>(M) + g.rows - 1) / g.rows;
  s.nb = (static_cast<idx>(N) + g.cols - 1) / g.cols;
  s.rows = (M + s.mb - 1) / s.mb;
  s.cols = (N + s.nb - 1) / s.nb;
  return s;
}

// work(i0, j0, m, n) computes the tile at row i0, column j0 (l3::run_tiles).
template <class T, class Work>
void run_tile_grid(int M, int N, int nthreads, const Work &work) {
  const TileSpan s = tile_span<T>(M, N, nthreads);
  l3::run_tiles(M, N, s.mb, s.nb, work);
}

}  // namespace qm::l3c
