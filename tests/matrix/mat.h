// Guarded column-major matrices for the matrix-routine tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>

#include "common/defs.h"
#include "support/guarded.h"
#include "support/stored.h"
#include "support/reference.h"

namespace mt {

using qm::ccomplex;
using qm::zcomplex;
using qmtest::make;
using qmtest::same_bits;
template <class T>
using real_t = qmtest::real_t<T>;
template <class T>
inline constexpr bool cplx = qmtest::is_cplx_v<T>;

using AllTypes = ::testing::Types<float, double, ccomplex, zcomplex>;
using ComplexTypes = ::testing::Types<ccomplex, zcomplex>;

template <class T>
T nan_elem() {
  const auto q = std::numeric_limits<real_t<T>>::quiet_NaN();
  return make<T>(q, q);
}

// An m x n matrix with leading dimension ld in a guarded buffer, filled
// with random values; the rows from m to ld-1 are padding that no routine
// may touch.
template <class T>
class Mat {
 public:
  Mat(int m, int n, int ld, unsigned seed = 1) : s_(m, n, ld) {
    auto v = qmtest::random_vector<T>(s_.buf.size(), seed);
    for (std::size_t k = 0; k < v.size(); ++k) s_.buf.set(k, v[k]);
    s_.buf.snapshot();
  }
  T *p() { return s_.data(); }
  std::size_t at(int i, int j) const { return s_.index(i, j); }
  T get(int i, int j) const { return s_.get(i, j); }
  T old(int i, int j) const { return s_.saved(i, j); }
  void set(int i, int j, T v) { s_.set(i, j, v); }
  void snapshot() { s_.buf.snapshot(); }
  // The elements (i, j) of the m x n matrix for which in(i, j) holds.
  std::set<std::size_t> where(const std::function<bool(int, int)> &in) const {
    std::set<std::size_t> s;
    for (int j = 0; j < s_.cols; ++j)
      for (int i = 0; i < s_.rows; ++i)
        if (in(i, j)) s.insert(at(i, j));
    return s;
  }
  std::set<std::size_t> all() const { return s_.block(); }
  bool only_changed(const std::set<std::size_t> &s) const { return s_.buf.only_changed(s); }
  bool untouched() const { return s_.buf.only_changed({}); }
  int m() const { return s_.rows; }
  int n() const { return s_.cols; }
  int ld() const { return s_.ld; }

 private:
  qmtest::Stored<T> s_;
};

// Bit equality, except that any NaN matches any NaN: which operand's NaN
// an operation passes on is up to the compiler's operand order.
template <class T>
bool same_value(const T &a, const T &b) {
  auto part = [](auto x, auto y) { return (std::isnan(x) && std::isnan(y)) || same_bits(x, y); };
  if constexpr (cplx<T>)
    return part(a.real, b.real) && part(a.imag, b.imag);
  else
    return part(a, b);
}

// Scalar argument in the form the routine of precision T takes it.
template <class T>
auto arg(const T &v) {
  if constexpr (cplx<T>)
    return &v;
  else
    return v;
}

// Complex products written out in the order the routines use.
template <class T>
T mul(const T &b, const T &c) {
  if constexpr (cplx<T>)
    return T{c.real * b.real - c.imag * b.imag, c.imag * b.real + c.real * b.imag};
  else
    return b * c;
}

}  // namespace mt
