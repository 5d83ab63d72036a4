// The double TRSM and the TRMM leaves with the free dimension across
// vector lanes.
//
// The leaf's order of operations is per element (each right-hand side is
// solved on its own), so lanes holding different free positions compute
// exactly the scalar steps of kernels/sse3/trsm_leaf.h: sums from +0.0
// adding one product at a time in solve order, t = alpha*b - s, then the
// reciprocal; separate multiplies and adds (the build never contracts
// them), so the bits are the scalar leaf's on every instruction set.
//
// The piece is copied into a small buffer with the triangular index major
// (buf[k][j]), so a row of unknowns is contiguous whatever the Side, and
// solved there 4 vectors of free positions at a time (eight running sums
// per pair keep the adders busy). Templated on the instruction set and
// instantiated by whoever includes the set's Simd traits.
#pragma once

#include <algorithm>
#include <cstring>
#include <utility>

#include <quelmor/level1_real.h>
#include <quelmor/level2.h>

#include "kernels/contract.h"
#include "kernels/sse3/strsm_lanes.h"
#include "kernels/sse3/trsm_leaf.h"
#include "kernels/tri_case.h"
#include "simd/isa.h"

namespace qm::kernels::lanes {

// Orders and free chunks the buffer holds; larger orders take the scalar leaf.
inline constexpr int kMaxOrder = 64, kChunk = 64;
// The largest order each precision's TRSM leaf solves in lanes.
template <class T>
inline constexpr int kSolveOrder = sizeof(T) == 4 ? kFloatMaxOrder : kMaxOrder;

// On a line boundary: its inner loop's speed moved a few percent with the
// code placed before it.
template <class Isa, tri::Case C>
[[gnu::aligned(64)]] void dtrsm_leaf(int M, int N, double alpha, const double *A, int lda, double *B,
                                     int ldb) {
  using S = simd::Simd<Isa, double>;
  using V = typename S::V;
  constexpr int L = S::L, NV = 4, W = NV * L, FB = kChunk;
  static_assert(FB % W == 0);
  const int T = C.left ? M : N, F = C.left ? N : M;
  if (T > kMaxOrder) return sse3::dtrsm_leaf<C, Isa>(M, N, alpha, A, lda, B, ldb);
  const tri::View<double, C, Isa> v{A, lda, B, ldb};
  const sse3::SolveOrder<C, Isa> o{T};
  const int s0 = sse3::dtrsm_lone(v, o, F, alpha);
  if (T < 2 || F < 1) return;
  alignas(64) double buf[kMaxOrder * FB];
  double cf[kMaxOrder], cg[kMaxOrder];
  const V va = S::splat(alpha);
  for (int j0 = 0; j0 < F; j0 += FB) {
    const int fb = std::min(FB, F - j0), wb = (fb + W - 1) / W * W;
    // Along B's columns either way (Left: a column of B is a column of
    // buf; a row walk of B at a large ldb would reuse one cache set).
    if (C.left) {
      for (int j = 0; j < wb; ++j)
        for (int k = 0; k < T; ++k) buf[k * FB + j] = j < fb ? v.get(k, j0 + j) : 0.0;
    } else {
      for (int k = 0; k < T; ++k)
        for (int j = 0; j < wb; ++j) buf[k * FB + j] = j < fb ? v.get(k, j0 + j) : 0.0;
    }
    for (int s = s0; s + 1 < T; s += 2) {
      const int f = o.at(s), g = o.at(s + 1);
      for (int q = 0; q < s; ++q) cf[q] = v.coef(f, o.at(q)), cg[q] = v.coef(g, o.at(q));
      const V rf = S::splat(C.unit ? 1.0 : 1.0 / v.diag(f));
      const V rg = S::splat(C.unit ? 1.0 : 1.0 / v.diag(g));
      const V p = S::splat(v.coef(g, f));
      double *bf = buf + f * FB, *bg = buf + g * FB;
      for (int jt = 0; jt < wb; jt += W) {
        V sf[NV], sg[NV];
        for (int u = 0; u < NV; ++u) sf[u] = S::zero(), sg[u] = S::zero();
        for (int q = 0; q < s; ++q) {
          const double *x = buf + o.at(q) * FB + jt;
          const V a = S::splat(cf[q]), b = S::splat(cg[q]);
          for (int u = 0; u < NV; ++u) {
            const V xu = S::loadu(x + u * L);
            sf[u] = sf[u] + a * xu;
            sg[u] = sg[u] + b * xu;
          }
        }
        for (int u = 0; u < NV; ++u) {
          const int j = jt + u * L;
          const V tf = va * S::loadu(bf + j) - sf[u], tg = va * S::loadu(bg + j) - sg[u];
          const V xf = C.unit ? tf : tf * rf;
          const V xg = C.unit ? tg - xf * p : (tg - xf * p) * rg;
          S::storeu(bf + j, xf);
          S::storeu(bg + j, xg);
        }
      }
    }
    const int k0 = C.lower() ? s0 : 0, k1 = C.lower() ? T : T - s0;  // all but the lone unknown
    if (C.left) {
      for (int j = 0; j < fb; ++j)
        for (int k = k0; k < k1; ++k) v.put(k, j0 + j, buf[k * FB + j]);
    } else {
      for (int k = k0; k < k1; ++k)
        for (int j = 0; j < fb; ++j) v.put(k, j0 + j, buf[k * FB + j]);
    }
  }
}

// The TRMM leaf (B := alpha*op(A)*B or alpha*B*op(A) in place): the order
// kernels/sse3/trmm_leaf.h describes, its long sums over a tile of free
// positions in lanes (4 vectors, each sum one lane: the bits do not depend
// on the tile width).
template <class Isa, class T>
struct TrmmLanes {
  using S = simd::Simd<Isa, T>;
  using V = typename S::V;
  static constexpr int NV = 4, JB = NV * S::L;
  // acc[0..JB) += coef(k) * b[k - k0][0..JB) for k in [lo, hi) but skip,
  // lane by lane (one product, one sum each).
  template <class Coef>
  static void add_terms(T *acc, int lo, int hi, int skip, int k0, const T (*b)[JB], Coef coef) {
    V s[NV];
    for (int u = 0; u < NV; ++u) s[u] = S::loadu(acc + u * S::L);
    for (int k = lo; k < hi; ++k) {
      if (k == skip) continue;
      const V c = S::splat(coef(k));
      const T *bk = b[k - k0];
      for (int u = 0; u < NV; ++u) s[u] = s[u] + c * S::loadu(bk + u * S::L);
    }
    for (int u = 0; u < NV; ++u) S::storeu(acc + u * S::L, s[u]);
  }
};

// S*alpha for the indices [rlo, rhi) at the free positions j0 .. j0+jb-1
// (jb <= JB), in tiles of 64 indices by 64 terms so a long triangle is read
// from cache: each sum still starts at 0.0 (unit: at b) and adds its terms
// one at a time in increasing k. Chunks run in store order (prefix cases
// from the last index down), each read completely before it is stored.
template <class Isa, class T, tri::Case C>
void sums_tiled(const tri::View<T, C, Isa> &v, int Tn, int rlo, int rhi, int j0, int jb, T alpha) {
  constexpr int RB = 64, KB = 64, JB = TrmmLanes<Isa, T>::JB;
  const bool prefix = C.lower();
  const int nchunks = (rhi - rlo + RB - 1) / RB;
  // fn(u, jj) for indices [lo, hi) and jj < n, along B's columns (on the
  // Left a walk along a row of B at a large ldb reuses one cache set).
  auto each = [](int lo, int hi, int n, auto fn) {
    if (C.left) {
      for (int jj = 0; jj < n; ++jj)
        for (int u = lo; u < hi; ++u) fn(u, jj);
    } else {
      for (int u = lo; u < hi; ++u)
        for (int jj = 0; jj < n; ++jj) fn(u, jj);
    }
  };
  for (int q = 0; q < nchunks; ++q) {
    const int r1 = prefix ? rhi - q * RB : std::min(rhi, rlo + (q + 1) * RB);
    const int r0 = prefix ? std::max(rlo, r1 - RB) : rlo + q * RB;
    alignas(64) T sums[RB][JB];
    each(r0, r1, JB, [&](int r, int jj) {
      sums[r - r0][jj] = C.unit && jj < jb ? v.get(r, j0 + jj) : T(0);
    });
    const int klo = prefix ? 0 : r0, khi = prefix ? r1 : Tn;
    for (int k0 = klo; k0 < khi; k0 += KB) {
      const int k1 = std::min(khi, k0 + KB);
      alignas(64) T bt[KB][JB];
      each(k0, k1, JB, [&](int k, int jj) { bt[k - k0][jj] = jj < jb ? v.get(k, j0 + jj) : T(0); });
      for (int r = r0; r < r1; ++r) {
        const int lo = std::max(k0, prefix ? 0 : r), hi = std::min(k1, prefix ? r + 1 : Tn);
        TrmmLanes<Isa, T>::add_terms(sums[r - r0], lo, hi, C.unit ? r : -1, k0, bt,
                                     [&](int k) { return v.coef(r, k); });
      }
    }
    each(r0, r1, jb, [&](int r, int jj) { v.put(r, j0 + jj, sums[r - r0][jj] * alpha); });
  }
}

// The last free position through the Level 2 routines: x := op(A) x
// (Left) or x := op(A)^T x (Right, a row of B times op(A)).
template <class Isa, class T, tri::Case C>
void level2_vector(int T_, T alpha, const T *A, int lda, T *x, int inc) {
  const bool l2_trans = C.left ? C.trans : !C.trans;
  const auto uplo = C.upper ? CblasUpper : CblasLower;
  const auto tr = l2_trans ? CblasTrans : CblasNoTrans;
  const auto dg = C.unit ? CblasUnit : CblasNonUnit;
  if constexpr (sizeof(T) == 8) {
    cblas_dscal(T_, alpha, x, inc);
    cblas_dtrmv(CblasColMajor, uplo, tr, dg, T_, A, lda, x, inc);
  } else {
    cblas_sscal(T_, alpha, x, inc);
    cblas_strmv(CblasColMajor, uplo, tr, dg, T_, A, lda, x, inc);
  }
}

// A strided x (a row of B) would have the TRMV take a work vector after x
// is scaled, and a refusal would leave it half done: it is gathered here
// instead, into the aligned contiguous copy that TRMV itself would make
// (the same bits). The drivers give the leaves orders up to 128.
inline constexpr int kTailOrder = 128;
template <class Isa, class T, tri::Case C>
void level2_tail(int T_, T alpha, const T *A, int lda, T *x, int inc) {
  if (inc == 1 || T_ > kTailOrder) return level2_vector<Isa, T, C>(T_, alpha, A, lda, x, inc);
  alignas(32) T v[kTailOrder];
  const idx s = inc;
  // Through memcpy: a double may sit at 4 mod 8.
  for (idx i = 0; i < T_; ++i) std::memcpy(v + i, x + i * s, sizeof(T));
  level2_vector<Isa, T, C>(T_, alpha, A, lda, v, 1);
  for (idx i = 0; i < T_; ++i) std::memcpy(x + i * s, v + i, sizeof(T));
}

template <class Isa, class T, tri::Case C>
void trmm_leaf(int M, int N, T alpha, const T *A, int lda, T *B, int ldb) {
  constexpr int JB = TrmmLanes<Isa, T>::JB;
  if (M < 1 || N < 1) return;
  const tri::View<T, C, Isa> v{A, lda, B, ldb};
  const int Tn = C.left ? M : N, F = C.left ? N : M;
  constexpr bool single = sizeof(T) == 4;
  // Indices in store order; e = 0 is the lone (one-term) end.
  auto from_edge = [&](int e) { return C.lower() ? e : Tn - 1 - e; };
  // Float Left: the Tn mod 4 edge rows by the scalar formula; double and
  // float Right: one lone index when Tn is odd.
  const int edge = single && C.left ? Tn % 4 : Tn % 2;
  const int paired = F - F % 2;
  auto edge_of = [&](int j) {
    if (single && C.left) {
      // Edge rows, farthest from the lone end first.
      auto term = [&](int a, int b) {
        return C.unit && a == b ? v.get(from_edge(a), j)
                                : v.coef(from_edge(a), from_edge(b)) * v.get(from_edge(b), j);
      };
      if (edge == 3) v.put(from_edge(2), j, alpha * ((term(2, 0) + term(2, 2)) + term(2, 1)));
      if (edge >= 2) v.put(from_edge(1), j, alpha * (term(1, 0) + term(1, 1)));
      if (edge >= 1) {
        const int d = from_edge(0);
        const T ba = v.get(d, j) * alpha;
        v.put(d, j, C.unit ? ba : ba * v.diag(d));
      }
    } else if (edge) {
      const int d = from_edge(0);
      const T b = v.get(d, j);
      T res;
      if (C.unit)
        res = b * alpha;
      else if (single)
        res = (v.diag(d) * b) * alpha;
      else
        res = (b * alpha) * v.diag(d);
      v.put(d, j, res);
    }
  };
  // Full sums first (the indices away from the lone end), a tile of
  // free positions at a time; then the edge of those positions.
  const int rlo = C.lower() ? edge : 0, rhi = C.lower() ? Tn : Tn - edge;
  for (int j0 = 0; j0 < paired; j0 += JB) {
    const int jb = std::min(JB, paired - j0);
    sums_tiled<Isa, T, C>(v, Tn, rlo, rhi, j0, jb, alpha);
    for (int j = j0; j < j0 + jb; ++j) edge_of(j);
  }
  if (F % 2) level2_tail<Isa, T, C>(Tn, alpha, A, lda, v.at(0, F - 1), C.left ? 1 : ldb);
}

// A set's record with this instruction set's leaves in its tables (TRMM
// and TRSM in both precisions). The halving walk's TRMM leaf starts as the
// exact one (a wide set puts its own there).
template <class Isa, class T>
KernelSet<T> with_tri_leaves(KernelSet<T> s) {
  [&]<int... I>(std::integer_sequence<int, I...>) {
    ((s.trmm_leaf[I] = s.trmm_vec_leaf[I] = trmm_leaf<Isa, T, tri::case_at(I)>), ...);
    if constexpr (sizeof(T) == 8)
      ((s.trsm_leaf[I] = dtrsm_leaf<Isa, tri::case_at(I)>), ...);
    else
      ((s.trsm_leaf[I] = strsm_leaf<Isa, tri::case_at(I)>), ...);
  }(std::make_integer_sequence<int, 16>{});
  return s;
}

// A wide set's float record with the fused TRSM leaf (strsm_lanes.h) on
// the Left, where its drivers give it whole panels of 128; a Right solve's
// pieces of 16 gained nothing from it and keep the exact form.
template <class Isa>
KernelSet<float> with_fused_solves(KernelSet<float> s) {
  [&]<int... I>(std::integer_sequence<int, I...>) {
    ((s.trsm_leaf[I] = strsm_leaf<Isa, tri::case_at(I), tri::case_at(I).left>), ...);
  }(std::make_integer_sequence<int, 16>{});
  return s;
}

}  // namespace qm::kernels::lanes
