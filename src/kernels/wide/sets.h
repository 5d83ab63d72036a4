// The wide kernel sets, each defined in its own object library. Reached
// only through kernels::active_set() / kernels::set_named(), which check
// the processor first.
#pragma once

#include "kernels/contract.h"

namespace qm::avx2 {
template <class T>
const kernels::KernelSet<T> &kernel_set();
}
namespace qm::avx512 {
template <class T>
const kernels::KernelSet<T> &kernel_set();
}
