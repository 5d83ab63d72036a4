// Operands and oracles of the complex Level 3 tests: column-major complex
// matrices in guarded buffers, random or small-integer contents, and plain
// long-double products (the front end's row-major view handled by the
// caller through element access).
#pragma once

#include <gtest/gtest.h>

#include <complex>
#include <cstdint>
#include <random>
#include <set>

#include <quelmor/quelmor.h>

#include "support/guarded.h"
#include "support/stored.h"
#include "support/reference.h"

namespace qmtest {

using Z = TVX_zcomplex_t;
using Cf = TVX_ccomplex_t;

// rows x cols stored with leading dimension ld, `shift` bytes past a
// 64-byte boundary (half an element moves it off 16 bytes).
template <class T>
struct CMat : Stored<T> {
  using Stored<T>::Stored;
  using Stored<T>::buf;
  lcplx at(int i, int j) const { return wide(this->get(i, j)); }
  // Random (or small-integer) values in the whole array, padding rows too.
  void fill(std::uint32_t seed, bool ints = false) {
    std::mt19937 g(seed);
    std::uniform_real_distribution<double> d(-1.0, 1.0);
    std::uniform_int_distribution<int> di(-3, 3);
    for (std::size_t i = 0; i < buf.size(); ++i)
      buf.set(i, ints ? make<T>(di(g), di(g)) : make<T>(d(g), d(g)));
    buf.snapshot();
  }
};

// op(X)(r, c) of a column-major X for a CBLAS option.
template <class T>
lcplx op_at(const CMat<T> &X, int trans, int r, int c) {
  if (trans == CblasNoTrans) return X.at(r, c);
  const lcplx v = X.at(c, r);
  return trans == CblasConjTrans ? std::conj(v) : v;
}

// Half an element: puts a complex array 8 (z) or 4 (c) bytes off 16.
template <class T>
constexpr std::size_t kOff = sizeof(T) / 2;

// Tolerance check of one result against the oracle: want, the sum of the
// magnitudes of its terms, and the number of terms.
template <class T>
::testing::AssertionResult near(const T &got, lcplx want, long double mag, long terms, int i,
                                int j) {
  if (close<T>(got, want, mag, terms)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "at (" << i << ", " << j << "): got (" << got.real
                                       << ", " << got.imag << "), want " << want;
}

}  // namespace qmtest
