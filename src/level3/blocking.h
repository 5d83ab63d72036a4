// Pieces the packed Level 3 workers and drivers share: the work buffer of
// a tile worker (one A block, then one B panel, sized from the kernel set),
// the sweep of one packed block over the column groups of a panel, and the
// tile grid on the work queue.
#pragma once

#include <algorithm>
#include <atomic>
#include <utility>

#include "frame/error.h"
#include "kernels/contract.h"
#include "level3/blocks.h"
#include "level3/tile_split.h"
#include "level3/tile_walk.h"
#include "platform/work_queue.h"
#include "platform/workspace.h"

namespace qm::l3 {

// Room for every A block of a rows x K operand and every B panel of a
// K x cols one under the set's blocking, on its alignment; freed on
// destruction. A buffer that cannot be had is reported at `site` and
// tests false.
template <class T>
class PanelBuffer {
 public:
  PanelBuffer(const kernels::KernelSet<T> &ks, int rows, int K, int cols, const FailureSite &site) {
    // Every block is full but the last in each direction, and a short last
    // block can need more room than a full one (its padded leftover rows
    // and columns): the areas take the larger of the two.
    const auto [mb_full, mb_last] = full_and_last(rows, ks.mc);
    const auto [kb_full, kb_last] = full_and_last(K, ks.kc);
    const auto [nb_full, nb_last] = full_and_last(cols, ks.nc);
    idx a = 0, b = 0;
    for (int kb : {kb_full, kb_last}) {
      a = std::max({a, ks.a_panel_elems(mb_full, kb), ks.a_panel_elems(mb_last, kb)});
      b = std::max({b, ks.b_panel_elems(kb, nb_full), ks.b_panel_elems(kb, nb_last)});
    }
    const idx pad = static_cast<idx>(ks.align / sizeof(T));
    a = (a + pad - 1) / pad * pad;
    buf_ = platform::ws_aligned<T>(static_cast<std::size_t>(a + b), ks.align);
    if (!buf_) report_internal(site);
    else A = buf_.data, B = buf_.data + a;
  }
  ~PanelBuffer() { platform::ws_free(buf_.raw); }
  PanelBuffer(const PanelBuffer &) = delete;
  PanelBuffer &operator=(const PanelBuffer &) = delete;
  explicit operator bool() const { return static_cast<bool>(buf_); }
  T *A = nullptr, *B = nullptr;

 private:
  platform::Aligned<T> buf_;
};

// The packed mb x kb block at Ap times every column of the nb-column panel
// at Bp into C: the group kernel per full group, the single-column kernel
// for the rest; Scale forms with beta in the first k-block.
template <class T>
void block_times_panel(const kernels::KernelSet<T> &ks, const kernels::GebpKernels<T> &kset,
                       bool first, const T *Ap, const T *Bp, T *C, int ldc, int mb, int nb, int kb,
                       T beta) {
  const int groups = nb / ks.nr, rest = nb % ks.nr;
  const idx gstride = ks.b_group_elems(kb), step = static_cast<idx>(ks.nr) * ldc;
  for (int g = 0; g < groups; ++g) {
    if (first) kset.group_scale(Ap, Bp + g * gstride, C + g * step, ldc, mb, ks.nr, kb, beta);
    else kset.group(Ap, Bp + g * gstride, C + g * step, ldc, mb, ks.nr, kb);
  }
  if (rest == 0) return;
  if (first) kset.single_scale(Ap, Bp + groups * gstride, C + groups * step, ldc, mb, rest, kb, beta);
  else kset.single(Ap, Bp + groups * gstride, C + groups * step, ldc, mb, rest, kb);
}

// The side of a tile when len is cut in `parts`, rounded up to the block.
inline idx tile_edge(idx len, int parts, int block) {
  const idx even = (len + parts - 1) / parts;
  return (even + block - 1) / block * block;
}

// Cuts M x N by `grid` into tiles whose edges fall on register-block
// boundaries (so the bits do not depend on the grid), and runs
// tile(i0, j0, m, n) for each non-empty one as run_tiles does.
template <class T, class Tile>
void run_tile_grid(int M, int N, TileGrid grid, const Tile &tile) {
  const kernels::KernelSet<T> &ks = kernels::active_set<T>();
  run_tiles(M, N, tile_edge(M, grid.rows, ks.mr), tile_edge(N, grid.cols, ks.nr), tile);
}

// The same with the tiles taken in turn by `threads` runners (the calling
// thread and threads - 1 tasks), each taking the next untaken tile when it
// finishes one, so a preempted thread takes fewer. The order runs down each
// column of tiles first: the tiles running at once read the same columns of B.
template <class T, class Tile>
void run_queued_grid(int M, int N, TileGrid grid, int threads, const Tile &tile) {
  const kernels::KernelSet<T> &ks = kernels::active_set<T>();
  const idx cm = tile_edge(M, grid.rows, ks.mr), cn = tile_edge(N, grid.cols, ks.nr);
  // The grid may leave its last tiles empty; those are never counted.
  const idx rows = (M + cm - 1) / cm, pieces = rows * ((N + cn - 1) / cn);
  std::atomic<idx> next{0};
  auto drain = [&] {
    for (idx t; (t = next.fetch_add(1, std::memory_order_relaxed)) < pieces;) {
      const idx i0 = t % rows * cm, j0 = t / rows * cn;
      tile(i0, j0, static_cast<int>(std::min(cm, M - i0)), static_cast<int>(std::min(cn, N - j0)));
    }
  };
  using Drain = decltype(drain);
  const idx helpers = std::min<idx>(threads, pieces) - 1;
  platform::TaskGroup *group = helpers > 0 ? platform::group_create() : nullptr;
  if (group)
    platform::group_submit_n(group, static_cast<std::size_t>(helpers),
                             [](void *ctx, std::size_t) { (*static_cast<Drain *>(ctx))(); }, &drain);
  drain();
  if (!group) return;
  platform::group_wait(group);
  platform::group_release(group);
}

// The same on the grid of MT_tileSplit, for a thread count its driver has
// brought to 1 .. kMaxThreadsPerCall.
template <class T, class Tile>
void run_tile_grid(int M, int N, int nthreads, const Tile &tile) {
  run_tile_grid<T>(M, N, MT_tileSplit<T>(M, N, nthreads), tile);
}

}  // namespace qm::l3
