// The wide sets' general band products (TVX_?gbmv on unit strides, the band
// triangular updates, the pieces of TVX_?sbmv), on the walk of level2.h.
// Sweep: each element of y takes the columns that reach it in column order,
// one fma each, y := fma(a, x[c]*alpha, y); columns go four at a time over
// the rows all four reach, the rows only some reach element by element, so
// the bits do not follow the grouping. Dot: each element's column run is one
// cascade sum of its length (level2.h's dots, x shifted per column).
#pragma once

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "kernels/vector_contract.h"
#include "kernels/wide/level2.h"

namespace qm::wide {

template <class Isa, class T>
struct BandMv {
  using L2 = Level2<Isa, T>;
  using S = typename L2::S;
  using V = typename S::V;
  static constexpr int L = S::L;
  using Unit = typename L2::Unit;
  using Out = typename L2::Out;
  using Sx = typename L2::Sx;
  static constexpr int G = 4;

  // Element (i, c) of the stored band, the leading diagonal KU rows down.
  QM_LANES_INLINE static idx at(idx lda, idx ku, idx i, idx c) { return c * lda + ku + i - c; }

  // y := A*(x*alpha) + beta*y, A M x N with KL, KU diagonals; beta first
  // (zero: y not read).
  static void gbmv_n(int M, int N, int KL, int KU, T alpha, const T *A, int lda, const T *X, T beta, T *Y) {
    if (M <= 0) return;
    const Out y{Y, 1};
    if (beta != T(1)) {
      const V b = S::splat(beta);
      const bool zero = beta == T(0);
      lanes<4, L>(M, [&](int, idx i, int k) QM_LAMBDA_INLINE { y.store(i, k, zero ? S::zero() : S::mul(b, y.load(i, k))); });
    }
    const idx m = M, kl = KL, ku = KU, ld = lda;
    const idx cols = std::min<idx>(N, m + ku);  // the columns that reach a row
    auto lo = [&](idx c) { return std::max<idx>(0, c - ku); };
    auto hi = [&](idx c) { return std::min<idx>(m - 1, c + kl); };
    auto edge = [&](idx c, T t, idx r0, idx r1) {
      for (idx i = r0; i < r1; ++i) Sx::put(Y + i, std::fma(Sx::get(A + at(ld, ku, i, c)), t, Sx::get(Y + i)));
    };
    for (idx j = 0; j < cols;) {
      if (j + G <= cols && lo(j + G - 1) <= hi(j)) {
        const idx r0 = lo(j + G - 1), r1 = hi(j) + 1;
        T t[G];
        const T *a[G];
        for (int c = 0; c < G; ++c) t[c] = Sx::get(X + j + c) * alpha, a[c] = A + at(ld, ku, r0, j + c);
        for (int c = 0; c < G; ++c) edge(j + c, t[c], lo(j + c), r0);
        L2::template sweep<G>(r1 - r0, a, t, Out{Y + r0, 1}, nullptr, false);
        for (int c = 0; c < G; ++c) edge(j + c, t[c], r1, hi(j + c) + 1);
        j += G;
      } else {
        const T t = Sx::get(X + j) * alpha;
        const T *a = A + at(ld, ku, lo(j), j);
        L2::template sweep<1>(hi(j) - lo(j) + 1, &a, &t, Out{Y + lo(j), 1}, nullptr, false);
        ++j;
      }
    }
  }

  // d[g] := a[g].x[g] over n elements, each as level2.h's dot_group sums it.
  template <int P>
  QM_LANES_APART static void dot_group(idx n, const T *const *a, const T *const *x, T *d) {
    const auto sums = cascade<S, P, 2, L>(n, [&](int, idx i, int k, auto acc) QM_LAMBDA_INLINE {
      for (int g = 0; g < P; ++g) acc(g) = S::fma(Unit{a[g] + i, 1}.load(0, k), Unit{x[g] + i, 1}.load(0, k), acc(g));
    });
    for (int g = 0; g < P; ++g) d[g] = S::hsum(sums[g]);
  }

  // y[j] := alpha*(column j of A, N x M stored, . x) + beta*y[j] (zero: y
  // not read).
  static void gbmv_t(int M, int N, int KL, int KU, T alpha, const T *A, int lda, const T *X, T beta, T *Y) {
    const idx n = N, kl = KL, ku = KU, ld = lda;
    auto lo = [&](idx j) { return std::max<idx>(0, j - ku); };
    auto len = [&](idx j) { return std::max<idx>(0, std::min<idx>(n - 1, j + kl) - lo(j) + 1); };
    auto put = [&](idx j, T d) {
      const T b = beta == T(0) ? T(0) : beta == T(1) ? Sx::get(Y + j) : beta * Sx::get(Y + j);
      Sx::put(Y + j, std::fma(alpha, d, b));
    };
    for (idx j = 0; j < M;) {
      const idx r = len(j);
      bool same = j + G <= M && r > 0;
      for (int g = 1; g < G && same; ++g) same = len(j + g) == r;
      if (same) {
        const T *a[G], *x[G];
        T d[G];
        for (int g = 0; g < G; ++g) a[g] = A + at(ld, ku, lo(j + g), j + g), x[g] = X + lo(j + g);
        dot_group<G>(r, a, x, d);
        for (int g = 0; g < G; ++g) put(j + g, d[g]);
        j += G;
      } else {
        const T *a = A + at(ld, ku, lo(j), j), *x = X + lo(j);
        T d = T(0);
        if (r > 0) dot_group<1>(r, &a, &x, &d);
        put(j, d);
        ++j;
      }
    }
  }

  // The sweep only for single precision: double's baseline loop, two
  // lanes a row, kept ahead of it (measured at n = 2000, K = 16).
  static void fill(kernels::VectorKernels<T> &k) {
    if constexpr (std::is_same_v<T, float>) k.gbmv[0] = gbmv_n;
    k.gbmv[1] = gbmv_t;
  }
};

}  // namespace qm::wide
