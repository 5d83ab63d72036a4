/*
 * Checks that byte counts which overflow saturate to SIZE_MAX, that such a request or a failed
 * allocation yields an empty workspace, and that a granted one is 32-byte aligned and writable
 * over its whole length.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "core/work.h"
#include "support/alloc_fail.h"

namespace {

using qm::core::bytes_of;
using qm::core::Work;

TEST(CoreWork, SizesThatDoNotFitAreRefused) {
  EXPECT_EQ(bytes_of(8, 1000, 32), 8032u);
  EXPECT_EQ(bytes_of(0, SIZE_MAX, 5), 5u);
  EXPECT_EQ(bytes_of(SIZE_MAX / 2, 3), SIZE_MAX);
  // The product 2^64 - 4 still fits; adding 8 overflows.
  EXPECT_EQ(bytes_of(SIZE_MAX / 4, 4, 8), SIZE_MAX);
  Work w(bytes_of(SIZE_MAX / 2, 3));
  EXPECT_FALSE(w);
}

TEST(CoreWork, UsesTheFirst32ByteBoundaryAboveTheBlock) {
  for (int i = 0; i < 8; ++i) {
    Work w(100 + i);
    ASSERT_TRUE(w);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(w.as<char>()) % 32, 0u);
    std::memset(w.as<char>(), 0x5a, 100 + i);
  }
}

TEST(CoreWork, ARefusedAllocationLeavesNoBlock) {
  qmtest::FailAllocations refuse;
  Work w(64);
  EXPECT_FALSE(w);
  EXPECT_EQ(w.as<char>(), nullptr);
}

}  // namespace
