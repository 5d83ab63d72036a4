// The complex TRSM small solvers (ztrsm_LUNU ... ctrsm_RLCN): scalar loops
// that solve op(A)*X = alpha*B or X*op(A) = alpha*B in place. For each
// unknown index in solve order and each free position, the sum of the
// terms already solved runs from +0 in solve order, then
// t = alpha*b - sum and x = t / diag by Smith's method, recomputed for
// every element (a unit diagonal stores t). Two free positions share each
// load of A; the bits are those of solving each alone.
#pragma once

#include <cmath>

#include "kernels/sse3/complex/ctri_view.h"

namespace qm::ctri {

// t / q by Smith's method; the first branch only when |re| > |im|.
template <class T>
inline Cv<T> smith(Cv<T> t, Cv<T> q) {
  if (std::fabs(q.re) > std::fabs(q.im)) {
    const auto r = q.im / q.re, den = q.re + q.im * r;
    return {(t.re + t.im * r) / den, (t.im - t.re * r) / den};
  }
  const auto r = q.re / q.im, den = q.im + q.re * r;
  return {(t.re * r + t.im) / den, (t.im * r - t.re) / den};
}

template <class T, Case C, int NF>
inline void solve_positions(const CView<T, C> &v, int n, int u, int f, Cv<T> al) {
  constexpr bool cj = C.conj;
  using R = real_t<T>;
  R sr[NF], si[NF];
  for (int q = 0; q < NF; ++q) sr[q] = R(0), si[q] = R(0);
  const int step = C.lower() ? 1 : -1;
  for (int k = C.lower() ? 0 : n - 1; k != u; k += step) {
    const Cv<T> a = v.coef(u, k);
    for (int q = 0; q < NF; ++q) {
      const Cv<T> p = mul<T, cj>(a, v.get(k, f + q));
      sr[q] = sr[q] + p.re, si[q] = si[q] + p.im;
    }
  }
  for (int q = 0; q < NF; ++q) {
    const Cv<T> b = v.get(u, f + q);
    const Cv<T> t{(b.re * al.re - b.im * al.im) - sr[q], (b.re * al.im + b.im * al.re) - si[q]};
    if constexpr (C.unit) {
      v.put(u, f + q, t);
    } else {
      Cv<T> d = v.diag(u);
      if constexpr (cj) d.im = -d.im;
      v.put(u, f + q, smith<T>(t, d));
    }
  }
}

template <class T, Case C>
void ctrsm_small(int M, int N, const T *alpha, const T *A, int lda, T *B, int ldb) {
  const int n = C.left ? M : N, F = C.left ? N : M;
  if (n < 1 || F < 1) return;
  const CView<T, C> v{A, lda, B, ldb};
  const Cv<T> al{alpha->real, alpha->imag};
  for (int s = 0; s < n; ++s) {
    const int u = C.lower() ? s : n - 1 - s;
    int f = 0;
    for (; f + 1 < F; f += 2) solve_positions<T, C, 2>(v, n, u, f, al);
    if (f < F) solve_positions<T, C, 1>(v, n, u, f, al);
  }
}

}  // namespace qm::ctri
