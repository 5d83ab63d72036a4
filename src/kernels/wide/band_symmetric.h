// The wide sets' real symmetric band product y := A*x + beta*y (TVX_?sbmv
// on unit strides, alpha one, K diagonals of one triangle stored): one pass
// over the band, each column read once for both of its uses, the sweep
// y += a*x[c] over its rows and the dot a.x into y[c]. Beta is applied
// first (zero: y not read).
//
// The columns go G at a time over the rectangle of rows the group's band
// touches, R rows (a whole number of vectors) from the group's first row
// (lower) or ending at its last (upper), so consecutive groups meet y in
// the same vector boundaries and every load of y finds a whole store. The
// rectangle's edge vectors keep, per column, only the lanes in its band
// (select, not a zero factor: an infinite x must not reach rows outside
// it). A group whose rectangle would leave the matrix or its storage, and
// the columns past the last whole group, go column by column over exactly
// their rows.
//
// Order, fixed by N and K alone: y[r] gets its columns in column order,
// one fma each; y[c] then adds its column's dot (one partial sum per lane,
// lanes by halves, for a group; symmetric_mv.h's stripe for a lone column).
#pragma once

#include <algorithm>
#include <cmath>

#include "kernels/vector_contract.h"
#include "kernels/wide/lanes.h"
#include "kernels/wide/level2.h"
#include "kernels/wide/symmetric_mv.h"

namespace qm::wide {

template <class Isa, class T>
struct BandSymmetricMv {
  using Sym = SymmetricMv<Isa, T>;
  using L2 = Level2<Isa, T>;
  using S = typename L2::S;
  using V = typename S::V;
  using M = typename S::M;
  using Unit = typename L2::Unit;
  using Out = typename L2::Out;
  using Sx = Scalars<Isa>;
  static constexpr int E = S::L;
  // The factors and the dots of G columns stay in registers beside x, y and
  // A (16 vector registers, 32 at 512 bits).
  static constexpr int G = std::min(E, sizeof(V) >= 64 ? 8 : 4);

  // The edge vectors' lanes: slots 0, 1 for the first two vectors of a
  // rectangle, 2, 3 for the last two (all four when there are four or
  // fewer); sweep and dot lanes per column.
  struct Edges {
    M sweep[4][G], dot[4][G];
    bool masked[4];
  };

  // Rows t of a group's rectangle that column g's band covers: sweep
  // [lo, hi], dot the same without the diagonal.
  template <bool Lower>
  QM_LANES_INLINE static void span(idx k, idx R, int g, idx &lo, idx &hi, idx &dlo, idx &dhi) {
    if constexpr (Lower) lo = g, hi = g + k, dlo = g + 1, dhi = hi;
    else lo = R - G + g - k, hi = R - G + g, dlo = lo, dhi = hi - 1;
  }

  template <bool Lower>
  static void edges(idx k, idx R, Edges &e) {
    const idx nb = R / E;
    for (int s = 0; s < 4; ++s) {
      const idx b = nb <= 4 ? s : s < 2 ? s : nb - 4 + s;
      e.masked[s] = false;
      if (b >= nb) continue;
      const idx t0 = b * E, t1 = t0 + E - 1;
      for (int g = 0; g < G; ++g) {
        idx lo, hi, dlo, dhi;
        span<Lower>(k, R, g, lo, hi, dlo, dhi);
        e.sweep[s][g] = S::window(static_cast<int>(lo - t0), static_cast<int>(hi - t0 + 1));
        e.dot[s][g] = S::window(static_cast<int>(dlo - t0), static_cast<int>(dhi - t0 + 1));
        e.masked[s] = e.masked[s] || lo > t0 || hi < t1 || dlo > t0 || dhi < t1;
      }
    }
  }

  // One vector of rows (b) of the rectangle from row rs: y's lanes take the
  // G columns in order, the dots their products with x.
  template <bool Masked>
  QM_LANES_INLINE static void vector_rows(idx b, const T *const *ap, const V *m, const T *xr, T *yr, V *acc,
                                          const M *sw, const M *dt) {
    const idx o = b * E;
    const V xv = S::loadu(xr + o);
    V yv = S::loadu(yr + o);
    unrolled<G>([&](auto g) QM_LAMBDA_INLINE {
      const V av = S::loadu(ap[g()] + o);
      if constexpr (Masked) {
        yv = S::select(sw[g()], S::fma(av, m[g()], yv), yv);
        acc[g()] = S::select(dt[g()], S::fma(av, xv, acc[g()]), acc[g()]);
      } else {
        yv = S::fma(av, m[g()], yv);
        acc[g()] = S::fma(av, xv, acc[g()]);
      }
    });
    S::storeu(yr + o, yv);
  }

  // Columns j .. j+G-1 over their rectangle of R rows from rs.
  template <bool Lower>
  QM_LANES_APART static void group(idx k, idx R, const Edges &e, const T *A, idx ld, const T *x, T *y, idx j) {
    const idx rs = Lower ? j : j + G - R, nb = R / E;
    const T *ap[G];
    V m[G], acc[G];
    for (int g = 0; g < G; ++g) {
      const idx c = j + g;
      ap[g] = A + c * ld + (Lower ? rs - c : k + rs - c);
      m[g] = S::splat(Sx::get(x + c)), acc[g] = S::zero();
    }
    const T *xr = x + rs;
    T *yr = y + rs;
    auto edge = [&](idx b, int s) QM_LAMBDA_INLINE {
      if (e.masked[s]) vector_rows<true>(b, ap, m, xr, yr, acc, e.sweep[s], e.dot[s]);
      else vector_rows<false>(b, ap, m, xr, yr, acc, nullptr, nullptr);
    };
    if (nb <= 4) {
      for (idx b = 0; b < nb; ++b) edge(b, static_cast<int>(b));
    } else {
      edge(0, 0), edge(1, 1);
      for (idx b = 2; b < nb - 2; ++b) vector_rows<false>(b, ap, m, xr, yr, acc, nullptr, nullptr);
      edge(nb - 2, 2), edge(nb - 1, 3);
    }
    for (int g = 0; g < G; ++g) Sx::put(y + j + g, Sx::get(y + j + g) + S::hsum(acc[g]));
  }

  // Column c alone over exactly its rows.
  template <bool Lower>
  static void column(idx n, idx k, const T *A, idx ld, const T *x, T *y, idx c) {
    const T xc = Sx::get(x + c);
    const idx r0 = Lower ? c + 1 : std::max<idx>(0, c - k), r1 = Lower ? std::min(n, c + k + 1) : c;
    const T *col = A + c * ld + (Lower ? -c : k - c);
    T d = T(0);
    if (r1 > r0) {
      const T *p = col + r0;
      Sym::template stripe<1>(r1 - r0, &p, &xc, Unit{x + r0, 1}, Out{y + r0, 1}, &d);
    }
    Sx::put(y + c, std::fma(Sx::get(col + c), xc, Sx::get(y + c)) + d);
  }

  template <bool Lower>
  static void sbmv(int N, int K, const T *A, int lda, const T *X, T beta, T *Y) {
    if (N <= 0) return;
    if (beta == T(0)) L2::template gemv_n<qm::Sc::Zero>(N, 0, T(1), A, lda, X, 1, beta, Y, 1);
    else if (beta != T(1)) L2::template gemv_n<qm::Sc::Gen>(N, 0, T(1), A, lda, X, 1, beta, Y, 1);
    const idx n = N, k = std::min<idx>(K, n - 1), ld = lda;
    // The band as stored (K, not k, places the diagonal of an upper one).
    const idx kd = K;
    const idx R = (k + G + E - 1) / E * E;
    Edges e;
    edges<Lower>(k, R, e);
    idx j = 0;
    for (; j + G <= n; j += G) {
      // The rectangle inside the matrix, so its reads inside the storage.
      const bool inside = Lower ? j + R <= n : j + G >= R && k == kd;
      if (inside) group<Lower>(kd, R, e, A, ld, X, Y, j);
      else
        for (idx c = j; c < j + G; ++c) column<Lower>(n, kd, A, ld, X, Y, c);
    }
    for (; j < n; ++j) column<Lower>(n, kd, A, ld, X, Y, j);
  }

  static void fill(kernels::VectorKernels<T> &k) { k.sbmv[0] = sbmv<false>, k.sbmv[1] = sbmv<true>; }
};

}  // namespace qm::wide
