// Running the chunks of a split DGEMV or DGER on the work queue.
#pragma once

#include "frame/threads.h"
#include "platform/work_queue.h"

namespace qm::l2 {

// Worker threads a split may use: the thread count, at least 1.
inline int split_threads() { return qm::usable_threads(MORVA_NTHREADS()); }

// Runs chunk(k) for k in [0, count). With one thread allowed everything runs
// on the calling thread; otherwise chunks 1.. go to one task group and the
// caller runs chunk 0 before it waits. Chunks must write disjoint data.
template <class F>
void run_chunks(int count, const F &chunk) {
  if (count <= 0) return;
  if (count == 1 || split_threads() == 1) {
    for (int k = 0; k < count; ++k) chunk(k);
    return;
  }
  platform::TaskGroup *g = platform::group_create();
  for (int k = 1; k < count; ++k) platform::group_async(g, [chunk, k] { chunk(k); });
  chunk(0);
  platform::group_wait(g);
  platform::group_release(g);
}

}  // namespace qm::l2
