// A bench operand that starts on a 64-byte boundary. Left to the heap, the
// places of a pair's vectors differ from case to case, and a vector that
// starts between two 32-byte boundaries makes the in-cache Level 1 routines
// up to a fifth slower on this machine, for either library: the figures of
// a pair would then compare placements.
#pragma once

#include <cstdlib>
#include <memory>
#include <new>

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

}  // namespace qmbench
