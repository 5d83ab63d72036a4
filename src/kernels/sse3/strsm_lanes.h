// The float TRSM leaf with the free dimension across vector lanes.
//
// Each right-hand side is solved on its own, so lanes holding different
// free positions take exactly the scalar steps of kernels/sse3/trsm_leaf.h
// (the remainder of order mod 4, then blocks of four with sums from +0.0
// in solve order; separate multiplies and adds): the bits are the scalar
// leaf's on every instruction set. The Right side's rows past its last
// whole group of four take the single-row form, so they go to the scalar
// leaf itself (fewer than four rows get that form there).
//
// As the double leaf: the piece is copied with the triangular index major
// (buf[k][j]) and solved 2 vectors of free positions at a time (four
// unknowns by two vectors of running sums fill half the registers).
#pragma once

#include <algorithm>

#include <quelmor/level1_real.h>

#include "kernels/sse3/trsm_leaf.h"
#include "kernels/tri_case.h"
#include "simd/isa.h"

namespace qm::kernels::lanes {

inline constexpr int kFloatMaxOrder = 64, kFloatChunk = 64;

template <class Isa, tri::Case C>
void strsm_leaf(int M, int N, float alpha, const float *A, int lda, float *B, int ldb) {
  using S = simd::Simd<Isa, float>;
  using V = typename S::V;
  constexpr int L = S::L, NV = 2, W = NV * L, FB = kFloatChunk;
  static_assert(FB % W == 0);
  const int T = C.left ? M : N, F = C.left ? N : M;
  const int G = C.left ? F : F - F % 4;  // free positions solved here
  if (T > kFloatMaxOrder || T < 1 || G < 1)
    return sse3::strsm_leaf<C, Isa>(M, N, alpha, A, lda, B, ldb);
  if (G < F) sse3::strsm_leaf<C, Isa>(F - G, N, alpha, A, lda, B + G, ldb);
  const tri::View<float, C, Isa> v{A, lda, B, ldb};
  const sse3::SolveOrder<C, Isa> o{T};
  const int R = T % 4;
  auto recip = [&](int q) { return S::splat(C.unit ? 1.0f : 1.0f / v.diag(q)); };
  auto times = [](V y, V r) { return C.unit ? y : y * r; };
  if (R == 1) {
    const int d = o.at(0);
    cblas_sscal(G, C.unit ? alpha : alpha / v.diag(d), v.at(d, 0),
                static_cast<int>(v.free_stride()));
  }
  alignas(64) float buf[kFloatMaxOrder * FB];
  float cq[4][kFloatMaxOrder];
  const V va = S::splat(alpha);
  for (int j0 = 0; j0 < G; j0 += FB) {
    const int fb = std::min(FB, G - j0), wb = (fb + W - 1) / W * W;
    // Along B's columns either way (see the double leaf).
    if (C.left) {
      for (int j = 0; j < wb; ++j)
        for (int k = 0; k < T; ++k) buf[k * FB + j] = j < fb ? v.get(k, j0 + j) : 0.0f;
    } else {
      for (int k = 0; k < T; ++k)
        for (int j = 0; j < wb; ++j) buf[k * FB + j] = j < fb ? v.get(k, j0 + j) : 0.0f;
    }
    if (R > 1) {
      const int p1 = o.at(0), p2 = o.at(1), p3 = R == 3 ? o.at(2) : p2;
      const V factor = S::splat(C.unit ? alpha : alpha / v.diag(p1)), r2 = recip(p2),
              r3 = recip(p3);
      const V c21 = S::splat(v.coef(p2, p1)), c31 = S::splat(v.coef(p3, p1)),
              c32 = S::splat(v.coef(p3, p2));
      float *b1 = buf + p1 * FB, *b2 = buf + p2 * FB, *b3 = buf + p3 * FB;
      for (int j = 0; j < wb; j += L) {
        const V x1 = S::loadu(b1 + j) * factor;
        const V x2 = times(va * S::loadu(b2 + j) - x1 * c21, r2);
        S::storeu(b1 + j, x1);
        S::storeu(b2 + j, x2);
        if (R == 3) S::storeu(b3 + j, times(va * S::loadu(b3 + j) - (x1 * c31 + x2 * c32), r3));
      }
    }
    for (int s = R; s + 3 < T; s += 4) {
      const int q[4] = {o.at(s), o.at(s + 1), o.at(s + 2), o.at(s + 3)};
      const V r[4] = {recip(q[0]), recip(q[1]), recip(q[2]), recip(q[3])};
      V c[4][4];
      for (int a = 0; a < 4; ++a)
        for (int b = 0; b < a; ++b) c[a][b] = S::splat(v.coef(q[a], q[b]));
      for (int a = 0; a < 4; ++a)
        for (int t = 0; t < s; ++t) cq[a][t] = v.coef(q[a], o.at(t));
      for (int jt = 0; jt < wb; jt += W) {
        V sum[4][NV];
        for (int a = 0; a < 4; ++a)
          for (int u = 0; u < NV; ++u) sum[a][u] = S::zero();
        for (int t = 0; t < s; ++t) {
          const float *x = buf + o.at(t) * FB + jt;
          V xu[NV];
          for (int u = 0; u < NV; ++u) xu[u] = S::loadu(x + u * L);
          for (int a = 0; a < 4; ++a) {
            const V ca = S::splat(cq[a][t]);
            for (int u = 0; u < NV; ++u) sum[a][u] = sum[a][u] + ca * xu[u];
          }
        }
        for (int u = 0; u < NV; ++u) {
          const int j = jt + u * L;
          V x[4];
          for (int a = 0; a < 4; ++a) {
            const V y = va * S::loadu(buf + q[a] * FB + j);
            if (!C.left) {  // the group form: in-block products folded into the sum
              V acc = sum[a][u];
              for (int b = 0; b < a; ++b) acc = acc + x[b] * c[a][b];
              x[a] = times(y - acc, r[a]);
            } else if (a == 0) {
              x[a] = times(y - sum[a][u], r[a]);
            } else {
              V in = x[0] * c[a][0];
              for (int b = 1; b < a; ++b) in = in + x[b] * c[a][b];
              x[a] = times((y - sum[a][u]) - in, r[a]);
            }
          }
          for (int a = 0; a < 4; ++a) S::storeu(buf + q[a] * FB + j, x[a]);
        }
      }
    }
    const int lone = R == 1 ? 1 : 0;  // sscal's row is done
    const int k0 = C.lower() ? lone : 0, k1 = C.lower() ? T : T - lone;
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
