// Operands and oracles of the complex triangular Level 3 tests: the 24
// cases, triangles whose unread parts hold NaN, and long-double products
// of op(A) with B seen in either storage order.
#pragma once

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "level3_complex/cl3_util.h"

namespace qmtest {

struct CTriCase {
  int side, uplo, trans, diag;
  bool left() const { return side == CblasLeft; }
  std::string name() const {
    return std::string(left() ? "L" : "R") + (uplo == CblasUpper ? "U" : "L") +
           (trans == CblasNoTrans ? "N" : trans == CblasTrans ? "T" : "C") +
           (diag == CblasUnit ? "U" : "N");
  }
};

inline std::vector<CTriCase> all_ccases() {
  std::vector<CTriCase> v;
  for (int s : {CblasLeft, CblasRight})
    for (int u : {CblasUpper, CblasLower})
      for (int t : {CblasNoTrans, CblasTrans, CblasConjTrans})
        for (int d : {CblasUnit, CblasNonUnit}) v.push_back({s, u, t, d});
  return v;
}

// A matrix as the front end sees it: element (i, j) of a row- or
// column-major array.
template <class T>
struct Viewed {
  T *p;
  int ld;
  bool row;
  T &operator()(int i, int j) const {
    return row ? p[static_cast<std::size_t>(i) * ld + j] : p[i + static_cast<std::size_t>(j) * ld];
  }
};

// Triangle of order n in the user's view: stored part random (diagonal
// away from zero), the rest NaN, and NaN on a unit diagonal.
template <class T>
void fill_tri(Viewed<T> A, int n, const CTriCase &c, std::uint32_t seed) {
  std::mt19937 g(seed);
  std::uniform_real_distribution<double> r(-1.0, 1.0);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const bool stored = c.uplo == CblasUpper ? i <= j : i >= j;
      T v = make<T>(nan, nan);
      if (i == j)
        v = c.diag == CblasUnit ? v : make<T>(2 + r(g), r(g));
      else if (stored)
        v = make<T>(r(g) / std::sqrt(double(n)), r(g) / std::sqrt(double(n)));
      A(i, j) = v;
    }
}

// op(A)(r, k) with the unread parts as zero and a unit diagonal as one.
template <class T>
lcplx op_tri(Viewed<T> A, const CTriCase &c, int r, int k) {
  if (r == k) {
    if (c.diag == CblasUnit) return 1;
    return c.trans == CblasConjTrans ? std::conj(wide(A(r, r))) : wide(A(r, r));
  }
  const int i = c.trans == CblasNoTrans ? r : k, j = c.trans == CblasNoTrans ? k : r;
  if (c.uplo == CblasUpper ? i > j : i < j) return 0;
  const lcplx v = wide(A(i, j));
  return c.trans == CblasConjTrans ? std::conj(v) : v;
}

// (op(A) * X)(i, j) or (X * op(A))(i, j) and the magnitude of its terms.
template <class T>
lcplx tri_product(Viewed<T> A, const CTriCase &c, Viewed<T> X, int M, int N, int i, int j,
                  long double &mag) {
  lcplx s = 0;
  mag = 0;
  const int K = c.left() ? M : N;
  for (int k = 0; k < K; ++k) {
    const lcplx t = c.left() ? op_tri(A, c, i, k) * wide(X(k, j)) : wide(X(i, k)) * op_tri(A, c, k, j);
    s += t, mag += std::abs(t);
  }
  return s;
}

}  // namespace qmtest
