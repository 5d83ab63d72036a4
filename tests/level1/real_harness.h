// Test harness for the real Level 1 routines: vectors in guarded storage
// at chosen byte shifts, and the table of lengths, strides and shifts over
// which every fast path is compared with a plain model.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/guarded.h"
#include "support/reference.h"

namespace qmtest {

// A CBLAS-form vector of n elements at stride inc, random contents.
template <class T> struct TestVec {
  long n, inc;
  Guarded<T> g;
  TestVec(long n_, long inc_, std::size_t shift, unsigned seed)
      : n(n_), inc(inc_), g(strided_span(n_, inc_), shift) {
    auto v = random_vector<T>(g.size(), seed);
    for (std::size_t i = 0; i < g.size(); ++i) g.set(i, v[i]);
    g.snapshot();
  }
  T *p() { return g.data(); }
  // Storage contents, for a model to work on.
  std::vector<T> storage() const {
    std::vector<T> s(g.size());
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = g.get(i);
    return s;
  }
  std::size_t at(long i) const { return static_cast<std::size_t>(cblas_offset(n, inc, i)); }
  // Storage equal, bit for bit, to `want`, and guards intact.
  ::testing::AssertionResult matches(const std::vector<T> &want) const {
    if (!g.guards_intact()) return ::testing::AssertionFailure() << "guard zone changed";
    for (std::size_t i = 0; i < want.size(); ++i)
      if (!same_bits(g.get(i), want[i]))
        return ::testing::AssertionFailure()
               << "storage element " << i << ": got " << g.get(i) << ", want " << want[i];
    return ::testing::AssertionSuccess();
  }
};

// Of a single- and a double-precision routine, the one of T's precision.
template <class T, class S, class D> constexpr auto pick(S s, D d) {
  if constexpr (std::is_same_v<T, float>) return s;
  else return d;
}

struct PathCase {
  long n;
  int incx, incy;
  std::size_t shx, shy;  // byte shifts past a 64-byte boundary
  std::string name() const {
    return "n=" + std::to_string(n) + " incx=" + std::to_string(incx) + " incy=" +
           std::to_string(incy) + " shx=" + std::to_string(shx) + " shy=" + std::to_string(shy);
  }
};

// Lengths around the vector thresholds, shifts of 0 to 3 floats or of 0
// and 1 double (and a double at 4 mod 8), so every count of elements
// peeled before a 16-byte boundary occurs; unit, reversed, strided and
// zero strides.
template <class T> std::vector<PathCase> path_cases(bool with_zero_strides = true) {
  const long ns[] = {0, -1, 1, 7, 8, 9, 15, 16, 17, 33, 1000};
  std::vector<int> incs = {1, -1, 2, -3};
  if (with_zero_strides) incs.push_back(0);
  std::vector<std::size_t> shifts = {0, sizeof(T)};
  if (sizeof(T) == 8) shifts.push_back(4);
  else shifts.insert(shifts.end(), {2 * sizeof(T), 3 * sizeof(T)});
  std::vector<PathCase> out;
  for (long n : ns)
    for (int ix : incs)
      for (int iy : incs)
        for (std::size_t sx : shifts)
          for (std::size_t sy : shifts) out.push_back({n, ix, iy, sx, sy});
  return out;
}

// Applies op(x_i, y_i) to element pairs in element order, as the plain
// loop does (a zero stride meets the same element at every step).
template <class T, class Op>
void model_pairs(long n, std::vector<T> &x, long incx, std::vector<T> &y, long incy, Op op) {
  for (long i = 0; i < n; ++i)
    op(x[static_cast<std::size_t>(cblas_offset(n, incx, i))],
       y[static_cast<std::size_t>(cblas_offset(n, incy, i))]);
}

// Runs `call` over the whole table and checks both vectors, bit for bit,
// against model_pairs with `op`. Stops at the first failing case.
template <class T, class Call, class Op>
void check_pairs(Call call, Op op, bool with_zero_strides = true) {
  unsigned seed = 1;
  for (const PathCase &c : path_cases<T>(with_zero_strides)) {
    TestVec<T> x(c.n, c.incx, c.shx, seed++), y(c.n, c.incy, c.shy, seed++);
    auto wx = x.storage(), wy = y.storage();
    model_pairs(c.n, wx, c.incx, wy, c.incy, op);
    call(static_cast<int>(c.n), x.p(), c.incx, y.p(), c.incy);
    EXPECT_TRUE(x.matches(wx)) << "x, " << c.name();
    EXPECT_TRUE(y.matches(wy)) << "y, " << c.name();
    if (::testing::Test::HasFailure()) return;
  }
}

}  // namespace qmtest
