// Addressing inside band and packed operands, every offset in 64 bits.
#pragma once

#include "common/defs.h"

namespace qm::l2 {

// A packed block (A, ld): A at its element (0,0), ld the number of elements
// the triangle stores in that element's column. Columns grow by one element
// in an upper triangle and shrink by one in a lower one.
constexpr idx packed_at(bool upper, idx ld, idx i, idx j) {
  return upper ? i + j * ld + j * (j - 1) / 2 : i + j * ld - j * (j + 1) / 2;
}
// The ld of the block that starts at element (r, c) of a block with ld.
constexpr idx packed_ld(bool upper, idx ld, idx c) { return upper ? ld + c : ld - c; }

// Band block (A, ld, KL, KU): element (i,j) at A[KU + i - j + j*ld].
constexpr idx band_at(idx ld, idx ku, idx i, idx j) { return ku + i - j + j * ld; }

}  // namespace qm::l2

namespace qm::l2 {

// A full or packed operand of the symmetric routines: (a, ld) at its
// element (0,0), and the operand that starts at its element (r, c).
template <class T> struct Operand {
  T *a;
  idx ld;
};
template <bool Packed, bool Upper, class T> Operand<T> sub(Operand<T> o, idx r, idx c) {
  if constexpr (Packed) return {o.a + packed_at(Upper, o.ld, r, c), packed_ld(Upper, o.ld, c)};
  else return {o.a + r + c * o.ld, o.ld};
}
// The address of element (i, j); read and written through ld/st, as a
// double may lie at 4 mod 8.
template <bool Packed, bool Upper, class T> T *element(Operand<T> o, idx i, idx j) {
  if constexpr (Packed) return o.a + packed_at(Upper, o.ld, i, j);
  else return o.a + i + j * o.ld;
}

}  // namespace qm::l2
