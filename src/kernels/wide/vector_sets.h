// The wide vector kernel records, each defined in its own object library.
// Reached only through kernels::vector_set() / kernels::vector_set_named(),
// which check the processor first.
#pragma once

#include "kernels/vector_contract.h"

namespace qm::avx2 {
template <class T>
const kernels::VectorSet<T> &vector_kernels();
}
namespace qm::avx512 {
template <class T>
const kernels::VectorSet<T> &vector_kernels();
}
