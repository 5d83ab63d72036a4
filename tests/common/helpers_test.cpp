// The helpers every layer shares: negative-stride moves, partitions and
// scalar classes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/partition.h"
#include "common/scalar_class.h"
#include "common/stride.h"

namespace {

using qm::idx;

TEST(Stride, NegativeIncrementsMoveOnlyForAPositiveLength) {
  double v[10] = {};
  // Four elements at stride 3 reach offset (4 - 1) * 3 = 9, the last slot of v; lowest_element
  // undoes that move.
  EXPECT_EQ(qm::first_element(v, 4, -3), v + 9);
  EXPECT_EQ(qm::lowest_element(v + 9, 4, -3), v);
  EXPECT_EQ(qm::first_element(v, 4, 2), v);
  EXPECT_EQ(qm::lowest_element(v, 4, 2), v);
  // An empty vector forms no pointer outside the caller's array.
  for (idx n : {idx{0}, idx{-5}}) {
    // The same formula would give v - 3 for n = 0 and v - 18 for n = -5.
    EXPECT_EQ(qm::first_element(v, n, -3), v);
    EXPECT_EQ(qm::lowest_element(v, n, -3), v);
  }
}

TEST(Partition, SlicesCoverTheLengthInOrder) {
  for (idx len : {0, 1, 7, 64, 1001})
    for (idx parts : {1, 2, 3, 16, 32}) {
      // Running ends of the slices so far: each slice must start where the previous one stopped,
      // which rules out gaps and overlaps.
      idx next = 0, next_p = 0;
      for (idx k = 0; k < parts; ++k) {
        const qm::Slice s = qm::slice(len, parts, k), p = qm::proportional_slice(len, parts, k);
        EXPECT_EQ(s.first, next);
        // Lengths differ by at most one: 7 over 3 parts allows only 2 or 3, and 1 over 32 leaves
        // empty slices. The proportional slices are not held to this bound.
        EXPECT_LE(s.len, len / parts + 1);
        EXPECT_GE(s.len, len / parts);
        EXPECT_EQ(p.first, next_p);
        next += s.len;
        next_p += p.len;
      }
      EXPECT_EQ(next, len);
      EXPECT_EQ(next_p, len);
    }
}

TEST(ScalarClass, ComplexAndRealBySuffix) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(qm::classify(-0.0), qm::Sc::Zero);
  EXPECT_EQ(qm::classify(1.0), qm::Sc::One);
  EXPECT_EQ(qm::classify(2.5f), qm::Sc::Real);
  // NaN equals neither 0 nor 1, so it must land in the general real class.
  EXPECT_EQ(qm::classify(nan), qm::Sc::Real);
  EXPECT_EQ(qm::classify(qm::zcomplex{0, 0}), qm::Sc::Zero);
  EXPECT_EQ(qm::classify(qm::zcomplex{1, -0.0}), qm::Sc::One);
  EXPECT_EQ(qm::classify(qm::ccomplex{3, 0}), qm::Sc::Real);
  EXPECT_EQ(qm::classify(qm::ccomplex{0, 1}), qm::Sc::Gen);
  // A NaN imaginary part is not zero, so the value may not be treated as real.
  EXPECT_EQ(qm::classify(qm::zcomplex{0, nan}), qm::Sc::Gen);
  EXPECT_TRUE(qm::is_zero(qm::zcomplex{-0.0, 0}));
  EXPECT_FALSE(qm::is_zero(qm::zcomplex{0, nan}));
  EXPECT_TRUE(qm::is_one(1.0f));
  EXPECT_FALSE(qm::is_one(qm::ccomplex{1, 1}));
}

}  // namespace
