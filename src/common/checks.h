// Argument checks of the CBLAS front ends, written as data. A front end
// fills one argument record and runs its table of rules over it: every rule,
// in table order, whatever failed before (frame/check_reports.h runs the
// tables and reports). Two reporting styles share the tables:
//  - printed: each failed rule prints its message through cblas_errprn,
//    then cblas_xerbla reports the lowest failing position once;
//  - named: each failed rule goes at once to MRV_reportError with the
//    argument's name and bad value (cblas_dgemv and cblas_dger only).
// Also the option flips of the row-major mapping.
//
// A front end's table, SYMV for example (messages in common/check_messages.h):
//
//   inline constexpr Rule kSymv[] = {
//       order_rule(1),
//       uplo_rule(2, kUploMsg),
//       negative_rule<&Args::n>(3, kNMsg),
//       {6, ld_below<&Args::lda, &Args::n>, kSymvLdaMsg, {val<&Args::n>, val<&Args::lda>}},
//       zero_rule<&Args::incx>(8, kIncXMsg),
//       zero_rule<&Args::incy>(11, kIncYMsg),
//   };
//
//   const Args a{.order = Order, .uplo = Uplo, .n = N, .lda = lda, .incx = incX, .incy = incY};
//   if (!passes_printed(kSymv, a, "cblas_ssymv")) return;
//   const int uplo = Order == CblasRowMajor ? flip_uplo(Uplo) : Uplo;
//
// The shared rows below cover most checks; a row that applies only in some
// cases takes the case as When (the TRSM lda of a left side:
// ld_rule<&Args::lda, &Args::m, all<valid_order, is<&Args::side, CblasLeft>>>(10, kLdaMMsg)),
// and any other test is a plain function over Args. A printed value may be
// derived (band_rows prints KU+KL+1). A table run in the named style gives
// every row the argument's name and reported value.
//
// Row-major calls: complex front ends map TransA with flip_trans(TransA,
// Elem::complex), which turns ConjTrans into the internal CblasConjNoTrans;
// HERK and HER2K use flip_trans_hermitian. Exchanged sizes and operands are
// written at the driver call, as the GER front ends do.
#pragma once

#include "common/check_messages.h"
#include "common/defs.h"
#include <quelmor/types.h>

namespace qm::checks {

// Every argument a CBLAS front end checks; those a routine lacks stay 0.
// The Trans of a one-operand routine (SYRK, TRMV) goes in trans_a.
struct Args {
  int order = 0, side = 0, uplo = 0, trans_a = 0, trans_b = 0, diag = 0;
  int m = 0, n = 0, k = 0, kl = 0, ku = 0;
  int lda = 0, ldb = 0, ldc = 0, incx = 0, incy = 0;
};

using Condition = bool (*)(const Args &);
using Value = int (*)(const Args &);

struct Rule {
  int position;
  Condition bad;
  const char *message;  // printed style; its values in print order
  Value values[4] = {};
  const char *name = nullptr;  // named style; the value reported with it
  Value reported = nullptr;
};

// ---- Values ------------------------------------------------------------

template <int Args::*F>
constexpr int val(const Args &a) { return a.*F; }
template <int V>
constexpr int lit(const Args &) { return V; }

// KU+KL+1 as a band front end prints it: formed wide, so KL and KU near
// INT_MAX wrap in the text but never overflow.
constexpr int band_rows(const Args &a) {
  return static_cast<int>(static_cast<long long>(a.kl) + a.ku + 1);
}

// ---- Conditions ----------------------------------------------------------

template <int Args::*F>
constexpr bool negative(const Args &a) { return a.*F < 0; }
template <int Args::*F>
constexpr bool zero(const Args &a) { return a.*F == 0; }
template <int Args::*F, int V>
constexpr bool is(const Args &a) { return a.*F == V; }
template <int Args::*F, int... Legal>
constexpr bool outside(const Args &a) { return ((a.*F != Legal) && ...); }
template <Condition... C>
constexpr bool all(const Args &a) { return (C(a) && ...); }

// A leading dimension that does not cover D rows, or is not positive:
// ld < max(D, 1), also for a negative D.
template <int Args::*Ld, int Args::*D>
constexpr bool ld_below(const Args &a) { return a.*Ld < a.*D || a.*Ld < 1; }
// Band storage: lda < K+1 and lda < KL+KU+1, without overflow.
constexpr bool lda_below_k_plus_1(const Args &a) { return a.lda <= a.k; }
constexpr bool lda_below_band(const Args &a) {
  return a.lda < static_cast<long long>(a.kl) + a.ku + 1;
}

constexpr bool row_major(const Args &a) { return a.order == CblasRowMajor; }
constexpr bool col_major(const Args &a) { return a.order == CblasColMajor; }
constexpr bool valid_order(const Args &a) { return row_major(a) || col_major(a); }
constexpr bool bad_order(const Args &a) { return !valid_order(a); }
constexpr bool left_side(const Args &a) { return a.side == CblasLeft; }
constexpr bool right_side(const Args &a) { return a.side == CblasRight; }
// Rank-K and rank-2K updates: A (and B) are stored with N rows under
// column-major NoTrans or row-major anything else (a rejected Trans
// included), else with K rows.
constexpr bool n_rows(const Args &a) { return col_major(a) == (a.trans_a == CblasNoTrans); }
constexpr bool k_rows(const Args &a) { return !n_rows(a); }

// ---- Rows most tables share ----------------------------------------------

// At the routine's own position; When narrows a row to the cases it applies
// to (a valid Order, a Side). Order and TransA carry their names of the
// named style; the size rows take one where a named table needs it.
constexpr bool always(const Args &) { return true; }

constexpr Rule order_rule(int pos) {
  return {pos, bad_order, kOrderMsg, {lit<101>, lit<102>, val<&Args::order>}, "order",
          val<&Args::order>};
}
template <Condition When = always>
constexpr Rule trans_a_rule(int pos) {
  return {pos, all<When, outside<&Args::trans_a, CblasNoTrans, CblasTrans, CblasConjTrans>>,
          kTransAMsg, {lit<111>, lit<112>, lit<113>, val<&Args::trans_a>}, "transpose",
          val<&Args::trans_a>};
}
// kUPLOMsg, or kUploMsg for the SYMV and HEMV families.
constexpr Rule uplo_rule(int pos, const char *msg) {
  return {pos, outside<&Args::uplo, CblasUpper, CblasLower>, msg,
          {lit<121>, lit<122>, val<&Args::uplo>}, nullptr, val<&Args::uplo>};
}
constexpr Rule diag_rule(int pos) {  // 132 printed first
  return {pos, outside<&Args::diag, CblasNonUnit, CblasUnit>, kDiagMsg,
          {lit<132>, lit<131>, val<&Args::diag>}, nullptr, val<&Args::diag>};
}
template <Condition When = always>
constexpr Rule side_rule(int pos) {  // 142 printed first
  return {pos, all<When, outside<&Args::side, CblasLeft, CblasRight>>, kSideMsg,
          {lit<142>, lit<141>, val<&Args::side>}, nullptr, val<&Args::side>};
}
template <int Args::*F>
constexpr Rule negative_rule(int pos, const char *msg, const char *name = nullptr) {
  return {pos, negative<F>, msg, {val<F>}, name, val<F>};
}
template <int Args::*F>
constexpr Rule zero_rule(int pos, const char *msg, const char *name = nullptr) {
  return {pos, zero<F>, msg, {val<F>}, name, val<F>};
}
// ld < max(D, 1); the message prints ld, then D.
template <int Args::*Ld, int Args::*D, Condition When = always>
constexpr Rule ld_rule(int pos, const char *msg, const char *name = nullptr) {
  return {pos, all<When, ld_below<Ld, D>>, msg, {val<Ld>, val<D>}, name, val<Ld>};
}

// ---- Row-major mapping -----------------------------------------------------

// A row-major matrix is the column-major array of its transpose: the
// stored triangle and the side change, and so does the operation.
constexpr int flip_uplo(int u) { return u == CblasUpper ? CblasLower : CblasUpper; }
constexpr int flip_side(int s) { return s == CblasLeft ? CblasRight : CblasLeft; }

enum class Elem : bool { real, complex };

// Real data: NoTrans <-> Trans, ConjTrans -> NoTrans. Complex data keeps the
// conjugation: ConjTrans <-> the internal CblasConjNoTrans.
constexpr int flip_trans(int t, Elem e) {
  if (t == CblasNoTrans) return CblasTrans;
  if (e == Elem::complex) {
    if (t == CblasConjTrans) return CblasConjNoTrans;
    if (t == CblasConjNoTrans) return CblasConjTrans;
  }
  return CblasNoTrans;
}
// Hermitian rank-K updates, whose only transpose is the conjugate one.
constexpr int flip_trans_hermitian(int t) {
  return t == CblasNoTrans ? CblasConjTrans : CblasNoTrans;
}

}  // namespace qm::checks
