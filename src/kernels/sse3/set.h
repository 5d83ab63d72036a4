// The baseline kernel set: SSE3 kernels and packers, every slot filled
// (assembled in sets/baseline_real.cpp).
#pragma once

#include "kernels/contract.h"

namespace qm::sse3 {

template <class T>
const kernels::KernelSet<T> &baseline();

}  // namespace qm::sse3
