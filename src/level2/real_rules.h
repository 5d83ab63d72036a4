// Argument-check tables of the real Level 2 front ends other than GEMV and
// GER, in print order; positions are the CBLAS argument positions.
#pragma once

#include "level2/checks.h"

namespace qm::l2 {

// Rows of the band and triangular tables.
constexpr Rule k_rule(int pos) {
  return {pos, negative<&Args::k>, kKBandMsg, {val<&Args::k>, val<&Args::n>}};
}
constexpr Rule lda_n_rule(int pos) { return ld_rule<&Args::lda, &Args::n>(pos, kLdaNMsg); }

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
// SYMV: (Order 1, Uplo 2, N 3, alpha, A, lda 6, X, incX 8, beta, Y, incY 11).
inline constexpr Rule kSymv[] = {
    order_rule(1),
    uplo_rule(2, kUploMsg),
    negative_rule<&Args::n>(3, kNMsg),
    {6, ld_below<&Args::lda, &Args::n>, kSymvLdaMsg, {val<&Args::n>, val<&Args::lda>}},
    zero_rule<&Args::incx>(8, kIncXMsg),
    zero_rule<&Args::incy>(11, kIncYMsg),
};
// SBMV: (Order 1, Uplo 2, N 3, K 4, alpha, A, lda 7, X, incX 9, beta, Y, incY 12).
inline constexpr Rule kSbmv[] = {
    order_rule(1),
    uplo_rule(2, kUploMsg),
    negative_rule<&Args::n>(3, kNMsg),
    k_rule(4),
    {7, lda_below_k_plus_1, kSbmvLdaMsg, {val<&Args::k>, val<&Args::lda>}},
    zero_rule<&Args::incx>(9, kIncXMsg),
    zero_rule<&Args::incy>(12, kIncYMsg),
};
// SPMV: (Order 1, Uplo 2, N 3, alpha, Ap, X, incX 7, beta, Y, incY 10).
inline constexpr Rule kSpmv[] = {
    order_rule(1), uplo_rule(2, kUploMsg), negative_rule<&Args::n>(3, kNMsg),
    zero_rule<&Args::incx>(7, kIncXMsg), zero_rule<&Args::incy>(10, kIncYMsg),
};
// SYR: (Order 1, Uplo 2, N 3, alpha, X, incX 6, A, lda 8).
inline constexpr Rule kSyr[] = {
    order_rule(1), uplo_rule(2, kUPLOMsg), negative_rule<&Args::n>(3, kNMsg),
    zero_rule<&Args::incx>(6, kIncXMsg), lda_n_rule(8),
};
// SYR2: (Order 1, Uplo 2, N 3, alpha, X, incX 6, Y, incY 8, A, lda 10).
inline constexpr Rule kSyr2[] = {
    order_rule(1), uplo_rule(2, kUPLOMsg), negative_rule<&Args::n>(3, kNMsg),
    zero_rule<&Args::incx>(6, kIncXMsg), zero_rule<&Args::incy>(8, kIncYMsg), lda_n_rule(10),
};
// SPR: (Order 1, Uplo 2, N 3, alpha, X, incX 6, Ap).
inline constexpr Rule kSpr[] = {
    order_rule(1), uplo_rule(2, kUPLOMsg), negative_rule<&Args::n>(3, kNMsg),
    zero_rule<&Args::incx>(6, kIncXMsg),
};
// SPR2: (Order 1, Uplo 2, N 3, alpha, X, incX 6, Y, incY 8, Ap).
inline constexpr Rule kSpr2[] = {
    order_rule(1), uplo_rule(2, kUPLOMsg), negative_rule<&Args::n>(3, kNMsg),
    zero_rule<&Args::incx>(6, kIncXMsg), zero_rule<&Args::incy>(8, kIncYMsg),
};
// TRMV, TRSV: (Order 1, Uplo 2, TransA 3, Diag 4, N 5, A, lda 7, X, incX 9).
inline constexpr Rule kTrxv[] = {
    order_rule(1), uplo_rule(2, kUPLOMsg), trans_a_rule(3), diag_rule(4),
    negative_rule<&Args::n>(5, kNMsg), lda_n_rule(7), zero_rule<&Args::incx>(9, kIncXMsg),
};
// TBMV, TBSV: (Order 1, Uplo 2, TransA 3, Diag 4, N 5, K 6, A, lda 8, X, incX 10).
inline constexpr Rule kTbxv[] = {
    order_rule(1),
    uplo_rule(2, kUPLOMsg),
    trans_a_rule(3),
    diag_rule(4),
    negative_rule<&Args::n>(5, kNMsg),
    k_rule(6),
    {8, lda_below_k_plus_1, kLdaK1Msg, {val<&Args::lda>, val<&Args::k>}},
    zero_rule<&Args::incx>(10, kIncXMsg),
};
// TPMV, TPSV: (Order 1, Uplo 2, TransA 3, Diag 4, N 5, Ap, X, incX 8).
inline constexpr Rule kTpxv[] = {
    order_rule(1), uplo_rule(2, kUPLOMsg), trans_a_rule(3), diag_rule(4),
    negative_rule<&Args::n>(5, kNMsg), zero_rule<&Args::incx>(8, kIncXMsg),
};

}  // namespace qm::l2
