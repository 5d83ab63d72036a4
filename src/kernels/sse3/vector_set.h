// The baseline vector kernel records: the Level 1 routines and Level 2
// kernels in the baseline order, every slot filled (float and double: all
// but the double-only row-major slots).
#pragma once

#include "kernels/vector_contract.h"

namespace qm::sse3 {

template <class T>
const kernels::VectorSet<T> &vector_baseline();

}  // namespace qm::sse3
