// The wide sets' real rank updates, column by column: each stored element
// of a column gets a := fma(u_i, s_j, a), and for rank 2 then
// a := fma(v_i, t_j, a), the terms in the order the baseline adds them.
// Groups of columns share the loads of u (and v) over their common rows;
// the few elements of a triangle's corner outside them take the same two
// fmas one by one, so no element's bits depend on its group, on the
// columns' addresses or on where a caller cuts the rows. Packed rank-1
// triangles that the caches hold go one column at a time, with the same fma.
#pragma once

#include <algorithm>
#include <cmath>

#include "kernels/vector_contract.h"
#include "kernels/wide/lanes.h"
#include "kernels/wide/level2.h"

namespace qm::wide {

template <class Isa, class T>
struct RankUpdate {
  using S = simd::Simd<Isa, T>;
  using V = typename S::V;
  static constexpr int L = S::L;
  using Unit = View<Isa, T, 1, true, const T>;
  using Out = View<Isa, T, 1, true, T>;
  using Sx = Scalars<Isa>;
  using FullCols = typename Level2<Isa, T>::FullCols;
  template <bool Upper>
  using PackedCols = typename Level2<Isa, T>::template PackedCols<Upper>;

  // Columns a pass sharing each load of u (and v): eight for rank 1, four
  // for rank 2, whose twice as many scalars would not stay in registers
  // (measured at n = 2000 on one thread: eight some 10% faster than four on
  // rank 1, aligned or not).
  template <bool Two>
  static constexpr int kGroup = Two ? 4 : 8;

  // Rows [0, m) of the G columns at a[g].
  template <int G, bool Two>
  QM_LANES_APART static void group(idx m, T *const *a, const T *u, const T *s, const T *v, const T *t) {
    V sv[G], tv[G];
    T *ap[G];
    unrolled<G>([&](auto g) QM_LAMBDA_INLINE {
      sv[g()] = S::splat(s[g()]);
      if constexpr (Two) tv[g()] = S::splat(t[g()]);
      ap[g()] = a[g()];
    });
    lanes<2, L>(m, [&](int, idx i, int k) QM_LAMBDA_INLINE {
      const V uv = Unit{u + i, 1}.load(0, k);
      V vv{};
      if constexpr (Two) vv = Unit{v + i, 1}.load(0, k);
      unrolled<G>([&](auto g) QM_LAMBDA_INLINE {
        const Out col{ap[g()] + i, 1};
        V acc = S::fma(uv, sv[g()], col.load(0, k));
        if constexpr (Two) acc = S::fma(vv, tv[g()], acc);
        col.store(0, k, acc);
      });
    });
  }

  // Element i of a column with scalars s and t, as group() forms it.
  template <bool Two>
  QM_LANES_INLINE static void one(T *p, T ui, T s, T vi, T t) {
    T e = std::fma(ui, s, Sx::get(p));
    if constexpr (Two) e = std::fma(vi, t, e);
    Sx::put(p, e);
  }

  // The triangle of n columns at A + col(j) (element i of column j at
  // A + col(j) + i), rows 0 .. j upper, j .. n-1 lower; s[j], t[j] the
  // column scalars, u and v indexed by row.
  template <bool Upper, bool Two, class Col>
  static void triangle(idx n, T *A, Col col, const T *u, const T *s, const T *v, const T *t) {
    idx j = 0;
    auto pass = [&](auto gc) QM_LAMBDA_INLINE {
      constexpr int G = decltype(gc)::value;
      for (; j + G <= n; j += G) {
        // Rows every column of the group stores.
        const idx r0 = Upper ? 0 : j + G - 1, r1 = Upper ? j + 1 : n;
        T *a[G];
        T sg[G], tg[G];
        for (int k = 0; k < G; ++k) {
          a[k] = A + (col(j + k) + r0);
          sg[k] = Sx::get(s + j + k);
          tg[k] = Two ? Sx::get(t + j + k) : T(0);
        }
        // The rows before the first column's next vector boundary of the
        // operand go first: from there on, an operand and columns that
        // start on one store whole aligned vectors (the lower triangle ran
        // some 30% slower without). The split follows the indices, not the
        // addresses, and no element's bits follow the split.
        const idx ra = std::min(r1, r0 + (L - (col(j) + r0) % L) % L);
        if (ra > r0) group<G, Two>(ra - r0, a, u + r0, sg, Two ? v + r0 : nullptr, tg);
        for (int k = 0; k < G; ++k) a[k] += ra - r0;
        group<G, Two>(r1 - ra, a, u + ra, sg, Two ? v + ra : nullptr, tg);
        for (int k = 0; k < G; ++k) {
          T *c = A + col(j + k);
          const idx i0 = Upper ? j + 1 : j + k, i1 = Upper ? j + k + 1 : j + G - 1;
          for (idx i = i0; i < i1; ++i)
            one<Two>(c + i, Sx::get(u + i), sg[k], Two ? Sx::get(v + i) : T(0), tg[k]);
        }
      }
    };
    pass(std::integral_constant<int, kGroup<Two>>{});
    pass(std::integral_constant<int, 1>{});
  }

  // A packed rank-1 triangle column by column: the columns lie end to end,
  // so one column at a time reads and writes the triangle as one stream,
  // which the hardware follows best from the caches (measured on one
  // thread, float n = 2000: upper some 13% and lower 8% faster than groups
  // of eight, whose eight streams are columns apart). From memory the
  // groups' eight streams win (double n = 2000 lower, float n = 2800 lower
  // and above, 10% to 60% faster), hence the limit on the triangle's bytes.
  // A column's last elements past its whole vectors and the next column's
  // first ones share one aligned vector of the stream: they take one fma
  // there, u and the scalars blended by lanes, rather than up to L - 1
  // elements at each end of every column one by one (float n = 2000 some
  // 3-6% faster on one thread). Only where nothing lines up (the first
  // column, columns shorter than the vector, an operand off its element
  // alignment) do elements go one by one. Each element gets the one fma of
  // group() in any case.
  static constexpr idx kStreamBytes = idx{12} << 20;
  template <bool Upper>
  static void packed_columns(idx n, T *A, const T *u, const T *s) {
    const PackedCols<Upper> col{Upper ? 1 : n};
    idx done = 0;  // elements of column j the previous seam took
    for (idx j = 0; j < n; ++j) {
      const idx r0 = Upper ? 0 : j, r1 = Upper ? j + 1 : n;
      T *c = A + (col(j) + r0);
      const T sj = Sx::get(s + j);
      const idx m = r1 - r0, head = done > 0 ? done : std::min(m, Out{c, 1}.to_boundary());
      const idx body = (m - head) - (m - head) % L;
      for (idx i = done; i < head; ++i) one<false>(c + i, Sx::get(u + r0 + i), sj, T(0), T(0));
      if (body > 0) {
        T *a[1] = {c + head};
        group<1, false>(body, a, u + r0 + head, &sj, nullptr, nullptr);
      }
      const idx i0 = head + body, t = m - i0;
      // Column j + 1 starts at c + m: r0 + 1 its first row in a lower
      // triangle, 0 in an upper one, m + (Upper ? 1 : -1) rows long.
      const idx next = Upper ? m + 1 : m - 1;
      done = 0;
      if (t > 0 && j + 1 < n && next >= L - t && reinterpret_cast<std::uintptr_t>(c + i0) % sizeof(V) == 0) {
        const int k = static_cast<int>(t);
        const idx rn = Upper ? 0 : j + 1;
        const auto w = S::window(0, k);
        const V uv = S::select(w, S::loadu_range(u + (r0 + i0), 0, k), S::loadu_range(u + rn - k, k, L));
        const V sv = S::select(w, S::splat(sj), S::splat(Sx::get(s + j + 1)));
        S::storeu(c + i0, S::fma(uv, sv, S::loadu(c + i0)));
        done = L - t;
        continue;
      }
      for (idx i = i0; i < m; ++i) one<false>(c + i, Sx::get(u + r0 + i), sj, T(0), T(0));
    }
  }

  // TVX_?syr / ?spr: A(i,j) := fma(XS[i], X[j], A(i,j)), XS = alpha*x.
  template <bool Upper, class Col>
  static void syr(int N, const T *XS, const T *X, T *A, Col col) {
    if (N > 0) triangle<Upper, false>(N, A, col, XS, X, nullptr, nullptr);
  }
  // TVX_?syr2 / ?spr2: A(i,j) := fma(YS[i], XS[j], fma(XS[i], YS[j], A(i,j))),
  // alpha folded into one of them.
  template <bool Upper, class Col>
  static void syr2(int N, const T *XS, const T *YS, T *A, Col col) {
    if (N > 0) triangle<Upper, true>(N, A, col, XS, YS, YS, XS);
  }
  template <bool Upper>
  static void syr_full(int N, const T *XS, const T *X, T *A, int lda) { syr<Upper>(N, XS, X, A, FullCols{lda}); }
  template <bool Upper>
  static void spr_packed(int N, const T *XS, const T *X, T *A, int) {
    if (N <= 0) return;
    if (idx{N} * (N + 1) / 2 * idx{sizeof(T)} <= kStreamBytes) packed_columns<Upper>(N, A, XS, X);
    else syr<Upper>(N, XS, X, A, PackedCols<Upper>{Upper ? 1 : idx{N}});
  }
  template <bool Upper>
  static void syr2_full(int N, const T *XS, const T *YS, T *A, int lda) { syr2<Upper>(N, XS, YS, A, FullCols{lda}); }
  template <bool Upper>
  static void spr2_packed(int N, const T *XS, const T *YS, T *A, int) {
    syr2<Upper>(N, XS, YS, A, PackedCols<Upper>{Upper ? 1 : idx{N}});
  }

  // GER's columns: A(i,j) := fma(X[i], Y[j], A(i,j)) over M rows.
  static void ger1(int M, int N, const T *X, const T *Y, T *A, int lda) {
    if (M <= 0) return;
    const idx ld = lda;
    idx j = 0;
    auto pass = [&](auto gc) QM_LAMBDA_INLINE {
      constexpr int G = decltype(gc)::value;
      for (; j + G <= N; j += G) {
        T *a[G];
        T sg[G];
        for (int k = 0; k < G; ++k) a[k] = A + (j + k) * ld, sg[k] = Sx::get(Y + j + k);
        group<G, false>(M, a, X, sg, nullptr, nullptr);
      }
    };
    pass(std::integral_constant<int, kGroup<false>>{});
    pass(std::integral_constant<int, 1>{});
  }

  static void fill(kernels::VectorKernels<T> &k) {
    k.syr[0] = syr_full<true>, k.syr[1] = syr_full<false>;
    k.spr[0] = spr_packed<true>, k.spr[1] = spr_packed<false>;
    k.syr2[0] = syr2_full<true>, k.syr2[1] = syr2_full<false>;
    k.spr2[0] = spr2_packed<true>, k.spr2[1] = spr2_packed<false>;
    k.ger1 = ger1;
  }
};

}  // namespace qm::wide
