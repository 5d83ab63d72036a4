// Workspace of the core engine: malloc of the size needed plus 32 bytes,
// used from the first multiple of 32 strictly above the address returned,
// freed before the routine that took it returns. Sizes are formed in
// 64 bits and checked against the routine's cap before anything is asked
// for, so a size that does not fit is a refusal, never a short buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

#include "platform/workspace.h"

namespace qm::core {

inline constexpr std::size_t kMiB = std::size_t{1} << 20;

// a·b + c in bytes, or SIZE_MAX when it does not fit (which every cap
// refuses).
constexpr std::size_t bytes_of(std::size_t a, std::size_t b, std::size_t c = 0) {
  constexpr std::size_t top = std::numeric_limits<std::size_t>::max();
  if (a != 0 && b > (top - c) / a) return top;
  return a * b + c;
}

// One block of workspace, owned for the scope of a call.
class Work {
 public:
  Work() = default;
  // `bytes` usable bytes (the 32 of slack are added here).
  explicit Work(std::size_t bytes) { take(bytes); }
  ~Work() { release(); }
  Work(const Work &) = delete;
  Work &operator=(const Work &) = delete;

  bool take(std::size_t bytes) {
    release();
    platform::AlignedBlock b = platform::ws_aligned(bytes, 1, 32);
    raw_ = b.raw;
    data_ = b.data;
    return data_ != nullptr;
  }
  void release() {
    if (raw_) platform::ws_free(raw_);
    raw_ = data_ = nullptr;
  }
  explicit operator bool() const { return data_ != nullptr; }
  template <class R>
  R *as() const {
    return static_cast<R *>(data_);
  }

 private:
  void *raw_ = nullptr;
  void *data_ = nullptr;
};

}  // namespace qm::core
