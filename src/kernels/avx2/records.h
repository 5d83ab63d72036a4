// The avx2 set's records, defined in this folder's object library and
// reached only through the choice over the registry (sets/), which checks
// the processor first.
#pragma once

#include "kernels/complex_contract.h"
#include "kernels/contract.h"
#include "kernels/vector_contract.h"

namespace qm::avx2 {

template <class T>
const kernels::KernelSet<T> &kernel_set();
template <class T>
const kernels::ComplexKernelSet<T> &complex_set();
template <class T>
const kernels::VectorSet<T> &vector_kernels();

}  // namespace qm::avx2
