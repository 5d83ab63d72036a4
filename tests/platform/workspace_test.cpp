/*
 * Checks the workspace allocator in its plain, aligned and large forms, along with the switch that
 * makes its allocations fail on demand. An aligned block carries two pointers: data is the one to
 * write through, raw the one to hand to ws_free, and the tests judge placement by the distance
 * between them. The failure switch stays set after the call that set it, so a test that arms it
 * with ws_fail_after must pass -1 before it ends, or later allocations would fail too. The qmtest
 * helpers tie a failure or a count to a scope or a callable instead.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/workspace.h"
#include "support/alloc_fail.h"

namespace qp = qm::platform;

namespace {

struct Shape {
  std::size_t n, elem;
};

// Shares its name with the library's block type, so the block itself needs the qp:: prefix here.
class AlignedBlock : public ::testing::TestWithParam<Shape> {};

TEST_P(AlignedBlock, StartsOnTheNext32ByteBoundaryAboveTheRawPointer) {
  const Shape s = GetParam();
  // Several in a row, so the raw pointers land at different offsets.
  qp::AlignedBlock blocks[8];
  for (qp::AlignedBlock &b : blocks) {
    b = qp::ws_aligned(s.n, s.elem);
    ASSERT_NE(b.raw, nullptr);
    const auto raw = reinterpret_cast<std::uintptr_t>(b.raw);
    const auto data = reinterpret_cast<std::uintptr_t>(b.data);
    EXPECT_EQ(data % 32, 0u);
    // Data lies strictly above raw, so a raw pointer already on a boundary moves up a full 32
    // bytes, while one 16 past a boundary moves up 16.
    EXPECT_GE(data - raw, 1u);
    EXPECT_LE(data - raw, 32u);
    // The whole usable range is writable (AddressSanitizer checks the end).
    std::memset(b.data, 0x5a, s.n * s.elem);
  }
  // Freed only after the loop: all eight blocks stay live together, so no address can be handed
  // out twice.
  for (qp::AlignedBlock &b : blocks) qp::ws_free(b.raw);
}

INSTANTIATE_TEST_SUITE_P(Shapes, AlignedBlock,
                         ::testing::Values(Shape{0, 8}, Shape{1, 1}, Shape{3, 8}, Shape{7, 16},
                                           Shape{1000, 4}, Shape{5, 0}, Shape{40000, 8}));

// Wider panels ask for 64 bytes; any power of two is honoured the same way.
TEST(AlignedBlock, TakesTheAlignmentItMustGive) {
  // Alignment 1 is the tightest case: both bounds below become 1, which forces data to be raw + 1.
  for (std::size_t align : {std::size_t{1}, std::size_t{16}, std::size_t{64}, std::size_t{4096}}) {
    qp::AlignedBlock blocks[8];
    for (qp::AlignedBlock &b : blocks) {
      b = qp::ws_aligned(13, 8, align);
      ASSERT_NE(b.raw, nullptr) << align;
      const auto raw = reinterpret_cast<std::uintptr_t>(b.raw);
      const auto data = reinterpret_cast<std::uintptr_t>(b.data);
      EXPECT_EQ(data % align, 0u) << align;
      EXPECT_GE(data - raw, 1u) << align;
      EXPECT_LE(data - raw, align) << align;
      std::memset(b.data, 0x5a, 13 * 8);
    }
    for (qp::AlignedBlock &b : blocks) qp::ws_free(b.raw);
  }
  qp::Aligned<float> f = qp::ws_aligned<float>(7, 64);
  ASSERT_TRUE(f);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(f.data) % 64, 0u);
  qp::ws_free(f.raw);
  // Not a power of two: refused, nothing allocated.
  for (std::size_t bad : {std::size_t{0}, std::size_t{24}}) {
    const qp::AlignedBlock b = qp::ws_aligned(4, 8, bad);
    EXPECT_EQ(b.raw, nullptr) << bad;
  }
  // The smallest size whose sum with the alignment wraps: SIZE_MAX - 63 + 64 comes to 0.
  EXPECT_EQ(qp::ws_aligned(SIZE_MAX - 63, 1, 64).raw, nullptr);
}

TEST(AlignedBlock, TypedFormAndOverflow) {
  qp::Aligned<double> d = qp::ws_aligned<double>(10);
  ASSERT_TRUE(d);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(d.data) % 32, 0u);
  qp::ws_free(d.raw);

  // With a 64-bit size_t, the first product still fits at 2^64 - 8 and only adding 32 wraps it, to
  // 24. SIZE_MAX - 31 wraps to exactly 0, and in the last shape the product itself overflows.
  const Shape overflowing[] = {{SIZE_MAX / 8, 8}, {SIZE_MAX, 1}, {SIZE_MAX - 31, 1}, {SIZE_MAX, 16}};
  for (const Shape &s : overflowing) {
    qp::AlignedBlock b = qp::ws_aligned(s.n, s.elem);
    EXPECT_EQ(b.raw, nullptr) << s.n << " x " << s.elem;
    EXPECT_EQ(b.data, nullptr) << s.n << " x " << s.elem;
  }
  EXPECT_FALSE(qp::ws_aligned<double>(SIZE_MAX / 4));
}

// The large form: below a megabyte the plain form's placement; from it
// on, data on a 2 MiB boundary; either way
// the alignment asked for, one counted allocation, refusal as the plain form.
TEST(AlignedBlock, LargeFormPlacesPanelsOnWholeLargePages) {
  constexpr std::size_t MiB = std::size_t{1} << 20;
  // The limit is judged on the product: MiB / 8 - 1 elements of 8 bytes fall 8 bytes short of a
  // megabyte, one more element reaches it, and MiB elements of size 0 stay small.
  const struct {
    std::size_t n, elem, align;
    bool large;
  } cases[] = {{0, 8, 32, false},           {100, 16, 16, false},   {MiB / 8 - 1, 8, 64, false},
               {MiB / 8, 8, 16, true},      {MiB, 4, 32, true},     {3 * MiB + 5, 1, 16, true},
               {MiB * 7 / 4, 1, 16, true},
               {(4 * MiB) / 16, 16, 64, true}, {MiB, 0, 32, false}};
  for (const auto &c : cases) {
    qp::AlignedBlock b{};
    const long got = qmtest::count_allocations([&] { b = qp::ws_aligned_large(c.n, c.elem, c.align); });
    EXPECT_EQ(got, 1) << c.n << " x " << c.elem;
    ASSERT_NE(b.raw, nullptr) << c.n << " x " << c.elem;
    const auto raw = reinterpret_cast<std::uintptr_t>(b.raw);
    const auto data = reinterpret_cast<std::uintptr_t>(b.data);
    EXPECT_EQ(data % c.align, 0u) << c.n << " x " << c.elem;
    EXPECT_GE(data - raw, 1u);
    EXPECT_LE(data - raw, c.large ? qp::kLargePage : c.align) << c.n << " x " << c.elem;
    if (c.large) EXPECT_EQ(data % qp::kLargePage, 0u) << c.n << " x " << c.elem;
    // The room rounded up to whole pages (where that adds at most a
    // quarter) is writable too (AddressSanitizer checks the end).
    const std::size_t bytes = c.n * c.elem;
    const std::size_t up = (bytes + qp::kLargePage - 1) / qp::kLargePage * qp::kLargePage;
    // For 1.75 MiB, rounding up adds 256 KiB, under the quarter of 448 KiB, so all 2 MiB are
    // written. For 3 MiB + 5 it would add nearly 1 MiB, over the quarter, so only the requested
    // bytes are.
    const std::size_t room = c.large && up - bytes <= bytes / 4 ? up : bytes;
    std::memset(b.data, 0x5a, room);
    qp::ws_free(b.raw);
  }
  qp::Aligned<double> d = qp::ws_aligned_large<double>(MiB / 4, 16);
  ASSERT_TRUE(d);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(d.data) % qp::kLargePage, 0u);
  qp::ws_free(d.raw);
  // The two counts, 32 bytes and 8 MiB, fall on either side of the megabyte limit, so both
  // placements must report a failed allocation.
  for (std::size_t n : {std::size_t{4}, MiB}) {
    qmtest::FailAllocations fail(0);
    EXPECT_EQ(qp::ws_aligned_large(n, 8, 32).raw, nullptr) << n;
  }
  EXPECT_EQ(qp::ws_aligned_large(SIZE_MAX / 8, 8, 32).raw, nullptr);
  for (std::size_t n : {std::size_t{4}, MiB}) EXPECT_EQ(qp::ws_aligned_large(n, 8, 24).raw, nullptr) << n;
}

TEST(Workspace, ZeroBytesStillGivesAPointer) {
  void *p = qp::ws_malloc(0);
  // A null result can therefore be read as failure even for an empty request.
  EXPECT_NE(p, nullptr);
  qp::ws_free(p);
  qp::ws_free(nullptr);
}

TEST(Workspace, FailureSwitchCountsSuccessesThenFailsUntilTurnedOff) {
  for (long successes : {0L, 1L, 3L}) {
    qp::ws_fail_after(successes);
    // Zeroed so that entries beyond the successes stay null, which ws_free accepts in the cleanup
    // loop.
    void *got[3] = {};
    for (long i = 0; i < successes; ++i) {
      got[i] = qp::ws_malloc(16);
      EXPECT_NE(got[i], nullptr) << "allocation " << i << " of " << successes;
    }
    EXPECT_EQ(qp::ws_malloc(16), nullptr) << successes;
    EXPECT_EQ(qp::ws_aligned(4, 8).raw, nullptr) << successes;  // both forms count
    EXPECT_EQ(qp::ws_malloc(16), nullptr) << successes;         // and stay failed
    qp::ws_fail_after(-1);
    void *p = qp::ws_malloc(16);
    EXPECT_NE(p, nullptr);
    qp::ws_free(p);
    for (void *g : got) qp::ws_free(g);
  }
}

TEST(Workspace, AlignedFormConsumesOneSuccess) {
  qp::ws_fail_after(1);
  qp::AlignedBlock b = qp::ws_aligned(4, 8);
  EXPECT_NE(b.data, nullptr);
  // Fails only if the aligned call used up the single success; had it counted twice, b.data would
  // already be null.
  EXPECT_EQ(qp::ws_malloc(8), nullptr);
  qp::ws_fail_after(-1);
  qp::ws_free(b.raw);
}

TEST(Workspace, ScopedSwitchRestoresOnExit) {
  {
    qmtest::FailAllocations fail(0);
    EXPECT_EQ(qp::ws_malloc(8), nullptr);
  }
  void *p = qp::ws_malloc(8);
  EXPECT_NE(p, nullptr);
  qp::ws_free(p);
}

}  // namespace

namespace {

TEST(WorkspaceSwitch, FailsOnlyTheChosenAllocation) {
  void *p[5];
  {
    // The index is zero-based and only that one allocation fails: p[2] is null while p[3] and p[4]
    // succeed, unlike ws_fail_after, which keeps failing.
    qmtest::FailOneAllocation refuse(2);
    for (void *&q : p) q = qp::ws_malloc(16);
  }
  EXPECT_NE(p[0], nullptr);
  EXPECT_NE(p[1], nullptr);
  EXPECT_EQ(p[2], nullptr);
  EXPECT_NE(p[3], nullptr);
  EXPECT_NE(p[4], nullptr);
  for (void *q : p) qp::ws_free(q);
}

TEST(WorkspaceSwitch, CountsTheAllocationsOfACall) {
  const long n = qmtest::count_allocations([] {
    for (int i = 0; i < 3; ++i) qp::ws_free(qp::ws_malloc(8));
    qp::AlignedBlock b = qp::ws_aligned(4, 8);
    qp::ws_free(b.raw);
  });
  // Three plain allocations and one aligned; the frees add nothing to the count.
  EXPECT_EQ(n, 4);
}

}  // namespace
