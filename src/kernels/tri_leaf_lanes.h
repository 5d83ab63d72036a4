// The double TRSM leaf with the free dimension across vector lanes.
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

#include <quelmor/level1_real.h>

#include "kernels/sse3/trsm_leaf.h"
#include "kernels/tri_case.h"
#include "simd/isa.h"

namespace qm::kernels::lanes {

// Orders and free chunks the buffer holds; larger orders take the scalar leaf.
inline constexpr int kMaxOrder = 64, kChunk = 64;

template <class Isa, tri::Case C>
void dtrsm_leaf(int M, int N, double alpha, const double *A, int lda, double *B, int ldb) {
  using S = simd::Simd<Isa, double>;
  using V = typename S::V;
  constexpr int L = S::L, NV = 4, W = NV * L, FB = kChunk;
  static_assert(FB % W == 0);
  const int T = C.left ? M : N, F = C.left ? N : M;
  if (T > kMaxOrder) return sse3::dtrsm_leaf<C>(M, N, alpha, A, lda, B, ldb);
  const tri::View<double, C> v{A, lda, B, ldb};
  const sse3::SolveOrder<C> o{T};
  int s0 = 0;
  if (T % 2) {
    const int d = o.at(0);
    const double f = C.unit ? alpha : alpha / v.diag(d);
    cblas_dscal(F, f, v.at(d, 0), static_cast<int>(v.free_stride()));
    s0 = 1;
  }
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

}  // namespace qm::kernels::lanes
