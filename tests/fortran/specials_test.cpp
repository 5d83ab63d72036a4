// The entry points that do more than forward: IAMAX, the COMPLEX and REAL
// functions, DGEMV's quick return; and errors the CBLAS routines report.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "fortran/harness.h"
#include "support/recorder.h"

// Another of the four names, as a Fortran caller reaches it.
extern "C" int IDAMAX(const int *n, const double *x, const int *incx);

namespace {

TEST(FortranIamax, CountsFromOneAndGivesZeroForNoElements) {
  const double x[] = {1, -3, 3, 0.5};
  const int one = 1, three = 3, zero = 0, minus = -1;
  EXPECT_EQ(idamax_(&three, x, &one), 2);
  EXPECT_EQ(IDAMAX(&zero, x, &one), 0);
  EXPECT_EQ(idamax_(&three, x, &zero), 0);
  EXPECT_EQ(idamax_(&three, x, &minus), 0);
  // Below the bounds X is not read.
  EXPECT_EQ(idamax_(&zero, nullptr, &one), 0);
  EXPECT_EQ(isamax_(&minus, nullptr, &one), 0);
  const float xs[] = {0, 2, -2, 5, 1, -6};
  const int two = 2;
  EXPECT_EQ(isamax_(&three, xs, &two), 2);  // 0, -2, 1
  const double z[] = {3, 0, 2, -2};         // |2| + |-2| = 4 > 3
  const int n2 = 2;
  EXPECT_EQ(izamax_(&n2, z, &one), 2);
  const float c[] = {1, 1, -2, 0, 0, 2};    // ties of magnitude 2: the first
  EXPECT_EQ(icamax_(&three, c, &one), 1);
}

TEST(FortranDots, ComplexResultGoesThroughTheFirstArgument) {
  const double x[] = {1, 2, -3, 0.5}, y[] = {0.25, -1, 2, 4};
  double xs[4], ys[4];
  std::memcpy(xs, x, sizeof x);
  std::memcpy(ys, y, sizeof y);
  const int n = 2, one = 1;
  double got[2] = {9, 9}, want[2];
  zdotc_(got, &n, x, &one, y, &one);
  cblas_zdotc_sub(n, x, one, y, one, want);
  EXPECT_EQ(std::memcmp(got, want, sizeof got), 0);
  // conj(1+2i)(0.25-i) + conj(-3+0.5i)(2+4i) = (-1.75-1.5i) + (-4-13i)
  EXPECT_EQ(got[0], -5.75);
  EXPECT_EQ(got[1], -14.5);
  EXPECT_EQ(std::memcmp(x, xs, sizeof x), 0);
  EXPECT_EQ(std::memcmp(y, ys, sizeof y), 0);

  zdotu_(got, &n, x, &one, y, &one);
  cblas_zdotu_sub(n, x, one, y, one, want);
  EXPECT_EQ(std::memcmp(got, want, sizeof got), 0);

  const float cx[] = {1, -1, 0.5f, 2}, cy[] = {2, 3, -1, 0.25f};
  float cgot[2], cwant[2];
  cdotu_(cgot, &n, cx, &one, cy, &one);
  cblas_cdotu_sub(n, cx, one, cy, one, cwant);
  EXPECT_EQ(std::memcmp(cgot, cwant, sizeof cgot), 0);
  cdotc_(cgot, &n, cx, &one, cy, &one);
  cblas_cdotc_sub(n, cx, one, cy, one, cwant);
  EXPECT_EQ(std::memcmp(cgot, cwant, sizeof cgot), 0);
}

TEST(FortranDots, RealFunctionReturnsTheSingleResultAsADouble) {
  const float x = 0.1f, y = 0.1f;
  const int one = 1;
  EXPECT_EQ(sdot_(&one, &x, &one, &y, &one), static_cast<double>(x * y));
  EXPECT_NE(sdot_(&one, &x, &one, &y, &one), 0.1 * 0.1);
  const float sb = 0.5f;
  EXPECT_EQ(sdsdot_(&one, &sb, &x, &one, &y, &one), static_cast<double>(cblas_sdsdot(1, sb, &x, 1, &y, 1)));
}

TEST(FortranRotmg, ReadsY1OnceAndNeverWritesIt) {
  double d1 = 2, d2 = 3, x1 = 1.5, param[5] = {};
  const double y1 = -0.75;
  drotmg_(&d1, &d2, &x1, &y1, param);
  double e1 = 2, e2 = 3, ex = 1.5, eparam[5] = {};
  cblas_drotmg(&e1, &e2, &ex, y1, eparam);
  EXPECT_EQ(y1, -0.75);
  EXPECT_EQ(std::memcmp(param, eparam, sizeof param), 0);
  EXPECT_EQ(x1, ex);
}

// DGEMV alone returns at once for N = 0: nothing past N is read, nothing
// reported, Y left as it is (cblas_dgemv would scale it by beta). SGEMV,
// CGEMV and ZGEMV hand the same call to their CBLAS routine.
TEST(FortranGemv, OnlyDgemvReturnsAtOnceForAnEmptyMatrix) {
  qmtest::ErrorRecorder recorder;
  const int m = 3, zero = 0, one = 1;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(dgemv_("N", &m, &zero, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                   nullptr, nullptr), 0);
  EXPECT_EQ(dgemv_("t", &m, &zero, nullptr, nullptr, &zero, nullptr, nullptr, nullptr,
                   nullptr, nullptr), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_TRUE(recorder.calls().empty());

  const double alpha = 1, beta = 2, a[3] = {}, x[1] = {};
  double y[3] = {1, 2, 3}, cy[3] = {1, 2, 3};
  dgemv_("N", &m, &zero, &alpha, a, &m, x, &one, &beta, y, &one);
  cblas_dgemv(CblasColMajor, CblasNoTrans, m, 0, alpha, a, m, x, 1, beta, cy, 1);
  EXPECT_EQ(y[2], 3.0);
  EXPECT_EQ(cy[2], 6.0);

  // An illegal letter is still reported first.
  ::testing::internal::CaptureStdout();
  dgemv_("x", &m, &zero, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), qmtest::f77::xerbla_line("DGEMV ", 1));

  // LDA = 0 < M: the CBLAS routines see the call and reject it.
  const float salpha = 1, sbeta = 0;
  float sa[2] = {}, sx[2] = {}, sy[6] = {1, 2, 3};
  sgemv_("N", &m, &zero, &salpha, sa, &zero, sx, &one, &sbeta, sy, &one);
  cgemv_("N", &m, &zero, sa, sa, &zero, sx, &one, sa, sy, &one);
  const double zs[2] = {1, 0};
  double za[2] = {}, zx[2] = {}, zy[6] = {};
  zgemv_("C", &m, &zero, zs, za, &zero, zx, &one, zs, zy, &one);
  EXPECT_EQ(recorder.calls(), (std::vector{qmtest::positional("cblas_sgemv", 7),
                                           qmtest::positional("cblas_cgemv", 7),
                                           qmtest::positional("cblas_zgemv", 7)}));
}

// Dimensions and increments are not the binding's to check: the CBLAS
// routine reports them, with its own numbering.
TEST(FortranErrors, OtherArgumentsAreReportedByTheCblasRoutine) {
  qmtest::ErrorRecorder recorder;
  const int bad = -1, n = 2, one = 1, lda = 2;
  const double alpha = 1;
  double x[2] = {}, y[2] = {}, a[4] = {};
  ::testing::internal::CaptureStdout();
  dger_(&bad, &n, &alpha, x, &one, y, &one, a, &lda);
  const float salpha = 1;
  float sx[2] = {}, sy[2] = {}, sa[4] = {};
  const int zero = 0;
  sger_(&n, &n, &salpha, sx, &zero, sy, &one, sa, &lda);
  const double zalpha[2] = {1, 0};
  double zx[4] = {}, zy[4] = {}, za[8] = {};
  zgerc_(&bad, &n, zalpha, zx, &one, zy, &one, za, &lda);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(recorder.calls(), (std::vector{qmtest::named("cblas_dger", "m", 2, -1),
                                           qmtest::positional("cblas_sger", 6),
                                           qmtest::positional("cblas_zgerc", 2)}));
}

}  // namespace
