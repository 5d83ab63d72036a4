// Definitions every layer of the library shares.
#pragma once

#include <cstddef>
#include <quelmor/types.h>

// Marks a definition as part of the exported C interface; everything else is
// hidden. The name must also stand in the layer's .exports list.
#define QM_API extern "C" __attribute__((visibility("default")))

namespace qm {

// Sizes and offsets inside the library: the API takes int, products of two
// ints do not fit in one.
using idx = std::ptrdiff_t;

using ccomplex = TVX_ccomplex_t;
using zcomplex = TVX_zcomplex_t;

// Option code inside the library for the conjugate without transpose.
inline constexpr int CblasConjNoTrans = 114;

}  // namespace qm
