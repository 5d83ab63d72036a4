// The wide complex kernel sets, each defined in its own object library.
// Reached only through kernels::active_complex_set() /
// kernels::complex_set_named(), which check the processor first.
#pragma once

#include "kernels/complex_contract.h"

namespace qm::avx2 {
template <class T>
const kernels::ComplexKernelSet<T> &complex_set();
}
namespace qm::avx512 {
template <class T>
const kernels::ComplexKernelSet<T> &complex_set();
}
