// The tests' operand holder: a column-major rows x cols matrix with leading
// dimension ld in a guarded buffer (support/guarded.h) that starts `shift`
// bytes past a 64-byte boundary; the rows from `rows` to ld - 1 are padding.
#pragma once

#include <algorithm>
#include <cstddef>
#include <set>

#include "support/guarded.h"

namespace qmtest {

template <class T>
struct Stored {
  int rows, cols, ld;
  Guarded<T> buf;
  Stored(int r, int c, int ld_, std::size_t shift = 0)
      : rows(r), cols(c), ld(ld_),
        buf(std::max<std::size_t>(static_cast<std::size_t>(ld_) * (c > 0 ? c : 1), 1), shift) {}
  T *data() { return buf.data(); }
  const T *data() const { return buf.data(); }
  std::size_t index(int i, int j) const { return i + static_cast<std::size_t>(j) * ld; }
  T get(int i, int j) const { return buf.get(index(i, j)); }
  T saved(int i, int j) const { return buf.saved(index(i, j)); }
  void set(int i, int j, T v) { buf.set(index(i, j), v); }
  // Indices of the rows x cols block, for only_changed().
  std::set<std::size_t> block() const {
    std::set<std::size_t> s;
    for (int j = 0; j < cols; ++j)
      for (int i = 0; i < rows; ++i) s.insert(index(i, j));
    return s;
  }
};

}  // namespace qmtest
