// Operands and oracles of the triangular Level 3 tests.
//
// Exact data: A with small integers off the diagonal and +-1, +-2 on it,
// X small integers and alpha a power of two, so a solve's reciprocals,
// every partial sum and every product are exact whatever the order: TRSM
// must give X back bit for bit, TRMM the integer product.
#pragma once

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <quelmor/quelmor.h>

#include "level3/gemm_util.h"

namespace qmtest {

struct TriCase {
  int side, uplo, trans, diag;
  bool left() const { return side == CblasLeft; }
  std::string name() const {
    return std::string(left() ? "L" : "R") + (uplo == CblasUpper ? "U" : "L") +
           (trans == CblasNoTrans ? "N" : "T") + (diag == CblasUnit ? "U" : "N");
  }
};

inline std::vector<TriCase> all_cases() {
  std::vector<TriCase> v;
  for (int s : {CblasLeft, CblasRight})
    for (int u : {CblasUpper, CblasLower})
      for (int t : {CblasNoTrans, CblasTrans})
        for (int d : {CblasUnit, CblasNonUnit}) v.push_back({s, u, t, d});
  return v;
}

// A column-major matrix in a guarded buffer.
template <class T>
using TMat = Mat<T>;

// Triangular A of order n: the unstored triangle holds NaN (and so does
// the diagonal of a unit case), so reading it shows in the result.
template <class T>
void fill_triangle(TMat<T> &A, const TriCase &c, std::uint32_t seed, bool exact) {
  std::mt19937 g(seed);
  std::uniform_int_distribution<int> off(-2, 2);
  std::uniform_real_distribution<double> r(-1.0, 1.0);
  const int n = A.rows;
  const T nan = std::numeric_limits<T>::quiet_NaN();
  static const T diags[] = {1, 2, -1, -2};
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const bool stored = c.uplo == CblasUpper ? i <= j : i >= j;
      T v = nan;
      if (i == j)
        v = c.diag == CblasUnit ? nan : exact ? diags[g() % 4] : T(2 + r(g));
      else if (stored)
        // Off-diagonal: exact data kept sparse so long sums stay small.
        v = exact ? (g() % 4 == 0 ? T(off(g)) : T(0)) : T(r(g) / n);
      A.set(i, j, v);
    }
  A.buf.snapshot();
}

template <class T>
void fill_matrix(TMat<T> &B, std::uint32_t seed, bool exact) {
  std::mt19937 g(seed);
  std::uniform_int_distribution<int> d(-3, 3);
  std::uniform_real_distribution<double> r(-1.0, 1.0);
  for (int j = 0; j < B.cols; ++j)
    for (int i = 0; i < B.rows; ++i) B.set(i, j, exact ? T(d(g)) : T(r(g)));
  B.buf.snapshot();
}

// op(A)(i, k), the diagonal as one for a unit case, the other triangle 0.
template <class T>
long double op_a(const TMat<T> &A, const TriCase &c, int i, int k) {
  const int r = c.trans == CblasNoTrans ? i : k, col = c.trans == CblasNoTrans ? k : i;
  if (r == col) return c.diag == CblasUnit ? 1.0L : A.get(r, r);
  const bool stored = c.uplo == CblasUpper ? r < col : r > col;
  return stored ? A.get(r, col) : 0.0L;
}

// alpha*op(A)*X (Left) or alpha*X*op(A) (Right), X m x n.
template <class T>
std::vector<long double> tri_product(const TMat<T> &A, const TriCase &c, const TMat<T> &X,
                                     long double alpha) {
  const int m = X.rows, n = X.cols;
  std::vector<long double> out(static_cast<std::size_t>(m) * n);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < m; ++i) {
      long double s = 0;
      if (c.left())
        for (int k = 0; k < m; ++k) s += op_a(A, c, i, k) * X.get(k, j);
      else
        for (int k = 0; k < n; ++k) s += X.get(i, k) * op_a(A, c, k, j);
      out[i + static_cast<std::size_t>(j) * m] = alpha * s;
    }
  return out;
}

}  // namespace qmtest
