// The walk of a tile grid on the work queue, for the real and the complex
// drivers; each brings its own tile edges.
#pragma once

#include <algorithm>

#include "common/defs.h"
#include "platform/work_queue.h"

namespace qm::l3 {

// Cuts M x N into tiles of cm x cn (the last row and column of tiles
// short) and runs tile(i0, j0, m, n) for each, down each column of tiles
// first: every one but the last queued on one task group, the last on the
// calling thread; returns when all are done. The queued copies of `tile`
// run on other threads, so it captures values only.
template <class Tile>
void run_tiles(idx M, idx N, idx cm, idx cn, const Tile &tile) {
  auto count = [](idx len, idx edge) { return len > 0 && edge > 0 ? (len + edge - 1) / edge : 0; };
  const idx rows = count(M, cm), cols = count(N, cn);
  platform::TaskGroup *group = platform::group_create();
  for (idx j = 0; j < cols; ++j)
    for (idx i = 0; i < rows; ++i) {
      const idx i0 = i * cm, j0 = j * cn;
      const int m = static_cast<int>(std::min(cm, M - i0)), n = static_cast<int>(std::min(cn, N - j0));
      if (i == rows - 1 && j == cols - 1) tile(i0, j0, m, n);
      else platform::group_async(group, [=] { tile(i0, j0, m, n); });
    }
  platform::group_wait(group);
  platform::group_release(group);
}

}  // namespace qm::l3
