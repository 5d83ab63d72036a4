#include "platform/workspace.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace qm::platform {

namespace {
std::atomic<long> fail_countdown{-1};
// Whether the refusal at count 0 is the only one (ws_fail_nth).
std::atomic<bool> fail_once{false};
std::atomic<long> allocations{0};

bool should_fail() {
  allocations.fetch_add(1, std::memory_order_relaxed);
  long c = fail_countdown.load(std::memory_order_relaxed);
  while (c >= 0) {
    if (c == 0) {
      if (!fail_once.load(std::memory_order_relaxed)) return true;
      // Only one caller may take the single refusal.
      if (fail_countdown.compare_exchange_weak(c, -1, std::memory_order_relaxed)) return true;
      continue;
    }
    if (fail_countdown.compare_exchange_weak(c, c - 1, std::memory_order_relaxed)) return false;
  }
  return false;
}
}  // namespace

void *ws_malloc(std::size_t bytes) {
  if (should_fail()) return nullptr;
  return std::malloc(bytes == 0 ? 1 : bytes);
}

void ws_free(void *p) { std::free(p); }

AlignedBlock ws_aligned(std::size_t n, std::size_t elem, std::size_t align) {
  if (align == 0 || (align & (align - 1)) != 0) return {};
  if (elem != 0 && n > (SIZE_MAX - align) / elem) return {};
  void *raw = ws_malloc(n * elem + align);
  if (raw == nullptr) return {};
  auto up = (reinterpret_cast<std::uintptr_t>(raw) + align) & ~std::uintptr_t{align - 1};
  return {raw, reinterpret_cast<void *>(up)};
}

AlignedBlock ws_aligned_large(std::size_t n, std::size_t elem, std::size_t align) {
  constexpr std::size_t kLargeFrom = std::size_t{1} << 20;
  if (align == 0 || (align & (align - 1)) != 0 || align > kLargePage || elem == 0 ||
      n > SIZE_MAX / 2 / elem || n * elem < kLargeFrom)
    return ws_aligned(n, elem, align);
  // A large page is zeroed whole at its first touch: the room is rounded
  // up to whole pages only where that adds at most a quarter; otherwise
  // only the pages the buffer fills are advised and its tail stays small
  // (a tile worker's panel of just over a megabyte on many threads).
  const std::size_t bytes = n * elem, up = (bytes + kLargePage - 1) / kLargePage * kLargePage;
  const std::size_t whole = up - bytes <= bytes / 4 ? up : bytes / kLargePage * kLargePage;
  AlignedBlock b = ws_aligned(std::max(whole, bytes), 1, kLargePage);
  // Only advice: refused, the buffer is the same memory in small pages.
  if (b.data && whole) madvise(b.data, whole, MADV_HUGEPAGE);
  return b;
}

void ws_fail_after(long successes) {
  fail_once.store(false, std::memory_order_relaxed);
  fail_countdown.store(successes < 0 ? -1 : successes, std::memory_order_relaxed);
}

void ws_fail_nth(long skip) {
  fail_once.store(true, std::memory_order_relaxed);
  fail_countdown.store(skip < 0 ? -1 : skip, std::memory_order_relaxed);
}

long ws_allocation_count() { return allocations.load(std::memory_order_relaxed); }
void ws_reset_allocation_count() { allocations.store(0, std::memory_order_relaxed); }

}  // namespace qm::platform
