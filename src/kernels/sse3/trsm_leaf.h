// The TRSM leaf solvers: op(A)*X = alpha*B (Left) or X*op(A) = alpha*B
// (Right) in place, for one small problem on the calling thread.
//
// Two families with their own order of operations, one template each:
//  - double: unknowns in pairs; one reciprocal per unknown of a pair, the
//    first unknown of an odd order scaled alone by alpha / A(d,d);
//  - float: unknowns in blocks of four after a remainder of order mod 4;
//    the Right side's four-row groups fold the in-block products into the
//    sum, single rows use the Left form.
// The Aligned and Unaligned members of a case are one template: every
// element follows the same steps whatever block it falls in, so both give
// the same bits wherever both may be called. Sums over earlier unknowns
// start at 0.0 and add one product at a time in solve order.
#pragma once

#include <quelmor/level1_real.h>

#include "kernels/tri_case.h"

namespace qm::sse3 {

template <tri::Case C, class Isa = simd::Baseline>
struct SolveOrder {
  int T;
  int at(int s) const { return C.lower() ? s : T - 1 - s; }  // s-th unknown solved
};

// An odd order's first unknown: its row (Left) or column (Right) scaled by
// alpha / A(d,d) in one cblas_dscal call. Returns where the pairs start.
template <tri::Case C, class Isa>
int dtrsm_lone(const tri::View<double, C, Isa> &v, const SolveOrder<C, Isa> &o, int F,
               double alpha) {
  if (o.T % 2 == 0) return 0;
  const int d = o.at(0);
  const double f = C.unit ? alpha : alpha / v.diag(d);
  cblas_dscal(F, f, v.at(d, 0), static_cast<int>(v.free_stride()));
  return 1;
}

// Isa tags the instance (the lanes leaf of a wider set falls back to it).
template <tri::Case C, class Isa = simd::Baseline>
void dtrsm_leaf(int M, int N, double alpha, const double *A, int lda, double *B, int ldb) {
  const tri::View<double, C, Isa> v{A, lda, B, ldb};
  const int T = C.left ? M : N, F = C.left ? N : M;
  const SolveOrder<C, Isa> o{T};
  const int s0 = dtrsm_lone(v, o, F, alpha);
  for (int s = s0; s + 1 < T; s += 2) {
    const int f = o.at(s), g = o.at(s + 1);
    const double rf = C.unit ? 1.0 : 1.0 / v.diag(f), rg = C.unit ? 1.0 : 1.0 / v.diag(g);
    const double p = v.coef(g, f);
    for (int j = 0; j < F; ++j) {
      double sf = 0.0, sg = 0.0;
      for (int q = 0; q < s; ++q) {
        const int k = o.at(q);
        const double x = v.get(k, j);
        sf += v.coef(f, k) * x;
        sg += v.coef(g, k) * x;
      }
      const double tf = alpha * v.get(f, j) - sf, tg = alpha * v.get(g, j) - sg;
      const double xf = C.unit ? tf : tf * rf;
      const double xg = C.unit ? tg - xf * p : (tg - xf * p) * rg;
      v.put(f, j, xf);
      v.put(g, j, xg);
    }
  }
}

template <tri::Case C, class Isa = simd::Baseline>
void strsm_leaf(int M, int N, float alpha, const float *A, int lda, float *B, int ldb) {
  const tri::View<float, C, Isa> v{A, lda, B, ldb};
  const int T = C.left ? M : N, F = C.left ? N : M;
  const SolveOrder<C, Isa> o{T};
  const int R = T % 4;
  auto recip = [&](int q) { return C.unit ? 1.0f : 1.0f / v.diag(q); };
  auto times = [](float y, float r) { return C.unit ? y : y * r; };
  if (R == 1) {
    const int d = o.at(0);
    cblas_sscal(F, C.unit ? alpha : alpha / v.diag(d), v.at(d, 0),
                static_cast<int>(v.free_stride()));
  } else if (R > 1) {
    const int p1 = o.at(0), p2 = o.at(1), p3 = R == 3 ? o.at(2) : p2;
    const float factor = C.unit ? alpha : alpha / v.diag(p1), r2 = recip(p2), r3 = recip(p3);
    for (int j = 0; j < F; ++j) {
      const float x1 = v.get(p1, j) * factor;
      const float x2 = times(alpha * v.get(p2, j) - x1 * v.coef(p2, p1), r2);
      v.put(p1, j, x1);
      v.put(p2, j, x2);
      if (R == 3)
        v.put(p3, j, times(alpha * v.get(p3, j) - (x1 * v.coef(p3, p1) + x2 * v.coef(p3, p2)), r3));
    }
  }
  // Right-side rows in whole groups of four take the group form.
  const int group_rows = C.left ? 0 : F - F % 4;
  for (int s = R; s + 3 < T; s += 4) {
    const int q[4] = {o.at(s), o.at(s + 1), o.at(s + 2), o.at(s + 3)};
    const float r[4] = {recip(q[0]), recip(q[1]), recip(q[2]), recip(q[3])};
    float c[4][4];
    for (int a = 0; a < 4; ++a)
      for (int b = 0; b < a; ++b) c[a][b] = v.coef(q[a], q[b]);
    for (int j = 0; j < F; ++j) {
      float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
      for (int t = 0; t < s; ++t) {
        const int k = o.at(t);
        const float x = v.get(k, j);
        for (int a = 0; a < 4; ++a) sum[a] += v.coef(q[a], k) * x;
      }
      float x[4];
      if (j < group_rows) {
        for (int a = 0; a < 4; ++a) {
          float acc = sum[a];
          for (int b = 0; b < a; ++b) acc = acc + x[b] * c[a][b];
          x[a] = times(alpha * v.get(q[a], j) - acc, r[a]);
        }
      } else {
        for (int a = 0; a < 4; ++a) {
          const float y = alpha * v.get(q[a], j) - sum[a];
          if (a == 0) {
            x[a] = times(y, r[a]);
            continue;
          }
          float in = x[0] * c[a][0];
          for (int b = 1; b < a; ++b) in = in + x[b] * c[a][b];
          x[a] = times(y - in, r[a]);
        }
      }
      for (int a = 0; a < 4; ++a) v.put(q[a], j, x[a]);
    }
  }
}

template <class T, tri::Case C>
void trsm_leaf(int M, int N, T alpha, const T *A, int lda, T *B, int ldb) {
  if constexpr (sizeof(T) == 8)
    dtrsm_leaf<C>(M, N, alpha, A, lda, B, ldb);
  else
    strsm_leaf<C>(M, N, alpha, A, lda, B, ldb);
}

}  // namespace qm::sse3
