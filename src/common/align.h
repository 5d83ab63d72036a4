// Alignment tests of addresses.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qm {

// True when p lies on a multiple of `bytes` (a power of two or not).
inline bool aligned_to(const void *p, std::size_t bytes) {
  return reinterpret_cast<std::uintptr_t>(p) % bytes == 0;
}
inline bool aligned16(const void *p) { return aligned_to(p, 16); }
// On a boundary of its own element type: a double may arrive at 4 mod 8.
template <class T>
inline bool elem_aligned(const void *p) {
  return aligned_to(p, sizeof(T));
}

}  // namespace qm
