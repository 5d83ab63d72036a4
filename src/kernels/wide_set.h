// Which kernel sets are the wide ones (AVX2, AVX-512): drivers that give
// those sets another order of work, and so other bits, ask this, so the
// baseline keeps its own order wherever they do.
#pragma once

#include <cstring>

#include "simd/isa.h"

namespace qm::kernels {

inline bool is_wide_set(const char *isa) { return isa && std::strcmp(isa, simd::Baseline::name) != 0; }

}  // namespace qm::kernels
