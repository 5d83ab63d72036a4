// Argument errors of cblas_?trsm and cblas_?trmm: every failed check
// prints its message in table order, the lowest position is reported once,
// and neither A nor B is touched; the default handler ends the process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <quelmor/quelmor.h>

#include "support/capture.h"
#include "support/child.h"
#include "support/default_exit.h"
#include "support/guarded.h"
#include "support/recorder.h"

namespace {

// Short names keep each table row readable; an option under test is written as a plain number such
// as 143 or 0, which is why the case fields are int and not the enums.
constexpr int R = CblasRowMajor, C = CblasColMajor, L = CblasLeft, Rt = CblasRight,
              U = CblasUpper, NT = CblasNoTrans, NU = CblasNonUnit;

// One rejected call. The position counts the arguments from Order as 1, so Side is 2, Uplo 3, M 6,
// lda 10 and ldb 12, and it is the lowest failing one, whichever message prints first. With lda 3,
// M 4 and Uplo 5 the lda text comes first, yet the position is 3.
struct ErrCase {
  int order, side, uplo, trans, diag, m, n, lda, ldb;
  std::string messages;
  int position;
};

const std::vector<ErrCase> &cases() {
  // Messages follow each other without a separator, so adjacent literals must join exactly as
  // printed. The bound MAX(M,1) makes a leading dimension of 0 fail even for M = 0 or M = -1.
  static const std::vector<ErrCase> v = {
      // A bad Order skips both leading dimensions.
      {100, L, U, NT, NU, 3, 3, 0, 0, "Order must be 101 or 102, but is set to 100", 1},
      {100, L, 0, NT, NU, -1, 3, 0, 0,
       "Order must be 101 or 102, but is set to 100UPLO must be 121 or 122, but is set to 0"
       "M cannot be less than zero; it is set to -1.",
       1},
      // A bad Side replaces the lda test; ldb is still tested.
      {C, 143, U, NT, NU, 4, 2, 0, 3,
       "SIDE must be 142 or 141, but is set to 143ldb must be >= MAX(M,1): ldb=3 M=4", 2},
      {C, L, U, NT, 7, 2, 2, 2, 2, "DIAG must be 132 or 131, but is set to 7", 5},
      {C, L, 5, NT, NU, 4, 2, 3, 4,
       "lda must be >= MAX(M,1): lda=3 M=4UPLO must be 121 or 122, but is set to 5", 3},
      {C, L, U, NT, NU, 0, 5, 0, 1, "lda must be >= MAX(M,1): lda=0 M=0", 10},
      {C, Rt, U, NT, NU, 5, 4, 3, 5, "lda must be >= MAX(N,1): lda=3 N=4", 10},
      {C, L, U, NT, NU, -1, 1, 1, 1, "M cannot be less than zero; it is set to -1.", 6},
      {C, L, U, NT, NU, 1, -2, 1, 1, "N cannot be less than zero; it is set to -2.", 7},
      {C, L, U, 114, NU, 1, 1, 1, 1, "TransA must be 111, 112 or 113, but is set to 114", 4},
      // The ldb test follows the order: N for row-major, M for column-major.
      {R, L, U, NT, NU, 3, 5, 3, 4, "ldb must be >= MAX(N,1): ldb=4 N=5", 12},
      {C, L, U, NT, NU, 5, 3, 5, 4, "ldb must be >= MAX(M,1): ldb=4 M=5", 12},
      {R, Rt, U, NT, NU, 3, 5, 4, 5, "lda must be >= MAX(N,1): lda=4 N=5", 10},
      {C, 0, 0, 0, 0, -1, -1, 0, 0,
       "SIDE must be 142 or 141, but is set to 0ldb must be >= MAX(M,1): ldb=0 M=-1"
       "UPLO must be 121 or 122, but is set to 0TransA must be 111, 112 or 113, but is set to 0"
       "DIAG must be 132 or 131, but is set to 0M cannot be less than zero; it is set to -1."
       "N cannot be less than zero; it is set to -1.",
       2},
  };
  return v;
}

// T and the name must agree: T picks the precision, and a name other than that precision's solve
// runs its multiply.
template <class T>
void run(const char *name, const ErrCase &c) {
  qmtest::Guarded<T> a(64), b(64);
  // No element is zero, so even a call that merely cleared B would show as a change.
  for (int i = 0; i < 64; ++i) a.set(i, T(i + 1)), b.set(i, T(2 * i + 1));
  a.snapshot(), b.snapshot();
  // The recorder has to be in place before the call, since the default handler would end the test
  // process.
  qmtest::ErrorRecorder rec;
  qmtest::StderrCapture cap;
  const auto o = CBLAS_ORDER(c.order);
  const auto s = CBLAS_SIDE(c.side);
  const auto u = CBLAS_UPLO(c.uplo);
  const auto t = CBLAS_TRANSPOSE(c.trans);
  const auto d = CBLAS_DIAG(c.diag);
  const std::string n = name;
  if constexpr (sizeof(T) == 8) {
    if (n == "cblas_dtrsm") cblas_dtrsm(o, s, u, t, d, c.m, c.n, 1.0, a.data(), c.lda, b.data(), c.ldb);
    else cblas_dtrmm(o, s, u, t, d, c.m, c.n, 1.0, a.data(), c.lda, b.data(), c.ldb);
  } else {
    if (n == "cblas_strsm") cblas_strsm(o, s, u, t, d, c.m, c.n, 1.0f, a.data(), c.lda, b.data(), c.ldb);
    else cblas_strmm(o, s, u, t, d, c.m, c.n, 1.0f, a.data(), c.lda, b.data(), c.ldb);
  }
  // Comparing the whole text catches a missing, extra or reordered message.
  EXPECT_EQ(cap.text(), c.messages);
  // A one-element list also fails on a second report for the same call.
  EXPECT_EQ(rec.calls(), std::vector<qmtest::ErrorCall>{qmtest::positional(name, c.position)});
  EXPECT_TRUE(a.changed().empty() && a.guards_intact());
  EXPECT_TRUE(b.changed().empty() && b.guards_intact());
}

TEST(TriFrontEndErrors, ReportedInOrderAndNothingWritten) {
  for (std::size_t i = 0; i < cases().size(); ++i) {
    SCOPED_TRACE(testing::Message() << "case " << i);
    run<double>("cblas_dtrsm", cases()[i]);
    run<double>("cblas_dtrmm", cases()[i]);
    run<float>("cblas_strsm", cases()[i]);
    run<float>("cblas_strmm", cases()[i]);
  }
}

// The child is started by this name, so the string in the test below must match it.
QM_CHILD_SCENARIO(dtrsm_default_handler) {
  double a[4] = {}, b[4] = {};
  cblas_dtrsm(CblasColMajor, CblasLeft, CblasUpper, CblasNoTrans, CBLAS_DIAG(7), 2, 2, 1.0, a, 2,
              b, 2);
  return 0;  // not reached
}

TEST(TriFrontEndErrors, DefaultHandlerEndsTheProcess) {
  // The check's message has no newline, so the handler's line continues directly after it.
  qmtest::expect_default_exit("dtrsm_default_handler",
      "DIAG must be 132 or 131, but is set to 7"
      "BLAS error: Parameter number 5 passed to cblas_dtrsm had an invalid value\n");
}

// TRMM asks the worker-thread count itself: each count runs in its own
// process, and the exact product comes out for all of them.
QM_CHILD_SCENARIO(trmm_strips_exact) {
  int bad = 0;
  for (int side : {CblasLeft, CblasRight})
    for (int uplo : {CblasUpper, CblasLower})
      for (int tr : {CblasNoTrans, CblasTrans}) {
        const int m = side == CblasLeft ? 140 : 203, n = side == CblasLeft ? 203 : 140;
        const int k = side == CblasLeft ? m : n;
        std::vector<double> A(static_cast<std::size_t>(k) * k), B(static_cast<std::size_t>(m) * n);
        // The entries are whole numbers from -2 to 2, and the unread triangle is filled as well,
        // so reading it changes the result. The diagonal is -2 throughout (10 * i % 5 - 2), which
        // tells it from a unit one.
        for (int j = 0; j < k; ++j)
          for (int i = 0; i < k; ++i) A[i + j * k] = (i * 7 + j * 3) % 5 - 2;
        for (std::size_t i = 0; i < B.size(); ++i) B[i] = static_cast<double>(i % 7) - 3;
        // The multiply overwrites B, so the reference sum needs the original values.
        const std::vector<double> B0 = B;
        cblas_dtrmm(CblasColMajor, CBLAS_SIDE(side), CBLAS_UPLO(uplo), CBLAS_TRANSPOSE(tr),
                    CblasNonUnit, m, n, 1.0, A.data(), k, B.data(), m);
        for (int j = 0; j < n; ++j)
          for (int i = 0; i < m; ++i) {
            double s = 0;
            for (int q = 0; q < k; ++q) {
              // (r, c) is the place in op(A), and (ar, ac) the place in A itself, where the
              // triangle test applies. For a transposed upper A on the left, i = 5 and q = 2 give
              // (2, 5), which is stored.
              const int r = side == CblasLeft ? i : q, c = side == CblasLeft ? q : j;
              const int ar = tr == CblasNoTrans ? r : c, ac = tr == CblasNoTrans ? c : r;
              const bool stored = uplo == CblasUpper ? ar <= ac : ar >= ac;
              if (stored) s += A[ar + ac * k] * (side == CblasLeft ? B0[q + j * m] : B0[i + q * m]);
            }
            // Exact comparison is valid: at most 140 terms of size 6 or less stay whole numbers
            // within 840, so the order of summing cannot matter.
            bad += B[i + j * m] != s;
          }
      }
  // The count is reduced to 0 or 1 because an exit status may keep just its low eight bits, and
  // 256 mismatches would then read as success.
  return bad ? 1 : 0;
}

TEST(TriThreadCounts, TrmmExactForEveryWorkerCount) {
  for (const char *t : {"1", "2", "3", "8", "40"}) {
    const auto r = qmtest::run_child("trmm_strips_exact", {{"QUELMOR_MAXIMUM_THREADS", t}});
    EXPECT_EQ(r.exit_code, 0) << "threads " << t << " " << r.err;
  }
}

}  // namespace
