#include "frame/threads.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "common/defs.h"
#include "platform/cpu_count.h"

namespace {

// Plain values written once with the same result by every racing writer;
// atomic so that the race is not undefined behaviour.
std::atomic<int> numberOfThreads{0};
TVX_hardware_info_t info{0};

int env_thread_count() {
  const char *text = std::getenv("QUELMOR_MAXIMUM_THREADS");
  if (text == nullptr) return 0;
  errno = 0;
  const long v = std::strtol(text, nullptr, 0);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

}  // namespace

TVX_hardware_info_t *getHardwareInfo() {
  if (info.processors.load(std::memory_order_relaxed) == 0) {
    std::uint32_t n = qm::platform::processor_count();
    info.processors.store(n == 0 ? 2 : n, std::memory_order_relaxed);
  }
  return &info;
}

QM_API int MORVA_NTHREADS(void) {
  int n = numberOfThreads.load(std::memory_order_relaxed);
  if (n != 0) return n;
  n = env_thread_count();
  if (n <= 0) n = static_cast<int>(getHardwareInfo()->processors.load(std::memory_order_relaxed));
  numberOfThreads.store(n, std::memory_order_relaxed);
  return n;
}
