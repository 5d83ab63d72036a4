// A bench operand that starts on a 64-byte boundary. Left to the heap, the
// places of a pair's vectors differ from case to case, and a vector that
// starts between two 32-byte boundaries makes the in-cache Level 1 routines
// up to a fifth slower on this machine, for either library: the figures of
// a pair would then compare placements.
#pragma once

#include <cstdlib>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace qmbench {

template <class T> class Operand {
 public:
  explicit Operand(std::size_t n)
      : p_(static_cast<T *>(std::aligned_alloc(64, (n * sizeof(T) + 63) / 64 * 64))) {
    if (!p_) throw std::bad_alloc();
  }
  T *data() const { return p_.get(); }

 private:
  struct Free {
    void operator()(T *p) const { std::free(p); }
  };
  std::unique_ptr<T, Free> p_;
};

// The same for the cases of a pair (this library's and the peer's, run one
// after the other): an operand handed back is kept, and the next case that
// asks for one of its size and role gets the same memory. Vectors far past
// the caches otherwise land on other pages in each case, and the pages
// alone move memory-bound figures by a few percent, for either library.
// Only the last few handed back are kept.
class Reuse {
 public:
  struct Block {
    std::size_t bytes = 0;
    unsigned role = 0;
    void *p = nullptr;
  };
  static Block take(std::size_t bytes, unsigned role) {
    auto &kept = pool();
    for (auto it = kept.begin(); it != kept.end(); ++it)
      if (it->bytes == bytes && it->role == role) {
        const Block b = *it;
        kept.erase(it);
        return b;
      }
    void *p = std::aligned_alloc(64, (bytes + 63) / 64 * 64);
    if (!p) throw std::bad_alloc();
    return {bytes, role, p};
  }
  static void give(Block b) {
    auto &kept = pool();
    kept.push_back(b);
    if (kept.size() > 3) {
      std::free(kept.front().p);
      kept.erase(kept.begin());
    }
  }

 private:
  struct Kept : std::vector<Block> {
    ~Kept() {
      for (const Block &b : *this) std::free(b.p);
    }
  };
  static Kept &pool() {
    static Kept kept;
    return kept;
  }
};

template <class T> class ReusedOperand {
 public:
  ReusedOperand(std::size_t n, unsigned role) : b_(Reuse::take(n * sizeof(T), role)) {}
  ReusedOperand(ReusedOperand &&o) noexcept : b_(std::exchange(o.b_, {})) {}
  ReusedOperand(const ReusedOperand &) = delete;
  ReusedOperand &operator=(const ReusedOperand &) = delete;
  ~ReusedOperand() {
    if (b_.p) Reuse::give(b_);
  }
  T *data() const { return static_cast<T *>(b_.p); }

 private:
  Reuse::Block b_;
};

}  // namespace qmbench
