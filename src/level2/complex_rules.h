// Argument checks of the complex Level 2 front ends, as rule tables run in
// order (every failed rule prints its message; the lowest position is
// reported once).
#pragma once

#include "level2/checks.h"

namespace qm::l2c::rules {

using l2::Arg;
using l2::Args;
using l2::lit;
using l2::of;
using l2::Rule;

constexpr bool bad_uplo(const Args &a) { return a.uplo != CblasUpper && a.uplo != CblasLower; }
constexpr bool k_negative(const Args &a) { return a.k < 0; }
constexpr bool kl_negative(const Args &a) { return a.kl < 0; }
constexpr bool ku_negative(const Args &a) { return a.ku < 0; }
// In 64 bits: KL + KU + 1 may exceed an int.
constexpr bool lda_below_band(const Args &a) { return idx{a.lda} < idx{a.kl} + a.ku + 1; }
constexpr bool lda_below_n(const Args &a) { return a.lda < l2::at_least_1(a.n); }
constexpr bool lda_below_k1(const Args &a) { return idx{a.lda} < idx{a.k} + 1; }
constexpr bool order_unknown(const Args &a) { return !l2::known_order(a.order); }

inline constexpr char kUploMsg[] = "Uplo must be %d or %d, but is set to %d";
inline constexpr char kUPLOMsg[] = "UPLO must be %d or %d, but is set to %d";
inline constexpr char kKLMsg[] = "KL cannot be less than zero; is set to %d.";
inline constexpr char kKUMsg[] = "KU cannot be less than zero; is set to %d.";
inline constexpr char kLdaBandMsg[] = "lda must be >= KU+KL+1: lda=%d KU+KL+1=%d";
inline constexpr char kLdaHemvMsg[] = "lda cannot be less than MAX(N,1);  N=%d, lda=%d\n";
inline constexpr char kKMsg[] = "Valid K: 0 < K < N; K=%d, N=%d.";
inline constexpr char kLdaKMsg[] = "lda cannot be less than K+1;  K=%d, lda=%d\n";

inline constexpr Rule order_rule{1, order_unknown, l2::kOrderMsg, {lit(101), lit(102), of(Arg::order)}, "order", Arg::order};
constexpr Rule uplo_rule(const char *msg) {
  return {2, bad_uplo, msg, {lit(121), lit(122), of(Arg::uplo)}, "uplo", Arg::uplo};
}
inline constexpr Rule n_rule{3, l2::n_negative, l2::kNMsg, {of(Arg::n)}, "n", Arg::n};
constexpr Rule incx_rule(int pos) { return {pos, l2::incx_zero, l2::kIncXMsg, {of(Arg::incx)}, "incX", Arg::incx}; }
constexpr Rule incy_rule(int pos) { return {pos, l2::incy_zero, l2::kIncYMsg, {of(Arg::incy)}, "incY", Arg::incy}; }

// GEMV and GER: the tables of the real routines.
inline constexpr auto &kGemv = l2::kGemv;
inline constexpr auto &kGer = l2::kGer;

// GBMV: (Order 1, TransA 2, M 3, N 4, KL 5, KU 6, alpha, A, lda 9, X, incX 11, beta, Y, incY 14).
// The printed KU+KL+1 travels in the k slot, which GBMV has no other use for.
inline constexpr Rule kGbmv[] = {
    order_rule,
    {2, l2::bad_trans, l2::kTransMsg, {lit(111), lit(112), lit(113), of(Arg::trans)}, "transpose", Arg::trans},
    {3, l2::m_negative, l2::kMMsg, {of(Arg::m)}, "m", Arg::m},
    {4, l2::n_negative, l2::kNMsg, {of(Arg::n)}, "n", Arg::n},
    {5, kl_negative, kKLMsg, {of(Arg::kl)}, "kl", Arg::kl},
    {6, ku_negative, kKUMsg, {of(Arg::ku)}, "ku", Arg::ku},
    {9, lda_below_band, kLdaBandMsg, {of(Arg::lda), of(Arg::k)}, "lda", Arg::lda},
    incx_rule(11),
    incy_rule(14),
};

// HEMV: (Order 1, Uplo 2, N 3, alpha, A, lda 6, X, incX 8, beta, Y, incY 11).
inline constexpr Rule kHemv[] = {
    order_rule, uplo_rule(kUploMsg), n_rule,
    {6, lda_below_n, kLdaHemvMsg, {of(Arg::n), of(Arg::lda)}, "lda", Arg::lda},
    incx_rule(8), incy_rule(11),
};
// HBMV: (Order 1, Uplo 2, N 3, K 4, alpha, A, lda 7, X, incX 9, beta, Y, incY 12).
inline constexpr Rule kHbmv[] = {
    order_rule, uplo_rule(kUploMsg), n_rule,
    {4, k_negative, kKMsg, {of(Arg::k), of(Arg::n)}, "k", Arg::k},
    {7, lda_below_k1, kLdaKMsg, {of(Arg::k), of(Arg::lda)}, "lda", Arg::lda},
    incx_rule(9), incy_rule(12),
};
// HPMV: (Order 1, Uplo 2, N 3, alpha, Ap, X, incX 7, beta, Y, incY 10).
inline constexpr Rule kHpmv[] = {order_rule, uplo_rule(kUploMsg), n_rule, incx_rule(7), incy_rule(10)};
// HER: (Order 1, Uplo 2, N 3, alpha, X, incX 6, A, lda 8).
inline constexpr Rule kHer[] = {
    order_rule, uplo_rule(kUPLOMsg), n_rule, incx_rule(6),
    {8, lda_below_n, l2::kLdaNMsg, {of(Arg::lda), of(Arg::n)}, "lda", Arg::lda},
};
// HER2: (Order 1, Uplo 2, N 3, alpha, X, incX 6, Y, incY 8, A, lda 10).
inline constexpr Rule kHer2[] = {
    order_rule, uplo_rule(kUPLOMsg), n_rule, incx_rule(6), incy_rule(8),
    {10, lda_below_n, l2::kLdaNMsg, {of(Arg::lda), of(Arg::n)}, "lda", Arg::lda},
};
// HPR: (Order 1, Uplo 2, N 3, alpha, X, incX 6, Ap); HPR2 adds Y, incY 8.
inline constexpr Rule kHpr[] = {order_rule, uplo_rule(kUPLOMsg), n_rule, incx_rule(6)};
inline constexpr Rule kHpr2[] = {order_rule, uplo_rule(kUPLOMsg), n_rule, incx_rule(6), incy_rule(8)};

constexpr Args band_args(int order, int trans, int m, int n, int kl, int ku, int lda, int incx, int incy) {
  Args a = l2::gemv_args(order, trans, m, n, lda, incx, incy);
  a.kl = kl, a.ku = ku;
  a.k = static_cast<int>(static_cast<unsigned>(kl) + static_cast<unsigned>(ku) + 1u);
  return a;
}
constexpr Args herm_args(int order, int uplo, int n, int k, int lda, int incx, int incy) {
  Args a;
  a.order = order, a.uplo = uplo, a.n = n, a.k = k, a.lda = lda, a.incx = incx, a.incy = incy;
  return a;
}

}  // namespace qm::l2c::rules
