// Argument-check tables of the real Level 2 front ends other than GEMV and
// GER, in print order; positions are the CBLAS argument positions.
#pragma once

#include "level2/checks.h"

namespace qm::l2 {

constexpr bool bad_uplo(const Args &a) { return a.uplo != CblasUpper && a.uplo != CblasLower; }
constexpr bool bad_diag(const Args &a) { return a.diag != CblasNonUnit && a.diag != CblasUnit; }
constexpr bool k_negative(const Args &a) { return a.k < 0; }
constexpr bool kl_negative(const Args &a) { return a.kl < 0; }
constexpr bool ku_negative(const Args &a) { return a.ku < 0; }
constexpr bool lda_below_n(const Args &a) { return a.lda < at_least_1(a.n); }
// In 64 bits: K + 1 and KL + KU + 1 may pass INT_MAX.
constexpr bool lda_below_k1(const Args &a) { return idx{a.lda} < idx{a.k} + 1; }
constexpr bool lda_below_band(const Args &a) { return idx{a.lda} < idx{a.kl} + a.ku + 1; }

inline constexpr char kUploMsg[] = "Uplo must be %d or %d, but is set to %d";
inline constexpr char kUPLOMsg[] = "UPLO must be %d or %d, but is set to %d";
inline constexpr char kDiagMsg[] = "DIAG must be %d or %d, but is set to %d";
inline constexpr char kKMsg[] = "Valid K: 0 < K < N; K=%d, N=%d.";
inline constexpr char kKLMsg[] = "KL cannot be less than zero; is set to %d.";
inline constexpr char kKUMsg[] = "KU cannot be less than zero; is set to %d.";
inline constexpr char kSymvLdaMsg[] = "lda cannot be less than MAX(N,1);  N=%d, lda=%d\n";
inline constexpr char kSbmvLdaMsg[] = "lda cannot be less than K+1;  K=%d, lda=%d\n";
inline constexpr char kBandLdaMsg[] = "lda must be >= K+1: lda=%d K=%d";
inline constexpr char kGbmvLdaMsg[] = "lda must be >= KU+KL+1: lda=%d KU+KL+1=%d";

// Rules shared by several tables.
inline constexpr Rule kOrderRule{1, bad_order, kOrderMsg, {lit(101), lit(102), of(Arg::order)}, "", Arg::order};
constexpr Rule uplo_rule(const char *msg) { return {2, bad_uplo, msg, {lit(121), lit(122), of(Arg::uplo)}, "", Arg::uplo}; }
constexpr Rule n_rule(int pos) { return {pos, n_negative, kNMsg, {of(Arg::n)}, "", Arg::n}; }
constexpr Rule incx_rule(int pos) { return {pos, incx_zero, kIncXMsg, {of(Arg::incx)}, "", Arg::incx}; }
constexpr Rule incy_rule(int pos) { return {pos, incy_zero, kIncYMsg, {of(Arg::incy)}, "", Arg::incy}; }
constexpr Rule k_rule(int pos) { return {pos, k_negative, kKMsg, {of(Arg::k), of(Arg::n)}, "", Arg::k}; }
constexpr Rule lda_n_rule(int pos) { return {pos, lda_below_n, kLdaNMsg, {of(Arg::lda), of(Arg::n)}, "", Arg::lda}; }
inline constexpr Rule kTransRule3{3, bad_trans, kTransMsg, {lit(111), lit(112), lit(113), of(Arg::trans)}, "", Arg::trans};
inline constexpr Rule kDiagRule{4, bad_diag, kDiagMsg, {lit(132), lit(131), of(Arg::diag)}, "", Arg::diag};

// GBMV: (Order 1, TransA 2, M 3, N 4, KL 5, KU 6, alpha, A, lda 9, X, incX 11, beta, Y, incY 14).
// The printed KU+KL+1 is carried in k, which GBMV has not.
inline constexpr Rule kGbmv[] = {
    kOrderRule,
    {2, bad_trans, kTransMsg, {lit(111), lit(112), lit(113), of(Arg::trans)}, "", Arg::trans},
    {3, m_negative, kMMsg, {of(Arg::m)}, "", Arg::m},
    n_rule(4),
    {5, kl_negative, kKLMsg, {of(Arg::kl)}, "", Arg::kl},
    {6, ku_negative, kKUMsg, {of(Arg::ku)}, "", Arg::ku},
    {9, lda_below_band, kGbmvLdaMsg, {of(Arg::lda), of(Arg::k)}, "", Arg::lda},
    incx_rule(11),
    incy_rule(14),
};
// SYMV: (Order 1, Uplo 2, N 3, alpha, A, lda 6, X, incX 8, beta, Y, incY 11).
inline constexpr Rule kSymv[] = {
    kOrderRule, uplo_rule(kUploMsg), n_rule(3),
    {6, lda_below_n, kSymvLdaMsg, {of(Arg::n), of(Arg::lda)}, "", Arg::lda},
    incx_rule(8), incy_rule(11),
};
// SBMV: (Order 1, Uplo 2, N 3, K 4, alpha, A, lda 7, X, incX 9, beta, Y, incY 12).
inline constexpr Rule kSbmv[] = {
    kOrderRule, uplo_rule(kUploMsg), n_rule(3), k_rule(4),
    {7, lda_below_k1, kSbmvLdaMsg, {of(Arg::k), of(Arg::lda)}, "", Arg::lda},
    incx_rule(9), incy_rule(12),
};
// SPMV: (Order 1, Uplo 2, N 3, alpha, Ap, X, incX 7, beta, Y, incY 10).
inline constexpr Rule kSpmv[] = {kOrderRule, uplo_rule(kUploMsg), n_rule(3), incx_rule(7), incy_rule(10)};
// SYR: (Order 1, Uplo 2, N 3, alpha, X, incX 6, A, lda 8).
inline constexpr Rule kSyr[] = {kOrderRule, uplo_rule(kUPLOMsg), n_rule(3), incx_rule(6), lda_n_rule(8)};
// SYR2: (Order 1, Uplo 2, N 3, alpha, X, incX 6, Y, incY 8, A, lda 10).
inline constexpr Rule kSyr2[] = {kOrderRule,   uplo_rule(kUPLOMsg), n_rule(3),
                                 incx_rule(6), incy_rule(8),        lda_n_rule(10)};
// SPR: (Order 1, Uplo 2, N 3, alpha, X, incX 6, Ap).
inline constexpr Rule kSpr[] = {kOrderRule, uplo_rule(kUPLOMsg), n_rule(3), incx_rule(6)};
// SPR2: (Order 1, Uplo 2, N 3, alpha, X, incX 6, Y, incY 8, Ap).
inline constexpr Rule kSpr2[] = {kOrderRule, uplo_rule(kUPLOMsg), n_rule(3), incx_rule(6), incy_rule(8)};
// TRMV, TRSV: (Order 1, Uplo 2, TransA 3, Diag 4, N 5, A, lda 7, X, incX 9).
inline constexpr Rule kTrxv[] = {kOrderRule, uplo_rule(kUPLOMsg), kTransRule3, kDiagRule,
                                 n_rule(5),  lda_n_rule(7),       incx_rule(9)};
// TBMV, TBSV: (Order 1, Uplo 2, TransA 3, Diag 4, N 5, K 6, A, lda 8, X, incX 10).
inline constexpr Rule kTbxv[] = {
    kOrderRule, uplo_rule(kUPLOMsg), kTransRule3, kDiagRule, n_rule(5), k_rule(6),
    {8, lda_below_k1, kBandLdaMsg, {of(Arg::lda), of(Arg::k)}, "", Arg::lda},
    incx_rule(10),
};
// TPMV, TPSV: (Order 1, Uplo 2, TransA 3, Diag 4, N 5, Ap, X, incX 8).
inline constexpr Rule kTpxv[] = {kOrderRule, uplo_rule(kUPLOMsg), kTransRule3, kDiagRule, n_rule(5), incx_rule(8)};

}  // namespace qm::l2
