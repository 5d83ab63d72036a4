// Scalar models for the copy-to-block engine's tests: where the split
// layout puts a value, what a copy stores, and a long-double GEMM oracle.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include <quelmor/types.h>

#include "core/copy_to_block.h"
#include "support/reference.h"

namespace qmtest::core {

using idx = std::ptrdiff_t;
using qmtest::lcplx;

template <class T>
inline constexpr int kNB = sizeof(T) == 8 ? 80 : 52;

// Position of the imaginary part of value k of K-vector v in a split copy
// of L K-vectors of depth K (the real part is `plane` further).
struct Where {
  idx imag, plane;
};
inline Where split_position(int NB, idx L, idx K, idx v, idx k) {
  const idx p = v / NB, i = v % NB, q = k / NB, c = k % NB;
  const idx r = std::min<idx>(NB, L - NB * p);
  const idx kb = q < K / NB ? NB : K % NB;
  return {2 * NB * K * p + 2 * NB * r * q + i * kb + c, r * kb};
}

enum class Cls { One, Real, Cplx };

// What a copy stores for x, as (real, imaginary).
template <class R, class T>
std::pair<R, R> stored(const T &x, bool conj, Cls cls, const T &alpha) {
  const R xr = x.real, xi = x.imag, ar = alpha.real, ai = alpha.imag;
  switch (cls) {
    case Cls::One:
      return {xr, conj ? -xi : xi};
    case Cls::Real:
      return {xr * ar, conj ? xi * -ar : xi * ar};
    default:
      if (conj) return {ar * xr + ai * xi, xr * ai - xi * ar};
      return {ar * xr - ai * xi, xr * ai + xi * ar};
  }
}

// A column-major matrix of rows x cols with leading dimension ld; the
// padding rows hold NaN, so reading them shows in any result.
template <class T>
struct Mat {
  int rows, cols, ld;
  std::vector<T> v;
  Mat(int r, int c, int ld_, unsigned seed) : rows(r), cols(c), ld(ld_), v(std::size_t(ld_) * c) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> d(-1.0, 1.0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int j = 0; j < c; ++j)
      for (int i = 0; i < ld_; ++i)
        v[i + std::size_t(j) * ld_] = i < r ? make<T>(d(gen), d(gen)) : make<T>(nan, nan);
  }
  T &at(int i, int j) { return v[i + std::size_t(j) * ld]; }
  const T &at(int i, int j) const { return v[i + std::size_t(j) * ld]; }
};

// op(X)(i, k) for the three transpose codes.
template <class T>
lcplx op_at(const Mat<T> &X, CBLAS_TRANSPOSE t, int i, int k) {
  if (t == CblasNoTrans) return wide(X.at(i, k));
  const lcplx x = wide(X.at(k, i));
  return t == CblasConjTrans ? std::conj(x) : x;
}

// alpha·op(A)·op(B) + beta·C0 in long double (C0 ignored for a zero
// beta), with the magnitude the tolerance scales with. op(A) and op(B) are
// widened once; products are written out in real arithmetic.
class GemmOracle {
 public:
  template <class T>
  GemmOracle(CBLAS_TRANSPOSE TA, CBLAS_TRANSPOSE TB, int M, int N, int K, const T &alpha, const Mat<T> &A,
             const Mat<T> &B, const T &beta)
      : M_(M), N_(N), K_(K), a_(2 * std::size_t(M) * K), b_(2 * std::size_t(K) * N),
        alpha_(wide(alpha)), beta_(wide(beta)), beta_zero_(beta.real == 0 && beta.imag == 0) {
    for (int i = 0; i < M; ++i)
      for (int k = 0; k < K; ++k) put(a_, k + std::size_t(i) * K, op_at(A, TA, i, k));
    for (int j = 0; j < N; ++j)
      for (int k = 0; k < K; ++k) put(b_, k + std::size_t(j) * K, op_at(B, TB, k, j));
  }
  struct Value {
    lcplx want;
    long double mag;
  };
  template <class T>
  Value at(int i, int j, const T &c0) const {
    long double sr = 0, si = 0, m = 0;
    const long double *a = &a_[2 * std::size_t(i) * K_], *b = &b_[2 * std::size_t(j) * K_];
    for (int k = 0; k < K_; ++k) {
      const long double ar = a[2 * k], ai = a[2 * k + 1], br = b[2 * k], bi = b[2 * k + 1];
      sr += ar * br - ai * bi;
      si += ar * bi + ai * br;
      m += std::sqrt((ar * ar + ai * ai) * (br * br + bi * bi));
    }
    lcplx want = alpha_ * lcplx(sr, si);
    long double mag = std::abs(alpha_) * m;
    if (!beta_zero_) {
      want += beta_ * wide(c0);
      mag += std::abs(beta_) * std::abs(wide(c0));
    }
    return {want, mag};
  }

 private:
  static void put(std::vector<long double> &v, std::size_t t, lcplx x) {
    v[2 * t] = x.real();
    v[2 * t + 1] = x.imag();
  }
  int M_, N_, K_;
  std::vector<long double> a_, b_;
  lcplx alpha_, beta_;
  bool beta_zero_;
};

// The two loop orders of each precision.
template <class T>
struct Algs;
template <>
struct Algs<qm::ccomplex> {
  static constexpr TVX_mmalg_t<qm::ccomplex> *jik = TVX_cmmJIK, *ijk = TVX_cmmIJK;
};
template <>
struct Algs<qm::zcomplex> {
  static constexpr TVX_mmalg_t<qm::zcomplex> *jik = TVX_zmmJIK, *ijk = TVX_zmmIJK;
};

}  // namespace qmtest::core
