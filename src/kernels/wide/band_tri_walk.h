// The wide sets' plain band triangular products and solves of complex
// elements two to a vector, over a wide band: a walk in storage order.
//
// Going from block to block of x, a walk meets the band's columns a few
// elements at a time, each piece one stride (a whole column) from the last,
// so that the cache sees one line a column and reuses it only a block later.
// Here the columns go four at a time in their own order instead: each of the
// four is read once, whole and contiguous, and every vector of x they reach
// is loaded once, takes the four columns' products, and is stored. Vectors
// of x start at even rows, so that each load finds the store before it whole
// and the grouping follows the indices alone. A solve first solves the four
// rows of its columns (their diagonals' work ahead of the chain), then takes
// the four columns out of the rows they reach, the nearest first, as the
// next four wait on those.
#pragma once

#include <algorithm>

#include "kernels/wide/lanes.h"

namespace qm::wide {

template <class B>
struct BandTriWalk {
  using T = typename B::Elem;
  using R = typename B::R;
  using S = typename B::S;
  using V = typename B::V;
  using Sx = typename B::Sx;
  static_assert(B::Cx && B::E == 2, "complex elements two to a vector");
  static constexpr int C = 4;  // columns a step

  // The four columns' values.
  // The four columns: where each would hold row 0, and each value split
  // into its parts, once for every pair of rows.
  struct Cols {
    idx c0;  // the first column
    int cn;  // columns present (fewer than C only at the end of the order)
    const R *col[C];
    V vr[C], vi[C];
    Cols(idx c0_, idx n, idx k, const T *A, idx ld) : c0(c0_), cn(static_cast<int>(std::min<idx>(C, n - c0_))) {
      unrolled<C>([&](auto u) QM_LAMBDA_INLINE {
        col[u()] = B::re(A) + 2 * ((c0 + u()) * ld + k - (c0 + u()));
        vr[u()] = vi[u()] = S::zero();
      });
    }
    template <bool Upper>
    QM_LANES_INLINE const R *piece(int u, idx i0, idx k) const {
      return Upper ? col[u] + 2 * i0 : col[u] + 2 * (i0 - k);
    }
    QM_LANES_INLINE void set(int u, T v) { vr[u] = S::splat(v.real), vi[u] = S::splat(v.imag); }
  };

  // Sum over the columns of op(a)*v at rows i0, i0+1, each column's piece
  // clipped to the rows it stores there (without the diagonal when `nodiag`).
  template <bool Upper, bool Cj>
  QM_LANES_INLINE static V pair_sum(idx i0, const Cols &c, idx k, int nodiag, const T *A, idx ld) {
    V p = S::zero(), q = S::zero();
    unrolled<C>([&](auto u) QM_LAMBDA_INLINE {
      if (u() >= c.cn) return;
      const idx j = c.c0 + u();
      const idx lo = std::max<idx>(0, Upper ? j - k - i0 : j + nodiag - i0);
      const idx hi = std::min<idx>(2, Upper ? j - nodiag - i0 + 1 : j + k - i0 + 1);
      if (lo >= hi) return;
      const V a = Sx::reg(S::loadu_range(c.template piece<Upper>(u(), i0, k), static_cast<int>(lo) * 2, static_cast<int>(hi) * 2));
      p = S::fma(a, c.vr[u()], p), q = S::fma(a, c.vi[u()], q);
    });
    return sum<Cj>(p, q);
  }
  // op(a)*v summed out of p (a times v's real parts) and q (a times its
  // imaginary parts).
  template <bool Cj>
  QM_LANES_INLINE static V sum(V p, V q) {
    if constexpr (Cj) return S::fma(B::alternate(R(1)), p, S::swap_pairs(q));
    else return S::fma(B::alternate(R(-1)), S::swap_pairs(q), p);
  }

  // x at rows [a, b) (pairs from the even row a; b at most n) op= the
  // columns' sums: a product adds them, a solve subtracts them. Pairs from
  // the row `w0` up to the row `w1` take every column whole; `down` walks the
  // pairs from the last.
  template <bool Upper, bool Cj, bool Solve>
  QM_LANES_INLINE static void update(idx a, idx b, idx w0, idx w1, bool down, const Cols &c, idx k,
                                     const T *A, idx ld, T *X, const T *ahead) {
    auto put = [&](idx i0, int m, V s) QM_LAMBDA_INLINE {
      const V x = B::load_n(X + i0, m);
      B::store_n(X + i0, m, Solve ? S::sub(x, s) : S::add(x, s));
    };
    auto edge = [&](idx i0) QM_LAMBDA_INLINE {
      put(i0, static_cast<int>(std::min<idx>(2, b - i0)), pair_sum<Upper, Cj>(i0, c, k, 0, A, ld));
    };
    // Pairs a + 2t: t in [t0, t1) whole, those before and after clipped.
    const idx nt = (b - a + 1) / 2, hi = std::min(w1, b) - 2 - a;
    idx t0 = nt, t1 = nt;
    if (c.cn == C) {
      t0 = std::min<idx>(nt, w0 - a <= 0 ? 0 : (w0 - a + 1) / 2);
      t1 = std::max<idx>(t0, std::min<idx>(nt, hi < 0 ? 0 : hi / 2 + 1));
    }
    if (down) {
      for (idx t = nt - 1; t >= t1; --t) edge(a + 2 * t);
      whole_run<Upper, Cj, Solve>(a + 2 * t0, a + 2 * t1, true, c, k, A, ld, X, ahead);
      for (idx t = t0 - 1; t >= 0; --t) edge(a + 2 * t);
    } else {
      for (idx t = 0; t < t0; ++t) edge(a + 2 * t);
      whole_run<Upper, Cj, Solve>(a + 2 * t0, a + 2 * t1, false, c, k, A, ld, X, ahead);
      for (idx t = t1; t < nt; ++t) edge(a + 2 * t);
    }
  }

  // The pairs from f0 up to f1 (steps of two), every column whole there:
  // the columns' values split once, the columns' pointers in registers.
  template <bool Upper, bool Cj, bool Solve>
  QM_LANES_INLINE static void whole_run(idx f0, idx f1, bool down, const Cols &c, idx k, const T *A, idx ld, T *X,
                                        const T *ahead) {
    if (f0 >= f1) return;
    const R *col[C];
    V vr[C], vi[C];
    unrolled<C>([&](auto u) QM_LAMBDA_INLINE {
      col[u()] = c.template piece<Upper>(u(), 0, k), vr[u()] = c.vr[u()], vi[u()] = c.vi[u()];
    });
    auto one = [&](idx i0) QM_LAMBDA_INLINE {
      V p = S::zero(), q = S::zero();
      if (ahead) {
        // The next four columns, two lines a pair: their pages are new to
        // the cache's own prefetcher.
        const char *f = reinterpret_cast<const char *>(ahead) + (down ? f1 - 2 - i0 : i0 - f0) * 64;
        __builtin_prefetch(f), __builtin_prefetch(f + 64);
      }
      unrolled<C>([&](auto u) QM_LAMBDA_INLINE {
        const V a = Sx::reg(S::loadu(col[u()] + 2 * i0));
        p = S::fma(a, vr[u()], p), q = S::fma(a, vi[u()], q);
      });
      const V s = sum<Cj>(p, q);
      R *x = reinterpret_cast<R *>(X + i0);
      const V xv = S::loadu(x);
      S::storeu(x, Solve ? S::sub(xv, s) : S::add(xv, s));
    };
    if (down)
      for (idx i0 = f1 - 2; i0 >= f0; i0 -= 2) one(i0);
    else
      for (idx i0 = f0; i0 < f1; i0 += 2) one(i0);
    if (ahead) {
      // The rest of the next columns' lines.
      const char *f = reinterpret_cast<const char *>(ahead);
      for (idx b = (f1 - f0) * 64, e = C * ld * idx{sizeof(T)} + 64; b < e; b += 64) __builtin_prefetch(f + b);
    }
  }

  // Rows (pairs from the even row a) whose every column is whole there.
  template <bool Upper>
  static void whole_rows(const Cols &c, idx k, idx &w0, idx &w1) {
    if constexpr (Upper) w0 = c.c0 + C - 1 - k, w1 = c.c0;
    else w0 = c.c0 + C, w1 = c.c0 + k + 1;
  }

  // x := op(A)*x: an upper triangle's columns from the first (rows above a
  // column hold their sums so far, rows at and below it their values), a
  // lower one's from the last.
  template <bool Upper, bool Cj>
  static void product(idx n, idx k, int unit, const T *A, idx ld, T *X) {
    const idx steps = (n + C - 1) / C;
    for (idx s = 0; s < steps; ++s) {
      Cols c((Upper ? s : steps - 1 - s) * C, n, k, A, ld);
      for (int u = 0; u < c.cn; ++u) c.set(u, Sx::get(X + c.c0 + u));
      idx w0, w1;
      whole_rows<Upper>(c, k, w0, w1);
      // The sums so far.
      const T *ahead = s + 1 < steps ? A + (Upper ? c.c0 + C : c.c0 - C) * ld : nullptr;
      if constexpr (Upper) update<Upper, Cj, false>(std::max<idx>(0, c.c0 - k) & ~idx{1}, c.c0, w0, w1, false, c, k, A, ld, X, ahead);
      else update<Upper, Cj, false>(c.c0 + C, std::min<idx>(n, c.c0 + C + k), w0, w1, false, c, k, A, ld, X, ahead);
      // The columns' own rows, which start from their values (a unit
      // diagonal) or from nothing.
      for (idx i0 = c.c0; i0 < c.c0 + c.cn; i0 += 2) {
        const int m = static_cast<int>(std::min<idx>(2, n - i0));
        const V s = pair_sum<Upper, Cj>(i0, c, k, unit, A, ld);
        B::store_n(X + i0, m, unit ? S::add(B::load_n(X + i0, m), s) : s);
      }
    }
  }

  // op(A)*x = b: an upper triangle's columns from the last, a lower one's
  // from the first.
  template <bool Upper, bool Cj>
  static void solve(idx n, idx k, int unit, const T *A, idx ld, T *X) {
    using Pivot = typename B::Pivot;
    const idx steps = (n + C - 1) / C;
    for (idx s = 0; s < steps; ++s) {
      Cols c((Upper ? steps - 1 - s : s) * C, n, k, A, ld);
      Pivot piv[C];  // set for the columns present; zeroing them costs a string store a step
      if (!unit)
        for (int u = 0; u < c.cn; ++u) piv[u] = B::pivot(B::template cj<Cj>(Sx::get(A + B::template at<Upper>(ld, k, c.c0 + u, c.c0 + u))));
      T t[C], vals[C];
      for (int u = 0; u < c.cn; ++u) t[u] = Sx::get(X + c.c0 + u);
      // The columns' own triangle, in order.
      for (int z = 0; z < c.cn; ++z) {
        const int l = Upper ? c.cn - 1 - z : z;
        const T v = unit ? t[l] : B::divide(t[l], piv[l]);
        c.set(l, v), vals[l] = v;
        for (int i = 0; i < c.cn; ++i)
          if ((Upper ? i < l : i > l) && std::abs(i - l) <= k)
            t[i] = B::sub(t[i], B::mul(B::template cj<Cj>(Sx::get(A + B::template at<Upper>(ld, k, c.c0 + i, c.c0 + l))), v));
      }
      for (int u = 0; u < c.cn; ++u) Sx::put(X + c.c0 + u, vals[u]);
      idx w0, w1;
      whole_rows<Upper>(c, k, w0, w1);
      const T *ahead = s + 1 < steps ? A + (Upper ? c.c0 - C : c.c0 + C) * ld : nullptr;
      if constexpr (Upper) update<Upper, Cj, true>(std::max<idx>(0, c.c0 - k) & ~idx{1}, c.c0, w0, w1, true, c, k, A, ld, X, ahead);
      else update<Upper, Cj, true>(c.c0 + C, std::min<idx>(n, c.c0 + C + k), w0, w1, false, c, k, A, ld, X, ahead);
    }
  }
};

}  // namespace qm::wide
