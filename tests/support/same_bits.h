// Bit-for-bit comparison of blocks of two column-major matrices, for the
// tests that an element of a product gets the same bits whatever the
// call's other dimensions. Bits, not values: a zero's sign counts.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

namespace qmtest {

// Elements (i, j) of the rows x cols block for which keep(i, j) holds must
// have the same bytes in `got` (leading dimension ldg) and `want` (ldw).
template <class T, class Keep>
::testing::AssertionResult same_bits(const T *got, std::size_t ldg, const T *want, std::size_t ldw,
                                     int rows, int cols, Keep keep) {
  int differing = 0, fi = -1, fj = -1;
  for (int j = 0; j < cols; ++j)
    for (int i = 0; i < rows; ++i)
      if (keep(i, j) && std::memcmp(got + i + j * ldg, want + i + j * ldw, sizeof(T)) != 0) {
        if (differing++ == 0) fi = i, fj = j;
      }
  if (differing == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differing << " elements differ, the first at (" << fi
                                       << ", " << fj << ")";
}

template <class T>
::testing::AssertionResult same_bits(const T *got, std::size_t ldg, const T *want, std::size_t ldw,
                                     int rows, int cols) {
  return same_bits(got, ldg, want, ldw, rows, cols, [](int, int) { return true; });
}

}  // namespace qmtest
