// The tile grid of the complex drivers: MT_tileSplit with the complex
// constants cuts C into tiles of ceil(M/rows) x ceil(N/cols); the tiles
// that hold a row and a column are visited column of tiles by column of
// tiles, every one but the last queued on one task group, the last
// computed by the caller, then the group is waited for and released.
#pragma once

#include <algorithm>

#include "common/defs.h"
#include "level3/tile_split.h"
#include "platform/work_queue.h"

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

// work(i0, j0, m, n) computes the tile at row i0, column j0; M, N >= 1.
// Its copies run on the queue, so it captures values only.
template <class T, class Work>
void run_tile_grid(int M, int N, int nthreads, const Work &work) {
  const TileSpan s = tile_span<T>(M, N, nthreads);
  platform::TaskGroup *group = platform::group_create();
  for (idx j = 0; j < s.cols; ++j)
    for (idx i = 0; i < s.rows; ++i) {
      const idx i0 = i * s.mb, j0 = j * s.nb;
      const int m = static_cast<int>(std::min(s.mb, M - i0));
      const int n = static_cast<int>(std::min(s.nb, N - j0));
      if (i == s.rows - 1 && j == s.cols - 1) work(i0, j0, m, n);
      else platform::group_async(group, [=] { work(i0, j0, m, n); });
    }
  platform::group_wait(group);
  platform::group_release(group);
}

}  // namespace qm::l3c
