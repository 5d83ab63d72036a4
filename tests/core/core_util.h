// Operands, long-double oracles and stand-ins of the core complex Level 3
// tests: guarded column-major matrices, triangles and symmetric operands
// whose unread parts hold NaN, plain reference products and solves, the
// option combinations as template arguments, and a type-erased reference
// GEMM for the recursion records' slots.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/records.h"
#include "core/ref_options.h"
#include "support/guarded.h"
#include "support/stored.h"
#include "support/reference.h"

namespace coretest {

using qm::ccomplex;
using qm::idx;
using qm::zcomplex;
using qm::core::Diag;
using qm::core::Side;
using qm::core::Trans;
using qm::core::Uplo;
using qmtest::lcplx;
using qmtest::wide;

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

template <class T>
T mk(double re, double im) {
  return qmtest::make<T>(re, im);
}

// A rows×cols column-major matrix, leading dimension rows + pad, inside
// guard zones; the elements between rows and ld hold canaries too.
template <class T>
class Mat {
 public:
  Mat(int rows, int cols, int pad = 2) : s_(rows, cols, std::max(rows, 1) + pad) {}
  int rows() const { return s_.rows; }
  int cols() const { return s_.cols; }
  int ld() const { return s_.ld; }
  T *data() { return s_.data(); }
  const T *data() const { return s_.data(); }
  T &operator()(int i, int j) { return data()[i + idx{j} * s_.ld]; }
  const T &operator()(int i, int j) const { return data()[i + idx{j} * s_.ld]; }
  lcplx w(int i, int j) const { return wide((*this)(i, j)); }

  void fill_random(unsigned seed, double scale = 1.0) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> d(-1.0, 1.0);
    for (int j = 0; j < s_.cols; ++j)
      for (int i = 0; i < s_.rows; ++i) (*this)(i, j) = mk<T>(scale * d(gen), scale * d(gen));
  }
  void fill(T v) {
    for (int j = 0; j < s_.cols; ++j)
      for (int i = 0; i < s_.rows; ++i) (*this)(i, j) = v;
  }
  void snapshot() { s_.buf.snapshot(); }
  T saved(int i, int j) const { return s_.saved(i, j); }

  // Nothing changed outside the elements (i, j) of the matrix for which
  // may(i, j) holds: guard zones, the rows below `rows`, and the rest.
  template <class P>
  bool only_changed(P may) const {
    if (!s_.buf.guards_intact()) return false;
    for (std::size_t k : s_.buf.changed()) {
      const int i = static_cast<int>(k % s_.ld), j = static_cast<int>(k / s_.ld);
      if (i >= s_.rows || j >= s_.cols || !may(i, j)) return false;
    }
    return true;
  }
  bool unchanged() const {
    return only_changed([](int, int) { return false; });
  }

 private:
  qmtest::Stored<T> s_;
};

// A dense long-double matrix.
struct LMat {
  int rows = 0, cols = 0;
  std::vector<lcplx> v;
  LMat(int r, int c) : rows(r), cols(c), v(static_cast<std::size_t>(r) * c) {}
  lcplx &operator()(int i, int j) { return v[i + static_cast<std::size_t>(j) * rows]; }
  lcplx operator()(int i, int j) const { return v[i + static_cast<std::size_t>(j) * rows]; }
  template <class T>
  static LMat of(const Mat<T> &m) {
    LMat r(m.rows(), m.cols());
    for (int j = 0; j < m.cols(); ++j)
      for (int i = 0; i < m.rows(); ++i) r(i, j) = m.w(i, j);
    return r;
  }
  LMat t(bool conj) const {
    LMat r(cols, rows);
    for (int j = 0; j < cols; ++j)
      for (int i = 0; i < rows; ++i) r(j, i) = conj ? std::conj((*this)(i, j)) : (*this)(i, j);
    return r;
  }
};

inline LMat operator*(const LMat &a, const LMat &b) {
  LMat r(a.rows, b.cols);
  for (int j = 0; j < b.cols; ++j)
    for (int k = 0; k < a.cols; ++k)
      for (int i = 0; i < a.rows; ++i) r(i, j) += a(i, k) * b(k, j);
  return r;
}
inline LMat operator+(LMat a, const LMat &b) {
  for (std::size_t k = 0; k < a.v.size(); ++k) a.v[k] += b.v[k];
  return a;
}
inline LMat scaled(lcplx s, LMat a) {
  for (auto &x : a.v) x *= s;
  return a;
}

// X with A·X = B for a square A that is triangular up to a permutation of
// nothing (no pivoting: the tests pass triangles with a safe diagonal).
inline LMat solve(LMat A, LMat B) {
  const int n = A.rows;
  for (int c = 0; c < n; ++c)
    for (int r = 0; r < n; ++r) {
      if (r == c || A(r, c) == lcplx(0)) continue;
      const lcplx f = A(r, c) / A(c, c);
      for (int k = 0; k < n; ++k) A(r, k) -= f * A(c, k);
      for (int k = 0; k < B.cols; ++k) B(r, k) -= f * B(c, k);
    }
  for (int r = 0; r < n; ++r)
    for (int k = 0; k < B.cols; ++k) B(r, k) /= A(r, r);
  return B;
}

// Triangle of order n: the stored part random with a diagonal away from
// zero and small strict entries (well conditioned), NaN in the strict
// other triangle and on a unit diagonal.
template <class T>
void fill_tri(Mat<T> &A, int n, bool upper, bool unit, unsigned seed) {
  std::mt19937 g(seed);
  std::uniform_real_distribution<double> r(-1.0, 1.0);
  const double s = 0.5 / std::max(1, n);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      if (i == j)
        A(i, j) = unit ? mk<T>(kNaN, kNaN) : mk<T>(1.5 + 0.5 * r(g), r(g));
      else if (upper ? i < j : i > j)
        A(i, j) = mk<T>(s * r(g), s * r(g));
      else
        A(i, j) = mk<T>(kNaN, kNaN);
    }
}

// op(A) of a stored triangle as a dense matrix (unread parts zero, a unit
// diagonal one).
template <class T>
LMat tri_op(const Mat<T> &A, int n, bool upper, Trans tr, bool unit) {
  LMat r(n, n);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const bool stored = upper ? i <= j : i >= j;
      lcplx v = i == j && unit ? lcplx(1) : stored ? A.w(i, j) : lcplx(0);
      if (tr == Trans::N)
        r(i, j) = v;
      else
        r(j, i) = tr == Trans::C ? std::conj(v) : v;
    }
  return r;
}

// Symmetric or Hermitian operand: random stored triangle, NaN in the other
// strict triangle, and NaN in the imaginary part of a Hermitian diagonal.
template <class T>
void fill_sym(Mat<T> &A, int n, bool upper, bool herm, unsigned seed) {
  A.fill_random(seed);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      if (i == j && herm) A(i, j).imag = static_cast<qmtest::real_t<T>>(kNaN);
      if (upper ? i > j : i < j) A(i, j) = mk<T>(kNaN, kNaN);
    }
}
template <class T>
LMat sym_full(const Mat<T> &A, int n, bool upper, bool herm) {
  LMat r(n, n);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const bool stored = upper ? i <= j : i >= j;
      lcplx v = stored ? A.w(i, j) : A.w(j, i);
      if (herm && !stored) v = std::conj(v);
      if (herm && i == j) v = lcplx(v.real(), 0);
      r(i, j) = v;
    }
  return r;
}

// Every element (i, j) with in(i, j) close to want: within 32·eps·(terms
// + 4) of the largest magnitude of want (the problems are well scaled).
template <class T, class P>
::testing::AssertionResult close_to(const Mat<T> &got, const LMat &want, long terms, P in) {
  long double scale = 1e-30L;
  for (const auto &x : want.v) scale = std::max(scale, std::abs(x));
  const long double tol = 32 * qmtest::eps<T>() * (terms + 4) * scale;
  for (int j = 0; j < want.cols; ++j)
    for (int i = 0; i < want.rows; ++i) {
      if (!in(i, j)) continue;
      const long double err = std::abs(got.w(i, j) - want(i, j));
      if (!(err <= tol))
        return ::testing::AssertionFailure()
               << "(" << i << "," << j << ") got " << got.w(i, j).real() << "," << got.w(i, j).imag()
               << " want " << want(i, j).real() << "," << want(i, j).imag() << " err " << err
               << " tol " << tol;
    }
  return ::testing::AssertionSuccess();
}
template <class T>
::testing::AssertionResult close_to(const Mat<T> &got, const LMat &want, long terms) {
  return close_to(got, want, terms, [](int, int) { return true; });
}

template <class T>
bool same_bits(const Mat<T> &a, const Mat<T> &b) {
  for (int j = 0; j < a.cols(); ++j)
    for (int i = 0; i < a.rows(); ++i)
      if (!qmtest::same_bits(a(i, j), b(i, j))) return false;
  return true;
}

// The 24 triangular combinations and the 4 (Side, Uplo) pairs as template
// arguments of f.
template <class F>
void for_each_tri(F &&f) {
  [&]<int... I>(std::integer_sequence<int, I...>) {
    (f.template operator()<Side(I / 12), Uplo(I / 6 % 2), Trans(I / 2 % 3), Diag(I % 2)>(), ...);
  }(std::make_integer_sequence<int, 24>{});
}
template <class F>
void for_each_side_uplo(F &&f) {
  [&]<int... I>(std::integer_sequence<int, I...>) {
    (f.template operator()<Side(I / 2), Uplo(I % 2)>(), ...);
  }(std::make_integer_sequence<int, 4>{});
}

inline std::string name_of(Side s, Uplo u, Trans t, Diag d) {
  return {qm::core::letter(s), qm::core::letter(u), qm::core::letter(t), qm::core::letter(d)};
}
inline int cblas(Side s) { return s == Side::L ? CblasLeft : CblasRight; }
inline int cblas(Uplo u) { return u == Uplo::U ? CblasUpper : CblasLower; }
inline int cblas(Trans t) {
  return t == Trans::N ? CblasNoTrans : t == Trans::T ? CblasTrans : CblasConjTrans;
}
inline int cblas(Diag d) { return d == Diag::N ? CblasNonUnit : CblasUnit; }

// The stand-in for the records' GEMM slots: C := alpha·op(A)·op(B) +
// beta·C summed in long double, beta = 0 not reading C. It counts its
// calls, can be told to fail (result 5, C untouched) at a given call, and
// flags a call with an empty dimension (the recursion never makes one).
struct GemmStandIn {
  static inline int calls = 0;
  static inline int fail_at = -1;
  static inline bool empty_seen = false;
  static void reset() {
    calls = 0;
    fail_at = -1;
    empty_seen = false;
  }
};

template <class T, Trans TA, Trans TB>
int ref_gemm(int M, int N, int K, const void *alpha, const void *A, int lda, const void *B,
             int ldb, const void *beta, void *C, int ldc) {
  if (GemmStandIn::calls++ == GemmStandIn::fail_at) return 5;
  if (M < 1 || N < 1 || K < 1) GemmStandIn::empty_seen = true;
  const T *a = static_cast<const T *>(A), *b = static_cast<const T *>(B);
  T *c = static_cast<T *>(C);
  const lcplx al = wide(*static_cast<const T *>(alpha));
  const T be = *static_cast<const T *>(beta);
  // op(X)(r, c) of a stored X.
  auto op = [](Trans t, const T *p, idx ld, idx r, idx c) {
    const lcplx v = t == Trans::N ? wide(p[r + c * ld]) : wide(p[c + r * ld]);
    return t == Trans::C ? std::conj(v) : v;
  };
  for (idx j = 0; j < N; ++j)
    for (idx i = 0; i < M; ++i) {
      lcplx s = 0;
      for (idx k = 0; k < K; ++k) s += op(TA, a, lda, i, k) * op(TB, b, ldb, k, j);
      lcplx r = al * s;
      if (!qm::is_zero(be)) r += wide(be) * wide(c[i + j * ldc]);
      c[i + j * ldc] = qmtest::narrow<T>(r);
    }
  return 0;
}

}  // namespace coretest
