// The argument checks of cblas_?gemm as a table of rules, run in order;
// every failed rule prints its message, then the lowest failing position is
// reported once. Positions: Order 1, TransA 2, TransB 3, M 4, N 5, K 6,
// lda 9, ldb 11, ldc 14.
#pragma once

#include <span>

#include <quelmor/frame.h>

#include "frame/error.h"

namespace qm::l3 {

// Only the options, sizes and leading dimensions are here, so the rules never look at alpha, beta
// or the matrix pointers. The options are plain ints, which lets a value outside the CBLAS enums
// be tested and printed as it came.
struct GemmArgs {
  int order, ta, tb, m, n, k, lda, ldb, ldc;
};

namespace gemm_rules {

struct Rule {
  int position;
  // Returns true when the rule is broken, not when it holds.
  bool (*bad)(const GemmArgs &);
  const char *message;
  // Getters for the message's %d fields, in the order they appear. Entries left out of an
  // initializer are null, and four is the limit.
  int (*values[4])(const GemmArgs &);
};

// Keeps the minimum leading dimension at 1 for an empty or negative size: with M = 0, lda = 0
// still fails and lda = 1 passes.
constexpr int at_least_1(int v) { return v < 1 ? 1 : v; }
constexpr bool bad_trans(int t) { return t != CblasNoTrans && t != CblasTrans && t != CblasConjTrans; }
constexpr bool col(const GemmArgs &a) { return a.order == CblasColMajor; }
constexpr bool row(const GemmArgs &a) { return a.order == CblasRowMajor; }
// An invalid option also gives false, so it is then measured by the transposed rule: column-major
// with a bad TransA, K = 5 and lda = 2 prints both the TransA and the lda message.
constexpr bool nt(int t) { return t == CblasNoTrans; }

constexpr int m_(const GemmArgs &a) { return a.m; }
constexpr int n_(const GemmArgs &a) { return a.n; }
constexpr int k_(const GemmArgs &a) { return a.k; }
constexpr int ta_(const GemmArgs &a) { return a.ta; }
constexpr int tb_(const GemmArgs &a) { return a.tb; }
constexpr int lda_(const GemmArgs &a) { return a.lda; }
constexpr int ldb_(const GemmArgs &a) { return a.ldb; }
constexpr int ldc_(const GemmArgs &a) { return a.ldc; }
constexpr int order_(const GemmArgs &a) { return a.order; }
// Constants wrapped as functions so that they fit the same getter slots as the arguments.
constexpr int c111(const GemmArgs &) { return 111; }
constexpr int c112(const GemmArgs &) { return 112; }
constexpr int c113(const GemmArgs &) { return 113; }
constexpr int c101(const GemmArgs &) { return 101; }
constexpr int c102(const GemmArgs &) { return 102; }

// The number of %d fields here must match the getters in each rule that uses the text.
inline constexpr char kTransA[] = "TransA must be %d, %d or %d, but is set to %d";
inline constexpr char kTransB[] = "TransB must be %d, %d or %d, but is set to %d";
inline constexpr char kLdaM[] = "lda must be >= MAX(M,1): lda=%d M=%d";
inline constexpr char kLdaK[] = "lda must be >= MAX(K,1): lda=%d K=%d";
inline constexpr char kLdbK[] = "ldb must be >= MAX(K,1): ldb=%d K=%d";
inline constexpr char kLdbN[] = "ldb must be >= MAX(N,1): ldb=%d N=%d";
inline constexpr char kLdcM[] = "ldc must be >= MAX(M,1): ldc=%d M=%d";
inline constexpr char kLdcN[] = "ldc must be >= MAX(N,1): ldc=%d N=%d";

// Table order sets message order only, so positions need not ascend. For an untransposed A with M
// = 2 and K = 3, column-major needs lda >= 2 and row-major lda >= 3. The M, N and K rules apply
// whatever the Order.
inline constexpr Rule kGemm[] = {
    {4, [](const GemmArgs &a) { return a.m < 0; }, "M cannot be less than zero 0,; is set to %d.", {m_}},
    {5, [](const GemmArgs &a) { return a.n < 0; }, "N cannot be less than zero 0,; is set to %d.", {n_}},
    {6, [](const GemmArgs &a) { return a.k < 0; }, "K cannot be less than zero 0,; is set to %d.", {k_}},
    // Column-major: the stored shapes are those of the call.
    {2, [](const GemmArgs &a) { return col(a) && bad_trans(a.ta); }, kTransA, {c111, c112, c113, ta_}},
    {9, [](const GemmArgs &a) { return col(a) && nt(a.ta) && a.lda < at_least_1(a.m); }, kLdaM, {lda_, m_}},
    {9, [](const GemmArgs &a) { return col(a) && !nt(a.ta) && a.lda < at_least_1(a.k); }, kLdaK, {lda_, k_}},
    {3, [](const GemmArgs &a) { return col(a) && bad_trans(a.tb); }, kTransB, {c111, c112, c113, tb_}},
    {11, [](const GemmArgs &a) { return col(a) && nt(a.tb) && a.ldb < at_least_1(a.k); }, kLdbK, {ldb_, k_}},
    {11, [](const GemmArgs &a) { return col(a) && !nt(a.tb) && a.ldb < at_least_1(a.n); }, kLdbN, {ldb_, n_}},
    {14, [](const GemmArgs &a) { return col(a) && a.ldc < at_least_1(a.m); }, kLdcM, {ldc_, m_}},
    // Row-major: those of the transposed column-major problem.
    {2, [](const GemmArgs &a) { return row(a) && bad_trans(a.ta); }, kTransA, {c111, c112, c113, ta_}},
    {9, [](const GemmArgs &a) { return row(a) && nt(a.ta) && a.lda < at_least_1(a.k); }, kLdaK, {lda_, k_}},
    {9, [](const GemmArgs &a) { return row(a) && !nt(a.ta) && a.lda < at_least_1(a.m); }, kLdaM, {lda_, m_}},
    {3, [](const GemmArgs &a) { return row(a) && bad_trans(a.tb); }, kTransB, {c111, c112, c113, tb_}},
    {11, [](const GemmArgs &a) { return row(a) && nt(a.tb) && a.ldb < at_least_1(a.n); }, kLdbN, {ldb_, n_}},
    {11, [](const GemmArgs &a) { return row(a) && !nt(a.tb) && a.ldb < at_least_1(a.k); }, kLdbK, {ldb_, k_}},
    {14, [](const GemmArgs &a) { return row(a) && a.ldc < at_least_1(a.n); }, kLdcN, {ldc_, n_}},
    // Any other Order replaces the option and leading-dimension checks.
    {1, [](const GemmArgs &a) { return !col(a) && !row(a); }, "Order must be %d or %d, but is set to %d",
     {c101, c102, order_}},
};

}  // namespace gemm_rules

// True when every rule passed; otherwise reported and false.
inline bool gemm_args_pass(const char *routine, const GemmArgs &a) {
  int info = CBLAS_INFO_NONE;
  for (const gemm_rules::Rule &r : gemm_rules::kGemm) {
    // No early exit: column-major with M = -1 and ldc = 0 breaks rules 4 and 14, prints both, and
    // reports 4.
    if (!r.bad(a)) continue;
    // Cleared for each rule, so unused slots pass 0 and not a previous rule's values.
    int v[4] = {};
    for (int i = 0; i < 4; ++i)
      if (r.values[i]) v[i] = r.values[i](a);
    // The running position goes in and the returned one replaces it, so the result must be kept.
    info = cblas_errprn(r.position, info, r.message, v[0], v[1], v[2], v[3]);
  }
  if (info == CBLAS_INFO_NONE) return true;
  cblas_xerbla(info, routine, "");
  return false;
}

}  // namespace qm::l3
