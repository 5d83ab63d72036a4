// The wide sets' Hermitian product y := A*x + beta*y (full or packed
// storage, unit strides, alpha one) in one pass over the triangle: the columns go G at a
// time, each stripe of rows beside its G x G diagonal triangle read once for
// both of its uses, the dots conj(A(:, c)).x into y[c] and the columns
// swept into the rest of y. Beta is applied first (zero: y not read).
//
// Order, fixed by N alone: y[c] gets its diagonal term, then the terms of
// its group's triangle in row order, then its stripe's dot (two sums over
// the stripe's rows, as lanes.h's cascade chunks them). A row of the stripe
// gets the group's columns in column order, two fmas each.
#pragma once

#include <cmath>
#include <cstdint>
#include <type_traits>

#include "kernels/vector_contract.h"
#include "kernels/wide/complex_level2.h"
#include "kernels/wide/lanes.h"

namespace qm::wide {

template <class Isa, class C>
struct ComplexHemv {
  using Cl2 = ComplexLevel2<Isa, C>;
  using R = typename Cl2::R;
  using S = typename Cl2::S;
  using V = typename S::V;
  using Unit = typename Cl2::Unit;
  using Out = typename Cl2::Out;
  using Sx = Scalars<Isa>;
  // Columns to a stripe: four at any width. At 256 bits the two dots and
  // two factors of each column outnumber the 16 registers and some factors
  // are read from the stack, but each stripe's pass over y and x serves
  // twice the columns of two: measured 15-30% faster on one thread at
  // n = 1000 to 4000, most where A comes from memory.
  static constexpr int G = 4;

  // y := y + op(a)*x, op(a) a or conj(a).
  template <bool Cj>
  QM_LANES_INLINE static void madd(C &y, const C &a, const C &x) {
    const R ai = Cj ? -a.imag : a.imag;
    y = {std::fma(a.real, x.real, std::fma(-ai, x.imag, y.real)),
         std::fma(a.real, x.imag, std::fma(ai, x.real, y.imag))};
  }

  // Rows [0, rows) of the K columns a[k]: d[k] := conj(a[k]).xr, and
  // yr += a[k]*xc[k] in k order.
  template <int K>
  QM_LANES_APART static void stripe(idx rows, const R *const *a, const C *xc, const Unit &xr,
                                    const Out &yr, C *d) {
    V m1[K], m2[K];
    const R *ap[K];  // local copies: the stores to y may alias anything
    for (int k = 0; k < K; ++k)
      m1[k] = S::splat(xc[k].real), m2[k] = Cl2::pairs(-xc[k].imag, xc[k].imag), ap[k] = a[k];
    const Unit xl = xr;
    const Out yl = yr;
    const auto sums = cascade<S, 2 * K, 1, Unit::E>(rows, [&](int, idx j, int e, auto acc) QM_LAMBDA_INLINE {
      const V xv = xl.load(j, e), xs = S::swap_pairs(xv);
      V yv = yl.load(j, e);
      for (int k = 0; k < K; ++k) {
        const V av = Unit{ap[k] + 2 * j, 1}.load(0, e);
        acc(2 * k) = S::fma(av, xv, acc(2 * k));
        acc(2 * k + 1) = S::fma(av, xs, acc(2 * k + 1));
        yv = S::fma(S::swap_pairs(av), m2[k], S::fma(av, m1[k], yv));
      }
      yl.store(j, e, yv);
    });
    for (int k = 0; k < K; ++k) {
      const R rr = S::even_sum(sums[2 * k]), ii = S::odd_sum(sums[2 * k]);
      const R ri = S::even_sum(sums[2 * k + 1]), ir = S::odd_sum(sums[2 * k + 1]);
      d[k] = C{rr + ii, ri - ir};
    }
  }

  template <bool P, bool Lower>
  using Cols = TriangleColumns<Isa, C, P, Lower>;

  // The K columns from j: the diagonal triangle, then the stripe (below it
  // in a lower triangle, above it in an upper one). Element r of y lies at
  // y[r - yb].
  template <bool Lower, int K, class Col>
  QM_LANES_INLINE static void group(idx n, const Col &col, const C *x, C *y, idx yb, idx j) {
    auto at = [&](idx r, idx c) { return Sx::get(col(c) + r); };
    C yc[K];
    for (int k = 0; k < K; ++k) yc[k] = Sx::get(y + (j + k - yb));
    for (int c = 0; c < K; ++c) {
      const C xj = Sx::get(x + j + c), ad = at(j + c, j + c);
      yc[c] = {std::fma(ad.real, xj.real, yc[c].real), std::fma(ad.real, xj.imag, yc[c].imag)};
      for (int r = Lower ? c + 1 : 0; r < (Lower ? K : c); ++r) {
        const C a = at(j + r, j + c);
        madd<true>(yc[c], a, Sx::get(x + j + r));
        madd<false>(yc[r], a, xj);
      }
    }
    const idx r0 = Lower ? j + K : 0, rows = Lower ? n - j - K : j;
    C d[K], xc[K];
    const R *a[K];
    for (int k = 0; k < K; ++k)
      xc[k] = Sx::get(x + j + k), a[k] = reinterpret_cast<const R *>(col(j + k) + r0);
    stripe<K>(rows, a, xc, Unit{reinterpret_cast<const R *>(x + r0), 1}, Out{reinterpret_cast<R *>(y + (r0 - yb)), 1}, d);
    for (int k = 0; k < K; ++k) Sx::put(y + (j + k - yb), C{yc[k].real + d[k].real, yc[k].imag + d[k].imag});
  }

  // The block routines' form (N, A, lda, X, beta, Y); packed A ignores lda.
  template <bool P, bool Lower>
  static void hemv(int N, const C *A, int lda, const C *X, const C *beta, C *Y) {
    if (N <= 0) return;
    const idx n = N;
    const Cols<P, Lower> col{A, P ? n : idx{lda}};
    const C b = Sx::get(beta);
    // beta*y by the N kernel over no columns.
    if (b.real == 0 && b.imag == 0) Cl2::template gemv<Cl2::kN, Cl2::kZero>(N, 0, nullptr, A, lda, X, 1, beta, Y, 1);
    else if (!(b.real == 1 && b.imag == 0)) Cl2::template gemv<Cl2::kN, Cl2::kAny>(N, 0, nullptr, A, lda, X, 1, beta, Y, 1);
    idx j = 0;
    for (; j + G <= n; j += G) group<Lower, G>(n, col, X, Y, 0, j);
    if constexpr (G > 2)
      for (; j + 2 <= n; j += 2) group<Lower, 2>(n, col, X, Y, 0, j);
    for (; j < n; ++j) group<Lower, 1>(n, col, X, Y, 0, j);
  }

  // Columns c0 .. c1-1 alone, their terms summed from zero into W: the rows
  // c0 .. N-1 of y (lower) or 0 .. c1-1 (upper), in the order above.
  template <bool P, bool Lower>
  static void hemv_columns(int N, const C *A, int lda, const C *X, int c0, int c1, C *W) {
    const idx n = N, yb = Lower ? c0 : 0, len = Lower ? n - c0 : c1;
    const Cols<P, Lower> col{A, P ? n : idx{lda}};
    for (idx i = 0; i < len; ++i) Sx::put(W + i, C{});
    idx j = c0;
    for (; j + G <= c1; j += G) group<Lower, G>(n, col, X, W, yb, j);
    if constexpr (G > 2)
      for (; j + 2 <= c1; j += 2) group<Lower, 2>(n, col, X, W, yb, j);
    for (; j < c1; ++j) group<Lower, 1>(n, col, X, W, yb, j);
  }

  static void fill(kernels::ComplexVectorKernels<C, R> &k) {
    k.hemv[0] = hemv<false, false>, k.hemv[1] = hemv<false, true>;
    k.hemv_columns[0] = hemv_columns<false, false>, k.hemv_columns[1] = hemv_columns<false, true>;
    k.hpmv[0] = hemv<true, false>, k.hpmv[1] = hemv<true, true>;
    k.hpmv_columns[0] = hemv_columns<true, false>, k.hpmv_columns[1] = hemv_columns<true, true>;
  }
};

}  // namespace qm::wide
