// The shared check engine: every failed rule printed in table order with
// its (possibly derived) values, the lowest position reported once, or one
// named report per failed rule; and the option flips of the row-major
// mapping.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "common/check_messages.h"
#include "frame/check_reports.h"
#include "support/capture.h"
#include "support/recorder.h"

namespace {

using namespace qm::checks;
using qmtest::ErrorCall;
using qmtest::named;
using qmtest::positional;

// A band-shaped table with positions out of table order, a four-value
// message, a derived value and a row narrowed to a valid Order.
constexpr Rule kBand[] = {
    trans_a_rule(2),
    side_rule<valid_order>(3),
    diag_rule(4),
    negative_rule<&Args::kl>(5, kKLMsg, "KL"),
    {9, lda_below_band, kLdaBandMsg, {val<&Args::lda>, band_rows}, "lda", val<&Args::lda>},
    order_rule(1),
};

struct Case {
  Args args;
  std::string printed;
  int lowest;                     // 0: every rule passes
  std::vector<ErrorCall> named;  // the named style's reports, in order
};

const char kRoutine[] = "cblas_test";
constexpr int C = CblasColMajor, NT = CblasNoTrans, L = CblasLeft, NU = CblasNonUnit;

const std::vector<Case> &cases() {
  static const std::vector<Case> v = {
      {{.order = C, .side = L, .trans_a = NT, .diag = NU, .kl = 1, .ku = 1, .lda = 3}, "", 0, {}},
      // The lowest position is kept, not the first printed.
      {{.order = C, .side = L, .trans_a = NT, .diag = NU, .kl = -1, .ku = 2, .lda = 0},
       "KL cannot be less than zero; is set to -1.lda must be >= KU+KL+1: lda=0 KU+KL+1=2",
       5,
       {named(kRoutine, "KL", 5, -1), named(kRoutine, "lda", 9, 0)}},
      // An unknown Order skips the Side row; DIAG prints 132 first.
      {{.order = 7, .side = 0, .trans_a = 114, .diag = 0, .kl = 0, .ku = 0, .lda = 1},
       "TransA must be 111, 112 or 113, but is set to 114"
       "DIAG must be 132 or 131, but is set to 0"
       "Order must be 101 or 102, but is set to 7",
       1,
       {named(kRoutine, "transpose", 2, 114), named(kRoutine, "", 4, 0),
        named(kRoutine, "order", 1, 7)}},
      {{.order = C, .side = 143, .trans_a = NT, .diag = NU, .kl = 0, .ku = 0, .lda = 1},
       "SIDE must be 142 or 141, but is set to 143",
       3,
       {named(kRoutine, "", 3, 143)}},
      // KL+KU+1 formed wide: the band does not fit, though 32-bit
      // arithmetic would wrap it below lda.
      {{.order = C, .side = L, .trans_a = NT, .diag = NU, .kl = INT_MAX, .ku = INT_MAX,
        .lda = INT_MAX},
       "lda must be >= KU+KL+1: lda=2147483647 KU+KL+1=-1",
       9,
       {named(kRoutine, "lda", 9, INT_MAX)}},
  };
  return v;
}

TEST(CheckEngine, BothStylesRunEveryRuleOfOneTable) {
  for (const Case &c : cases()) {
    SCOPED_TRACE(c.printed);
    {
      qmtest::ErrorRecorder rec;
      qmtest::StderrCapture cap;
      EXPECT_EQ(passes_printed(kBand, c.args, kRoutine), c.lowest == 0);
      EXPECT_EQ(cap.text(), c.printed);
      std::vector<ErrorCall> once;
      if (c.lowest != 0) once.push_back(positional(kRoutine, c.lowest));
      EXPECT_EQ(rec.calls(), once);
    }
    qmtest::ErrorRecorder rec;
    qmtest::StderrCapture cap;
    EXPECT_EQ(passes_named(kBand, c.args, kRoutine), c.lowest == 0);
    EXPECT_EQ(cap.text(), "");
    EXPECT_EQ(rec.calls(), c.named);
  }
}

TEST(CheckEngine, LeadingDimensionIsAtLeastOneForAnyDimension) {
  constexpr Condition below = ld_below<&Args::lda, &Args::m>;
  EXPECT_TRUE(below({.m = 0, .lda = 0}));
  EXPECT_TRUE(below({.m = -5, .lda = 0}));
  EXPECT_FALSE(below({.m = -5, .lda = 1}));
  EXPECT_TRUE(below({.m = 4, .lda = 3}));
  EXPECT_FALSE(below({.m = 4, .lda = 4}));
  // lda < K+1 without forming K+1.
  EXPECT_TRUE(lda_below_k_plus_1({.k = INT_MAX, .lda = INT_MAX}));
  EXPECT_FALSE(lda_below_k_plus_1({.k = 2, .lda = 3}));
}

TEST(RowMajorMapping, OptionsOfTheTransposedView) {
  struct Flip {
    int in, real, complex;
  };
  constexpr Flip kTrans[] = {
      {CblasNoTrans, CblasTrans, CblasTrans},
      {CblasTrans, CblasNoTrans, CblasNoTrans},
      {CblasConjTrans, CblasNoTrans, qm::CblasConjNoTrans},
      {qm::CblasConjNoTrans, CblasNoTrans, CblasConjTrans},
  };
  for (const Flip &f : kTrans) {
    EXPECT_EQ(flip_trans(f.in, Elem::real), f.real) << f.in;
    EXPECT_EQ(flip_trans(f.in, Elem::complex), f.complex) << f.in;
  }
  EXPECT_EQ(flip_trans_hermitian(CblasNoTrans), CblasConjTrans);
  EXPECT_EQ(flip_trans_hermitian(CblasConjTrans), CblasNoTrans);
  EXPECT_EQ(flip_uplo(CblasUpper), CblasLower);
  EXPECT_EQ(flip_uplo(CblasLower), CblasUpper);
  EXPECT_EQ(flip_side(CblasLeft), CblasRight);
  EXPECT_EQ(flip_side(CblasRight), CblasLeft);
}

}  // namespace
