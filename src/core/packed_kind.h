// Storage kinds of the packed rank-K code. The first two values are the
// CBLAS_UPLO codes, so a triangle's code names its packed storage too.
//
// Element (i, j), 0-based, of a complex matrix with column-length
// parameter ld lies, in complex elements, at
//   PackUpper  i + j·ld + j(j-1)/2   column j holds rows 0 .. ld+j-1
//   PackLower  i + j·ld - j(j+1)/2   column j holds rows j .. ld-1
//   PackGen    i + j·ld              column-major
// (ld = 1 is the conventional packed upper triangle, ld = N the packed
// lower one). Moving the origin r rows down adds r; moving it c columns
// right goes to element (0, c), which for PackLower lies before that
// column's first stored element, and the column-length parameter there is
// ld + c, ld - c or ld. The column-step sign (ldinc) is +1, -1 or 0; the
// copies and puts take a kind as that sign, any other value being PackGen.
#pragma once

#include "common/defs.h"

enum TVX_packkind_t : int { PackUpper = 121, PackLower = 122, PackGen = 123 };

namespace qm::core {

constexpr int ldinc_of(TVX_packkind_t k) { return k == PackUpper ? 1 : k == PackLower ? -1 : 0; }
constexpr TVX_packkind_t kind_of_ldinc(int ldinc) {
  return ldinc == 1 ? PackUpper : ldinc == -1 ? PackLower : PackGen;
}

// C's kind: its triangle's when C is packed, else general.
constexpr TVX_packkind_t c_kind(CBLAS_UPLO UC, int CP) {
  return CP != 0 ? static_cast<TVX_packkind_t>(UC) : PackGen;
}

// Offset of element (i, j) from the origin, in complex elements.
constexpr idx pk_offset(TVX_packkind_t k, idx i, idx j, idx ld) {
  const idx col = j * ld;
  if (k == PackUpper) return i + col + j * (j - 1) / 2;
  if (k == PackLower) return i + col - j * (j + 1) / 2;
  return i + col;
}

// Column-length parameter of column c, seen from the origin.
constexpr idx pk_ld_at(TVX_packkind_t k, idx ld, idx c) { return ld + ldinc_of(k) * c; }

}  // namespace qm::core
