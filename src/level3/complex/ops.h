// Option values as the complex packers index them.
#pragma once

#include <quelmor/types.h>

namespace qm::l3c {

// 111 as stored (0), 113 conjugate-transposed (2), anything else transposed (1).
constexpr int op_index(int trans) {
  return trans == CblasNoTrans ? 0 : trans == CblasConjTrans ? 2 : 1;
}

}  // namespace qm::l3c
