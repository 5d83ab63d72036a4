// Test support for the generated kernels: operands that end at an
// unreadable page (a read past the last element faults), C with canaries,
// and one call compared bit for bit with an oracle run on a copy of C.
#pragma once

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "oracle.h"
#include "support/guarded.h"

namespace qmtest::gen {

// n elements before a PROT_NONE page: they start on an `align` boundary
// plus `shift` bytes, and end at the page when that leaves no gap (align
// sizeof(T) and shift 0 always do).
template <class T>
class PageEnd {
 public:
  PageEnd(std::size_t n, std::size_t align, std::size_t shift) {
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t body = (n * sizeof(T) + align + page - 1) / page * page;
    bytes_ = body + page;
    void *m = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    EXPECT_NE(m, MAP_FAILED);
    base_ = static_cast<unsigned char *>(m);
    mprotect(base_ + body, page, PROT_NONE);
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(base_ + body);
    data_ = reinterpret_cast<T *>(((end - n * sizeof(T)) & ~(std::uintptr_t{align} - 1)) - shift);
  }
  ~PageEnd() { munmap(base_, bytes_); }
  PageEnd(const PageEnd &) = delete;
  PageEnd &operator=(const PageEnd &) = delete;
  T *data() { return data_; }

 private:
  unsigned char *base_;
  std::size_t bytes_;
  T *data_;
};

// Random value of magnitude 2^-20 to 2^20, random sign.
template <class T>
T value(std::mt19937_64 &g) {
  std::uniform_real_distribution<double> m(1.0, 2.0);
  std::uniform_int_distribution<int> e(-20, 20);
  return static_cast<T>((g() & 1 ? -1 : 1) * std::ldexp(m(g), e(g)));
}

template <class T>
using Kernel = TVX_mmkern_t<T>;

// What the kernel is passed, beside the data's own layout: fixed-size
// kernels get garbage in the arguments they must not read.
template <class T>
struct Passed {
  int M = -1, N = -1, K = -1, lda = -1, ldb = -1;  // -1: the layout's value
  T alpha = T(1);
};

// Fills A, B and C, runs the kernel and the model, and compares all of C's
// buffer (rows past M and canaries included) bit for bit. `edit` may set
// special values before the run.
template <class T>
struct Case {
  Layout l;
  T beta = T(1);
  Passed<T> passed{};
  // A and B start 16-aligned (plus a shift) or end exactly at the guard.
  bool exact_end = false;
  std::size_t a_shift = 0, b_shift = 0;
  std::uint64_t seed = 1;
  std::function<void(T *A, T *B, T *C)> edit{};
  bool nan_positions_only = false;

  // Split blocks: the second (real) plane this far after the first.
  idx offA = 0, offB = 0;

  std::size_t a_count() const { return l.M > 0 && l.K > 0 ? std::size_t(offA + (l.M - 1) * l.pa + l.K) : 0; }
  std::size_t b_count() const { return l.N > 0 && l.K > 0 ? std::size_t(offB + (l.N - 1) * l.pb + l.K) : 0; }
  std::size_t c_count() const { return std::size_t(l.cs * (l.ldc * (l.N > 0 ? l.N : 0) + 3)); }

  using Model = std::function<void(const Layout &, const T *, const T *, T, T *)>;

  // kern: the kernel under test; model: the oracle, run on a copy of C.
  void check(Kernel<T> *kern, const Model &model, const char *what) const {
    const std::size_t align = exact_end ? sizeof(T) : 16;
    PageEnd<T> A(a_count(), align, a_shift), B(b_count(), align, b_shift);
    T *a = A.data(), *b = B.data();
    std::mt19937_64 g(seed);
    for (std::size_t i = 0; i < a_count(); ++i) a[i] = value<T>(g);
    for (std::size_t i = 0; i < b_count(); ++i) b[i] = value<T>(g);
    Guarded<T> C(c_count());
    for (std::size_t i = 0; i < c_count(); ++i) C.set(i, value<T>(g));
    if (edit) {
      std::vector<T> c(c_count());
      for (std::size_t i = 0; i < c.size(); ++i) c[i] = C.get(i);
      edit(a, b, c.data());
      for (std::size_t i = 0; i < c.size(); ++i) C.set(i, c[i]);
    }
    C.snapshot();
    std::vector<T> want(c_count());
    for (std::size_t i = 0; i < want.size(); ++i) want[i] = C.get(i);
    model(l, a, b, beta, want.data());
    auto pick = [](int p, idx v) { return p == -1 ? int(v) : p; };
    kern(pick(passed.M, l.M), pick(passed.N, l.N), pick(passed.K, l.K), passed.alpha, a,
         pick(passed.lda, l.pa), b, pick(passed.ldb, l.pb), beta, C.data(), int(l.ldc));
    ASSERT_TRUE(C.guards_intact()) << what;
    for (std::size_t i = 0; i < want.size(); ++i) {
      const T got = C.get(i);
      if (nan_positions_only && (std::isnan(got) || std::isnan(want[i]))) {
        ASSERT_EQ(std::isnan(got), std::isnan(want[i])) << what << " element " << i;
        continue;
      }
      ASSERT_EQ(std::memcmp(&got, &want[i], sizeof(T)), 0)
          << what << " M=" << l.M << " N=" << l.N << " K=" << l.K << " element " << i
          << " got " << got << " want " << want[i];
    }
  }
};

template <class T>
auto chain_of(Start s) {
  return [s](const Layout &l, const T *A, const T *B, T beta, T *C) { chain_oracle<T>(s, l, A, B, beta, C); };
}
inline auto lane4_of(Finish f) {
  return [f](const Layout &l, const float *A, const float *B, float beta, float *C) {
    lane4_oracle(f, l, A, B, beta, C);
  };
}

// The shape table of the tests: M and N around the block size NB.
inline std::vector<int> m_sizes(int nb) { return {0, 1, 2, 3, 4, 5, 7, 8, 9, 13, nb - 1, nb}; }
inline std::vector<int> n_sizes(int nb) { return {0, 1, 2, 3, 5, nb - 1}; }

}  // namespace qmtest::gen
