// Running the chunks of a split DGEMV or DGER on the work queue.
#pragma once

#include "common/partition.h"
#include "frame/threads.h"
#include "platform/work_queue.h"

namespace qm::l2 {

// Worker threads a split may use: the thread count, at least 1.
inline int split_threads() { return qm::usable_threads(MORVA_NTHREADS()); }

// Runs run(k0, k1) over consecutive runs [k0, k1) of the chunk indices
// [0, count), every chunk in exactly one run: at most as many runs as the
// thread count allows, the caller taking one itself, then waiting (and
// helping). With one thread the one run [0, count) goes on the calling
// thread. Runs must write disjoint data.
template <class F>
void run_chunk_runs(int count, const F &run) {
  if (count <= 0) return;
  const int threads = split_threads();
  const int tasks = count < threads ? count : threads;
  auto bound = [count, tasks](int t) { return static_cast<int>(static_cast<long long>(t) * count / tasks); };
  platform::apply(static_cast<std::size_t>(tasks), [&](std::size_t t) {
    const int k = static_cast<int>(t);
    run(bound(k), bound(k + 1));
  });
}

// Runs chunk(k) for k in [0, count), each chunk exactly once, the runs of
// run_chunk_runs one chunk at a time.
template <class F>
void run_chunks(int count, const F &chunk) {
  run_chunk_runs(count, [&chunk](int k0, int k1) {
    for (int k = k0; k < k1; ++k) chunk(k);
  });
}

}  // namespace qm::l2
