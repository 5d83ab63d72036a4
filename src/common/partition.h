// Cutting a length into parts.
#pragma once

#include "common/defs.h"

namespace qm {

// Part k of `parts` near-equal parts of len: the first len % parts parts
// are one longer.
struct Slice {
  idx first, len;
};
constexpr Slice slice(idx len, idx parts, idx k) {
  const idx base = len / parts, extra = len % parts;
  return {k * base + (k < extra ? k : extra), base + (k < extra ? 1 : 0)};
}

// Part k of count items dealt in proportion to k: [k*count/parts,
// (k+1)*count/parts), computed without overflow.
constexpr Slice proportional_slice(idx count, idx parts, idx k) {
  const idx b = k * count / parts, e = (k + 1) * count / parts;
  return {b, e - b};
}

}  // namespace qm
