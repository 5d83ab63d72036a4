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
// (buf[k][j]; on the Left in L x L transposes where the set has them) and
// solved 2 vectors of free positions at a time (four unknowns by two
// vectors of running sums fill half the registers). Orders up to 128, so
// a Left panel of the drivers fits whole; each block's coefficients are
// gathered once per call, not once per chunk of 64 free positions.
//
// The fused form (the wide sets' Left leaf) differs in rounding alone: the
// running sums over earlier unknowns take each product through fma, so a
// term is rounded once instead of twice (an error bound no worse than the
// separate form's; Inf and NaN travel the same, short of a product that
// overflows only before its rounding). It keeps three vectors of free
// positions at a time, 48 a chunk: twelve running sums keep both fma pipes
// busy past their latency where eight left them waiting (float Left solves
// at order 600 about 6% faster). Each free position is still solved on its
// own, so its bits do not depend on where a strip of B starts or ends.
#pragma once

#include <algorithm>

#include <quelmor/level1_real.h>

#include "kernels/sse3/trsm_leaf.h"
#include "kernels/tri_case.h"
#include "simd/isa.h"

namespace qm::kernels::lanes {

inline constexpr int kFloatMaxOrder = 128, kFloatChunk = 64;

template <class S>
constexpr bool has_transpose = requires(typename S::V *r) { S::transpose(r); };
// The part of n copied in L x L blocks: whole blocks where the set has a
// transpose, else none.
template <class S>
int fast_blocks(int n) {
  return has_transpose<S> ? n - n % S::L : 0;
}

template <class Isa, tri::Case C, bool Fused = false>
void strsm_leaf(int M, int N, float alpha, const float *A, int lda, float *B, int ldb) {
  using S = simd::Simd<Isa, float>;
  using V = typename S::V;
  constexpr int L = S::L, NV = Fused ? 3 : 2, W = NV * L, FB = Fused ? 48 : kFloatChunk;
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
  // Each block's coefficients on the earlier unknowns, [t][a] in solve
  // order, read once for all the chunks.
  alignas(64) float coefs[kFloatMaxOrder * kFloatMaxOrder / 2];
  for (int s = R, off = 0; s + 3 < T; off += 4 * s, s += 4)
    for (int t = 0; t < s; ++t)
      for (int a = 0; a < 4; ++a) coefs[off + 4 * t + a] = v.coef(o.at(s + a), o.at(t));
  const V va = S::splat(alpha);
  for (int j0 = 0; j0 < G; j0 += FB) {
    const int fb = std::min(FB, G - j0), wb = (fb + W - 1) / W * W;
    // Along B's columns either way (see the double leaf); on the Left in
    // square blocks where the set can transpose them.
    if (C.left) {
      const int jv = fast_blocks<S>(fb), kv = fast_blocks<S>(T);
      if constexpr (has_transpose<S>)
        for (int j = 0; j < jv; j += L)
          for (int k = 0; k < kv; k += L) {
            V r[L];
            for (int i = 0; i < L; ++i) r[i] = S::loadu(v.at(k, j0 + j + i));
            S::transpose(r);
            for (int i = 0; i < L; ++i) S::storeu(buf + (k + i) * FB + j, r[i]);
          }
      for (int j = 0; j < wb; ++j)
        for (int k = j < jv ? kv : 0; k < T; ++k)
          buf[k * FB + j] = j < fb ? v.get(k, j0 + j) : 0.0f;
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
    for (int s = R, off = 0; s + 3 < T; s += 4) {
      const int q[4] = {o.at(s), o.at(s + 1), o.at(s + 2), o.at(s + 3)};
      const V r[4] = {recip(q[0]), recip(q[1]), recip(q[2]), recip(q[3])};
      V c[4][4];
      for (int a = 0; a < 4; ++a)
        for (int b = 0; b < a; ++b) c[a][b] = S::splat(v.coef(q[a], q[b]));
      const float *cq = coefs + off;
      off += 4 * s;
      for (int jt = 0; jt < wb; jt += W) {
        V sum[4][NV];
        for (int a = 0; a < 4; ++a)
          for (int u = 0; u < NV; ++u) sum[a][u] = S::zero();
        for (int t = 0; t < s; ++t) {
          const float *x = buf + o.at(t) * FB + jt;
          V xu[NV];
          for (int u = 0; u < NV; ++u) xu[u] = S::loadu(x + u * L);
          for (int a = 0; a < 4; ++a) {
            const V ca = S::splat(cq[4 * t + a]);
            for (int u = 0; u < NV; ++u)
              if constexpr (Fused) sum[a][u] = S::fma(ca, xu[u], sum[a][u]);
              else sum[a][u] = sum[a][u] + ca * xu[u];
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
      const int jv = fast_blocks<S>(fb), kv = k0 + fast_blocks<S>(k1 - k0);
      if constexpr (has_transpose<S>)
        for (int j = 0; j < jv; j += L)
          for (int k = k0; k < kv; k += L) {
            V r[L];
            for (int i = 0; i < L; ++i) r[i] = S::loadu(buf + (k + i) * FB + j);
            S::transpose(r);
            for (int i = 0; i < L; ++i) S::storeu(v.at(k, j0 + j + i), r[i]);
          }
      for (int j = 0; j < fb; ++j)
        for (int k = j < jv ? kv : k0; k < k1; ++k) v.put(k, j0 + j, buf[k * FB + j]);
    } else {
      for (int k = k0; k < k1; ++k)
        for (int j = 0; j < fb; ++j) v.put(k, j0 + j, buf[k * FB + j]);
    }
  }
}

}  // namespace qm::kernels::lanes
