// Definitions every layer of the library shares.
#pragma once

#include <cstddef>
#include <type_traits>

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

template <class T>
inline constexpr bool is_complex_v = std::is_same_v<T, ccomplex> || std::is_same_v<T, zcomplex>;

// The real type of an element: T itself, or the type of a complex element's
// parts (float for ccomplex, double for zcomplex).
template <class T>
struct RealOf {
  using type = T;
};
template <>
struct RealOf<ccomplex> {
  using type = float;
};
template <>
struct RealOf<zcomplex> {
  using type = double;
};
template <class T>
using real_t = typename RealOf<T>::type;

// Option code inside the library for the conjugate without transpose.
inline constexpr int CblasConjNoTrans = 114;

}  // namespace qm
