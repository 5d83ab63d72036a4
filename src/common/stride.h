// Vectors with a negative increment. A CBLAS-form pointer names the lowest
// address, and element 0 lies at the top; the internal form points at
// element 0. The pointer is moved only for a positive length, so an empty
// vector never yields a pointer outside the caller's array.
#pragma once

#include "common/defs.h"

namespace qm {

// Offset of element 0 from the lowest address.
constexpr idx first_offset(idx n, idx inc) { return inc < 0 && n > 0 ? (n - 1) * -inc : 0; }

// CBLAS form to internal form: the pointer at element 0.
template <class T>
constexpr T *first_element(T *p, idx n, idx inc) {
  return p + first_offset(n, inc);
}

// Internal form to CBLAS form: the pointer at the lowest address.
template <class T>
constexpr T *lowest_element(T *p, idx n, idx inc) {
  return p - first_offset(n, inc);
}

// Stride pairs of the two-vector routines. The class of a stride is
// 0 for -1, 1 for 0, 2 for 1 and 3 otherwise; k = 4*c(incY) + c(incX).
enum class Pair { zero, same, opposite, strided };
inline Pair stride_pair(int incX, int incY) {
  auto c = [](int inc) { return inc == -1 ? 0 : inc == 0 ? 1 : inc == 1 ? 2 : 3; };
  const int k = 4 * c(incY) + c(incX);
  if (k > 13) return Pair::strided;
  if ((0x22F2 >> k) & 1) return Pair::zero;
  if ((0x401 >> k) & 1) return Pair::same;
  if ((0x104 >> k) & 1) return Pair::opposite;
  return Pair::strided;
}

}  // namespace qm
