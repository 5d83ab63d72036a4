// The worker-thread count and the processor count behind it.
#pragma once

#include <atomic>
#include <cstdint>

#include <quelmor/frame.h>

struct TVX_hardware_info_t {
  // Processors the system offers this process: 0 until read, then >= 1.
  std::atomic<std::uint32_t> processors;
};

// Fills the record on first use and returns it.
TVX_hardware_info_t *getHardwareInfo();

namespace qm {

// Most POSIX threads or tasks one call creates, whatever the thread count
// says: a huge QUELMOR_MAXIMUM_THREADS must not exhaust the process.
inline constexpr int kMaxThreadsPerCall = 256;

// A requested thread count as a driver may use it: at least 1, at most
// kMaxThreadsPerCall.
inline int usable_threads(int requested) {
  if (requested < 1) return 1;
  return requested > kMaxThreadsPerCall ? kMaxThreadsPerCall : requested;
}

}  // namespace qm
