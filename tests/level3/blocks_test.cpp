// The block walks and block sizes the packed drivers and their buffers
// share: every walk covers its range once, in order, with only the block
// walked last short.
#include <gtest/gtest.h>

#include <vector>

#include "level3/blocks.h"

namespace {

using qm::l3::Block;

struct Range {
  int lo, hi, P;
};
// Every range is non-empty, since the tests read front() and back() of its walk. The rows include
// a range shorter than P, exact multiples and non-zero starts: {3, 12, 4} has length 9, so its
// blocks are 4, 4 and 1 long.
const Range kRanges[] = {{0, 1, 4}, {0, 4, 4}, {0, 5, 4}, {0, 7, 4}, {0, 8, 4}, {3, 12, 4},
                         {5, 6, 1}, {0, 129, 64}, {7, 200, 48}, {2, 3, 64}};

std::vector<Block> walk(bool forward, const Range &r) {
  std::vector<Block> out;
  const int n = qm::l3::block_count(r.hi - r.lo, r.P);
  for (int b = 0; b < n; ++b) out.push_back(qm::l3::block_in(forward, r.lo, r.hi, r.P, b));
  return out;
}

TEST(BlockWalk, CoversTheRangeOnceWithTheShortBlockLast) {
  for (const Range &r : kRanges)
    for (bool forward : {true, false}) {
      SCOPED_TRACE(testing::Message() << "[" << r.lo << ", " << r.hi << ") in blocks of " << r.P
                                      << (forward ? " forward" : " backward"));
      const std::vector<Block> w = walk(forward, r);
      ASSERT_FALSE(w.empty());
      // Counts the visits to each element, so a gap shows as 0 and an overlap as 2 or more.
      std::vector<int> seen(static_cast<std::size_t>(r.hi - r.lo), 0);
      for (std::size_t b = 0; b < w.size(); ++b) {
        EXPECT_GE(w[b].len, 1);
        EXPECT_LE(w[b].len, r.P);
        if (b + 1 < w.size()) EXPECT_EQ(w[b].len, r.P) << "block " << b << " short before the last";
        // Each block starts where the one before ended (backward: ends where it started).
        if (b > 0 && forward) EXPECT_EQ(w[b].start, w[b - 1].start + w[b - 1].len);
        if (b > 0 && !forward) EXPECT_EQ(w[b].start + w[b].len, w[b - 1].start);
        for (int i = w[b].start; i < w[b].start + w[b].len; ++i) {
          // Both bounds are fatal checks because i - lo indexes seen just below.
          ASSERT_GE(i, r.lo);
          ASSERT_LT(i, r.hi);
          ++seen[static_cast<std::size_t>(i - r.lo)];
        }
      }
      // A backward walk starts at hi, so its last block is the one that touches lo: {3, 12, 4}
      // gives starts 8, 4, 3.
      EXPECT_EQ(forward ? w.front().start : w.back().start, r.lo);
      EXPECT_EQ(forward ? w.back().start + w.back().len : w.front().start + w.front().len, r.hi);
      for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], 1) << "element " << r.lo + int(i);
    }
}

TEST(BlockWalk, FromZeroIsTheRangeFromZero) {
  // The count comes from hi alone, as block_at takes no lower bound: {3, 12, 4} is compared over
  // [0, 12), three blocks.
  for (const Range &r : kRanges)
    for (bool forward : {true, false})
      for (int b = 0; b < qm::l3::block_count(r.hi, r.P); ++b) {
        const Block x = qm::l3::block_at(forward, r.hi, r.P, b);
        const Block y = qm::l3::block_in(forward, 0, r.hi, r.P, b);
        EXPECT_EQ(x.start, y.start);
        EXPECT_EQ(x.len, y.len);
      }
}

TEST(BlockSizes, FullAndLastAreTheWalksBlocks) {
  for (const Range &r : kRanges) {
    const int len = r.hi - r.lo;
    const std::vector<Block> w = walk(true, r);
    // Only the length goes in. When one block holds the whole range, full is the short length too:
    // {0, 1, 4} expects 1 and 1, while {0, 129, 64} expects 64 and 1.
    const auto [full, last] = qm::l3::full_and_last(len, r.P);
    EXPECT_EQ(full, w.front().len) << len << " in blocks of " << r.P;
    EXPECT_EQ(last, w.back().len) << len << " in blocks of " << r.P;
  }
}

}  // namespace
