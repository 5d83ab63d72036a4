// The CBLAS front ends of SYRK, SYR2K and SYMM: argument errors (every
// message in check order, the lowest position once to the callback,
// nothing written; the default handler's exit) and the row-major mapping.
#include <gtest/gtest.h>

#include <quelmor/frame.h>
#include <quelmor/level3.h>

#include <string>
#include <vector>

#include "support/capture.h"
#include "support/child.h"
#include "support/recorder.h"
#include "sym_util.h"

namespace {

using qmtest::Mat;

// The values index the names array in name_of, so the two lists must keep the same order.
enum Fn { dsyrk, ssyrk, dsyr2k, ssyr2k, dsymm, ssymm };
const char *name_of(Fn f) {
  static const char *names[] = {"cblas_dsyrk", "cblas_ssyrk", "cblas_dsyr2k",
                                "cblas_ssyr2k", "cblas_dsymm", "cblas_ssymm"};
  return names[f];
}

// One bad call and what it must report. The options are plain ints so that a row can hold values
// outside the CBLAS enums. SYRK rows put 0 in ldb, which call() doesn't pass for them.
struct ErrCase {
  Fn fn;
  int order, uplo, opt;  // opt: Trans (rank updates) or Side (SYMM)
  int n, k;              // SYMM: M, N
  int lda, ldb, ldc;
  // The whole expected stderr text: messages run together in check order with no separator.
  const char *messages;
  // The lowest bad argument position, not that of the first message: the SYR2K row with Order 0
  // and N -1 prints the N message first but expects 1.
  int position;
};

// C and T are enum values here, which is why the templates below call the element type E and the
// output array cc.
constexpr int C = CblasColMajor, R = CblasRowMajor, U = CblasUpper, L = CblasLower;
constexpr int NT = CblasNoTrans, T = CblasTrans, CT = CblasConjTrans;

// An invalid Trans is measured as a transposed one: with 115, column-major N=3 K=5 lda=4 fails
// against K though it would pass against N, and row-major N=5 K=3 lda=4 fails against N. Sizes of
// 0 or less still need a leading dimension of 1, so the row with N=-1 and K=-2 passes lda=1 and
// ldc=1 and gets only the size messages.
const std::vector<ErrCase> &cases() {
  static const std::vector<ErrCase> v = {
      // SYRK: Uplo, N, K first, then Order and the options it guards.
      {dsyrk, C, 0, NT, 2, 2, 2, 0, 2, "UPLO must be 121 or 122, but is set to 0", 2},
      {dsyrk, C, U, NT, -1, -2, 1, 0, 1,
       "N cannot be less than zero; it is set to -1.K cannot be less than zero; it is set to -2.", 4},
      // A bad Order hides Trans and lda, not ldc.
      {ssyrk, 99, U, 0, 3, 2, 0, 0, 1,
       "Order must be 101 or 102, but is set to 99ldc must be >= MAX(N,1): ldc=1 N=3", 1},
      {dsyrk, C, U, 115, 3, 5, 4, 0, 3,
       "Trans must be 111, 112 or 113, but is set to 115lda must be >= MAX(K,1): lda=4 K=5", 3},
      {dsyrk, C, L, NT, 5, 3, 4, 0, 5, "lda must be >= MAX(N,1): lda=4 N=5", 8},
      {dsyrk, R, L, NT, 5, 3, 2, 0, 5, "lda must be >= MAX(K,1): lda=2 K=3", 8},
      {ssyrk, R, L, 115, 5, 3, 4, 0, 5,
       "Trans must be 111, 112 or 113, but is set to 115lda must be >= MAX(N,1): lda=4 N=5", 3},
      {dsyrk, C, U, CT, 0, 0, 0, 0, 0,
       "lda must be >= MAX(K,1): lda=0 K=0ldc must be >= MAX(N,1): ldc=0 N=0", 8},
      // SYR2K: the Trans message names 111 and 112 only; lda and ldb follow it.
      {dsyr2k, C, U, 999, 3, 4, 3, 3, 3,
       "Trans must be 111 or 112, but is set to 999lda must be >= MAX(K,1): lda=3 K=4"
       "ldb must be >= MAX(K,1): ldb=3 K=4", 3},
      {ssyr2k, R, U, 999, 4, 3, 3, 3, 4,
       "Trans must be 111 or 112, but is set to 999lda must be >= MAX(N,1): lda=3 N=4"
       "ldb must be >= MAX(N,1): ldb=3 N=4", 3},
      {dsyr2k, 0, U, NT, -1, 1, 1, 1, 1,
       "N cannot be less than zero; it is set to -1.Order must be 101 or 102, but is set to 0", 1},
      {dsyr2k, C, U, NT, 0, 1, 0, 1, 1, "lda must be >= MAX(N,1): lda=0 N=0", 8},
      {dsyr2k, C, L, T, 4, 2, 2, 1, 3,
       "ldb must be >= MAX(K,1): ldb=1 K=2ldc must be >= MAX(N,1): ldc=3 N=4", 10},
      // SYMM: Order first; Side (142 printed first) hides lda; then ldb,
      // ldc, Uplo, M, N.
      {dsymm, 0, 7, 141, -1, -2, 0, 0, 0,
       "Order must be 101 or 102, but is set to 0UPLO must be 121 or 122, but is set to 7"
       "M cannot be less than zero; it is set to -1.N cannot be less than zero; it is set to -2.", 1},
      {ssymm, C, U, 140, 3, 2, 1, 3, 3, "SIDE must be 142 or 141, but is set to 140", 2},
      {dsymm, C, U, CblasLeft, 4, 6, 3, 4, 4, "lda must be >= MAX(M,1): lda=3 M=4", 8},
      {dsymm, R, U, CblasLeft, 4, 6, 3, 6, 6, "lda must be >= MAX(M,1): lda=3 M=4", 8},
      {dsymm, C, L, CblasRight, 4, 6, 5, 3, 3,
       "lda must be >= MAX(N,1): lda=5 N=6ldb must be >= MAX(M,1): ldb=3 M=4"
       "ldc must be >= MAX(M,1): ldc=3 M=4", 8},
      {ssymm, R, L, CblasRight, 4, 6, 6, 5, 5,
       "ldb must be >= MAX(N,1): ldb=5 N=6ldc must be >= MAX(N,1): ldc=5 N=6", 10},
  };
  return v;
}

template <class E>
void call(const ErrCase &c, const E *a, const E *b, E *cc) {
  const auto o = CBLAS_ORDER(c.order);
  const auto u = CBLAS_UPLO(c.uplo);
  // The branch is chosen at compile time because a double pointer can't be passed to the
  // single-precision functions. A c.fn of the other precision matches no test and calls nothing.
  if constexpr (std::is_same_v<E, double>) {
    if (c.fn == dsyrk) cblas_dsyrk(o, u, CBLAS_TRANSPOSE(c.opt), c.n, c.k, 1, a, c.lda, 1, cc, c.ldc);
    if (c.fn == dsyr2k)
      cblas_dsyr2k(o, u, CBLAS_TRANSPOSE(c.opt), c.n, c.k, 1, a, c.lda, b, c.ldb, 1, cc, c.ldc);
    // SYMM takes Side before Uplo, so a bad Side is position 2 and a bad Uplo position 3, the
    // reverse of the rank updates' Uplo and Trans. n and k go in as M and N.
    if (c.fn == dsymm) cblas_dsymm(o, CBLAS_SIDE(c.opt), u, c.n, c.k, 1, a, c.lda, b, c.ldb, 1, cc, c.ldc);
  } else {
    if (c.fn == ssyrk) cblas_ssyrk(o, u, CBLAS_TRANSPOSE(c.opt), c.n, c.k, 1, a, c.lda, 1, cc, c.ldc);
    if (c.fn == ssyr2k)
      cblas_ssyr2k(o, u, CBLAS_TRANSPOSE(c.opt), c.n, c.k, 1, a, c.lda, b, c.ldb, 1, cc, c.ldc);
    if (c.fn == ssymm) cblas_ssymm(o, CBLAS_SIDE(c.opt), u, c.n, c.k, 1, a, c.lda, b, c.ldb, 1, cc, c.ldc);
  }
}

// Runs one row with a recorder in place, so the expected text has no closing "BLAS error" line
// like the one the default handler prints.
template <class E>
void run_case(const ErrCase &c) {
  qmtest::Guarded<E> a(256), b(256), cc(256);
  a.snapshot(), b.snapshot(), cc.snapshot();
  qmtest::ErrorRecorder rec;
  qmtest::StderrCapture cap;
  call<E>(c, a.data(), b.data(), cc.data());
  EXPECT_EQ(cap.text(), c.messages);
  // Comparing with a one-element vector fails on a missing report as well as on a second one, even
  // when several messages were printed.
  EXPECT_EQ(rec.calls(), std::vector<qmtest::ErrorCall>{qmtest::positional(name_of(c.fn), c.position)});
  EXPECT_TRUE(cc.changed().empty() && cc.guards_intact());
  EXPECT_TRUE(a.changed().empty() && b.changed().empty());
}

TEST(SymFrontEnds, ArgumentErrors) {
  for (std::size_t i = 0; i < cases().size(); ++i) {
    const ErrCase &c = cases()[i];
    SCOPED_TRACE(testing::Message() << name_of(c.fn) << " case " << i);
    // The element type must fit c.fn; otherwise call() does nothing and the row fails on empty
    // text.
    if (c.fn == dsyrk || c.fn == dsyr2k || c.fn == dsymm) run_case<double>(c);
    else run_case<float>(c);
  }
}

// Run in a child because the default handler ends the process. Only lda is wrong (1 where N=2
// needs 2); the same array serves as B with a valid ldb of 2. Returning 0 would show that the
// handler came back.
QM_CHILD_SCENARIO(dsyr2k_default_handler) {
  double a[4] = {}, c[4] = {};
  cblas_dsyr2k(CblasColMajor, CblasUpper, CblasNoTrans, 2, 2, 1.0, a, 1, a, 2, 0.0, c, 2);
  return 0;
}

TEST(SymFrontEnds, DefaultHandlerEndsTheProcess) {
  const auto r = qmtest::run_child("dsyr2k_default_handler");
  EXPECT_EQ(r.exit_code, 255);
  EXPECT_EQ(r.err,
            "lda must be >= MAX(N,1): lda=1 N=2"
            "BLAS error: Parameter number 8 passed to cblas_dsyr2k had an invalid value\n");
}

// A row-major call is the column-major call on the same memory with the
// triangle and the option flipped (ConjTrans acting as Trans).
TEST(SymFrontEnds, RowMajorRankUpdates) {
  for (int trans : {NT, T, CT})
    for (int uplo : {U, L}) {
      // N and K differ so that exchanging them can't go unnoticed.
      const int N = 70, K = 45;
      // Row-major N x K (NoTrans) or K x N: the column-major array of the transpose.
      const bool col_trans = trans == NT;  // the column-major view's option
      // Row-major NoTrans A is 70 x 45 with element (i,k) at i*lda+k, which is element (k,i) of a
      // column-major 45 x 70 array. The leading dimension is then 46, enough for the K=45 that a
      // row-major call requires.
      const int rows = col_trans ? K : N, cols = col_trans ? N : K;
      Mat<double> A(rows, cols, rows + 1), B(rows, cols, rows + 1), C1(N, N, N + 2);
      qmtest::fill_ints(A, 1), qmtest::fill_ints(B, 2), qmtest::fill_ints(C1, 3);
      // Element (i,j) of a row-major matrix sits where column-major has (j,i), so the upper
      // triangle becomes the lower one.
      const bool col_upper = uplo == L;
      qmtest::nan_other_triangle(C1, col_upper);
      Mat<double> C2(N, N, N + 2);
      // Same seed as C1, so both updates start from equal data; each call overwrites its own copy.
      qmtest::fill_ints(C2, 3), qmtest::nan_other_triangle(C2, col_upper);
      cblas_dsyrk(CblasRowMajor, CBLAS_UPLO(uplo), CBLAS_TRANSPOSE(trans), N, K, 2.0, A.data(),
                  A.ld, -1.0, C1.data(), C1.ld);
      cblas_dsyr2k(CblasRowMajor, CBLAS_UPLO(uplo), CBLAS_TRANSPOSE(trans), N, K, 2.0, A.data(),
                   A.ld, B.data(), B.ld, -1.0, C2.data(), C2.ld);
      SCOPED_TRACE(testing::Message() << "trans=" << trans << " uplo=" << uplo);
      // C1 is both the result and the source of the beta term, so the reference has to take the
      // old values from the saved copy, not from the updated elements.
      qmtest::expect_triangle(C1, col_upper, [&](int i, int j) {
        return qmtest::rank2k_ref(col_trans, K, 2.0, A, A, -1.0, C1, i, j, false);
      });
      // The last argument asks for both products, A with B and B with A, where the SYRK check
      // above passes A twice and wants one.
      qmtest::expect_triangle(C2, col_upper, [&](int i, int j) {
        return qmtest::rank2k_ref(col_trans, K, 2.0, A, B, -1.0, C2, i, j, true);
      });
    }
}

}  // namespace
