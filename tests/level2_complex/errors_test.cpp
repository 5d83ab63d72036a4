// Argument errors of the complex front ends: every failed check prints its
// message in check order, the lowest position reaches the callback once,
// and no array is touched. Also the default handler's exit.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <quelmor/quelmor.h>

#include "support/capture.h"
#include "support/child.h"
#include "support/default_exit.h"
#include "support/guarded.h"
#include "support/recorder.h"

namespace {

using Z = TVX_zcomplex_t;
using Cf = TVX_ccomplex_t;

// Double complex storage serves the single-precision calls too: those appear only in cases that
// must stop at the argument checks, so their elements never need to be meaningful. The calls meant
// to succeed use the double routines.
struct Bufs {
  qmtest::Guarded<Z> a{64}, x{32}, y{32};
  const Z one{1, 0};
  Bufs() {
    for (int i = 0; i < 64; ++i) a.set(i, Z{double(i), 1});
    for (int i = 0; i < 32; ++i) x.set(i, Z{1, 2}), y.set(i, Z{2, 3});
    // Must follow the fill, as changed() reports differences from this snapshot.
    a.snapshot(), x.snapshot(), y.snapshot();
  }
};

struct ErrCase {
  const char *routine;
  std::function<void(Bufs &)> call;
  // The complete stderr text, with the messages joined exactly as printed; some end in a newline
  // and others run straight into the next.
  std::string messages;
  // The lowest failing argument, counted from 1 with the order argument first. It need not belong
  // to the first message: in the first cblas_zgemv case incX is printed first, but lda is position
  // 7 and incX position 9.
  int position;
};

constexpr auto R = CblasRowMajor, C = CblasColMajor;
constexpr auto NT = CblasNoTrans;
constexpr auto U = CblasUpper, L = CblasLower;
// Just outside the accepted values that the messages list, 101 or 102 for the order and 121 or 122
// for the triangle.
const auto bad_order = CBLAS_ORDER(103);
const auto bad_uplo = CBLAS_UPLO(120);

// The table is built on the first call and shared afterwards, so the reference stays valid for the
// whole run.
const std::vector<ErrCase> &cases() {
  static const std::vector<ErrCase> v = {
      {"cblas_cgemv",
       [](Bufs &b) {
         // The transpose message comes before the order message, yet the order is position 1 and
         // is the one reported. The lda of 0 draws no message when the order is invalid.
         cblas_cgemv(bad_order, CBLAS_TRANSPOSE(115), 2, 2, &b.one, b.a.data(), 0, b.x.data(), 1, &b.one, b.y.data(), 1);
       },
       "TransA must be 111, 112 or 113, but is set to 115Order must be 101 or 102, but is set to 103", 1},
      {"cblas_zgemv",
       [](Bufs &b) { cblas_zgemv(R, NT, 3, 5, &b.one, b.a.data(), 4, b.x.data(), 0, &b.one, b.y.data(), 1); },
       "incX cannot be zero; is set to 0.lda must be >= MAX(N,1): lda=4 N=5", 7},
      {"cblas_zgemv",
       [](Bufs &b) { cblas_zgemv(C, CblasConjTrans, 0, 3, &b.one, b.a.data(), 0, b.x.data(), 1, &b.one, b.y.data(), 0); },
       "incY cannot be zero; is set to 0.lda must be >= MAX(M,1): lda=0 M=0", 7},
      {"cblas_zgbmv",
       [](Bufs &b) {
         // The negative KL still enters the bandwidth: 2 + (-1) + 1 = 2, so lda = 0 fails as well.
         // KL is position 5 and lda position 9, so 5 is reported.
         cblas_zgbmv(C, NT, 3, 3, -1, 2, &b.one, b.a.data(), 0, b.x.data(), 1, &b.one, b.y.data(), 1);
       },
       "KL cannot be less than zero; is set to -1.lda must be >= KU+KL+1: lda=0 KU+KL+1=2", 5},
      {"cblas_cgbmv",
       [](Bufs &b) {
         // Seven messages, one callback. Here the order is printed before the transpose, the
         // reverse of cblas_cgemv. KU+KL+1 is -3 + 0 + 1 = -2, so the lda of 1 is not below it and
         // no lda message is expected.
         cblas_cgbmv(bad_order, CBLAS_TRANSPOSE(0), -1, -2, 0, -3, &b.one, b.a.data(), 1, b.x.data(), 0,
                     &b.one, b.y.data(), 0);
       },
       "Order must be 101 or 102, but is set to 103TransA must be 111, 112 or 113, but is set to 0"
       "M cannot be less than zero; is set to -1.N cannot be less than zero; is set to -2."
       "KU cannot be less than zero; is set to -3.incX cannot be zero; is set to 0."
       "incY cannot be zero; is set to 0.",
       1},
      {"cblas_zgbmv",
       [](Bufs &b) {
         // The sum overflows 32 bits and is printed as -1, yet lda = 8 must still be rejected. A
         // plain signed comparison of lda with the printed sum would let it through.
         cblas_zgbmv(R, NT, 4, 4, 2147483647, 2147483647, &b.one, b.a.data(), 8, b.x.data(), 1, &b.one,
                     b.y.data(), 1);
       },
       "lda must be >= KU+KL+1: lda=8 KU+KL+1=-1", 9},
      {"cblas_cgeru",
       [](Bufs &b) { cblas_cgeru(R, 3, 5, &b.one, b.x.data(), 1, b.y.data(), 1, b.a.data(), 4); },
       "lda must be >= MAX(N,1): lda=4 N=5", 10},
      {"cblas_zgerc",
       [](Bufs &b) { cblas_zgerc(C, -1, 2, &b.one, b.x.data(), 0, b.y.data(), 1, b.a.data(), 2); },
       "M cannot be less than zero; is set to -1.incX cannot be zero; is set to 0.", 2},
      {"cblas_zgerc",
       [](Bufs &b) { cblas_zgerc(bad_order, 2, 2, &b.one, b.x.data(), 1, b.y.data(), 0, b.a.data(), 0); },
       "incY cannot be zero; is set to 0.Order must be 101 or 102, but is set to 103", 1},
      {"cblas_zhemv",
       [](Bufs &b) { cblas_zhemv(C, U, 3, &b.one, b.a.data(), 2, b.x.data(), 1, &b.one, b.y.data(), 1); },
       "lda cannot be less than MAX(N,1);  N=3, lda=2\n", 6},
      {"cblas_chemv",
       [](Bufs &b) {
         // Unlike in cblas_cgemv, an invalid order does not silence the lda check: MAX(-1,1) is 1,
         // so lda = 0 gets its message between those for N and incX.
         cblas_chemv(bad_order, bad_uplo, -1, &b.one, b.a.data(), 0, b.x.data(), 0, &b.one, b.y.data(), 0);
       },
       "Order must be 101 or 102, but is set to 103Uplo must be 121 or 122, but is set to 120"
       "N cannot be less than zero; is set to -1.lda cannot be less than MAX(N,1);  N=-1, lda=0\n"
       "incX cannot be zero; is set to 0.incY cannot be zero; is set to 0.",
       1},
      {"cblas_chbmv",
       [](Bufs &b) { cblas_chbmv(C, L, 3, -1, &b.one, b.a.data(), 8, b.x.data(), 1, &b.one, b.y.data(), 1); },
       "Valid K: 0 < K < N; K=-1, N=3.", 4},
      {"cblas_zhbmv",
       [](Bufs &b) { cblas_zhbmv(R, U, 3, 2, &b.one, b.a.data(), 2, b.x.data(), 1, &b.one, b.y.data(), 0); },
       "lda cannot be less than K+1;  K=2, lda=2\nincY cannot be zero; is set to 0.", 7},
      {"cblas_zhpmv",
       [](Bufs &b) { cblas_zhpmv(C, bad_uplo, 3, &b.one, b.a.data(), b.x.data(), 0, &b.one, b.y.data(), 1); },
       "Uplo must be 121 or 122, but is set to 120incX cannot be zero; is set to 0.", 2},
      {"cblas_cher",
       [](Bufs &b) { cblas_cher(C, bad_uplo, 3, 1.0f, b.x.data(), 1, b.a.data(), 2); },
       "UPLO must be 121 or 122, but is set to 120lda must be >= MAX(N,1): lda=2 N=3", 2},
      {"cblas_zher",
       [](Bufs &b) { cblas_zher(R, L, 0, 1.0, b.x.data(), 1, b.a.data(), 0); },
       "lda must be >= MAX(N,1): lda=0 N=0", 8},
      {"cblas_zher2",
       [](Bufs &b) { cblas_zher2(C, U, 2, &b.one, b.x.data(), 1, b.y.data(), 0, b.a.data(), 1); },
       "incY cannot be zero; is set to 0.lda must be >= MAX(N,1): lda=1 N=2", 8},
      {"cblas_chpr",
       [](Bufs &b) { cblas_chpr(bad_order, U, -4, 1.0f, b.x.data(), 0, b.a.data()); },
       "Order must be 101 or 102, but is set to 103N cannot be less than zero; is set to -4."
       "incX cannot be zero; is set to 0.",
       1},
      {"cblas_zhpr2",
       [](Bufs &b) { cblas_zhpr2(C, L, 2, &b.one, b.x.data(), 1, b.y.data(), 0, b.a.data()); },
       "incY cannot be zero; is set to 0.", 8},
  };
  return v;
}

TEST(ComplexFrontEndErrors, ReportedInOrderAndNothingWritten) {
  for (std::size_t i = 0; i < cases().size(); ++i) {
    const ErrCase &c = cases()[i];
    // The index tells apart cases that share a routine, such as the two for cblas_zgemv.
    SCOPED_TRACE(testing::Message() << c.routine << " case " << i);
    Bufs b;
    // Recorder and capture must both be in place before the call. The recorder also keeps the test
    // running, since the default handler would end the process.
    qmtest::ErrorRecorder rec;
    qmtest::StderrCapture cap;
    c.call(b);
    EXPECT_EQ(cap.text(), c.messages);
    // A one-element list, so several failed checks in one call must still produce a single
    // callback.
    EXPECT_EQ(rec.calls(), std::vector<qmtest::ErrorCall>{qmtest::positional(c.routine, c.position)});
    // No element may differ from the snapshot, and the guards show that nothing was written just
    // outside the buffer either.
    EXPECT_TRUE(b.a.changed().empty() && b.a.guards_intact());
    EXPECT_TRUE(b.x.changed().empty() && b.y.changed().empty() && b.y.guards_intact());
  }
}

// Accepted: K beyond N, N = 0 with lda 1.
TEST(ComplexFrontEndErrors, EdgeValuesPass) {
  Bufs b;
  qmtest::ErrorRecorder rec;
  qmtest::StderrCapture cap;
  // K = 7 exceeds N = 3 and is still accepted; lda = 8 is exactly K+1, the smallest value allowed.
  cblas_zhbmv(C, U, 3, 7, &b.one, b.a.data(), 8, b.x.data(), 1, &b.one, b.y.data(), 1);
  // For N = 0 the bound is MAX(0,1) = 1, so lda = 1 is the smallest that passes; the table above
  // shows cblas_zher rejecting 0.
  cblas_zhemv(C, L, 0, &b.one, b.a.data(), 1, b.x.data(), 1, &b.one, b.y.data(), 1);
  cblas_zher2(R, U, 0, &b.one, b.x.data(), 1, b.y.data(), 1, b.a.data(), 1);
  EXPECT_EQ(cap.text(), "");
  EXPECT_TRUE(rec.calls().empty());
}

// Runs in a child process with no recorder installed, so the default handler receives the error.
// The arrays are shorter than order 3 needs, which relies on the lda check stopping the call
// before any element is used.
QM_CHILD_SCENARIO(zhemv_default_handler) {
  Z a[4] = {}, x[2] = {}, y[2] = {}, one{1, 0};
  cblas_zhemv(CblasColMajor, CblasUpper, 3, &one, a, 2, x, 1, &one, y, 1);
  return 0;  // not reached
}

// The name must match the scenario above. The expected text has two parts in order: the message of
// the failed check, then the handler's own line with the position and the routine.
TEST(ComplexFrontEndErrors, DefaultHandlerEndsTheProcess) {
  qmtest::expect_default_exit("zhemv_default_handler",
      "lda cannot be less than MAX(N,1);  N=3, lda=2\n"
      "BLAS error: Parameter number 6 passed to cblas_zhemv had an invalid value\n");
}

}  // namespace
