// The limits every threaded routine applies to a requested thread count.
#pragma once

namespace qm {

// Most POSIX threads or tasks one call creates, whatever the thread count
// says: a huge QUELMOR_MAXIMUM_THREADS must not exhaust the process.
inline constexpr int kMaxThreadsPerCall = 256;

// A requested thread count as a driver may use it: at least 1, at most
// kMaxThreadsPerCall. Takes any integer count (int or unsigned) unchanged.
constexpr int usable_threads(long long requested) {
  if (requested < 1) return 1;
  return requested > kMaxThreadsPerCall ? kMaxThreadsPerCall : static_cast<int>(requested);
}

}  // namespace qm
