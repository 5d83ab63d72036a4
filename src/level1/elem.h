// Element access and vector geometry shared by the real Level 1 routines.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "common/defs.h"

namespace qm::l1 {

using idx = qm::idx;

// Loads and stores through memcpy: callers may hand us a double at an
// address that is 4 mod 8, which a plain dereference would not tolerate.
template <class T> inline T ld(const T *p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
template <class T> inline void st(T *p, T v) { std::memcpy(p, &v, sizeof v); }

// Offset of element 0 of a CBLAS-form vector: for a negative stride the
// pointer names the lowest address and element 0 lies at the top.
inline idx first(idx n, idx inc) { return inc < 0 ? (1 - n) * inc : 0; }

// The internal form (pointer to element 0) turned into the CBLAS form.
// Moved only for a positive length, so an empty call forms no pointer.
template <class T> inline T *to_cblas(T *p, idx n, idx inc) {
  return (inc < 0 && n > 0) ? p + (n - 1) * inc : p;
}

template <class T> inline bool elem_aligned(const void *p) {
  return reinterpret_cast<std::uintptr_t>(p) % sizeof(T) == 0;
}
inline bool aligned16(const void *p) { return (reinterpret_cast<std::uintptr_t>(p) & 15) == 0; }

// Stride pairs of the two-vector routines. The class of a stride is
// 0 for -1, 1 for 0, 2 for 1 and 3 otherwise; k = 4*c(incY) + c(incX).
enum class Pair { zero, same, opposite, strided };
inline Pair classify(int incX, int incY) {
  auto c = [](int inc) { return inc == -1 ? 0 : inc == 0 ? 1 : inc == 1 ? 2 : 3; };
  const int k = 4 * c(incY) + c(incX);
  if (k > 13) return Pair::strided;
  if ((0x22F2 >> k) & 1) return Pair::zero;
  if ((0x401 >> k) & 1) return Pair::same;
  if ((0x104 >> k) & 1) return Pair::opposite;
  return Pair::strided;
}

// Of a single- and a double-precision routine, the one of T's precision.
template <class T, class S, class D> constexpr auto per_precision(S s, D d) {
  if constexpr (std::is_same_v<T, float>) return s;
  else return d;
}

// Scalar tests by ordinary comparison: a NaN is never zero or one.
template <class T> inline bool is_zero(T a) { return a == T(0); }
template <class T> inline bool is_one(T a) { return a == T(1); }

}  // namespace qm::l1
