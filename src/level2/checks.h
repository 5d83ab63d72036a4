// Check tables of the Level 2 front ends, on the shared engine of
// common/checks.h.
#pragma once

#include "common/check_messages.h"
#include "common/checks.h"
#include "common/defs.h"

namespace qm::l2 {

using namespace qm::checks;

// GEMV: (Order 1, TransA 2, M 3, N 4, alpha, A, lda 7, X, incX 9, beta, Y, incY 12).
// Order decides which lda test applies; an unknown Order replaces it.
inline constexpr Rule kGemv[] = {
    {2, outside<&Args::trans_a, CblasNoTrans, CblasTrans, CblasConjTrans>, kTransAMsg,
     {lit<111>, lit<112>, lit<113>, val<&Args::trans_a>}, "transpose", val<&Args::trans_a>},
    {3, negative<&Args::m>, kMMsg, {val<&Args::m>}, "m", val<&Args::m>},
    {4, negative<&Args::n>, kNMsg, {val<&Args::n>}, "n", val<&Args::n>},
    {9, zero<&Args::incx>, kIncXMsg, {val<&Args::incx>}, "incX", val<&Args::incx>},
    {12, zero<&Args::incy>, kIncYMsg, {val<&Args::incy>}, "incY", val<&Args::incy>},
    {7, all<row_major, ld_below<&Args::lda, &Args::n>>, kLdaNMsg, {val<&Args::lda>, val<&Args::n>},
     "lda", val<&Args::lda>},
    {1, bad_order, kOrderMsg, {lit<101>, lit<102>, val<&Args::order>}, "order", val<&Args::order>},
    {7, all<col_major, ld_below<&Args::lda, &Args::m>>, kLdaMMsg, {val<&Args::lda>, val<&Args::m>},
     "lda", val<&Args::lda>},
};

// GER: (Order 1, M 2, N 3, alpha, X, incX 6, Y, incY 8, A, lda 10).
inline constexpr Rule kGer[] = {
    {2, negative<&Args::m>, kMMsg, {val<&Args::m>}, "m", val<&Args::m>},
    {3, negative<&Args::n>, kNMsg, {val<&Args::n>}, "n", val<&Args::n>},
    {6, zero<&Args::incx>, kIncXMsg, {val<&Args::incx>}, "incX", val<&Args::incx>},
    {8, zero<&Args::incy>, kIncYMsg, {val<&Args::incy>}, "incY", val<&Args::incy>},
    {10, all<row_major, ld_below<&Args::lda, &Args::n>>, kLdaNMsg, {val<&Args::lda>, val<&Args::n>},
     "lda", val<&Args::lda>},
    {1, bad_order, kOrderMsg, {lit<101>, lit<102>, val<&Args::order>}, "order", val<&Args::order>},
    {10, all<col_major, ld_below<&Args::lda, &Args::m>>, kLdaMMsg, {val<&Args::lda>, val<&Args::m>},
     "lda", val<&Args::lda>},
};

// A CBLAS vector (pointer at the lowest address) as the drivers take it
// (pointer at the first element). Moved only for a positive length, so an
// empty vector never yields a pointer outside the caller's array.
template <class T>
T *first_element(T *p, int len, int inc) {
  if (inc < 0 && len > 0) return p + static_cast<idx>(len - 1) * -static_cast<idx>(inc);
  return p;
}

}  // namespace qm::l2
