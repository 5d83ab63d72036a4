// Argument errors of the GEMV and GER front ends: messages in check order,
// the lowest position reported once (sgemv, sger), or one named report per
// bad argument (dgemv, dger); nothing written either way.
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

using qmtest::ErrorCall;
using qmtest::named;
using qmtest::positional;

// Passes bad argument lists to the four calls and compares the stderr text and the recorded
// callbacks with a table row, then checks that the guarded arrays kept their contents. The looping
// test picks the element type from the function tag, run_case sets up buffers and listeners, and
// call passes the row on. Two child scenarios make such calls with no recorder, so that the
// default handler ends a process other than the test's own.
enum Fn { sgemv, dgemv, sger, dger };
// Indexed by the enumerator value, so the strings must stay in the order of Fn.
const char *name_of(Fn f) {
  static const char *names[] = {"cblas_sgemv", "cblas_dgemv", "cblas_sger", "cblas_dger"};
  return names[f];
}

// Order and transpose are plain ints so that a row can hold codes outside the CBLAS enums, such as
// 99. The sger and dger rows carry 0 in trans, which call does not pass on.
struct ErrCase {
  Fn fn;
  int order, trans, m, n, lda, incx, incy;
  std::string messages;            // printed style only
  std::vector<ErrorCall> calls;    // what the callback sees
};

constexpr int R = CblasRowMajor, C = CblasColMajor, NT = CblasNoTrans;

const std::vector<ErrCase> &cases() {
  // Neighbouring literals join without a separator, as the messages are expected back to back.
  // With order 0, N -1 and incY 0, sger prints the Order message last yet reports position 1, and
  // its lda of 0 draws no message. Callback entries for dgemv and dger follow check order, not
  // position, so incX (9) comes before lda (7).
  static const std::vector<ErrCase> v = {
      // Every check of sgemv fails; the lowest position wins.
      {sgemv, C, 99, -1, -2, 0, 0, 0,
       "TransA must be 111, 112 or 113, but is set to 99"
       "M cannot be less than zero; is set to -1."
       "N cannot be less than zero; is set to -2."
       "incX cannot be zero; is set to 0."
       "incY cannot be zero; is set to 0."
       "lda must be >= MAX(M,1): lda=0 M=-1",
       {positional("cblas_sgemv", 2)}},
      {sgemv, R, NT, 3, 5, 4, 1, 1, "lda must be >= MAX(N,1): lda=4 N=5",
       {positional("cblas_sgemv", 7)}},
      {sgemv, C, NT, 5, 3, 4, 1, 1, "lda must be >= MAX(M,1): lda=4 M=5",
       {positional("cblas_sgemv", 7)}},
      // lda must be at least 1 even for an empty matrix.
      {sgemv, C, NT, 0, 3, 0, 1, 1, "lda must be >= MAX(M,1): lda=0 M=0",
       {positional("cblas_sgemv", 7)}},
      // A bad Order replaces the lda check.
      {sgemv, 100, NT, 3, 3, 0, 1, 1, "Order must be 101 or 102, but is set to 100",
       {positional("cblas_sgemv", 1)}},
      {sgemv, R, CblasTrans, 3, 3, 3, 1, 0, "incY cannot be zero; is set to 0.",
       {positional("cblas_sgemv", 12)}},
      {sgemv, 0, 0, 2, 2, 2, 2, 2,
       "TransA must be 111, 112 or 113, but is set to 0Order must be 101 or 102, but is set to 0",
       {positional("cblas_sgemv", 1)}},

      {sger, C, 0, -1, 3, 1, 0, 1,
       "M cannot be less than zero; is set to -1.incX cannot be zero; is set to 0.",
       {positional("cblas_sger", 2)}},
      {sger, R, 0, 2, 6, 3, 1, 1, "lda must be >= MAX(N,1): lda=3 N=6",
       {positional("cblas_sger", 10)}},
      {sger, C, 0, 6, 2, 3, 1, 1, "lda must be >= MAX(M,1): lda=3 M=6",
       {positional("cblas_sger", 10)}},
      {sger, 0, 0, 2, -1, 0, 1, 0,
       "N cannot be less than zero; is set to -1.incY cannot be zero; is set to 0."
       "Order must be 101 or 102, but is set to 0",
       {positional("cblas_sger", 1)}},

      {dgemv, C, NT, -1, 3, 1, 1, 0, "",
       {named("cblas_dgemv", "m", 3, -1), named("cblas_dgemv", "incY", 12, 0)}},
      {dgemv, R, 0, 2, -1, 0, 0, 1, "",
       {named("cblas_dgemv", "transpose", 2, 0), named("cblas_dgemv", "n", 4, -1),
        named("cblas_dgemv", "incX", 9, 0), named("cblas_dgemv", "lda", 7, 0)}},
      {dgemv, R, NT, 3, 5, 4, 1, 1, "", {named("cblas_dgemv", "lda", 7, 4)}},
      {dgemv, C, CblasConjTrans, 5, 3, 4, 1, 1, "", {named("cblas_dgemv", "lda", 7, 4)}},
      {dgemv, 7, NT, 3, 3, 0, 1, 1, "", {named("cblas_dgemv", "order", 1, 7)}},

      {dger, C, 0, 3, -1, 0, 1, 1, "",
       {named("cblas_dger", "n", 3, -1), named("cblas_dger", "lda", 10, 0)}},
      {dger, R, 0, 4, 5, 4, 0, 0, "",
       {named("cblas_dger", "incX", 6, 0), named("cblas_dger", "incY", 8, 0),
        named("cblas_dger", "lda", 10, 4)}},
      {dger, 5, 0, -1, 2, 0, 1, 1, "",
       {named("cblas_dger", "m", 2, -1), named("cblas_dger", "order", 1, 5)}},
  };
  return v;
}

// Runs one case on small valid arrays.
template <class T>
void call(const ErrCase &c, const T *a_in, T *a_out, const T *x, T *y) {
  // Anything but sgemv falls to cblas_sger here, so the element type must match the row's
  // function.
  if constexpr (std::is_same_v<T, float>) {
    if (c.fn == sgemv)
      cblas_sgemv(CBLAS_ORDER(c.order), CBLAS_TRANSPOSE(c.trans), c.m, c.n, 1.0f, a_in, c.lda, x,
                  c.incx, 0.0f, y, c.incy);
    else
      cblas_sger(CBLAS_ORDER(c.order), c.m, c.n, 1.0f, x, c.incx, y, c.incy, a_out, c.lda);
  } else {
    if (c.fn == dgemv)
      cblas_dgemv(CBLAS_ORDER(c.order), CBLAS_TRANSPOSE(c.trans), c.m, c.n, 1.0, a_in, c.lda, x,
                  c.incx, 0.0, y, c.incy);
    else
      cblas_dger(CBLAS_ORDER(c.order), c.m, c.n, 1.0, x, c.incx, y, c.incy, a_out, c.lda);
  }
}

template <class T>
void run_case(const ErrCase &c) {
  // Sized beyond the table's shapes: the furthest reach in A is the row-major 4 by 5 case with lda
  // 4, 3*4 + 5 = 17 elements.
  qmtest::Guarded<T> a(64), x(32), y(32);
  for (int i = 0; i < 64; ++i) a.set(i, T(i));
  // With alpha 1, x of ones and y of twos, a rank-one update would add 2 to each element of A it
  // touched, so it could not go unnoticed.
  for (int i = 0; i < 32; ++i) x.set(i, T(1)), y.set(i, T(2));
  a.snapshot(), x.snapshot(), y.snapshot();
  // Both must be in place before the call, since they collect its callbacks and its stderr output.
  qmtest::ErrorRecorder rec;
  qmtest::StderrCapture cap;
  call<T>(c, a.data(), a.data(), x.data(), y.data());
  EXPECT_EQ(cap.text(), c.messages);
  EXPECT_EQ(rec.calls(), c.calls);
  EXPECT_TRUE(a.changed().empty() && a.guards_intact());
  EXPECT_TRUE(y.changed().empty() && y.guards_intact());
  EXPECT_TRUE(x.changed().empty());
}

TEST(FrontEndErrors, ReportedInOrderAndNothingWritten) {
  for (std::size_t i = 0; i < cases().size(); ++i) {
    const ErrCase &c = cases()[i];
    SCOPED_TRACE(testing::Message() << name_of(c.fn) << " case " << i);
    // Keeps element type and function paired, as call needs.
    if (c.fn == sgemv || c.fn == sger) run_case<float>(c);
    else run_case<double>(c);
  }
}

QM_CHILD_SCENARIO(sger_default_handler) {
  float a[4] = {}, x[2] = {}, y[2] = {};
  cblas_sger(CblasColMajor, -1, 2, 1.0f, x, 1, y, 1, a, 2);
  return 0;  // not reached
}

QM_CHILD_SCENARIO(dgemv_default_handler) {
  double a[4] = {}, x[2] = {}, y[2] = {};
  // Both strides are 0, but the expected text names incX alone.
  cblas_dgemv(CblasColMajor, CblasNoTrans, 2, 2, 1.0, a, 2, x, 0, 0.0, y, 0);
  return 0;  // not reached: the first report ends the process
}

TEST(FrontEndErrors, DefaultHandlerEndsTheProcess) {
  // The check's message has no line end, so the handler's line follows it directly in the expected
  // text.
  qmtest::expect_default_exit("sger_default_handler",
      "M cannot be less than zero; is set to -1."
      "BLAS error: Parameter number 2 passed to cblas_sger had an invalid value\n");
  qmtest::expect_default_exit("dgemv_default_handler",
      "BLAS error: Parameter incX passed to cblas_dgemv was 0, which is invalid.\n");
}

}  // namespace
