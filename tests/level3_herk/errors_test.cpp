// Argument errors of the rank-K and rank-2K front ends: every message in
// check order, the lowest position reported once, C untouched; the
// row-major mapping reaches the driver; and the default handler's exit.
#include <string>
#include <vector>

#include "rank_util.h"
#include "support/capture.h"
#include "support/child.h"
#include "support/recorder.h"

namespace qmtest {
namespace {

// Drives the CBLAS rank-K and rank-2K routines with bad and good arguments. Each table row is a
// whole call with its expected outcome; the routine is picked by name while a recorder and a
// stderr capture, set up beforehand, collect what it reports. The default handler ends the
// process, so its test runs in a child. The last test sends the same logical operands through both
// storage orders and compares the results bit for bit.
constexpr int R = CblasRowMajor, C = CblasColMajor, N = CblasNoTrans, T = CblasTrans,
              H = CblasConjTrans, U = CblasUpper, L = CblasLower;

// The initializers of b and c copy a, so a must stay declared first. beta is zero, so a call that
// ran on despite an error would replace entries of C: with K = 2 a symmetric update gives 2 *
// (1+i)^2 = 4i, not 1+i.
struct Arrays {
  std::vector<Z> a = std::vector<Z>(512, Z{1, 1}), b = a, c = a;
  Z alpha{1, 0}, beta{0, 0};
  bool c_untouched() const {
    for (const Z &v : c)
      if (v.real != 1 || v.imag != 1) return false;
    return true;
  }
};

// ldb stays 0 in the rank-K rows, whose routines have no B. position counts arguments from 1: lda
// is 8 in both families, while ldc is 11 for rank-K and 13 for rank-2K.
struct RankErr {
  const char *name;
  int order, uplo, trans, n, k, lda, ldb, ldc;
  std::string messages;
  int position;
};

// Calls the named routine (either precision; the arrays are large enough).
void call(const RankErr &e, Arrays &x) {
  const std::string n = e.name;
  const auto o = static_cast<CBLAS_ORDER>(e.order);
  const auto u = static_cast<CBLAS_UPLO>(e.uplo);
  const auto t = static_cast<CBLAS_TRANSPOSE>(e.trans);
  void *a = x.a.data(), *b = x.b.data(), *c = x.c.data();
  // HERK takes real alpha and beta and HER2K a real beta, so literals stand there in place of the
  // complex fields. A name that matches no branch runs cblas_cher2k, so a row must spell its
  // routine exactly.
  if (n == "cblas_zsyrk") cblas_zsyrk(o, u, t, e.n, e.k, &x.alpha, a, e.lda, &x.beta, c, e.ldc);
  else if (n == "cblas_csyrk")
    cblas_csyrk(o, u, t, e.n, e.k, &x.alpha, a, e.lda, &x.beta, c, e.ldc);
  else if (n == "cblas_zherk") cblas_zherk(o, u, t, e.n, e.k, 1.0, a, e.lda, 0.0, c, e.ldc);
  else if (n == "cblas_cherk") cblas_cherk(o, u, t, e.n, e.k, 1.0f, a, e.lda, 0.0f, c, e.ldc);
  else if (n == "cblas_zsyr2k")
    cblas_zsyr2k(o, u, t, e.n, e.k, &x.alpha, a, e.lda, b, e.ldb, &x.beta, c, e.ldc);
  else if (n == "cblas_csyr2k")
    cblas_csyr2k(o, u, t, e.n, e.k, &x.alpha, a, e.lda, b, e.ldb, &x.beta, c, e.ldc);
  else if (n == "cblas_zher2k")
    cblas_zher2k(o, u, t, e.n, e.k, &x.alpha, a, e.lda, b, e.ldb, 0.0, c, e.ldc);
  else cblas_cher2k(o, u, t, e.n, e.k, &x.alpha, a, e.lda, b, e.ldb, 0.0f, c, e.ldc);
}

TEST(ComplexRankErrors, EveryMessageInOrderAndTheLowestPosition) {
  // Check order is not argument order. In the cblas_csyrk row with Order 0 and K = -1, the K
  // message comes before the Order message, yet position 1 is reported, not 5. A bad Order also
  // leaves some checks silent: the cblas_zsyr2k row expects no message for Trans 7 or for lda and
  // ldb of 0.
  const RankErr cases[] = {
      // A rejected Trans: lda is then compared with K (column-major).
      {"cblas_zsyrk", C, U, H, 3, 2, 2, 0, 3, "Trans must be 111 or 112, but is set to 113", 3},
      {"cblas_cherk", C, U, T, 4, 2, 1, 0, 4,
       "Trans must be 111 or 113, but is set to 112lda must be >= MAX(K,1): lda=1 K=2", 3},
      // ... and with N in row-major order.
      {"cblas_zherk", R, U, T, 4, 2, 3, 0, 4,
       "Trans must be 111 or 113, but is set to 112lda must be >= MAX(N,1): lda=3 N=4", 3},
      {"cblas_csyrk", 103, U, N, 2, 2, 0, 0, 2, "Order must be 101 or 102, but is set to 103", 1},
      {"cblas_zsyrk", C, U, N, -1, -2, 1, 0, 1,
       "N cannot be less than zero; it is set to -1.K cannot be less than zero; it is set to -2.",
       4},
      {"cblas_zherk", C, L, N, 5, 3, 5, 0, 4, "ldc must be >= MAX(N,1): ldc=4 N=5", 11},
      {"cblas_csyrk", 0, U, N, 2, -1, 2, 0, 2,
       "K cannot be less than zero; it is set to -1.Order must be 101 or 102, but is set to 0", 1},
      {"cblas_cherk", R, 7, H, 4, 6, 3, 0, 4,
       "UPLO must be 121 or 122, but is set to 7lda must be >= MAX(N,1): lda=3 N=4", 2},
      {"cblas_zher2k", C, U, T, 6, 4, 4, 4, 6, "Trans must be 111 or 113, but is set to 112", 3},
      {"cblas_csyr2k", R, U, H, 5, 2, 2, 2, 5,
       "Trans must be 111 or 112, but is set to 113lda must be >= MAX(N,1): lda=2 N=5"
       "ldb must be >= MAX(N,1): ldb=2 N=5",
       3},
      {"cblas_zsyr2k", 0, 0, 7, 2, 2, 0, 0, 2,
       "UPLO must be 121 or 122, but is set to 0Order must be 101 or 102, but is set to 0", 1},
      {"cblas_cher2k", C, U, N, -1, 2, 5, 5, 0,
       "N cannot be less than zero; it is set to -1.ldc must be >= MAX(N,1): ldc=0 N=-1", 4},
      {"cblas_zher2k", R, L, N, 5, 3, 3, 2, 5, "ldb must be >= MAX(K,1): ldb=2 K=3", 10},
      {"cblas_csyr2k", C, L, T, 5, 3, 3, 3, 4, "ldc must be >= MAX(N,1): ldc=4 N=5", 13},
  };
  for (const RankErr &e : cases) {
    ErrorRecorder rec;
    Arrays x;
    StderrCapture cap;
    call(e, x);
    EXPECT_EQ(cap.text(), e.messages) << e.name << " position " << e.position;
    // Comparing with a one-element vector also fails on a second report from a row with several
    // bad arguments.
    EXPECT_EQ(rec.calls(), std::vector<ErrorCall>{positional(e.name, e.position)}) << e.name;
    EXPECT_TRUE(x.c_untouched()) << e.name;
  }
}

TEST(ComplexRankErrors, ValidCallsPassTheChecks) {
  // Each leading dimension in use sits exactly at its lower bound. In row-major order lda spans a
  // stored row: 6 = K for the untransposed 4 x 6 A, 4 = N for the 6 x 4 one. With N = K = 0 the
  // bound is MAX(0,1) = 1.
  const RankErr cases[] = {
      {"cblas_csyrk", R, U, N, 4, 6, 6, 0, 4, "", 0},  // lda compared with K
      {"cblas_cherk", R, L, H, 4, 6, 4, 0, 4, "", 0},  // lda compared with N
      {"cblas_zsyr2k", C, U, N, 0, 0, 1, 1, 1, "", 0},
      {"cblas_cher2k", R, U, N, 5, 3, 3, 3, 5, "", 0},
  };
  for (const RankErr &e : cases) {
    ErrorRecorder rec;
    Arrays x;
    StderrCapture cap;
    call(e, x);
    EXPECT_EQ(cap.text(), "") << e.name;
    EXPECT_TRUE(rec.calls().empty()) << e.name;
  }
}

QM_CHILD_SCENARIO(zherk_default_handler) {
  Z a[4] = {}, c[4] = {};
  cblas_zherk(CblasColMajor, CblasUpper, CblasNoTrans, 2, 2, 1.0, a, 1, 1.0, c, 2);
  return 0;  // not reached
}

TEST(ComplexRankErrors, DefaultHandlerEndsTheProcess) {
  auto r = run_child("zherk_default_handler");
  // The scenario itself returns 0, so a call that came back would not give 255.
  EXPECT_EQ(r.exit_code, 255);
  EXPECT_EQ(r.err,
            "lda must be >= MAX(N,1): lda=1 N=2"
            "BLAS error: Parameter number 8 passed to cblas_zherk had an invalid value\n");
}

// A row-major call is the column-major update of the transposed view: the
// same results element for element (HER2K through conj(alpha)).
TEST(ComplexRankRowMajor, IsTheColumnMajorUpdateOfTheTransposedView) {
  for (Op op : kOps)
    for (int uplo : {U, L})
      for (int trans : {int{N}, tx(op)}) {
        RankCase<Z> row{op, R, uplo, trans, 7, 5};
        // A nonreal alpha differs from its conjugate, so a HER2K mapping that left out conj(alpha)
        // would show.
        row.alpha = make<Z>(1, 2), row.ints = true;
        RankCase<Z> col = row;
        col.order = C;
        auto ro = row.make_operands(9), co = col.make_operands(9);
        // The same logical operands in both orders.
        for (int i = 0; i < row.op_rows(); ++i)
          for (int q = 0; q < row.op_cols(); ++q) {
            col.put(co.A, i, q, row.get(ro.A, i, q));
            col.put(co.B, i, q, row.get(ro.B, i, q));
          }
        // Both triangles of C are copied because the comparison covers all 49 entries, not just
        // the updated triangle.
        for (int j = 0; j < 7; ++j)
          for (int i = 0; i < 7; ++i) col.put(co.C, i, j, row.get(ro.C, i, j));
        row.call(ro), col.call(co);
        for (int j = 0; j < 7; ++j)
          for (int i = 0; i < 7; ++i)
            ASSERT_TRUE(same_bits(row.get(ro.C, i, j), col.get(co.C, i, j)))
                << row.describe() << " at " << i << " " << j;
      }
}

}  // namespace
}  // namespace qmtest
