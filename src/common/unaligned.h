// Loads and stores of one element through memcpy: callers may hand us a
// double at an address that is 4 mod 8, which a plain dereference would
// not tolerate. The compilers turn them into one ordinary move.
#pragma once

#include <cstring>

namespace qm {

template <class T>
inline T ld(const T *p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
template <class T>
inline void st(T *p, T v) {
  std::memcpy(p, &v, sizeof v);
}

}  // namespace qm
