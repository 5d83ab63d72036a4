// The records a wide kernel set defines in its own folder's object library:
// one specialisation per instruction-set tag (declared in the folder's
// simd.h) and element type. They are reached only through the choice over
// the registry (sets/), which checks the processor first.
#pragma once

#include "kernels/complex_contract.h"
#include "kernels/contract.h"
#include "kernels/vector_contract.h"

namespace qm::kernels::records {

template <class Isa, class T>
const KernelSet<T> &real();
template <class Isa, class T>
const ComplexKernelSet<T> &complex();
template <class Isa, class T>
const VectorSet<T> &vector();

}  // namespace qm::kernels::records
