// Argument errors of the complex GEMM, SYMM and HEMM front ends: every
// message in check order, the lowest position reported once, C untouched;
// and the default handler's exit.
#include <string>
#include <vector>

#include "cl3_util.h"
#include "support/capture.h"
#include "support/child.h"
#include "support/recorder.h"

namespace qmtest {
namespace {

// Plain ints, so the tables can also hold values outside the enums, such as 114 or 7; the casts
// happen at the call.
constexpr int R = CblasRowMajor, C = CblasColMajor, N = CblasNoTrans, T = CblasTrans;

// Calls with arrays large enough for any table row; C must stay as it was.
struct Arrays {
  // Members are initialized in declaration order, so a is complete when b and c copy it.
  std::vector<Z> a = std::vector<Z>(512, Z{1, 1}), b = a, c = a;
  // With alpha one and beta zero, a call that went on to compute would replace C by a sum of k
  // products, each 2i or, with one factor conjugated, 2 or -2i by the conjugation. None of these
  // sums equals the 1 + i that c_untouched expects.
  Z alpha{1, 0}, beta{0, 0};
  bool c_untouched() const {
    for (const Z &v : c)
      if (v.real != 1 || v.imag != 1) return false;
    return true;
  }
};

struct GemmErr {
  const char *name;
  int order, ta, tb, m, n, k, lda, ldb, ldc;
  // All messages in the order they are printed, joined without separators; position is the single
  // number handed to the error handler.
  std::string messages;
  int position;
};

TEST(ComplexFrontEndErrors, Gemm) {
  // Position counts the cblas arguments from 1, and the lowest one wins whatever the print order.
  // In the second row the K message comes first, yet Order is argument 1 and is reported. An empty
  // dimension still needs a leading dimension of 1, so lda = 0 fails with M = 0.
  const GemmErr cases[] = {
      {"cblas_zgemm", C, N, N, -1, -2, 1, 1, 1, 1,
       "M cannot be less than zero 0,; is set to -1.N cannot be less than zero 0,; is set to -2.",
       4},
      {"cblas_cgemm", 100, N, N, 2, 2, -3, 0, 0, 0,
       "K cannot be less than zero 0,; is set to -3.Order must be 101 or 102, but is set to 100",
       1},
      // An invalid TransA is reported, and lda then checked as transposed.
      {"cblas_zgemm", C, 114, N, 5, 2, 3, 3, 3, 5,
       "TransA must be 111, 112 or 113, but is set to 114", 2},
      {"cblas_cgemm", R, 114, N, 3, 2, 5, 3, 2, 2,
       "TransA must be 111, 112 or 113, but is set to 114", 2},
      {"cblas_zgemm", C, N, T, 4, 20, 5, 4, 10, 4, "ldb must be >= MAX(N,1): ldb=10 N=20", 11},
      {"cblas_zgemm", C, N, 7, 4, 2, 5, 4, 1, 4,
       "TransB must be 111, 112 or 113, but is set to 7ldb must be >= MAX(N,1): ldb=1 N=2", 3},
      {"cblas_cgemm", C, N, N, 0, 3, 2, 0, 2, 1, "lda must be >= MAX(M,1): lda=0 M=0", 9},
      {"cblas_zgemm", R, N, N, 3, 5, 2, 1, 5, 4,
       "lda must be >= MAX(K,1): lda=1 K=2ldc must be >= MAX(N,1): ldc=4 N=5", 9},
      {"cblas_cgemm", R, T, CblasConjTrans, 3, 5, 2, 2, 1, 5,
       "lda must be >= MAX(M,1): lda=2 M=3ldb must be >= MAX(K,1): ldb=1 K=2", 9},
  };
  for (const GemmErr &e : cases) {
    ErrorRecorder rec;
    Arrays x;
    StderrCapture cap;
    // The entry points have the same signature, so one pointer serves both. The cgemm rows get the
    // same Z arrays through void pointers, which have twice the bytes per element that Cf needs.
    auto fn = std::string(e.name) == "cblas_zgemm" ? cblas_zgemm : cblas_cgemm;
    fn(static_cast<CBLAS_ORDER>(e.order), static_cast<CBLAS_TRANSPOSE>(e.ta),
       static_cast<CBLAS_TRANSPOSE>(e.tb), e.m, e.n, e.k, &x.alpha, x.a.data(), e.lda,
       x.b.data(), e.ldb, &x.beta, x.c.data(), e.ldc);
    EXPECT_EQ(cap.text(), e.messages) << e.name << " position " << e.position;
    // Comparing the whole vector also requires exactly one report, even for rows that print two
    // messages.
    EXPECT_EQ(rec.calls(), std::vector<ErrorCall>{positional(e.name, e.position)});
    EXPECT_TRUE(x.c_untouched());
  }
}

TEST(ComplexFrontEndErrors, ValidEmptyGemmsPassTheChecks) {
  ErrorRecorder rec;
  Arrays x;
  StderrCapture cap;
  // The shape of the rejected ldb = 10 row, now with ldb = 20: a transposed B is stored as 20 x 5,
  // so ldb must reach N.
  cblas_zgemm(CblasColMajor, CblasNoTrans, CblasTrans, 4, 20, 5, &x.alpha, x.a.data(), 4,
              x.b.data(), 20, &x.beta, x.c.data(), 4);
  // With every dimension zero, 1 is the smallest leading dimension that passes, as the bound is
  // MAX(M,1).
  cblas_cgemm(CblasColMajor, CblasNoTrans, CblasNoTrans, 0, 0, 0, &x.alpha, x.a.data(), 1,
              x.b.data(), 1, &x.beta, x.c.data(), 1);
  EXPECT_EQ(cap.text(), "");
  EXPECT_TRUE(rec.calls().empty());
}

struct SymmErr {
  const char *name;
  int order, side, uplo, m, n, lda, ldb, ldc;
  std::string messages;
  int position;
};

TEST(ComplexFrontEndErrors, SymmAndHemm) {
  // Print order and position differ here as well: the second chemm row prints the ldb message
  // before the UPLO one but reports 3, because UPLO is argument 3 and ldb argument 10. In
  // row-major order ldb is bounded by N, so 3 fails for a 3 x 5 B; on the right A has order N, so
  // lda = 4 fails for N = 5.
  const SymmErr cases[] = {
      {"cblas_zsymm", 103, CblasLeft, 120, 2, 2, 0, 0, 0,
       "Order must be 101 or 102, but is set to 103UPLO must be 121 or 122, but is set to 120", 1},
      {"cblas_chemm", C, 0, CblasUpper, 2, 2, 0, 2, 2, "SIDE must be 142 or 141, but is set to 0",
       2},
      {"cblas_zhemm", C, CblasLeft, CblasUpper, 0, 4, 1, 1, 0,
       "ldc must be >= MAX(M,1): ldc=0 M=0", 13},
      {"cblas_csymm", C, CblasLeft, CblasLower, -2, 3, 1, 1, 1,
       "M cannot be less than zero; it is set to -2.", 4},
      {"cblas_zsymm", R, CblasLeft, CblasUpper, 3, 5, 3, 3, 5,
       "ldb must be >= MAX(N,1): ldb=3 N=5", 10},
      {"cblas_chemm", C, CblasLeft, 0, 4, 2, 4, 1, 4,
       "ldb must be >= MAX(M,1): ldb=1 M=4UPLO must be 121 or 122, but is set to 0", 3},
      {"cblas_zhemm", R, CblasRight, CblasLower, 3, 5, 4, 5, 5,
       "lda must be >= MAX(N,1): lda=4 N=5", 8},
      {"cblas_csymm", C, CblasRight, CblasUpper, 3, -1, 1, 3, 3,
       "N cannot be less than zero; it is set to -1.", 5},
  };
  for (const SymmErr &e : cases) {
    ErrorRecorder rec;
    Arrays x;
    StderrCapture cap;
    const std::string n = e.name;
    // The last branch takes every name not matched above, so a new entry point in the table needs
    // its own branch here.
    auto fn = n == "cblas_zsymm"   ? cblas_zsymm
              : n == "cblas_csymm" ? cblas_csymm
              : n == "cblas_zhemm" ? cblas_zhemm
                                   : cblas_chemm;
    fn(static_cast<CBLAS_ORDER>(e.order), static_cast<CBLAS_SIDE>(e.side),
       static_cast<CBLAS_UPLO>(e.uplo), e.m, e.n, &x.alpha, x.a.data(), e.lda, x.b.data(), e.ldb,
       &x.beta, x.c.data(), e.ldc);
    EXPECT_EQ(cap.text(), e.messages) << e.name << " position " << e.position;
    EXPECT_EQ(rec.calls(), std::vector<ErrorCall>{positional(e.name, e.position)});
    EXPECT_TRUE(x.c_untouched());
  }
}

// Installs no recorder, so the bad lda (1 for an order of 2) reaches the default handler.
// Returning would give exit code 0, which the parent test tells apart from 255.
QM_CHILD_SCENARIO(zhemm_default_handler) {
  Z a[4] = {}, b[4] = {}, c[4] = {}, one{1, 0};
  cblas_zhemm(CblasColMajor, CblasLeft, CblasUpper, 2, 2, &one, a, 1, b, 2, &one, c, 2);
  return 0;  // not reached
}

// Runs in a child process because the handler ends the process it is called in. The argument
// message has no newline, so the handler's line follows it directly.
TEST(ComplexFrontEndErrors, DefaultHandlerEndsTheProcess) {
  auto r = run_child("zhemm_default_handler");
  EXPECT_EQ(r.exit_code, 255);
  EXPECT_EQ(r.err,
            "lda must be >= MAX(M,1): lda=1 M=2"
            "BLAS error: Parameter number 8 passed to cblas_zhemm had an invalid value\n");
}

}  // namespace
}  // namespace qmtest
