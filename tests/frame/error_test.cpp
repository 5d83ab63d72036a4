/*
 * A report sent to the default handler ends the process, so those cases run as child scenarios,
 * and the DefaultHandler tests pick a scenario by its name and compare the text it leaves. The
 * other tests run in the test process, where a recorder or a callback takes the report and control
 * returns to the caller. An installed callback stays in force until it is replaced, so a test that
 * sets one has to put null back before it ends.
 */
#include <gtest/gtest.h>

#include "frame/error.h"
#include "support/capture.h"
#include "support/child.h"
#include "support/default_exit.h"
#include "support/recorder.h"

using qmtest::named;
using qmtest::positional;

QM_CHILD_SCENARIO(default_positional) {
  // The text carries no newline and none is added, so the report that follows continues on the
  // same line in the expected output.
  cblas_errprn(2, CBLAS_INFO_NONE, "M cannot be less than zero; is set to %d.", -1);
  cblas_xerbla(2, "cblas_sger", "");
  return 0;  // not reached: the default handler exits
}

QM_CHILD_SCENARIO(default_named) {
  int info = CBLAS_INFO_NONE;
  MRV_reportError("cblas_dger", "m", 2, -1, &info);
  return 0;
}

QM_CHILD_SCENARIO(default_internal) {
  // The expected report shows just the path and position 0; neither "vx" nor 120 appears in it.
  qm::report_internal({"BLAS/Tuned/Level 2/Single/Intel/TVX_ger", "vx", 120});
  return 0;
}

QM_CHILD_SCENARIO(null_restores_default) {
  qmtest::ErrorRecorder rec;  // installs, then null at scope end
  cblas_xerbla(4, "cblas_first", "");
  // Exit code 3 tells a recorder that missed the first report apart from an exit made by the
  // default handler.
  if (rec.calls().size() != 1) return 3;
  // The recorder is still in scope here, so its own cleanup has not run yet; this explicit null is
  // what sends the second report to the default handler.
  SetBLASParamErrorProc(nullptr);
  cblas_xerbla(5, "cblas_second", "");
  return 0;
}

QM_CHILD_SCENARIO(xerbla_ignores_format) {
  cblas_xerbla(7, "cblas_client", "this %s must not appear", "text");
  return 0;
}

TEST(DefaultHandler, PositionalReportPrintsAndExits255) {
  const auto r = qmtest::expect_default_exit("default_positional",
      "M cannot be less than zero; is set to -1."
      "BLAS error: Parameter number 2 passed to cblas_sger had an invalid value\n");
  EXPECT_EQ(r.out, "");
}

TEST(DefaultHandler, NamedReportGivesTheValue) {
  qmtest::expect_default_exit("default_named",
      "BLAS error: Parameter m passed to cblas_dger was -1, which is invalid.\n");
}

TEST(DefaultHandler, InternalFailureNamesThePath) {
  qmtest::expect_default_exit("default_internal",
      "BLAS error: Parameter number 0 passed to BLAS/Tuned/Level 2/Single/Intel/TVX_ger "
      "had an invalid value\n");
}

TEST(DefaultHandler, NullCallbackBringsItBack) {
  qmtest::expect_default_exit("null_restores_default",
      "BLAS error: Parameter number 5 passed to cblas_second had an invalid value\n");
}

TEST(DefaultHandler, XerblaPrintsNothingOfItsFormat) {
  qmtest::expect_default_exit("xerbla_ignores_format",
      "BLAS error: Parameter number 7 passed to cblas_client had an invalid value\n");
}

// The result is the smaller of the two positions: 7 against 3 gives 3, and 5 against
// CBLAS_INFO_NONE gives 5, so the "none" value has to rank above real positions.
TEST(Errprn, PrintsExactlyAndReturnsTheLowerPosition) {
  qmtest::StderrCapture cap;
  EXPECT_EQ(cblas_errprn(5, CBLAS_INFO_NONE, "incX cannot be zero; is set to %d.", 0), 5);
  EXPECT_EQ(cblas_errprn(7, 3, "lda must be >= MAX(M,1): lda=%d M=%d", 1, 4), 3);
  EXPECT_EQ(cap.text(), "incX cannot be zero; is set to 0.lda must be >= MAX(M,1): lda=1 M=4");
}

TEST(Callback, XerblaPassesAPositionAndNoValue) {
  qmtest::ErrorRecorder rec;
  cblas_xerbla(2, "cblas_sger", "ignored %d", 1);
  TVX_xerbla(0, "BLAS/Tuned/Auxiliary Routines/Intel/TVX_thread_tree", "");
  EXPECT_EQ(rec.calls(), (std::vector<qmtest::ErrorCall>{
                             positional("cblas_sger", 2),
                             positional("BLAS/Tuned/Auxiliary Routines/Intel/TVX_thread_tree", 0)}));
}

// Both failed checks must reach the callback, even though the second leaves info at 2 because 6 is
// higher.
TEST(Callback, ReportErrorOncePerCheckAndLowersInfo) {
  qmtest::ErrorRecorder rec;
  int info = CBLAS_INFO_NONE;
  MRV_reportError("cblas_dger", "m", 2, -1, &info);
  EXPECT_EQ(info, 2);
  MRV_reportError("cblas_dger", "incX", 6, 0, &info);
  EXPECT_EQ(info, 2);  // a later, higher position does not raise it
  EXPECT_EQ(rec.calls(), (std::vector<qmtest::ErrorCall>{named("cblas_dger", "m", 2, -1),
                                                         named("cblas_dger", "incX", 6, 0)}));
}

namespace {
void scribbler(const char *, const char *, const int *position, const int *) {
  // The callback gets copies; writing through them must not reach the caller.
  *const_cast<int *>(position) = 999;
}
}  // namespace

TEST(Callback, SeesCopiesOfItsArguments) {
  SetBLASParamErrorProc(&scribbler);
  int info = CBLAS_INFO_NONE;
  MRV_reportError("cblas_dger", "n", 3, -5, &info);
  // Uninstalled by hand, since no recorder does it here; otherwise later tests would report into
  // scribbler.
  SetBLASParamErrorProc(nullptr);
  EXPECT_EQ(info, 3);
}

TEST(DestroyThreadMemory, DoesNothing) {
  qmtest::ErrorRecorder rec;
  for (int i = 0; i < 3; ++i) TVXU_DestroyThreadMemory();
  EXPECT_TRUE(rec.calls().empty());
}
