// Arrays with canaries around them and a record of their first contents, so
// a test can check that a routine wrote only where it may.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

namespace qmtest {

// A buffer of `n` elements of T at an address `shift` bytes past a 64-byte
// boundary (shift 4 puts a double at 4 mod 8), with `guard` canary
// elements on either side. Elements are reached through get/set, which
// work at any alignment.
template <class T>
class Guarded {
 public:
  static constexpr std::size_t kGuard = 16;

  explicit Guarded(std::size_t n, std::size_t shift = 0) : n_(n), shift_(shift) {
    bytes_.resize((n + 2 * kGuard) * sizeof(T) + 64 + shift + 64);
    auto base = reinterpret_cast<std::uintptr_t>(bytes_.data());
    begin_ = reinterpret_cast<unsigned char *>(((base + 63) & ~std::uintptr_t{63}) + shift);
    for (std::size_t i = 0; i < (n + 2 * kGuard) * sizeof(T); ++i)
      begin_[i] = static_cast<unsigned char>(0xA5 ^ (i * 7));
    snapshot();
  }

  // The first element (possibly misaligned for T).
  T *data() { return reinterpret_cast<T *>(begin_ + kGuard * sizeof(T)); }
  const T *data() const { return reinterpret_cast<const T *>(begin_ + kGuard * sizeof(T)); }
  std::size_t size() const { return n_; }

  T get(std::size_t i) const {
    T v;
    std::memcpy(&v, begin_ + (kGuard + i) * sizeof(T), sizeof(T));
    return v;
  }
  void set(std::size_t i, T v) { std::memcpy(begin_ + (kGuard + i) * sizeof(T), &v, sizeof(T)); }

  // Takes the current contents as the ones later checks compare against.
  void snapshot() {
    saved_.assign(begin_, begin_ + (n_ + 2 * kGuard) * sizeof(T));
  }
  T saved(std::size_t i) const {
    T v;
    std::memcpy(&v, saved_.data() + (kGuard + i) * sizeof(T), sizeof(T));
    return v;
  }

  bool guards_intact() const {
    const std::size_t lo = kGuard * sizeof(T), hi = (kGuard + n_) * sizeof(T);
    const std::size_t end = (n_ + 2 * kGuard) * sizeof(T);
    return std::memcmp(begin_, saved_.data(), lo) == 0 &&
           std::memcmp(begin_ + hi, saved_.data() + hi, end - hi) == 0;
  }

  // Indices of elements whose bytes differ from the snapshot.
  std::vector<std::size_t> changed() const {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < n_; ++i)
      if (std::memcmp(begin_ + (kGuard + i) * sizeof(T), saved_.data() + (kGuard + i) * sizeof(T),
                      sizeof(T)) != 0)
        out.push_back(i);
    return out;
  }

  // True when nothing changed outside `allowed` and the guards hold.
  bool only_changed(const std::set<std::size_t> &allowed) const {
    if (!guards_intact()) return false;
    for (std::size_t i : changed())
      if (!allowed.count(i)) return false;
    return true;
  }

 private:
  std::size_t n_, shift_;
  std::vector<unsigned char> bytes_;
  unsigned char *begin_;
  std::vector<unsigned char> saved_;
};

// Indices of a strided vector of n elements as CBLAS stores it (pointer at
// the lowest address, element 0 at the top for negative inc).
inline std::set<std::size_t> strided_indices(long n, long inc) {
  std::set<std::size_t> s;
  long step = inc < 0 ? -inc : inc;
  for (long i = 0; i < n; ++i) s.insert(static_cast<std::size_t>(i * step));
  return s;
}
// Storage needed for such a vector.
inline std::size_t strided_span(long n, long inc) {
  long step = inc < 0 ? -inc : inc;
  return n <= 0 ? 1 : static_cast<std::size_t>((n - 1) * (step == 0 ? 1 : step) + 1);
}
// Offset of element i of a CBLAS-form vector.
inline long cblas_offset(long n, long inc, long i) {
  return inc >= 0 ? i * inc : (n - 1 - i) * -inc;
}

}  // namespace qmtest
