// The names of the kernel sets built into the library, widest first,
// whether this processor runs them or not: for the benchmarks and tools
// that take every set in turn (`set_named` says which run here).
#pragma once

#include <span>

namespace qm::sets {

std::span<const char *const> built_names();

}  // namespace qm::sets
