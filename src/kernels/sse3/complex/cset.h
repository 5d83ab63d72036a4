// The baseline complex kernel sets: SSE3 kernels, packers and expanders
// (assembled in sets/baseline_complex.cpp).
#pragma once

#include "kernels/complex_contract.h"

namespace qm::sse3 {

template <class T>
const kernels::ComplexKernelSet<T> &complex_baseline();

}  // namespace qm::sse3
