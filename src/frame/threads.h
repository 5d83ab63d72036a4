// The worker-thread count and the processor count behind it.
#pragma once

#include <atomic>
#include <cstdint>

#include <quelmor/frame.h>

#include "common/thread_limits.h"

struct TVX_hardware_info_t {
  // Processors the system offers this process: 0 until read, then >= 1.
  std::atomic<std::uint32_t> processors;
};

// Fills the record on first use and returns it.
TVX_hardware_info_t *getHardwareInfo();
