// Running the chunks of a split DGEMV or DGER on the work queue.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "common/partition.h"
#include "frame/threads.h"
#include "platform/work_queue.h"

namespace qm::l2 {

// The fewest multiply-adds worth a run of their own on another thread.
inline constexpr idx kRunProducts = idx{1} << 15;

// Worker threads a split may use: the thread count, at least 1.
inline int split_threads() { return qm::usable_threads(MORVA_NTHREADS()); }

// Runs run(k0, k1) over consecutive runs [k0, k1) of the chunk indices
// [0, count), every chunk in exactly one run: at most `per_thread` runs a
// thread and at most `most` in all, of near-equal sizes, on at most the
// thread count's threads (the caller one of them). Each run goes first to
// the thread that had it the call before; a thread done with its own takes
// the others', so one that starts late (woken from sleep, or sharing its
// core) does not hold up the call. With one thread, or one run,
// [0, count) goes on the calling thread in one run: cut into runs there,
// an update by rows would read each column in pieces at different times
// (a one-thread dtrsv LN or UN at n = 4000 was 15-18% slower). Runs must
// write disjoint data.
template <class F>
void share_chunk_runs(int count, int per_thread, long long most, const F &run) {
  if (count <= 0) return;
  const int threads = split_threads();
  long long runs = static_cast<long long>(threads) * (per_thread > 0 ? per_thread : 1);
  runs = std::min<long long>({runs, count, most > 0 ? most : 1});
  if (threads <= 1 || runs <= 1) return run(0, count);
  auto bound = [count, runs](long long t) { return static_cast<int>(t * count / runs); };
  // Calls that read the same operands again find their parts in the
  // caches of the threads that read them last.
  platform::apply_affine(static_cast<std::size_t>(runs), static_cast<std::size_t>(threads), [&](std::size_t t) {
    const auto k = static_cast<long long>(t);
    run(bound(k), bound(k + 1));
  });
}

// A GEMV's split: from this many multiply-adds (a complex product counts
// four) and this many elements of y.
inline constexpr idx kGemvSplitProducts = 65537;
inline constexpr idx kGemvSplitOutputs = 129;
// Runs a thread for a set that cuts y anywhere. Dots read whole vectors of
// A however short the run, so a few runs a thread let one that starts late
// (woken from sleep, or sharing its core) leave its share to the others;
// sweeps cut every vector of A at the run's ends, and shorter runs read A
// in shorter pieces, so they take one run a thread.
inline constexpr int kDotRuns = 4, kSumRuns = 1;

// Whether a GEMV with `len` elements of y, each worth `depth`
// multiply-adds, is worth sharing out on this thread count.
inline bool gemv_splits(idx len, idx depth) {
  return len >= kGemvSplitOutputs && len * depth >= kGemvSplitProducts && split_threads() > 1;
}

// run(first, count) over runs of the `len` elements of y (y at element 0,
// stride incy), each element worth `depth` multiply-adds, for a set whose
// kernels give every element the same bits wherever a cut falls: cut at
// whole 64-byte lines of y (no line written by two threads) into
// `per_thread` runs a thread, none under kRunProducts, taken as the
// threads come free.
template <class T, class Run>
void split_lines(const T *y, idx incy, idx len, idx depth, int per_thread, const Run &run) {
  constexpr idx kLine = 64 / sizeof(T);
  // Elements of y before the first line boundary at or below y[0].
  const idx lead = incy == 1 ? static_cast<idx>(reinterpret_cast<std::uintptr_t>(y) % 64) / idx{sizeof(T)} : 0;
  const idx lines = (lead + len + kLine - 1) / kLine;
  share_chunk_runs(static_cast<int>(lines), per_thread, len * depth / kRunProducts, [&](int l0, int l1) {
    const idx first = std::max<idx>(0, l0 * kLine - lead);
    run(first, std::min(len, l1 * kLine - lead) - first);
  });
}

// share_chunk_runs with one run a thread.
template <class F>
void run_chunk_runs(int count, const F &run) {
  share_chunk_runs(count, 1, count, run);
}

// Runs chunk(k) for k in [0, count), each chunk exactly once, the runs of
// run_chunk_runs one chunk at a time.
template <class F>
void run_chunks(int count, const F &chunk) {
  run_chunk_runs(count, [&chunk](int k0, int k1) {
    for (int k = k0; k < k1; ++k) chunk(k);
  });
}

// A wide set's triangular update, its `outputs` elements of x cut into runs of whole
// groups of `group` shared by the threads: the wide kernels give every
// element one order wherever a cut falls, so the bits do not follow the
// thread count. Small updates stay on the calling thread; larger ones go in
// a few runs a thread, none under kRunProducts, taken as the threads come
// free: every update waits for its slowest run, and a solve at n = 4000
// waits for some sixty of them.
inline constexpr idx kSplitProducts = 65536;
inline constexpr int kUpdateRuns = 4;
template <class Run>
void split_outputs(idx outputs, idx len, idx group, const Run &run) {
  const idx groups = (outputs + group - 1) / group;
  if (outputs * len < kSplitProducts || groups < 2) return run(0, outputs);
  share_chunk_runs(static_cast<int>(groups), kUpdateRuns, outputs * len / kRunProducts, [&](int g0, int g1) {
    const idx first = g0 * group, end = std::min(outputs, g1 * group);
    if (end > first) run(first, end - first);
  });
}

}  // namespace qm::l2
