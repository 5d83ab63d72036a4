// Check tables of the Level 2 front ends, on the shared engine of
// common/checks.h.
#pragma once

#include "common/checks.h"
#include "common/defs.h"
#include "common/stride.h"  // first_element, for the front ends

namespace qm::l2 {

using namespace qm::checks;

// GEMV: (Order 1, TransA 2, M 3, N 4, alpha, A, lda 7, X, incX 9, beta, Y, incY 12).
// Order decides which lda test applies; an unknown Order replaces it.
inline constexpr Rule kGemv[] = {
    trans_a_rule(2),
    negative_rule<&Args::m>(3, kMMsg, "m"),
    negative_rule<&Args::n>(4, kNMsg, "n"),
    zero_rule<&Args::incx>(9, kIncXMsg, "incX"),
    zero_rule<&Args::incy>(12, kIncYMsg, "incY"),
    ld_rule<&Args::lda, &Args::n, row_major>(7, kLdaNMsg, "lda"),
    order_rule(1),
    ld_rule<&Args::lda, &Args::m, col_major>(7, kLdaMMsg, "lda"),
};

// GER: (Order 1, M 2, N 3, alpha, X, incX 6, Y, incY 8, A, lda 10).
inline constexpr Rule kGer[] = {
    negative_rule<&Args::m>(2, kMMsg, "m"),
    negative_rule<&Args::n>(3, kNMsg, "n"),
    zero_rule<&Args::incx>(6, kIncXMsg, "incX"),
    zero_rule<&Args::incy>(8, kIncYMsg, "incY"),
    ld_rule<&Args::lda, &Args::n, row_major>(10, kLdaNMsg, "lda"),
    order_rule(1),
    ld_rule<&Args::lda, &Args::m, col_major>(10, kLdaMMsg, "lda"),
};

}  // namespace qm::l2
