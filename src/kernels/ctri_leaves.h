// The complex triangular leaves' slots in a complex kernel record: one per
// case code (the conjugate bit above the real record's four), TRSM's small
// solver and TRMM's leaf, both on B in place. Every set's leaves give the
// baseline's bits, so the walks above them may take any set's.
#pragma once

#include "kernels/tri_case.h"

namespace qm::kernels {

inline constexpr int kCTriCodes = 32;

constexpr int ctri_code(tri::Case c) { return (c.conj && c.trans) << 4 | c.index(); }

// The case a slot holds; a conjugate without a transpose (no case) holds
// the plain one.
constexpr tri::Case ctri_case(int code) {
  tri::Case c = tri::case_at(code);
  c.conj = c.conj && c.trans;
  return c;
}

}  // namespace qm::kernels
