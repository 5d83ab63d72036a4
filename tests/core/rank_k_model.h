// Models for the packed rank-K tests: a square matrix held in one storage
// kind, laid out by appending its stored elements column by column (so
// the kinds' address formulas are not used to build it), and a rank-K
// update problem with its long-double oracle.
#pragma once

#include <gtest/gtest.h>

#include <complex>
#include <set>
#include <string>
#include <vector>

#include "core/packed_kind.h"
#include "split_model.h"
#include "support/guarded.h"

namespace qmtest::core {

template <class T>
inline constexpr int kRkNB = sizeof(T) == 8 ? 72 : 60;  // the block kernels' edge
template <class T>
inline constexpr int kRkUnit = kNB<T>;  // the split's unit, 80 or 52

// An L x L matrix stored as `kind`: PackUpper the conventional packed upper
// triangle (ld 1), PackLower the packed lower one (ld L), PackGen column-
// major with `pad` rows of padding. Every stored element has its own place
// in a guarded buffer; `where` maps (i, j) to it, -1 when not stored.
template <class T>
struct Stored {
  TVX_packkind_t kind;
  int L, ld;
  std::vector<long> where;
  qmtest::Guarded<T> v;

  static std::vector<long> layout(TVX_packkind_t kind, int L, int pad, std::size_t *n) {
    std::vector<long> w(std::size_t(L) * L, -1);
    long next = 0;
    for (int j = 0; j < L; ++j) {
      for (int i = 0; i < L; ++i)
        if (kind == PackGen || (kind == PackUpper ? i <= j : i >= j)) w[i + std::size_t(j) * L] = next++;
      if (kind == PackGen) next += pad;
    }
    *n = std::size_t(next);
    return w;
  }
  Stored(TVX_packkind_t k, int L_, int pad = 0, unsigned seed = 7)
      : kind(k), L(L_), ld(k == PackUpper ? 1 : k == PackLower ? L_ : L_ + pad), v(size(k, L_, pad)) {
    std::size_t n;
    where = layout(k, L_, pad, &n);
    const std::vector<T> init = qmtest::random_vector<T>(n, seed);
    for (std::size_t t = 0; t < n; ++t) v.set(t, init[t]);
    v.snapshot();
  }
  static std::size_t size(TVX_packkind_t k, int L, int pad) {
    std::size_t n;
    layout(k, L, pad, &n);
    return n;
  }
  bool stored(int i, int j) const { return where[i + std::size_t(j) * L] >= 0; }
  std::size_t index(int i, int j) const { return std::size_t(where[i + std::size_t(j) * L]); }
  T get(int i, int j) const { return v.get(index(i, j)); }
  T saved(int i, int j) const { return v.saved(index(i, j)); }
  void set(int i, int j, T x) { v.set(index(i, j), x); }
  T *at(int i, int j) { return v.data() + index(i, j); }
  // The column-length parameter at column j, as the kinds define it.
  int ld_at(int j) const { return kind == PackUpper ? ld + j : kind == PackLower ? ld - j : ld; }
  int ldinc() const { return kind == PackUpper ? 1 : kind == PackLower ? -1 : 0; }
};

// One form of the update: precision and symmetric or Hermitian.
template <class T, bool H>
struct Form {
  using type = T;
  static constexpr bool herm = H;
};
using Forms = ::testing::Types<Form<qm::ccomplex, false>, Form<qm::ccomplex, true>, Form<qm::zcomplex, false>,
                               Form<qm::zcomplex, true>>;

inline const char *uplo_name(CBLAS_UPLO u) { return u == CblasUpper ? "U" : "L"; }
inline const char *trans_name(CBLAS_TRANSPOSE t) {
  return t == CblasNoTrans ? "N" : t == CblasTrans ? "T" : "C";
}

// One update of the uplo triangle of an N x N matrix C (general storage
// with padding, or packed): op(A) N x K from A (N x K, or K x N for a
// transpose), padding rows NaN. Herm: alpha and beta real (their
// imaginary parts are dropped), op(A)·op(A)^H, the diagonal kept real.
template <class T, bool Herm>
struct Update {
  CBLAS_UPLO uplo;
  CBLAS_TRANSPOSE trans;
  int N, K;
  T alpha, beta;
  Mat<T> A;
  Stored<T> C;

  Update(CBLAS_UPLO u, CBLAS_TRANSPOSE t, int N_, int K_, T al, T be, TVX_packkind_t ckind = PackGen,
         unsigned seed = 11)
      : uplo(u), trans(t), N(N_), K(K_), alpha(real_if(al)), beta(real_if(be)),
        A(t == CblasNoTrans ? N_ : K_, t == CblasNoTrans ? K_ : N_, (t == CblasNoTrans ? N_ : K_) + 2, seed),
        C(ckind, N_, 3, seed + 1) {}

  static T real_if(T x) {
    if (Herm) x.imag = 0;
    return x;
  }
  bool in_triangle(int i, int j) const { return uplo == CblasUpper ? i <= j : i >= j; }
  int cp() const { return C.kind != PackGen; }
  T *c0() { return N > 0 ? C.at(0, 0) : C.v.data(); }
  int ldc() const { return C.ld; }

  std::string where(int i, int j) const {
    return std::string(uplo_name(uplo)) + trans_name(trans) + " N=" + std::to_string(N) + " K=" +
           std::to_string(K) + " at (" + std::to_string(i) + ", " + std::to_string(j) + ")";
  }

  // Every element of the triangle against the oracle (beta zero ignores
  // C0), Hermitian diagonals with imaginary part exactly 0, and nothing
  // outside the triangle changed.
  void expect_updated() const {
    // op(A) as rows of K: real parts, imaginary parts and magnitudes.
    std::vector<long double> re(std::size_t(N) * K), im(re.size()), ab(re.size());
    for (int i = 0; i < N; ++i)
      for (int k = 0; k < K; ++k) {
        const lcplx x = op_at(A, trans, i, k);
        const std::size_t t = k + std::size_t(i) * K;
        re[t] = x.real();
        im[t] = x.imag();
        ab[t] = std::sqrt(re[t] * re[t] + im[t] * im[t]);
      }
    const lcplx al = wide(alpha), be = wide(beta);
    const bool beta_zero = beta.real == 0 && beta.imag == 0;
    std::set<std::size_t> inside;
    int bad = 0;
    for (int j = 0; j < N; ++j)
      for (int i = 0; i < N; ++i) {
        if (!in_triangle(i, j)) continue;
        inside.insert(C.index(i, j));
        long double sr = 0, si = 0, m = 0;
        const std::size_t a = std::size_t(i) * K, b = std::size_t(j) * K;
        for (int k = 0; k < K; ++k) {
          const long double br = re[b + k], bi = Herm ? -im[b + k] : im[b + k];
          sr += re[a + k] * br - im[a + k] * bi;
          si += re[a + k] * bi + im[a + k] * br;
          m += ab[a + k] * ab[b + k];
        }
        const lcplx s(sr, si);
        lcplx c_old = wide(C.saved(i, j));
        if (Herm && i == j) c_old.imag(0);
        lcplx want = al * s + (beta_zero ? lcplx(0) : be * c_old);
        const long double mag = std::abs(al) * m + (beta_zero ? 0 : std::abs(be) * std::abs(c_old));
        T got = C.get(i, j);
        if (Herm && i == j) {
          if (got.imag != 0 && bad++ < 5) ADD_FAILURE() << "diagonal imaginary part " << got.imag << " " << where(i, j);
          want.imag(0);
        }
        if (!qmtest::close(got, want, mag, K + 2) && bad++ < 5)
          ADD_FAILURE() << "got (" << got.real << ", " << got.imag << ") want (" << double(want.real()) << ", "
                        << double(want.imag()) << ") " << where(i, j);
      }
    EXPECT_TRUE(C.v.only_changed(inside)) << "written outside the triangle, " << where(-1, -1);
  }
};

}  // namespace qmtest::core
