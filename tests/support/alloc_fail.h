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

}  // namespace qmtest
