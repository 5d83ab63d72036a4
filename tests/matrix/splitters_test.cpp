/*
 * Checks how TVX_1dsplit and TVX_tzsplit divide a length or a trapezoid between two groups of
 * threads. Each splitter gets worked cases with known answers, refusals that must leave the
 * outputs unwritten, and a sweep that checks general properties of the cuts returned. Refusal
 * cases preset the outputs to 77 or -7 so that a write shows. The tz helper gathers the trapezoid
 * splitter's return code and four outputs into one struct for the tests to compare.
 */
#include "matrix/splitters.h"

#include <gtest/gtest.h>
#include <quelmor/types.h>

#include <cmath>

namespace {

TEST(Split1d, WorkedCaseAndNoSplit) {
  unsigned t1 = 77, t2 = 77;
  int l1 = 77, l2 = 77;
  double imb = 77;
  ASSERT_EQ(TVX_1dsplit(2, 61, 60, &t1, &t2, &l1, &l2, &imb), kSplit1d);
  EXPECT_EQ(l1, 60);
  EXPECT_EQ(l2, 1);
  EXPECT_EQ(t1, 1u);
  EXPECT_EQ(t2, 1u);
  // One thread holds 60 and the other 1, a gap of 59 against a mean load of 61 / 2 = 30.5.
  EXPECT_DOUBLE_EQ(imb, 59.0 / 30.5);
  struct Case {
    unsigned nthr;
    int n, nb;
  };
  // Refused for a single block, for fewer than two threads, or for an empty or negative length.
  for (Case c : {Case{2, 60, 60}, Case{8, 10, 60}, Case{1, 1000, 60}, Case{0, 1000, 60},
                 Case{4, 0, 60}, Case{4, -5, 60}}) {
    t1 = t2 = 77;
    l1 = l2 = 77;
    imb = 77;
    EXPECT_EQ(TVX_1dsplit(c.nthr, c.n, c.nb, &t1, &t2, &l1, &l2, &imb), kNoSplit1d) << c.n;
    EXPECT_TRUE(t1 == 77 && t2 == 77 && l1 == 77 && l2 == 77 && imb == 77);
  }
}

TEST(Split1d, LengthsAddUpOnBlockBoundariesWithThreadsOnBothSides) {
  for (int nb : {1, 52, 60, 72, 80})
    for (unsigned nthr : {2u, 3u, 4u, 7u, 16u, 256u, 5000u})
      for (int n : {2, 61, 119, 120, 121, 500, 1000, 4321, 100000}) {
        unsigned t1, t2;
        int l1, l2;
        double imb;
        const int rc = TVX_1dsplit(nthr, n, nb, &t1, &t2, &l1, &l2, &imb);
        // One block cannot be shared: n = 61 makes two blocks of 60 but only one of 72, as (61 +
        // 71) / 72 = 1.
        if ((n + nb - 1) / nb < 2) {
          EXPECT_EQ(rc, kNoSplit1d);
          continue;
        }
        ASSERT_EQ(rc, kSplit1d);
        EXPECT_EQ(l1 + l2, n);
        EXPECT_GE(l2, 1);
        // An odd remainder has to land in l2, so l1 stays a whole number of blocks.
        EXPECT_EQ(l1 % nb, 0) << n << " " << nb;
        EXPECT_GE(t1, 1u);
        EXPECT_GE(t2, 1u);
        EXPECT_EQ(t1 + t2, nthr);
        EXPECT_DOUBLE_EQ(imb, std::fabs(double(l1) / t1 - double(l2) / t2) / (double(n) / nthr));
      }
}

struct TzResult {
  int code, nt1, nt2, r1, r2;
};
TzResult tz(int uplo, unsigned nthr, int m, int n, int k, int nb) {
  TzResult r{0, -7, -7, -7, -7};
  r.code = TVX_tzsplit(uplo, nthr, m, n, k, nb, &r.nt1, &r.nt2, &r.r1, &r.r2);
  return r;
}

TEST(SplitTrapezoid, WorkedCases) {
  struct Case {
    int uplo;
    unsigned nthr;
    int m, n, k;
    TzResult want;
  };
  // In the row cases the cut rows hold 60 * 660 = 39600 elements and the rest 60 * 600 + 60 * 60 /
  // 2 = 37800, a difference of 1800. The zero size means the cut lies at the end of the rectangle,
  // with the triangle whole beyond it.
  const Case cases[] = {
      // A bare triangle: both triangle cuts balance alike, the column side wins.
      {CblasUpper, 2, 0, 0, 300, {kTzColTriangle, 1, 1, 180, 120}},
      // Row rectangle against column rectangle: imbalance 1800 beats 6000.
      {CblasUpper, 4, 60, 600, 60, {kTzRows, 2, 2, 60, 0}},
      {CblasLower, 4, 60, 600, 60, {kTzRows, 2, 2, 0, 60}},
  };
  for (const Case &c : cases) {
    const TzResult r = tz(c.uplo, c.nthr, c.m, c.n, c.k, 60);
    EXPECT_EQ(r.code, c.want.code) << c.m << " " << c.n << " " << c.k;
    EXPECT_EQ(r.nt1, c.want.nt1);
    EXPECT_EQ(r.nt2, c.want.nt2);
    EXPECT_EQ(r.r1, c.want.r1);
    EXPECT_EQ(r.r2, c.want.r2);
  }
}

TEST(SplitTrapezoid, NoSplitLeavesOutputsAlone) {
  for (auto [nthr, m, n, k] : {std::tuple{8u, 100, 50, 0},
                               {8u, 60, 60, 0},
                               {1u, 600, 600, 600},
                               {0u, 600, 600, 600},
                               {8u, 0, 0, 60},
                               {8u, 0, 0, 0}}) {
    const TzResult r = tz(CblasUpper, nthr, m, n, k, 60);
    EXPECT_EQ(r.code, kNoSplitTz) << m << " " << n << " " << k;
    EXPECT_TRUE(r.nt1 == -7 && r.nt2 == -7 && r.r1 == -7 && r.r2 == -7);
  }
}

// Any returned cut: threads on both sides adding up to nthr, sizes adding
// up to the dimension cut, the cut on a block boundary or at an end, and
// no triangle cut without a triangle.
TEST(SplitTrapezoid, PropertiesOverShapes) {
  const int dims[] = {0, 1, 59, 60, 61, 150, 400, 1000};
  int cuts = 0;
  for (int uplo : {int(CblasUpper), int(CblasLower)})
    for (int nb : {52, 60})
      for (unsigned nthr : {2u, 3u, 5u, 8u, 64u})
        for (int m : dims)
          for (int n : dims)
            for (int k : dims) {
              const TzResult r = tz(uplo, nthr, m, n, k, nb);
              // Block rows times block columns, the triangle counting in both: m = 61, n = 0, k =
              // 60 at nb = 60 gives (2 + 1) * (0 + 1) = 3, too few for a cut.
              const long blocks = long((m + nb - 1) / nb + (k + nb - 1) / nb) *
                                  ((n + nb - 1) / nb + (k + nb - 1) / nb);
              if (blocks < 4) {
                ASSERT_EQ(r.code, kNoSplitTz);
                continue;
              }
              // A refusal is accepted even with enough blocks, so the final count of cuts is what
              // keeps a splitter that refuses everything from passing.
              if (r.code == kNoSplitTz) continue;
              ++cuts;
              ASSERT_TRUE(r.code >= kTzRows && r.code <= kTzCols) << r.code;
              if (k == 0) ASSERT_TRUE(r.code == kTzRows || r.code == kTzCols) << m << " " << n;
              ASSERT_GE(r.nt1, 1);
              ASSERT_GE(r.nt2, 1);
              ASSERT_EQ(unsigned(r.nt1 + r.nt2), nthr);
              const int dim = r.code == kTzRows ? m : r.code == kTzCols ? n : k;
              ASSERT_EQ(r.r1 + r.r2, dim);
              ASSERT_GE(r.r1, 0);
              ASSERT_GE(r.r2, 0);
              // The part the cut sizes: first for row cuts of an upper
              // trapezoid and column cuts of a lower one.
              const bool row_cut = r.code == kTzRows || r.code == kTzRowTriangle;
              const int sized = row_cut == (uplo == CblasUpper) ? r.r1 : r.r2;
              ASSERT_GE(sized, 1);
              ASSERT_TRUE(sized % nb == 0 || sized == dim || sized == 1) << sized << " of " << dim;
            }
  EXPECT_GT(cuts, 1000);
}

}  // namespace
