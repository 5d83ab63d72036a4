// The wide sets' real symmetric product y := A*x + beta*y (full or packed
// storage, unit strides, alpha one) in one pass over the stored triangle,
// as complex_hemv.h does it: the columns go G at a time, each stripe of rows
// beside its G x G diagonal triangle read once for both of its uses, the
// dots A(:, c).x into y[c] and the columns swept into the rest of y. Beta is
// applied first (zero: y not read).
//
// Order, fixed by N alone: y[c] gets its diagonal term, then the terms of
// its group's triangle in row order, in a lower triangle then those of its
// stripe's rows up to the first multiple of the vector's length, then the
// dot of the stripe's other rows (U sums over them, as lanes.h's cascade
// chunks them). A row of the stripe gets the group's columns in column
// order, one fma each.
#pragma once

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "common/prefetch.h"
#include "common/scalar_class.h"
#include "kernels/vector_contract.h"
#include "kernels/wide/lanes.h"
#include "kernels/wide/level2.h"

namespace qm::wide {

template <class Isa, class T>
struct SymmetricMv {
  using L2 = Level2<Isa, T>;
  using S = typename L2::S;
  using V = typename S::V;
  using Unit = typename L2::Unit;
  using Out = typename L2::Out;
  using Sx = Scalars<Isa>;
  static constexpr int E = S::L;
  // Columns to a stripe and partial sums to a dot. Each stripe reads and
  // writes its rows of y and reads x again, so more columns a stripe save
  // that traffic beside A's. Double at 256 bits: six columns, the most whose
  // dots and factors stay in the 16 registers, measured 5-10% faster than
  // four on one thread at n = 1000 to 4000 (eight spill a dot into a chain
  // through the stack); single keeps four, its two sums a dot would spill.
  static constexpr int G = sizeof(V) >= 64 ? 8 : sizeof(T) == 8 ? 6 : 4;
  static constexpr int U = sizeof(T) == 4 ? 2 : 1;
  // Cache lines of each column of the next group asked for ahead (four
  // measured a little better than two on one thread at n = 2000).
  static constexpr int kHeadLines = 4;

  // Rows [0, rows) of the K columns a[k]: d[k] := a[k].xr, and yr +=
  // a[k]*xc[k] in k order.
  template <int K>
  QM_LANES_APART static void stripe(idx rows, const T *const *a, const T *xc, const Unit &xr,
                                    const Out &yr, T *d) {
    V m[K];
    const T *ap[K];  // local copies: the stores to y may alias anything
    unrolled<K>([&](auto k) QM_LAMBDA_INLINE { m[k()] = S::splat(xc[k()]), ap[k()] = a[k()]; });
    const Unit xl = xr;
    const Out yl = yr;
    const auto sums = cascade<S, K, U, E>(rows, [&](int, idx j, int e, auto acc) QM_LAMBDA_INLINE {
      const V xv = xl.load(j, e);
      V yv = yl.load(j, e);
      unrolled<K>([&](auto k) QM_LAMBDA_INLINE {
        const V av = Unit{ap[k()] + j, 1}.load(0, e);
        acc(k()) = S::fma(av, xv, acc(k()));
        yv = S::fma(av, m[k()], yv);
      });
      yl.store(j, e, yv);
    });
    for (int k = 0; k < K; ++k) d[k] = S::hsum(sums[k]);
  }

  template <bool P, bool Lower>
  using Cols = TriangleColumns<Isa, T, P, Lower>;

  // The K columns from j: the diagonal triangle, then the stripe (below it
  // in a lower triangle, above it in an upper one). Element r of y lies at
  // y[r - yb].
  template <bool Lower, int K, class Col>
  QM_LANES_INLINE static void group(idx n, const Col &col, const T *x, T *y, idx yb, idx j) {
    auto at = [&](idx r, idx c) { return Sx::get(col(c) + r); };
    // The next group's columns start cold, and each start (its diagonal
    // triangle, and an upper stripe's top) would wait for memory before
    // the prefetchers take the stream up: their first lines are asked for
    // while this group's stripe runs.
    if (K > 1 && j + 2 * K <= n) {
      for (int k = 0; k < K; ++k) {
        const T *c = col(j + K + k);
        for (int l = 0; l < kHeadLines; ++l) {
          prefetch_t0(c + (j + K), 64 * static_cast<std::uintptr_t>(l));
          if constexpr (!Lower) prefetch_t0(c, 64 * static_cast<std::uintptr_t>(l));
        }
      }
    }
    T yc[K], xc[K];
    for (int k = 0; k < K; ++k) yc[k] = Sx::get(y + (j + k - yb)), xc[k] = Sx::get(x + j + k);
    for (int c = 0; c < K; ++c) {
      yc[c] = std::fma(at(j + c, j + c), xc[c], yc[c]);
      for (int r = Lower ? c + 1 : 0; r < (Lower ? K : c); ++r) {
        const T a = at(j + r, j + c);
        yc[c] = std::fma(a, xc[r], yc[c]);
        yc[r] = std::fma(a, xc[c], yc[r]);
      }
    }
    // A lower stripe starts below the group, at a row that is a multiple
    // of the vector's length half the time at best: its rows up to the
    // next such row go with the triangle, one fma each in the stripe's
    // order, so that the vector loads of A (lda a multiple of the length),
    // x and y start on a boundary instead of splitting cache lines (some
    // 10% faster on one thread at n = 2000, double and float alike). The
    // split follows the indices; addresses change no bit.
    idx r0 = Lower ? j + K : 0;
    if constexpr (Lower) {
      const idx ra = std::min(n, (r0 + (E - 1)) / E * E);
      for (; r0 < ra; ++r0) {
        const T xr = Sx::get(x + r0);
        T yr = Sx::get(y + (r0 - yb));
        for (int c = 0; c < K; ++c) {
          const T a = at(r0, j + c);
          yc[c] = std::fma(a, xr, yc[c]);
          yr = std::fma(a, xc[c], yr);
        }
        Sx::put(y + (r0 - yb), yr);
      }
    }
    const idx rows = Lower ? n - r0 : j;
    T d[K];
    const T *a[K];
    for (int k = 0; k < K; ++k) a[k] = col(j + k) + r0;
    stripe<K>(rows, a, xc, Unit{x + r0, 1}, Out{y + (r0 - yb), 1}, d);
    for (int k = 0; k < K; ++k) Sx::put(y + (j + k - yb), yc[k] + d[k]);
  }

  template <bool Lower, class Col>
  static void run(idx n, const Col &col, const T *x, T *y, idx yb, idx c0, idx c1) {
    idx j = c0;
    for (; j + G <= c1; j += G) group<Lower, G>(n, col, x, y, yb, j);
    if constexpr (G > 4)  // pieces hold whole groups of four
      for (; j + 4 <= c1; j += 4) group<Lower, 4>(n, col, x, y, yb, j);
    if constexpr (G % 4 != 0)  // six: a piece's last two columns
      for (; j + 2 <= c1; j += 2) group<Lower, 2>(n, col, x, y, yb, j);
    for (; j < c1; ++j) group<Lower, 1>(n, col, x, y, yb, j);
  }

  // The block routines' form (N, A, lda, X, beta, Y); packed A ignores lda.
  template <bool P, bool Lower>
  static void symv(int N, const T *A, int lda, const T *X, T beta, T *Y) {
    if (N <= 0) return;
    const idx n = N;
    // beta*y by the N kernel over no columns.
    if (beta == T(0)) L2::template gemv_n<qm::Sc::Zero>(N, 0, T(1), A, lda, X, 1, beta, Y, 1);
    else if (beta != T(1)) L2::template gemv_n<qm::Sc::Gen>(N, 0, T(1), A, lda, X, 1, beta, Y, 1);
    run<Lower>(n, Cols<P, Lower>{A, P ? n : idx{lda}}, X, Y, 0, 0, n);
  }

  // Columns c0 .. c1-1 alone, their terms summed from zero into W: the rows
  // c0 .. N-1 of y (lower) or 0 .. c1-1 (upper), in the order above.
  template <bool P, bool Lower>
  static void symv_columns(int N, const T *A, int lda, const T *X, int c0, int c1, T *W) {
    const idx n = N, yb = Lower ? c0 : 0, len = Lower ? n - c0 : c1;
    for (idx i = 0; i < len; ++i) Sx::put(W + i, T(0));
    run<Lower>(n, Cols<P, Lower>{A, P ? n : idx{lda}}, X, W, yb, c0, c1);
  }

  static void fill(kernels::VectorKernels<T> &k) {
    k.symv[0] = symv<false, false>, k.symv[1] = symv<false, true>;
    k.symv_columns[0] = symv_columns<false, false>, k.symv_columns[1] = symv_columns<false, true>;
    k.spmv[0] = symv<true, false>, k.spmv[1] = symv<true, true>;
    k.spmv_columns[0] = symv_columns<true, false>, k.spmv_columns[1] = symv_columns<true, true>;
  }
};

}  // namespace qm::wide
