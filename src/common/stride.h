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

}  // namespace qm
