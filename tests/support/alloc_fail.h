// Makes the library's workspace allocations fail for a scope.
#pragma once

#include "platform/workspace.h"

namespace qmtest {

class FailAllocations {
 public:
  // Lets `successes` allocations through, then fails every later one.
  explicit FailAllocations(long successes = 0) { qm::platform::ws_fail_after(successes); }
  ~FailAllocations() { qm::platform::ws_fail_after(-1); }
  FailAllocations(const FailAllocations &) = delete;
  FailAllocations &operator=(const FailAllocations &) = delete;
};

// Refuses one allocation, the one after `skip` successes, for a scope.
class FailOneAllocation {
 public:
  explicit FailOneAllocation(long skip) { qm::platform::ws_fail_nth(skip); }
  ~FailOneAllocation() { qm::platform::ws_fail_after(-1); }
  FailOneAllocation(const FailOneAllocation &) = delete;
  FailOneAllocation &operator=(const FailOneAllocation &) = delete;
};

// How many allocations `f` makes (run it with no refusals first, then
// refuse each of them in turn).
template <class F>
long count_allocations(F &&f) {
  qm::platform::ws_reset_allocation_count();
  f();
  return qm::platform::ws_allocation_count();
}

}  // namespace qmtest
