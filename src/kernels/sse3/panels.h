// The baseline panel layouts (dgePanelA/B, sgePanelA/B) as arithmetic.
//
// A block: floor(mb/4) strips of four rows, each kb groups of the four
// values op(A)(4t..4t+3, k); then the mb%4 leftover rows one after the
// other, at a stride that keeps each on a 16-byte boundary (double: kb
// rounded up to even; float: kb rounded up to a multiple of 4).
// B panel, scaled: floor(n/NR) groups of NR columns (double: pairs; float:
// fours, every value stored twice so one 64-bit load fills four lanes),
// each kb items in increasing k; then the single columns, each kb values
// (float: pairs) plus one pad when kb is odd.
#pragma once

#include "common/defs.h"

namespace qm::sse3 {

template <class T>
struct Panel;

template <>
struct Panel<double> {
  static constexpr int mr = 4, nr = 2, dup = 1;
  static idx a_row_stride(int kb) { return kb + kb % 2; }
  static idx b_single_stride(int kb) { return kb + kb % 2; }
};

template <>
struct Panel<float> {
  static constexpr int mr = 4, nr = 4, dup = 2;
  static idx a_row_stride(int kb) { return (static_cast<idx>(kb) + 3) & ~idx{3}; }
  static idx b_single_stride(int kb) { return 2 * static_cast<idx>(kb) + 2 * (kb % 2); }
};

template <class T>
idx b_group_elems(int kb) {
  return static_cast<idx>(Panel<T>::nr) * Panel<T>::dup * kb;
}

template <class T>
idx a_panel_elems(int mb, int kb) {
  return static_cast<idx>(mb / 4) * 4 * kb + static_cast<idx>(mb % 4) * Panel<T>::a_row_stride(kb);
}

template <class T>
idx b_panel_elems(int kb, int n) {
  constexpr int nr = Panel<T>::nr;
  return static_cast<idx>(n / nr) * b_group_elems<T>(kb) +
         static_cast<idx>(n % nr) * Panel<T>::b_single_stride(kb);
}

}  // namespace qm::sse3
