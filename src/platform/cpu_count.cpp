/*
 * Asks the scheduler before sysconf, so a thread pinned to 4 of 64 processors gets 4.
 */
#include "platform/cpu_count.h"

#include <sched.h>
#include <unistd.h>

namespace qm::platform {

std::uint32_t processor_count() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return static_cast<std::uint32_t>(n);
  }
  const long n = sysconf(_SC_NPROCESSORS_ONLN);
  // sysconf reports failure as -1, which the cast alone would turn into 4294967295.
  return n > 0 ? static_cast<std::uint32_t>(n) : 0;
}

}  // namespace qm::platform
