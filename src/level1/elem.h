// Element access and vector geometry shared by the real Level 1 routines.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "common/align.h"
#include "common/defs.h"
#include "common/scalar_class.h"
#include "common/stride.h"
#include "common/unaligned.h"

namespace qm::l1 {

using idx = qm::idx;
// The shared helpers, also for the exported front ends outside the namespace.
using qm::aligned16;
using qm::aligned_to;
using qm::elem_aligned;
using qm::first_offset;
using qm::is_one;
using qm::is_zero;
using qm::lowest_element;

using qm::ld;
using qm::st;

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

}  // namespace qm::l1
