// How many processors this process may run on.
#pragma once

#include <cstdint>

namespace qm::platform {

// The processors in this thread's affinity mask, else the online count;
// 0 when neither answers. Not cached: callers cache.
std::uint32_t processor_count();

}  // namespace qm::platform
