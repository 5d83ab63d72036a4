// Running the chunks of a split DGEMV or DGER on the work queue.
#pragma once

#include "common/partition.h"
#include "frame/threads.h"
#include "platform/work_queue.h"

namespace qm::l2 {

// Worker threads a split may use: the thread count, at least 1.
inline int split_threads() { return qm::usable_threads(MORVA_NTHREADS()); }

// Runs chunk(k) for k in [0, count), each chunk exactly once. The chunks
// are dealt in contiguous runs to at most as many tasks as the thread count
// allows; the caller runs a run itself, then waits (and helps).
// With one thread everything runs on the calling thread, in order. Chunks
// must write disjoint data.
template <class F>
void run_chunks(int count, const F &chunk) {
  if (count <= 0) return;
  const int threads = split_threads();
  const int tasks = count < threads ? count : threads;
  auto run = [&chunk, count, tasks](int t) {
    const Slice s = proportional_slice(count, tasks, t);
    for (idx k = s.first; k < s.first + s.len; ++k) chunk(static_cast<int>(k));
  };
  // The caller takes part and, with one task, runs everything in order.
  platform::apply(static_cast<std::size_t>(tasks), [&run](std::size_t t) { run(static_cast<int>(t)); });
}

}  // namespace qm::l2
