// The wide sets' vector TRMM leaf (B := alpha*op(A)*B or alpha*B*op(A) in
// place), the leaf of their halving walk. It forms the same sums as the
// baseline's leaf but with fused multiply-adds, so only rounding differs:
// a result is S*alpha, S starting at +0.0 (non-unit) or -0.0 (unit, whose
// own value then enters as the term 1*b at k = r), and adding one term at
// a time in increasing k; each result is stored once, in the order that
// keeps every input a later result reads unchanged. An element's bits
// depend on its values and its index along the triangle alone, never on
// the free dimension, its tiling or the addresses.
//  - Right: rows of B across the lanes; each term is a broadcast
//    coefficient times a column of B, so no lane ever takes a term outside
//    the triangle. Partial vectors load and store only their rows.
//  - Left: the triangle's rows across the lanes, from a zero-padded copy of
//    the triangle (rows in blocks of 16); terms are its columns times a
//    broadcast element of B. On the diagonal a vector holds rows inside and
//    outside a term's reach: those lanes keep their sum by a blend, so an
//    Inf or NaN in B never reaches a result that has no term from it.
//    Orders past kMaxOrder take the set's exact leaf (the walk gives 64 at
//    most).
#pragma once

#include <algorithm>
#include <cstdint>
#include <immintrin.h>
#include <cstring>
#include <type_traits>
#include <utility>

#include "kernels/contract.h"
#include "kernels/sse3/tri_leaf_lanes.h"
#include "kernels/tri_case.h"
#include "simd/isa.h"

namespace qm::wide {

template <class Isa, class T>
struct TrmmVecLeaf {
  using S = simd::Simd<Isa, T>;
  using V = typename S::V;
  static constexpr int L = S::L;
  static constexpr int kRows = 16, kMaxOrder = 64;  // Left: rows per block, longest copy
  static constexpr int RV = kRows / L;               // vectors of a Left row block
  static constexpr int J = std::max(1, 8 / RV);      // Left columns per pass
  static constexpr int NV = 8;                       // Right: vectors of rows per pass
  static constexpr int kAhead = 24;                  // Left: passes a prefetch runs ahead
  static_assert(kRows % L == 0);

  // Lane selections for the diagonal: bits (AVX-512 masks) and the same
  // as all-ones lanes (AVX2 blends).
  static constexpr bool k512 = sizeof(V) == 64;
  struct Masks {
    alignas(64) T lanes[L][L];
    unsigned bits[L];
    void set(int d, unsigned b) {
      using U = std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t>;
      bits[d] = b;
      for (int i = 0; i < L; ++i) {
        const U u = (b >> i & 1u) ? ~U(0) : U(0);
        std::memcpy(&lanes[d][i], &u, sizeof u);
      }
    }
  };
  // neu in the lanes of selection d, old in the others.
  static V pick(const Masks &m, int d, V old, V neu) {
    if constexpr (k512) {
      if constexpr (sizeof(T) == 8) return _mm512_mask_blend_pd(static_cast<__mmask8>(m.bits[d]), old, neu);
      else return _mm512_mask_blend_ps(static_cast<__mmask16>(m.bits[d]), old, neu);
    } else {
      if constexpr (sizeof(T) == 8) return _mm256_blendv_pd(old, neu, S::loadu(m.lanes[d]));
      else return _mm256_blendv_ps(old, neu, S::loadu(m.lanes[d]));
    }
  }

  static T get(const T *p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  static void put(T *p, T v) { std::memcpy(p, &v, sizeof v); }
  static V start(bool unit) { return S::splat(unit ? T(-0.0) : T(0)); }

  // Right: results r of rows [i0, i0 + NV*L) (Nv = NV) or of the `rows`
  // rows from i0 in one vector (Nv = 1), all results in store order.
  template <tri::Case C, int Nv>
  static void right_rows(const tri::View<T, C, Isa> &v, int n, T alpha, int i0, int rows) {
    const idx ldb = v.ldb;
    auto load = [&](const T *p) { return Nv == 1 && rows < L ? S::loadu_n(p, rows) : S::loadu(p); };
    const V va = S::splat(alpha);
    for (int e = 0; e < n; ++e) {
      const int r = C.lower() ? n - 1 - e : e;
      const int k0 = C.lower() ? 0 : r, k1 = C.lower() ? r + 1 : n;
      V acc[Nv];
      for (int u = 0; u < Nv; ++u) acc[u] = start(C.unit);
      for (int k = k0; k < k1; ++k) {
        const V c = S::splat(k == r ? (C.unit ? T(1) : v.diag(r)) : v.coef(r, k));
        const T *col = v.B + i0 + k * ldb;
        for (int u = 0; u < Nv; ++u) acc[u] = S::fma(c, load(col + u * L), acc[u]);
      }
      T *out = v.B + i0 + r * ldb;
      for (int u = 0; u < Nv; ++u) {
        const V x = S::mul(acc[u], va);
        if (Nv == 1 && rows < L) S::storeu_n(out, x, rows);
        else S::storeu(out + u * L, x);
      }
    }
  }

  template <tri::Case C>
  static void right(int M, int n, T alpha, const T *A, int lda, T *B, int ldb) {
    const tri::View<T, C, Isa> v{A, lda, B, ldb};
    int i0 = 0;
    for (; i0 + NV * L <= M; i0 += NV * L) right_rows<C, NV>(v, n, alpha, i0, NV * L);
    for (; i0 < M; i0 += L) right_rows<C, 1>(v, n, alpha, i0, std::min(L, M - i0));
  }

  // Left: the zero-padded triangle (column k at cb + k*np, rows below np)
  // and, per diagonal offset d in a vector, the lanes a term k = rv + d
  // reaches (prefix: lanes >= d; suffix: lanes <= d).
  struct Copy {
    alignas(64) T cb[kMaxOrder * kMaxOrder];
    Masks diag;
    int n, np;  // order, padded order
  };

  template <tri::Case C>
  static void copy_triangle(const tri::View<T, C, Isa> &v, int n, Copy &t) {
    t.n = n, t.np = (n + kRows - 1) / kRows * kRows;
    for (int k = 0; k < n; ++k)
      for (int r = 0; r < t.np; ++r) {
        const bool in = r < n && (C.lower() ? k <= r : k >= r);
        t.cb[k * t.np + r] = !in ? T(0) : r == k ? (C.unit ? T(1) : v.diag(r)) : v.coef(r, k);
      }
    for (int d = 0; d < L; ++d) {
      const unsigned all = (1u << L) - 1, below = (1u << d) - 1;
      t.diag.set(d, C.lower() ? all & ~below : (below << 1 | 1u) & all);
    }
  }

  // Rows [r0, r0 + kRows) of the Jn columns from j0, then stored.
  template <tri::Case C, int Jn>
  static void left_block(const tri::View<T, C, Isa> &v, const Copy &t, T alpha, int r0, int j0) {
    const int n = t.n;
    const idx ldb = v.ldb;
    V acc[Jn][RV];
    for (int j = 0; j < Jn; ++j)
      for (int w = 0; w < RV; ++w) acc[j][w] = start(C.unit);
    const T *b[Jn];
    for (int j = 0; j < Jn; ++j) b[j] = v.B + (j0 + j) * ldb;
    auto full_terms = [&](int k0, int k1) {
      for (int k = k0; k < k1; ++k) {
        const T *col = t.cb + k * t.np + r0;
        V x[Jn];
        for (int j = 0; j < Jn; ++j) x[j] = S::splat(get(b[j] + k));
        for (int w = 0; w < RV; ++w) {
          const V c = S::loadu(col + w * L);
          for (int j = 0; j < Jn; ++j) acc[j][w] = S::fma(c, x[j], acc[j][w]);
        }
      }
    };
    auto diagonal_terms = [&]() {
      const int k1 = std::min(n, r0 + kRows);
      for (int k = r0; k < k1; ++k) {
        const int d = k - r0, wd = d / L;
        const T *col = t.cb + k * t.np + r0;
        V x[Jn];
        for (int j = 0; j < Jn; ++j) x[j] = S::splat(get(b[j] + k));
        for (int w = 0; w < RV; ++w) {
          // Prefix: vectors past wd take the term whole; suffix: before wd.
          if (C.lower() ? w < wd : w > wd) continue;
          const V c = S::loadu(col + w * L);
          for (int j = 0; j < Jn; ++j) {
            const V f = S::fma(c, x[j], acc[j][w]);
            acc[j][w] = w == wd ? pick(t.diag, d % L, acc[j][w], f) : f;
          }
        }
      }
    };
    if (C.lower()) {
      full_terms(0, r0);
      diagonal_terms();
    } else {
      diagonal_terms();
      full_terms(r0 + kRows, n);
    }
    const V va = S::splat(alpha);
    for (int j = 0; j < Jn; ++j)
      for (int w = 0; w < RV; ++w) {
        const int rv = r0 + w * L;
        if (rv >= n) break;
        T *out = const_cast<T *>(b[j]) + rv;
        const V y = S::mul(acc[j][w], va);
        if (rv + L <= n) S::storeu(out, y);
        else S::storeu_n(out, y, n - rv);
      }
  }

  template <tri::Case C>
  static void left(int n, int N, T alpha, const T *A, int lda, T *B, int ldb) {
    if (n > kMaxOrder) return kernels::lanes::trmm_leaf<Isa, T, C>(n, N, alpha, A, lda, B, ldb);
    const tri::View<T, C, Isa> v{A, lda, B, ldb};
    Copy t;
    copy_triangle<C>(v, n, t);
    const int blocks = t.np / kRows;
    // A pass of columns through all its row blocks in store order, so each
    // column is read from memory once.
    auto pass = [&]<int Jn>(int j0) {
      // B's columns lie a leading dimension apart, too far for the hardware
      // prefetchers: fetch the columns kAhead passes on.
      if (j0 + (kAhead + 1) * Jn <= N)
        for (int j = 0; j < Jn; ++j) {
          const char *p = reinterpret_cast<const char *>(B + (j0 + j + kAhead * Jn) * static_cast<idx>(ldb));
          for (int e = 0; e < n * int(sizeof(T)); e += 64) _mm_prefetch(p + e, _MM_HINT_T0);
          _mm_prefetch(p + (n - 1) * sizeof(T), _MM_HINT_T0);
        }
      for (int q = 0; q < blocks; ++q)
        left_block<C, Jn>(v, t, alpha, (C.lower() ? blocks - 1 - q : q) * kRows, j0);
    };
    int j0 = 0;
    for (; j0 + J <= N; j0 += J) pass.template operator()<J>(j0);
    for (; j0 < N; ++j0) pass.template operator()<1>(j0);
  }

  template <tri::Case C>
  static void leaf(int M, int N, T alpha, const T *A, int lda, T *B, int ldb) {
    if (M < 1 || N < 1) return;
    if constexpr (C.left) left<C>(M, N, alpha, A, lda, B, ldb);
    else right<C>(M, N, alpha, A, lda, B, ldb);
  }
};

// A set's record with this instruction set's vector TRMM leaves.
template <class Isa, class T>
kernels::KernelSet<T> with_trmm_vec_leaves(kernels::KernelSet<T> s) {
  [&]<int... I>(std::integer_sequence<int, I...>) {
    ((s.trmm_vec_leaf[I] = &TrmmVecLeaf<Isa, T>::template leaf<tri::case_at(I)>), ...);
  }(std::make_integer_sequence<int, 16>{});
  return s;
}

}  // namespace qm::wide
