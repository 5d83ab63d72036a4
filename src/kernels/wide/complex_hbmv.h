// The wide sets' Hermitian band product y := A*x + beta*y (TVX_?hbmv on
// unit strides, alpha one, K diagonals of one triangle stored), in one pass
// over the band as band_symmetric.h walks the real one: G columns over the
// rectangle of rows their band touches, whole vectors of y, the edge
// vectors keeping only each column's lanes (select); groups that would
// leave the matrix, and the columns past the last whole group, go column
// by column (complex_hemv.h's stripe). Both parts of an element share the
// lanes' masks. The diagonal's imaginary part is never used: the
// rectangle's lanes leave the diagonal out, and y[c] takes Re(a_cc)*x[c]
// by itself. Beta is applied first (zero: y not read).
//
// Order, fixed by N and K alone: y[r] gets its off-diagonal columns in
// column order, two fmas each; y[c] then adds Re(a_cc)*x[c] and its
// column's dot conj(a).x (two sums, lanes by halves).
#pragma once

#include <algorithm>
#include <cmath>

#include "kernels/vector_contract.h"
#include "kernels/wide/complex_hemv.h"
#include "kernels/wide/complex_level2.h"
#include "kernels/wide/lanes.h"

namespace qm::wide {

template <class Isa, class C>
struct ComplexHbmv {
  using Cl2 = ComplexLevel2<Isa, C>;
  using Hemv = ComplexHemv<Isa, C>;
  using R = typename Cl2::R;
  using S = typename Cl2::S;
  using V = typename S::V;
  using M = typename S::M;
  using Unit = typename Cl2::Unit;
  using Out = typename Cl2::Out;
  using Sx = Scalars<Isa>;
  static constexpr int E = S::L / 2;  // elements to a vector
  // Four vectors a column (two factors, two sums) in registers.
  static constexpr int G = std::min(E, sizeof(V) >= 64 ? 4 : 2);

  // Off-diagonal lanes of the first two and last two vectors of a
  // rectangle (all of them when there are four or fewer), per column.
  struct Edges {
    M lanes[4][G];
    bool masked[4];
  };

  // Rows t of a rectangle of R rows in column g's band, off the diagonal.
  template <bool Lower>
  QM_LANES_INLINE static void span(idx k, idx R_, int g, idx &lo, idx &hi) {
    if constexpr (Lower) lo = g + 1, hi = g + k;
    else lo = R_ - G + g - k, hi = R_ - G + g - 1;
  }

  template <bool Lower>
  static void edges(idx k, idx R_, Edges &e) {
    const idx nb = R_ / E;
    for (int s = 0; s < 4; ++s) {
      const idx b = nb <= 4 ? s : s < 2 ? s : nb - 4 + s;
      e.masked[s] = false;
      if (b >= nb) continue;
      const idx t0 = b * E, t1 = t0 + E - 1;
      for (int g = 0; g < G; ++g) {
        idx lo, hi;
        span<Lower>(k, R_, g, lo, hi);
        e.lanes[s][g] = S::window(static_cast<int>(2 * (lo - t0)), static_cast<int>(2 * (hi - t0 + 1)));
        e.masked[s] = e.masked[s] || lo > t0 || hi < t1;
      }
    }
  }

  template <bool Masked>
  QM_LANES_INLINE static void vector_rows(idx b, const R *const *ap, const V *m1, const V *m2, const R *xr,
                                          R *yr, V *acc, const M *mk) {
    const idx o = 2 * b * E;
    const V xv = S::loadu(xr + o), xs = S::swap_pairs(xv);
    V yv = S::loadu(yr + o);
    unrolled<G>([&](auto g) QM_LAMBDA_INLINE {
      const V av = S::loadu(ap[g()] + o);
      const V ys = S::fma(S::swap_pairs(av), m2[g()], S::fma(av, m1[g()], yv));
      const V a0 = S::fma(av, xv, acc[2 * g()]), a1 = S::fma(av, xs, acc[2 * g() + 1]);
      if constexpr (Masked) {
        yv = S::select(mk[g()], ys, yv);
        acc[2 * g()] = S::select(mk[g()], a0, acc[2 * g()]);
        acc[2 * g() + 1] = S::select(mk[g()], a1, acc[2 * g() + 1]);
      } else {
        yv = ys, acc[2 * g()] = a0, acc[2 * g() + 1] = a1;
      }
    });
    S::storeu(yr + o, yv);
  }

  // y[c] := y[c] + Re(a_cc)*x[c] + d.
  QM_LANES_INLINE static void diagonal(C *yc, const C *ad, const C &xc, const C &d) {
    const C y = Sx::get(yc);
    const R a = Sx::get(ad).real;
    Sx::put(yc, C{std::fma(a, xc.real, y.real) + d.real, std::fma(a, xc.imag, y.imag) + d.imag});
  }

  template <bool Lower>
  QM_LANES_APART static void group(idx k, idx R_, const Edges &e, const C *A, idx ld, const C *x, C *y, idx j) {
    const idx rs = Lower ? j : j + G - R_, nb = R_ / E;
    const R *ap[G];
    V m1[G], m2[G], acc[2 * G];
    for (int g = 0; g < G; ++g) {
      const idx c = j + g;
      const C xc = Sx::get(x + c);
      ap[g] = reinterpret_cast<const R *>(A + c * ld + (Lower ? rs - c : k + rs - c));
      m1[g] = S::splat(xc.real), m2[g] = Cl2::pairs(-xc.imag, xc.imag);
      acc[2 * g] = S::zero(), acc[2 * g + 1] = S::zero();
    }
    const R *xr = reinterpret_cast<const R *>(x + rs);
    R *yr = reinterpret_cast<R *>(y + rs);
    auto edge = [&](idx b, int s) QM_LAMBDA_INLINE {
      if (e.masked[s]) vector_rows<true>(b, ap, m1, m2, xr, yr, acc, e.lanes[s]);
      else vector_rows<false>(b, ap, m1, m2, xr, yr, acc, nullptr);
    };
    if (nb <= 4) {
      for (idx b = 0; b < nb; ++b) edge(b, static_cast<int>(b));
    } else {
      edge(0, 0), edge(1, 1);
      for (idx b = 2; b < nb - 2; ++b) vector_rows<false>(b, ap, m1, m2, xr, yr, acc, nullptr);
      edge(nb - 2, 2), edge(nb - 1, 3);
    }
    for (int g = 0; g < G; ++g) {
      const idx c = j + g;
      const R rr = S::even_sum(acc[2 * g]), ii = S::odd_sum(acc[2 * g]);
      const R ri = S::even_sum(acc[2 * g + 1]), ir = S::odd_sum(acc[2 * g + 1]);
      diagonal(y + c, A + c * ld + (Lower ? 0 : k), Sx::get(x + c), C{rr + ii, ri - ir});
    }
  }

  // Column c alone over exactly its off-diagonal rows.
  template <bool Lower>
  static void column(idx n, idx k, const C *A, idx ld, const C *x, C *y, idx c) {
    const C xc = Sx::get(x + c);
    const idx r0 = Lower ? c + 1 : std::max<idx>(0, c - k), r1 = Lower ? std::min(n, c + k + 1) : c;
    const C *col = A + c * ld + (Lower ? -c : k - c);
    C d{};
    if (r1 > r0) {
      const R *p = reinterpret_cast<const R *>(col + r0);
      Hemv::template stripe<1>(r1 - r0, &p, &xc, Unit{reinterpret_cast<const R *>(x + r0), 1},
                               Out{reinterpret_cast<R *>(y + r0), 1}, &d);
    }
    diagonal(y + c, col + c, xc, d);
  }

  template <bool Lower>
  static void hbmv(int N, int K, const C *A, int lda, const C *X, const C *beta, C *Y) {
    if (N <= 0) return;
    const C b = Sx::get(beta);
    if (b.real == 0 && b.imag == 0) Cl2::template gemv<Cl2::kN, Cl2::kZero>(N, 0, nullptr, A, lda, X, 1, beta, Y, 1);
    else if (!(b.real == 1 && b.imag == 0)) Cl2::template gemv<Cl2::kN, Cl2::kAny>(N, 0, nullptr, A, lda, X, 1, beta, Y, 1);
    const idx n = N, k = std::min<idx>(K, n - 1), kd = K, ld = lda;
    const idx R_ = (k + G + E - 1) / E * E;
    Edges e;
    edges<Lower>(k, R_, e);
    idx j = 0;
    for (; j + G <= n; j += G) {
      // The rectangle inside the matrix, so its reads inside the storage
      // (never so for K >= N).
      const bool inside = Lower ? j + R_ <= n : j + G >= R_ && k == kd;
      if (inside) group<Lower>(kd, R_, e, A, ld, X, Y, j);
      else
        for (idx c = j; c < j + G; ++c) column<Lower>(n, kd, A, ld, X, Y, c);
    }
    for (; j < n; ++j) column<Lower>(n, kd, A, ld, X, Y, j);
  }

  static void fill(kernels::ComplexVectorKernels<C, R> &k) { k.hbmv[0] = hbmv<false>, k.hbmv[1] = hbmv<true>; }
};

}  // namespace qm::wide
