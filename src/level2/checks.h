// Argument checks of the Level 2 front ends, written as data: one table of
// rules per operation, run in table order. Two reporting styles share the
// tables:
//  - printed: every failed rule prints its message through cblas_errprn,
//    then cblas_xerbla reports the lowest failing position once;
//  - named: every failed rule goes at once to MRV_reportError with the
//    parameter's name and bad value.
// Also the row-major mapping helpers every front end uses.
#pragma once

#include <span>

#include "common/defs.h"
#include "frame/error.h"
#include <quelmor/frame.h>

namespace qm::l2 {

// Every argument a Level 2 front end may check; unused ones stay 0.
struct Args {
  int order = 0, uplo = 0, trans = 0, diag = 0;
  int m = 0, n = 0, k = 0, kl = 0, ku = 0;
  int lda = 0, incx = 0, incy = 0;
};

// A value a rule prints or reports: an argument, a derived value or a constant.
enum class Arg : unsigned char { none, lit, order, uplo, trans, diag, m, n, k, kl, ku, lda, incx, incy };
struct Val {
  Arg arg = Arg::none;
  int lit = 0;
};
constexpr Val of(Arg a) { return {a, 0}; }
constexpr Val lit(int x) { return {Arg::lit, x}; }

constexpr int value_of(const Args &a, Val v) {
  switch (v.arg) {
    case Arg::lit: return v.lit;
    case Arg::order: return a.order;
    case Arg::uplo: return a.uplo;
    case Arg::trans: return a.trans;
    case Arg::diag: return a.diag;
    case Arg::m: return a.m;
    case Arg::n: return a.n;
    case Arg::k: return a.k;
    case Arg::kl: return a.kl;
    case Arg::ku: return a.ku;
    case Arg::lda: return a.lda;
    case Arg::incx: return a.incx;
    case Arg::incy: return a.incy;
    case Arg::none: break;
  }
  return 0;
}

struct Rule {
  int position;
  bool (*bad)(const Args &);
  const char *message;  // printed style; its values in print order
  Val values[4];
  const char *name;     // named style; the value reported with it
  Arg reported;
};

// Printed style. True when every rule passed.
inline bool passes_printed(std::span<const Rule> rules, const Args &a, const char *routine) {
  int info = CBLAS_INFO_NONE;
  for (const Rule &r : rules) {
    if (!r.bad(a)) continue;
    // Unused trailing values are passed and ignored by the format.
    info = cblas_errprn(r.position, info, r.message, value_of(a, r.values[0]),
                        value_of(a, r.values[1]), value_of(a, r.values[2]),
                        value_of(a, r.values[3]));
  }
  if (info == CBLAS_INFO_NONE) return true;
  cblas_xerbla(info, routine, "");
  return false;
}

// Named style. True when every rule passed.
inline bool passes_named(std::span<const Rule> rules, const Args &a, const char *routine) {
  int info = CBLAS_INFO_NONE;
  for (const Rule &r : rules)
    if (r.bad(a)) MRV_reportError(routine, r.name, r.position, value_of(a, {r.reported, 0}), &info);
  return info == CBLAS_INFO_NONE;
}

// The checked arguments of a GEMV and of a GER call.
constexpr Args gemv_args(int order, int trans, int m, int n, int lda, int incx, int incy) {
  Args a;
  a.order = order, a.trans = trans, a.m = m, a.n = n, a.lda = lda, a.incx = incx, a.incy = incy;
  return a;
}
constexpr Args ger_args(int order, int m, int n, int incx, int incy, int lda) {
  Args a;
  a.order = order, a.m = m, a.n = n, a.incx = incx, a.incy = incy, a.lda = lda;
  return a;
}

// ---- Conditions ----------------------------------------------------------

constexpr bool known_order(int o) { return o == CblasRowMajor || o == CblasColMajor; }
constexpr int at_least_1(int v) { return v < 1 ? 1 : v; }

constexpr bool bad_trans(const Args &a) {
  return a.trans != CblasNoTrans && a.trans != CblasTrans && a.trans != CblasConjTrans;
}
constexpr bool m_negative(const Args &a) { return a.m < 0; }
constexpr bool n_negative(const Args &a) { return a.n < 0; }
constexpr bool incx_zero(const Args &a) { return a.incx == 0; }
constexpr bool incy_zero(const Args &a) { return a.incy == 0; }
// Order decides which lda test applies; an unknown Order replaces it.
constexpr bool bad_order(const Args &a) { return !known_order(a.order); }
constexpr bool row_lda_below_n(const Args &a) {
  return a.order == CblasRowMajor && a.lda < at_least_1(a.n);
}
constexpr bool col_lda_below_m(const Args &a) {
  return a.order == CblasColMajor && a.lda < at_least_1(a.m);
}

// ---- Messages, to the letter ---------------------------------------------

inline constexpr char kOrderMsg[] = "Order must be %d or %d, but is set to %d";
inline constexpr char kTransMsg[] = "TransA must be %d, %d or %d, but is set to %d";
inline constexpr char kMMsg[] = "M cannot be less than zero; is set to %d.";
inline constexpr char kNMsg[] = "N cannot be less than zero; is set to %d.";
inline constexpr char kIncXMsg[] = "incX cannot be zero; is set to %d.";
inline constexpr char kIncYMsg[] = "incY cannot be zero; is set to %d.";
inline constexpr char kLdaNMsg[] = "lda must be >= MAX(N,1): lda=%d N=%d";
inline constexpr char kLdaMMsg[] = "lda must be >= MAX(M,1): lda=%d M=%d";

// ---- Tables ----------------------------------------------------------------

// GEMV: (Order 1, TransA 2, M 3, N 4, alpha, A, lda 7, X, incX 9, beta, Y, incY 12).
inline constexpr Rule kGemv[] = {
    {2, bad_trans, kTransMsg, {lit(111), lit(112), lit(113), of(Arg::trans)}, "transpose", Arg::trans},
    {3, m_negative, kMMsg, {of(Arg::m)}, "m", Arg::m},
    {4, n_negative, kNMsg, {of(Arg::n)}, "n", Arg::n},
    {9, incx_zero, kIncXMsg, {of(Arg::incx)}, "incX", Arg::incx},
    {12, incy_zero, kIncYMsg, {of(Arg::incy)}, "incY", Arg::incy},
    {7, row_lda_below_n, kLdaNMsg, {of(Arg::lda), of(Arg::n)}, "lda", Arg::lda},
    {1, bad_order, kOrderMsg, {lit(101), lit(102), of(Arg::order)}, "order", Arg::order},
    {7, col_lda_below_m, kLdaMMsg, {of(Arg::lda), of(Arg::m)}, "lda", Arg::lda},
};

// GER: (Order 1, M 2, N 3, alpha, X, incX 6, Y, incY 8, A, lda 10).
inline constexpr Rule kGer[] = {
    {2, m_negative, kMMsg, {of(Arg::m)}, "m", Arg::m},
    {3, n_negative, kNMsg, {of(Arg::n)}, "n", Arg::n},
    {6, incx_zero, kIncXMsg, {of(Arg::incx)}, "incX", Arg::incx},
    {8, incy_zero, kIncYMsg, {of(Arg::incy)}, "incY", Arg::incy},
    {10, row_lda_below_n, kLdaNMsg, {of(Arg::lda), of(Arg::n)}, "lda", Arg::lda},
    {1, bad_order, kOrderMsg, {lit(101), lit(102), of(Arg::order)}, "order", Arg::order},
    {10, col_lda_below_m, kLdaMMsg, {of(Arg::lda), of(Arg::m)}, "lda", Arg::lda},
};

// ---- Row-major mapping -----------------------------------------------------

// A CBLAS vector (pointer at the lowest address) as the drivers take it
// (pointer at the first element). Moved only for a positive length, so an
// empty vector never yields a pointer outside the caller's array.
template <class T>
T *first_element(T *p, int len, int inc) {
  if (inc < 0 && len > 0) return p + static_cast<idx>(len - 1) * -static_cast<idx>(inc);
  return p;
}

// The transposed view of a row-major matrix: NoTrans <-> Trans, ConjTrans -> NoTrans.
constexpr int flip_trans(int t) { return t == CblasNoTrans ? CblasTrans : CblasNoTrans; }
constexpr int flip_uplo(int u) { return u == CblasUpper ? CblasLower : CblasUpper; }

}  // namespace qm::l2
