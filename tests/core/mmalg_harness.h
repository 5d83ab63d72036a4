// Operands, oracle and scalar tables for the tests of the core engine's GEMM
// algorithms, called directly through their common form. A product keeps
// op(A)·op(B) in long double, so one set of operands serves every pair of
// scalars; C is refilled before each call (NaN where beta is zero).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/algorithm.h"
#include "support/guarded.h"
#include "support/stored.h"
#include "support/reference.h"

namespace mmalg {

using qmtest::lcplx;
using Cs = TVX_ccomplex_t;
using Zd = TVX_zcomplex_t;
template <class T>
using Re = qmtest::real_t<T>;
template <class T>
using Alg = TVX_mmalg_t<T> *;

inline constexpr CBLAS_TRANSPOSE kOps[] = {CblasNoTrans, CblasTrans, CblasConjTrans};
inline char letter(CBLAS_TRANSPOSE t) {
  return t == CblasNoTrans ? 'N' : t == CblasTrans ? 'T' : 'C';
}

struct Scalar {
  double re, im;
  const char *name;
};
// The values every algorithm meets as alpha and as beta.
inline const Scalar kScalars[] = {{0, 0, "0"},   {-0.0, 0, "-0"}, {1, 0, "1"},
                                  {-1, 0, "-1"}, {2, 0, "2"},     {0.5, 0, "0.5"},
                                  {0, 1, "i"},   {1, 1, "1+i"},   {NAN, 0, "NaN"}};

template <class T>
T value(double re, double im = 0) {
  return {Re<T>(re), Re<T>(im)};
}
template <class T>
T value(const Scalar &s) {
  return value<T>(s.re, s.im);
}
template <class T>
bool is_zero(const T &v) {
  return v.real == 0 && v.imag == 0;
}
template <class T>
bool has_nan(const T &v) {
  return std::isnan(v.real) || std::isnan(v.imag);
}

// rows x cols, column-major, leading dimension rows + pad, with canaries.
template <class T>
struct Mat : qmtest::Stored<T> {
  using qmtest::Stored<T>::buf;
  Mat(int r, int c, int pad = 3) : qmtest::Stored<T>(r, c, r + pad) {}
  std::size_t at(int i, int j) const { return this->index(i, j); }
  // Random values in [-1, 1) everywhere, padding rows included.
  void fill(std::mt19937 &g) {
    std::uniform_real_distribution<double> d(-1.0, 1.0);
    for (std::size_t i = 0; i < buf.size(); ++i) buf.set(i, value<T>(d(g), d(g)));
    buf.snapshot();
  }
  bool unchanged() const { return buf.guards_intact() && buf.changed().empty(); }
};

// One product C = alpha·op(A)·op(B) + beta·C with random operands. With a
// row step above 1 the oracle covers only every step-th row (large tests).
template <class T>
struct Gemm {
  CBLAS_TRANSPOSE ta, tb;
  int m, n, k, step;
  Mat<T> a, b, c;
  std::vector<T> c0;             // the C that calls with a nonzero beta start from
  std::vector<lcplx> prod;       // op(A)·op(B)
  std::vector<long double> mag;  // sum of |op(A)|·|op(B)| per element
  T alpha{}, beta{};

  Gemm(CBLAS_TRANSPOSE ta_, CBLAS_TRANSPOSE tb_, int m_, int n_, int k_, unsigned seed = 7,
       int step_ = 1)
      : ta(ta_),
        tb(tb_),
        m(m_),
        n(n_),
        k(k_),
        step(step_),
        a(ta_ == CblasNoTrans ? m_ : k_, ta_ == CblasNoTrans ? k_ : m_),
        b(tb_ == CblasNoTrans ? k_ : n_, tb_ == CblasNoTrans ? n_ : k_),
        c(m_, n_) {
    std::mt19937 g(seed);
    a.fill(g);
    b.fill(g);
    c.fill(g);
    c0.resize(c.buf.size());
    for (std::size_t i = 0; i < c0.size(); ++i) c0[i] = c.buf.get(i);
    // op(B) by columns, widened once, then each row of op(A) the oracle
    // covers; products in plain real arithmetic (a complex long double
    // product is a library call).
    std::vector<long double> xa(2 * std::size_t(k)), xb(2 * std::size_t(k) * n);
    for (int j = 0; j < n; ++j)
      for (int q = 0; q < k; ++q) {
        const lcplx v = opb(q, j);
        xb[2 * (std::size_t(j) * k + q)] = v.real();
        xb[2 * (std::size_t(j) * k + q) + 1] = v.imag();
      }
    prod.assign(std::size_t(m) * n, 0);
    mag.assign(std::size_t(m) * n, 0);
    for (int i = 0; i < m; i += step) {
      for (int q = 0; q < k; ++q) {
        const lcplx v = opa(i, q);
        xa[2 * q] = v.real();
        xa[2 * q + 1] = v.imag();
      }
      for (int j = 0; j < n; ++j) {
        long double sr = 0, si = 0, w = 0;
        const long double *y = xb.data() + 2 * std::size_t(j) * k;  // K = 0: empty
        for (int q = 0; q < k; ++q) {
          const long double ar = xa[2 * q], ai = xa[2 * q + 1], br = y[2 * q], bi = y[2 * q + 1];
          sr += ar * br - ai * bi;
          si += ar * bi + ai * br;
          w += (std::fabs(ar) + std::fabs(ai)) * (std::fabs(br) + std::fabs(bi));
        }
        prod[i + std::size_t(j) * m] = {sr, si};
        mag[i + std::size_t(j) * m] = w;
      }
    }
  }

  // op(A)(i, q) and op(B)(q, j) as stored values (conjugated for C).
  T sa(int i, int q) const { return ta == CblasNoTrans ? a.get(i, q) : a.get(q, i); }
  T sb(int q, int j) const { return tb == CblasNoTrans ? b.get(q, j) : b.get(j, q); }
  lcplx opa(int i, int q) const {
    const lcplx v = qmtest::wide(sa(i, q));
    return ta == CblasConjTrans ? std::conj(v) : v;
  }
  lcplx opb(int q, int j) const {
    const lcplx v = qmtest::wide(sb(q, j));
    return tb == CblasConjTrans ? std::conj(v) : v;
  }

  // C back to c0 (NaN in the block when beta is zero), then the call; m_arg
  // stands in for M (the minimal-workspace request passes -m).
  int run(Alg<T> f, T al, T be, int m_arg) {
    alpha = al;
    beta = be;
    for (std::size_t i = 0; i < c0.size(); ++i) c.buf.set(i, c0[i]);
    if (is_zero(be))
      for (std::size_t i : c.block()) c.buf.set(i, value<T>(NAN, NAN));
    c.buf.snapshot();
    return f(ta, tb, m_arg, n, k, &al, a.data(), a.ld, b.data(), b.ld, &be, c.data(), c.ld);
  }
  int run(Alg<T> f, T al, T be) { return run(f, al, be, m); }

  std::string what() const {
    return std::string(1, letter(ta)) + letter(tb) + " " + std::to_string(m) + "x" +
           std::to_string(n) + "x" + std::to_string(k) + " alpha (" + std::to_string(alpha.real) +
           ", " + std::to_string(alpha.imag) + ") beta (" + std::to_string(beta.real) + ", " +
           std::to_string(beta.imag) + ")";
  }

  // The last call's result against the oracle (its first `rows` rows, all
  // by default); A and B untouched, C changed only inside its m x n block.
  ::testing::AssertionResult matches(int rows = -1) const {
    if (!a.unchanged() || !b.unchanged())
      return ::testing::AssertionFailure() << what() << ": A or B written";
    if (!c.buf.only_changed(c.block()))
      return ::testing::AssertionFailure() << what() << ": C written outside its block";
    const bool nan = has_nan(alpha) || has_nan(beta);
    const lcplx al = qmtest::wide(alpha), be = qmtest::wide(beta);
    const int last = rows < 0 ? m : rows;
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < last; i += step) {
        const T got = c.get(i, j);
        if (nan) {
          if (std::isnan(got.real) && std::isnan(got.imag)) continue;
          return ::testing::AssertionFailure() << what() << ": (" << i << ", " << j << ") not NaN";
        }
        const std::size_t e = i + std::size_t(j) * m;
        lcplx want = al * prod[e];
        long double w = std::abs(al) * mag[e];
        if (!is_zero(beta)) {
          const lcplx old = qmtest::wide(c0[c.at(i, j)]);
          want += be * old;
          w += std::abs(be) * std::abs(old);
        }
        if (!qmtest::close<T>(got, want, w, 2L * k + 4))
          return ::testing::AssertionFailure() << what() << ": (" << i << ", " << j << ") got ("
                                               << got.real << ", " << got.imag << ") want " << want;
      }
    return ::testing::AssertionSuccess();
  }
  // C as it was before the last call, byte for byte.
  bool c_untouched() const { return c.unchanged(); }
};

// One part of a complex value.
template <class T>
Re<T> part(const T &v, bool imag) {
  return imag ? v.imag : v.real;
}

}  // namespace mmalg
