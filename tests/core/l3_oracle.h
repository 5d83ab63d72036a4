// Long-double oracles of the core complex Level 3 operations, shared by
// the leaf and serial driver tests: symmetric and Hermitian products,
// rank-2K updates of a triangle, triangular products and solves.
#pragma once

#include "core/core_util.h"

namespace coretest {

// alpha·A·B + beta·C (left) or alpha·B·A + beta·C, A of order K with its
// upper or lower triangle stored; beta zero does not read C.
template <class T>
LMat symm_want(const Mat<T> &A, int K, bool upper, bool herm, const Mat<T> &B, const Mat<T> &C, T alpha,
               T beta, bool left) {
  const LMat Sy = sym_full(A, K, upper, herm), Bl = LMat::of(B);
  LMat want = scaled(wide(alpha), left ? Sy * Bl : Bl * Sy);
  if (!qm::is_zero(beta)) want = want + scaled(wide(beta), LMat::of(C));
  return want;
}

inline bool in_triangle(bool upper, int i, int j) { return upper ? i <= j : i >= j; }

// The triangle of the N×N C := alpha·op(A)·op(B)' + a2·op(B)·op(A)' +
// beta·C, op(X) = X or X' (trans), ' the transpose (a2 = alpha) or the
// conjugate transpose (herm: a2 = conj(alpha), beta real, diagonal real).
// A beta that is zero (its real part for herm) does not read C.
template <class T>
LMat r2k_want(const Mat<T> &A, const Mat<T> &B, const Mat<T> &C, int N, bool trans, bool herm, bool upper,
              T alpha, T beta) {
  const LMat Al = LMat::of(A), Bl = LMat::of(B);
  const LMat opA = trans ? Al.t(herm) : Al, opB = trans ? Bl.t(herm) : Bl;
  const lcplx al = wide(alpha), a2 = herm ? std::conj(al) : al;
  LMat want = scaled(al, opA * opB.t(herm)) + scaled(a2, opB * opA.t(herm));
  const lcplx be = herm ? lcplx(wide(beta).real()) : wide(beta);
  for (int j = 0; j < N; ++j)
    for (int i = 0; i < N; ++i) {
      if (be != lcplx(0) && in_triangle(upper, i, j)) want(i, j) += be * C.w(i, j);
      if (herm && i == j) want(i, j) = lcplx(want(i, j).real(), 0);
    }
  return want;
}

// alpha·op(A)·B or alpha·B·op(A) (solve: op(A)·X = alpha·B or X·op(A) =
// alpha·B), A a triangle of order K as fill_tri makes it.
template <class T>
LMat tri_want(const Mat<T> &A, int K, bool upper, Trans tr, bool unit, const Mat<T> &B, T alpha, bool left,
              bool solve) {
  const LMat op = tri_op(A, K, upper, tr, unit), Ba = scaled(wide(alpha), LMat::of(B));
  if (!solve) return left ? op * Ba : Ba * op;
  return left ? coretest::solve(op, Ba) : coretest::solve(op.t(false), Ba.t(false)).t(false);
}

// Every diagonal element of C has imaginary part +0.
template <class T>
::testing::AssertionResult real_diagonal(const Mat<T> &C, int N) {
  for (int j = 0; j < N; ++j)
    if (C(j, j).imag != 0 || std::signbit(C(j, j).imag))
      return ::testing::AssertionFailure() << "diagonal " << j << " imaginary part " << C(j, j).imag;
  return ::testing::AssertionSuccess();
}

}  // namespace coretest
