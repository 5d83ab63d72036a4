// Operands and oracles for the GEMM tests: column-major matrices in guarded
// buffers, filled with small integers (every partial sum exact in any
// order) or random values, and a plain long-double product.
#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "support/guarded.h"
#include "support/stored.h"

namespace qmtest {

// A stored rows x cols matrix with leading dimension ld at a byte shift.
template <class T>
using Mat = Stored<T>;

template <class T>
void fill_ints(Mat<T> &m, std::uint32_t seed, int range = 3) {
  std::mt19937 g(seed);
  std::uniform_int_distribution<int> d(-range, range);
  for (int j = 0; j < m.cols; ++j)
    for (int i = 0; i < m.rows; ++i) m.set(i, j, T(d(g)));
  m.buf.snapshot();
}

template <class T>
void fill_random(Mat<T> &m, std::uint32_t seed) {
  std::mt19937 g(seed);
  std::uniform_real_distribution<double> d(-1.0, 1.0);
  for (int j = 0; j < m.cols; ++j)
    for (int i = 0; i < m.rows; ++i) m.set(i, j, T(d(g)));
  m.buf.snapshot();
}

// op(X)(r, c) of a stored matrix.
template <class T>
T op_at(const Mat<T> &x, bool trans, int r, int c) {
  return trans ? x.get(c, r) : x.get(r, c);
}

// alpha*op(A)*op(B) + beta*C0 in long double; beta 0 ignores C0.
template <class T>
std::vector<long double> oracle(bool ta, bool tb, int M, int N, int K, T alpha, const Mat<T> &A,
                                const Mat<T> &B, T beta, const Mat<T> &C0) {
  std::vector<long double> out(static_cast<std::size_t>(M) * N);
  for (int j = 0; j < N; ++j)
    for (int i = 0; i < M; ++i) {
      long double s = 0;
      for (int k = 0; k < K; ++k)
        s += static_cast<long double>(op_at(A, ta, i, k)) * op_at(B, tb, k, j);
      long double v = static_cast<long double>(alpha) * s;
      if (beta != T(0)) v += static_cast<long double>(beta) * C0.buf.saved(i + static_cast<std::size_t>(j) * C0.ld);
      out[i + static_cast<std::size_t>(j) * M] = v;
    }
  return out;
}

}  // namespace qmtest
