#include "level3/gemm/shared_panel.h"

#include <algorithm>
#include <atomic>
#include <initializer_list>
#include <new>

#include "common/unaligned.h"
#include "frame/error.h"
#include "kernels/contract.h"
#include "level3/blocking.h"
#include "level3/blocks.h"
#include "level3/gemm/tile.h"
#include "level3/product_without_workspace.h"
#include "platform/work_queue.h"
#include "platform/workspace.h"

namespace qm::l3 {
namespace {

// Takes the next item below `end` from `next`, if one is left.
bool take(std::atomic<idx> &next, idx end, idx &item) {
  idx cur = next.load(std::memory_order_relaxed);
  while (cur < end)
    if (next.compare_exchange_weak(cur, cur + 1, std::memory_order_relaxed)) {
      item = cur;
      return true;
    }
  return false;
}

// Waits until `done` reaches `target`. Every item still missing is being
// run by another thread, so on an idle machine the wait is short and
// spins; past that the thread sleeps until a count changes (on a loaded
// machine the core then goes to the very thread it waits for).
void await(const std::atomic<idx> &done, idx target) {
  for (int spin = 0; spin < 512; ++spin) {
    if (done.load(std::memory_order_acquire) >= target) return;
    __builtin_ia32_pause();
  }
  for (idx now; (now = done.load(std::memory_order_acquire)) < target;) done.wait(now, std::memory_order_acquire);
}

// Sets or raises a count (its waiters see what came before) and wakes them.
void publish(std::atomic<idx> &count, idx to) {
  count.store(to, std::memory_order_release);
  count.notify_all();
}
void bump(std::atomic<idx> &count) {
  count.fetch_add(1, std::memory_order_release);
  count.notify_all();
}

// B panels in flight: a thread may run up to kPanels - 1 steps ahead of
// a chunk still running (a preempted thread holds up only its own rows).
// A thread starting a chunk of step s first packs what is left of step
// s + kPackAhead's panel: the panel a step needs is then packed while the
// step before runs, not by the first threads to reach it while the rest
// wait (more so when a packing thread is preempted).
constexpr int kPanels = 4, kPackAhead = 1;
static_assert(kPackAhead + 1 < kPanels, "a panel packed ahead needs a free buffer");

idx round_up(idx n, idx to) { return (n + to - 1) / to * to; }

template <class T>
struct Product {
  const kernels::KernelSet<T> &ks;
  bool ta, tb;
  int M, N, K;
  T alpha;
  const T *A;
  idx lda;
  const T *B;
  idx ldb;
  T beta;
  T *C;
  idx ldc;
  RowChunks rows;
};

// The shared state of one call. Items are taken in one order, step by
// step: chunk r of step s is item s*chunks + r, slice i of step s's panel
// is s*slices + i. The steps' B panels go round kPanels buffers; the
// counters of packed slices and of done chunks are kept per buffer and
// only grow (step s + kPanels cannot start before step s is done), so
// "step s packed" and "step s done" are comparisons with s's share.
template <class T>
struct Walk {
  const Product<T> &p;
  idx kblocks, steps, chunks, slices, slice_edge;
  T *panel[kPanels];
  std::atomic<idx> *row_steps;  // per chunk: the steps done on its rows
  std::atomic<idx> slice_next{0}, item_next{0};
  std::atomic<idx> packed[kPanels] = {}, done[kPanels] = {};

  // Waits until every chunk of step s is done (true of any s < 0).
  void await_step(idx s) const {
    if (s >= 0) await(done[s % kPanels], (s / kPanels + 1) * chunks);
  }

  // Packs slices of the panels of step s and those before it while any is
  // left, each into its buffer once the step kPanels back is done (always
  // a step before the one the thread holds a chunk of).
  void pack_through(idx s) {
    const kernels::KernelSet<T> &ks = p.ks;
    for (idx item; take(slice_next, (s + 1) * slices, item);) {
      const idx t = item / slices, c0 = item % slices * slice_edge;
      const idx j0 = t / kblocks * ks.nc, k0 = t % kblocks * ks.kc;
      const int nb = static_cast<int>(std::min<idx>(ks.nc, p.N - j0));
      const int kb = static_cast<int>(std::min<idx>(ks.kc, p.K - k0));
      await_step(t - kPanels);
      if (c0 < nb) {
        const int w = static_cast<int>(std::min<idx>(slice_edge, nb - c0));
        const T *src = op_at(p.tb, p.B, p.ldb, k0, j0 + c0);
        const bool aligned = ks.tile_aligned(p.ta, p.tb, p.rows.edge, w, p.A, static_cast<int>(p.lda),
                                             src, static_cast<int>(p.ldb));
        ks.pack_b[p.tb][aligned](kb, w, src, static_cast<int>(p.ldb),
                                 panel[t % kPanels] + c0 / ks.nr * ks.b_group_elems(kb), p.alpha);
      }
      bump(packed[t % kPanels]);
    }
  }

  // One thread's part, with its own A block buffer: the next chunk of the
  // walk while any is left, once its step's panel is packed and the step
  // before is done on its rows (an element's k-blocks run in order).
  void run(T *Ablock) {
    const kernels::KernelSet<T> &ks = p.ks;
    for (idx item; take(item_next, steps * chunks, item);) {
      const idx s = item / chunks, r = item % chunks;
      const idx j0 = s / kblocks * ks.nc, k0 = s % kblocks * ks.kc;
      const int nb = static_cast<int>(std::min<idx>(ks.nc, p.N - j0));
      const int kb = static_cast<int>(std::min<idx>(ks.kc, p.K - k0));
      pack_through(std::min(s + kPackAhead, steps - 1));
      await(packed[s % kPanels], (s / kPanels + 1) * slices);
      await(row_steps[r], s);
      const T *Bp = panel[s % kPanels];
      const idx r0 = r * p.rows.edge, r1 = std::min<idx>(p.M, r0 + p.rows.edge);
      for (idx i0 = r0; i0 < r1; i0 += ks.mc) {
        const int mb = static_cast<int>(std::min<idx>(ks.mc, r1 - i0));
        const T *src = op_at(p.ta, p.A, p.lda, i0, k0);
        const bool aligned = ks.tile_aligned(p.ta, p.tb, mb, nb, src, static_cast<int>(p.lda),
                                             op_at(p.tb, p.B, p.ldb, k0, j0), static_cast<int>(p.ldb));
        ks.pack_a[p.ta][aligned](mb, kb, src, static_cast<int>(p.lda), Ablock);
        T *Cb = p.C + i0 + j0 * p.ldc;
        const bool aligned_c = ks.c_aligned(Cb, static_cast<int>(p.ldc)) && kb % ks.k_unroll == 0 &&
                               mb % ks.mr == 0;
        block_times_panel<T>(ks, aligned_c ? ks.aligned_c : ks.unaligned_c, k0 == 0, Ablock, Bp, Cb,
                             static_cast<int>(p.ldc), mb, nb, kb, p.beta);
      }
      publish(row_steps[r], s + 1);
      bump(done[s % kPanels]);
    }
  }
};

// The elements of one A block buffer and of one B panel, each rounded up
// to the set's alignment: every block is full but the last in each
// direction, and a short one can need more room than a full one.
template <class T>
std::pair<idx, idx> buffer_elems(const Product<T> &p) {
  const kernels::KernelSet<T> &ks = p.ks;
  const int last_chunk = p.M - (p.rows.count - 1) * p.rows.edge;
  const auto [kb_full, kb_last] = full_and_last(p.K, ks.kc);
  const auto [nb_full, nb_last] = full_and_last(p.N, ks.nc);
  idx a = 0, b = 0;
  for (int kb : {kb_full, kb_last}) {
    for (int len : {p.rows.edge, last_chunk}) {
      const auto [mb_full, mb_last] = full_and_last(len, ks.mc);
      a = std::max({a, ks.a_panel_elems(mb_full, kb), ks.a_panel_elems(mb_last, kb)});
    }
    b = std::max({b, ks.b_panel_elems(kb, nb_full), ks.b_panel_elems(kb, nb_last)});
  }
  const idx pad = static_cast<idx>(ks.align / sizeof(T));
  return {round_up(a, pad), round_up(b, pad)};
}

// Runs body(runner) for runner 0 .. runners - 1: the last on the calling
// thread, the others as tasks; returns when all are done.
template <class Body>
void on_runners(int runners, const Body &body) {
  platform::TaskGroup *group = runners > 1 ? platform::group_create() : nullptr;
  if (group)
    platform::group_submit_n(group, static_cast<std::size_t>(runners - 1),
                             [](void *ctx, std::size_t i) { (*static_cast<const Body *>(ctx))(static_cast<int>(i)); },
                             const_cast<Body *>(&body));
  body(runners - 1);
  if (!group) return;
  platform::group_wait(group);
  platform::group_release(group);
}

}  // namespace

template <class T>
RowChunks shared_panel_rows(int M, int threads) {
  if (threads < 2) return {};
  const int mr = kernels::active_set<T>().mr;
  RowChunks cut[kSharedWaves];
  idx busiest[kSharedWaves] = {}, fewest = 0;
  int tried = 0;
  for (; tried < kSharedWaves; ++tried) {
    const idx edge = tile_edge(M, threads * (tried + 1), mr);
    if (edge < kSharedMinRows) break;
    const idx count = (M + edge - 1) / edge;
    cut[tried] = {static_cast<int>(edge), static_cast<int>(count)};
    busiest[tried] = (count + threads - 1) / threads * edge;
    fewest = tried == 0 ? busiest[0] : std::min(fewest, busiest[tried]);
  }
  // Too few rows for every thread to be busy: the tile grid, which can
  // cut the columns too, does better.
  if (tried == 0 || static_cast<double>(M) < kSharedMinUse * threads * static_cast<double>(fewest)) return {};
  for (int w = tried - 1; w >= 0; --w)
    if (static_cast<double>(busiest[w]) <= static_cast<double>(fewest) * (1 + kSharedSlack)) return cut[w];
  return {};
}

template <class T>
void gemm_shared_panel(bool ta, bool tb, int M, int N, int K, T alpha, const T *A, int lda,
                       const T *B, int ldb, T beta, T *C, int ldc, int threads, RowChunks rows) {
  const Product<T> p{kernels::active_set<T>(), ta, tb, M, N, K, alpha, A, lda, B, ldb, beta, C, ldc, rows};
  const int runners = std::min(threads, rows.count);
  const auto elems = buffer_elems(p);
  const idx a = elems.first, b = elems.second;
  // The panels, the A blocks and the chunks' step counters in one buffer.
  const idx counters = (rows.count * static_cast<idx>(sizeof(std::atomic<idx>)) + sizeof(T) - 1) / sizeof(T);
  platform::Aligned<T> buf = platform::ws_aligned<T>(
      static_cast<std::size_t>(kPanels * b + runners * a + counters), p.ks.align);
  if (!buf) {
    // Reported; the chunks are still computed, only their rounding may differ.
    report_internal({kGemmPath<T>, "buffer != NULL", __LINE__});
    on_runners(runners, [&](int r) {
      for (idx r0 = r * static_cast<idx>(rows.edge); r0 < M; r0 += runners * static_cast<idx>(rows.edge)) {
        const int m = static_cast<int>(std::min<idx>(rows.edge, M - r0));
        product_without_workspace<T>(
            p.ks.kc, N, K, alpha, [&](idx i, idx k) { return ld(op_at(ta, A, p.lda, r0 + i, k)); },
            [&](idx k, idx j) { return ld(op_at(tb, B, p.ldb, k, j)); }, beta, C + r0, ldc, all_rows(m));
      }
    });
    return;
  }
  auto *row_steps = reinterpret_cast<std::atomic<idx> *>(buf.data + kPanels * b + runners * a);
  for (int r = 0; r < rows.count; ++r) new (row_steps + r) std::atomic<idx>(0);
  const idx slice_count = std::min<idx>(runners, (std::min(N, p.ks.nc) + p.ks.nr - 1) / p.ks.nr);
  const idx kblocks = block_count(K, p.ks.kc);
  Walk<T> walk{p, kblocks, block_count(N, p.ks.nc) * kblocks, rows.count, 0, 0, {}, row_steps};
  for (int i = 0; i < kPanels; ++i) walk.panel[i] = buf.data + i * b;
  walk.slice_edge = tile_edge(std::min(N, p.ks.nc), static_cast<int>(slice_count), p.ks.nr);
  walk.slices = (std::min(N, p.ks.nc) + walk.slice_edge - 1) / walk.slice_edge;
  on_runners(runners, [&](int r) { walk.run(buf.data + kPanels * b + r * a); });
  platform::ws_free(buf.raw);
}

template RowChunks shared_panel_rows<float>(int, int);
template RowChunks shared_panel_rows<double>(int, int);
template void gemm_shared_panel<float>(bool, bool, int, int, int, float, const float *, int,
                                       const float *, int, float, float *, int, int, RowChunks);
template void gemm_shared_panel<double>(bool, bool, int, int, int, double, const double *, int,
                                        const double *, int, double, double *, int, int, RowChunks);

}  // namespace qm::l3
