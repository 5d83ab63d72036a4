// Operands and oracles for the symmetric Level 3 tests: guarded
// column-major matrices (level3/gemm_util.h), long-double reference
// updates, and checks that only one triangle changed.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "../level3/gemm_util.h"

namespace qmtest {

// Indices of the Uplo triangle (diagonal included) of an n x n matrix.
template <class T>
std::set<std::size_t> triangle(const Mat<T> &C, bool upper) {
  std::set<std::size_t> s;
  for (int j = 0; j < C.cols; ++j)
    for (int i = upper ? 0 : j; i < (upper ? j + 1 : C.rows); ++i)
      s.insert(i + static_cast<std::size_t>(j) * C.ld);
  return s;
}

// Fills the strict other triangle with NaN (the sentinels the routines
// must neither read into the result nor write) and takes the snapshot.
template <class T>
void nan_other_triangle(Mat<T> &C, bool upper) {
  for (int j = 0; j < C.cols; ++j)
    for (int i = 0; i < C.rows; ++i)
      if (upper ? i > j : i < j) C.set(i, j, std::numeric_limits<T>::quiet_NaN());
  C.buf.snapshot();
}

// The rank-2k update of the triangle: alpha*(L*R + R'*L') + beta*C0 with
// L*R = X*Y^T (no transpose) or X^T*Y; Y = X gives the rank-K update (and
// then only one product is taken, as SYRK computes it).
template <class T>
long double rank2k_ref(bool trans, int K, T alpha, const Mat<T> &X, const Mat<T> &Y, T beta,
                       const Mat<T> &C0, int i, int j, bool two) {
  long double s = 0;
  for (int k = 0; k < K; ++k) {
    const long double xi = op_at(X, trans, i, k), yj = op_at(Y, trans, j, k);
    s += xi * yj;
    if (two) s += static_cast<long double>(op_at(Y, trans, i, k)) * op_at(X, trans, j, k);
  }
  long double v = static_cast<long double>(alpha) * s;
  if (beta != T(0)) v += static_cast<long double>(beta) * C0.buf.saved(i + static_cast<std::size_t>(j) * C0.ld);
  return v;
}

// Exact comparison of the triangle against the oracle plus the sentinel
// check; at most a few failures reported.
template <class T, class Ref>
void expect_triangle(const Mat<T> &C, bool upper, Ref ref) {
  int bad = 0;
  for (int j = 0; j < C.cols && bad < 5; ++j)
    for (int i = upper ? 0 : j; i < (upper ? j + 1 : C.rows) && bad < 5; ++i) {
      const T got = C.get(i, j), want = static_cast<T>(ref(i, j));
      if (!(got == want) && !(std::isnan(got) && std::isnan(want))) {
        ADD_FAILURE() << "C(" << i << "," << j << ") = " << got << ", expected " << want;
        ++bad;
      }
    }
  EXPECT_TRUE(C.buf.only_changed(triangle(C, upper))) << "outside the triangle";
}

}  // namespace qmtest
