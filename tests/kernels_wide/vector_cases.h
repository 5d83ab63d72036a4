// What the wide vector record tests share: the (precision, set) cases, the
// stride pairs and the geometry of a CBLAS-form vector.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>

#include "common/defs.h"

namespace qmtest::vectors {

template <class T, const char *Name>
struct Case {
  using type = T;
  static constexpr const char *name = Name;
};
inline constexpr char kAvx2[] = "avx2", kAvx512[] = "avx512";
template <class... Ts>
using OnWideSets = ::testing::Types<Case<Ts, kAvx2>..., Case<Ts, kAvx512>...>;

struct Strides {
  int x, y;
};
// Every sign, unit and not, and the zero strides.
inline constexpr Strides kPairs[] = {{1, 1}, {-1, -1}, {1, -1}, {-1, 1}, {2, 3},
                                     {-3, 2}, {0, 1}, {1, 0}, {0, 0}};

// Offset of element i, and the elements a vector spans.
inline qm::idx offset(int n, int inc, int i) {
  return inc >= 0 ? qm::idx{i} * inc : qm::idx{n - 1 - i} * -inc;
}
inline std::size_t span(int n, int inc) {
  return n < 1 ? 1 : static_cast<std::size_t>(qm::idx{n - 1} * (inc < 0 ? -inc : inc) + 1);
}

}  // namespace qmtest::vectors
