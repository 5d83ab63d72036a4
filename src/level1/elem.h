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
using qm::Pair;
using qm::stride_pair;

using qm::ld;
using qm::st;

// Of a single- and a double-precision routine, the one of T's precision.
template <class T, class S, class D> constexpr auto per_precision(S s, D d) {
  if constexpr (std::is_same_v<T, float>) return s;
  else return d;
}

}  // namespace qm::l1
