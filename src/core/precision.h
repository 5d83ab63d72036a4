// What the core complex engine fixes per precision. Every algorithm of the
// engine is one template over the element type (ccomplex or zcomplex); the
// numbers that differ between the two live here, the texts that differ
// beside the routine that reports them.
#pragma once

#include <type_traits>

#include "common/defs.h"
#include "matrix/blocksize.h"

namespace qm::core {

template <class T>
struct Prec;

template <>
struct Prec<ccomplex> {
  using real = float;
  static constexpr char letter = 'c';
  static constexpr int nb = matrix::kNB<ccomplex>;  // copy-to-block edge, 80
};

template <>
struct Prec<zcomplex> {
  using real = double;
  static constexpr char letter = 'z';
  static constexpr int nb = matrix::kNB<zcomplex>;  // copy-to-block edge, 52
};

template <class T>
using real_t = typename Prec<T>::real;

template <class T>
inline constexpr bool is_single = std::is_same_v<T, ccomplex>;

}  // namespace qm::core
