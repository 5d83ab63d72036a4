// All workspace of the library comes from here, so tests can make it fail.
#pragma once

#include <cstddef>

namespace qm::platform {

// malloc of `bytes`; null on failure or when the test switch says so.
void *ws_malloc(std::size_t bytes);
void ws_free(void *p);

// The aligned-buffer form: n elements of `elem` bytes taken as
// malloc(n * elem + align) and used from the next `align`-byte boundary
// above the returned pointer (1 to align bytes up). `align` is a power of
// two: 32 for the SSE buffers of today, 64 for wider panels. Null when the
// size overflows or the allocation fails. Free through `raw`.
inline constexpr std::size_t kWorkspaceAlign = 32;
struct AlignedBlock {
  void *raw = nullptr;
  void *data = nullptr;
};
AlignedBlock ws_aligned(std::size_t n, std::size_t elem, std::size_t align = kWorkspaceAlign);

template <class T>
struct Aligned {
  void *raw = nullptr;
  T *data = nullptr;
  explicit operator bool() const { return data != nullptr; }
};
template <class T>
Aligned<T> ws_aligned(std::size_t n, std::size_t align = kWorkspaceAlign) {
  AlignedBlock b = ws_aligned(n, sizeof(T), align);
  return {b.raw, static_cast<T *>(b.data)};
}

// The form for panels of a megabyte or more: as ws_aligned, but placed
// on a 2 MiB boundary, its whole 2 MiB pages (the last one rounded up
// where that adds at most a quarter) offered to the kernel as huge pages, so
// a panel walked beside a large C takes a few TLB entries rather than
// hundreds and a call faults in a few pages (one thread, alternated runs
// on a busy machine: ztrmm and ztrsm at 600 and 1024 2-4% faster, zherk
// and zgemm 0-3%).
// Smaller buffers are ws_aligned's. The one allocation is counted and
// refused as ws_aligned's.
inline constexpr std::size_t kLargePage = std::size_t{2} << 20;
AlignedBlock ws_aligned_large(std::size_t n, std::size_t elem, std::size_t align);
template <class T>
Aligned<T> ws_aligned_large(std::size_t n, std::size_t align = kWorkspaceAlign) {
  AlignedBlock b = ws_aligned_large(n, sizeof(T), align);
  return {b.raw, static_cast<T *>(b.data)};
}

// Test switches. ws_fail_after: after `successes` more allocations
// succeed, every later one fails. ws_fail_nth: the allocation after `skip`
// more successes fails, and only that one. A negative value turns failures
// off (the default); setting one switch clears the other.
void ws_fail_after(long successes);
void ws_fail_nth(long skip);

// Allocations made since the count was last reset (tests size their
// refusal tables from it).
long ws_allocation_count();
void ws_reset_allocation_count();

}  // namespace qm::platform
