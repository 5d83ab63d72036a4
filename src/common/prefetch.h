// Prefetch `ahead` bytes past p. The address is formed as an integer, so
// running past the end of an array never forms an out-of-range pointer.
#pragma once

#include <cstdint>

namespace qm {

inline const void *ahead_of(const void *p, std::uintptr_t ahead) {
  return reinterpret_cast<const void *>(reinterpret_cast<std::uintptr_t>(p) + ahead);
}
// Into every cache level (t0), and non-temporal (nta) for data read once.
inline void prefetch_t0(const void *p, std::uintptr_t ahead) {
  __builtin_prefetch(ahead_of(p, ahead), 0, 3);
}
inline void prefetch_nta(const void *p, std::uintptr_t ahead) {
  __builtin_prefetch(ahead_of(p, ahead), 0, 0);
}

}  // namespace qm
