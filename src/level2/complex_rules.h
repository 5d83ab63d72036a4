// Check tables of the complex Level 2 front ends, on the shared engine of
// common/checks.h (GEMV and GER share the real tables).
#pragma once

#include "level2/checks.h"

namespace qm::l2c::rules {

using namespace qm::checks;

inline constexpr auto &kGemv = l2::kGemv;
inline constexpr auto &kGer = l2::kGer;

// GBMV: (Order 1, TransA 2, M 3, N 4, KL 5, KU 6, alpha, A, lda 9, X, incX 11, beta, Y, incY 14).
inline constexpr Rule kGbmv[] = {
    order_rule(1),
    trans_a_rule(2),
    negative_rule<&Args::m>(3, kMMsg),
    negative_rule<&Args::n>(4, kNMsg),
    negative_rule<&Args::kl>(5, kKLMsg),
    negative_rule<&Args::ku>(6, kKUMsg),
    {9, lda_below_band, kLdaBandMsg, {val<&Args::lda>, band_rows}},
    zero_rule<&Args::incx>(11, kIncXMsg),
    zero_rule<&Args::incy>(14, kIncYMsg),
};

// HEMV: (Order 1, Uplo 2, N 3, alpha, A, lda 6, X, incX 8, beta, Y, incY 11).
inline constexpr Rule kHemv[] = {
    order_rule(1),
    uplo_rule(2, kUploMsg),
    negative_rule<&Args::n>(3, kNMsg),
    {6, ld_below<&Args::lda, &Args::n>, kSymvLdaMsg, {val<&Args::n>, val<&Args::lda>}},
    zero_rule<&Args::incx>(8, kIncXMsg),
    zero_rule<&Args::incy>(11, kIncYMsg),
};

// HBMV: (Order 1, Uplo 2, N 3, K 4, alpha, A, lda 7, X, incX 9, beta, Y, incY 12).
inline constexpr Rule kHbmv[] = {
    order_rule(1),
    uplo_rule(2, kUploMsg),
    negative_rule<&Args::n>(3, kNMsg),
    {4, negative<&Args::k>, kKBandMsg, {val<&Args::k>, val<&Args::n>}},
    {7, lda_below_k_plus_1, kSbmvLdaMsg, {val<&Args::k>, val<&Args::lda>}},
    zero_rule<&Args::incx>(9, kIncXMsg),
    zero_rule<&Args::incy>(12, kIncYMsg),
};

// HPMV: (Order 1, Uplo 2, N 3, alpha, Ap, X, incX 7, beta, Y, incY 10).
inline constexpr Rule kHpmv[] = {
    order_rule(1),
    uplo_rule(2, kUploMsg),
    negative_rule<&Args::n>(3, kNMsg),
    zero_rule<&Args::incx>(7, kIncXMsg),
    zero_rule<&Args::incy>(10, kIncYMsg),
};

// HER: (Order 1, Uplo 2, N 3, alpha, X, incX 6, A, lda 8).
inline constexpr Rule kHer[] = {
    order_rule(1),
    uplo_rule(2, kUPLOMsg),
    negative_rule<&Args::n>(3, kNMsg),
    zero_rule<&Args::incx>(6, kIncXMsg),
    ld_rule<&Args::lda, &Args::n>(8, kLdaNMsg),
};

// HER2: (Order 1, Uplo 2, N 3, alpha, X, incX 6, Y, incY 8, A, lda 10).
inline constexpr Rule kHer2[] = {
    order_rule(1),
    uplo_rule(2, kUPLOMsg),
    negative_rule<&Args::n>(3, kNMsg),
    zero_rule<&Args::incx>(6, kIncXMsg),
    zero_rule<&Args::incy>(8, kIncYMsg),
    ld_rule<&Args::lda, &Args::n>(10, kLdaNMsg),
};

// HPR: (Order 1, Uplo 2, N 3, alpha, X, incX 6, Ap); HPR2 adds Y and incY 8.
inline constexpr Rule kHpr[] = {
    order_rule(1),
    uplo_rule(2, kUPLOMsg),
    negative_rule<&Args::n>(3, kNMsg),
    zero_rule<&Args::incx>(6, kIncXMsg),
};
inline constexpr Rule kHpr2[] = {
    order_rule(1),
    uplo_rule(2, kUPLOMsg),
    negative_rule<&Args::n>(3, kNMsg),
    zero_rule<&Args::incx>(6, kIncXMsg),
    zero_rule<&Args::incy>(8, kIncYMsg),
};

}  // namespace qm::l2c::rules
