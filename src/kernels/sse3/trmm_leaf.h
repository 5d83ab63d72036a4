// The TRMM leaf kernels: B := alpha*op(A)*B (Left) or alpha*B*op(A)
// (Right) in place, on the calling thread.
//
// A result at triangular index r is S*alpha, S starting at 0.0 (non-unit)
// or at the element's own value (unit) and adding its other terms one at a
// time in increasing k. Results are stored in the order that keeps every
// input a later result needs unchanged: prefix cases from the last index
// down, suffix cases from the first up. The two families differ in the
// lone and leftover indices and in what the Level 2 routines finish:
//  - double: the one-term index is (b*alpha)*A(d,d); an odd free
//    dimension's last column (Left) or row (Right) is scaled and then
//    multiplied by cblas_dtrmv;
//  - float: Left leaves its T mod 4 edge rows to a fixed scalar formula
//    and an odd last column to cblas_strmv; Right takes the one-term column
//    as (A(d,d)*b)*alpha and an odd last row through cblas_strmv.
// Aligned and Unaligned members are one template (same bits by design).
#pragma once

#include <pmmintrin.h>

#include <algorithm>

#include <quelmor/level1_real.h>
#include <quelmor/level2.h>

#include "kernels/tri_case.h"

namespace qm::sse3 {

namespace trmm_detail {

// acc[0..7] += coef(k) * b[k - k0][0..7] for k in [lo, hi) but skip, lane
// by lane (one product, one sum each), the eight sums kept in registers.
template <class Coef>
void add_terms(double *acc, int lo, int hi, int skip, int k0, const double (*b)[8], Coef coef) {
  __m128d s0 = _mm_load_pd(acc), s1 = _mm_load_pd(acc + 2), s2 = _mm_load_pd(acc + 4),
          s3 = _mm_load_pd(acc + 6);
  for (int k = lo; k < hi; ++k) {
    if (k == skip) continue;
    const __m128d c = _mm_set1_pd(coef(k));
    const double *bk = b[k - k0];
    s0 = _mm_add_pd(s0, _mm_mul_pd(c, _mm_load_pd(bk)));
    s1 = _mm_add_pd(s1, _mm_mul_pd(c, _mm_load_pd(bk + 2)));
    s2 = _mm_add_pd(s2, _mm_mul_pd(c, _mm_load_pd(bk + 4)));
    s3 = _mm_add_pd(s3, _mm_mul_pd(c, _mm_load_pd(bk + 6)));
  }
  _mm_store_pd(acc, s0), _mm_store_pd(acc + 2, s1), _mm_store_pd(acc + 4, s2);
  _mm_store_pd(acc + 6, s3);
}
template <class Coef>
void add_terms(float *acc, int lo, int hi, int skip, int k0, const float (*b)[8], Coef coef) {
  __m128 s0 = _mm_load_ps(acc), s1 = _mm_load_ps(acc + 4);
  for (int k = lo; k < hi; ++k) {
    if (k == skip) continue;
    const __m128 c = _mm_set1_ps(coef(k));
    const float *bk = b[k - k0];
    s0 = _mm_add_ps(s0, _mm_mul_ps(c, _mm_load_ps(bk)));
    s1 = _mm_add_ps(s1, _mm_mul_ps(c, _mm_load_ps(bk + 4)));
  }
  _mm_store_ps(acc, s0), _mm_store_ps(acc + 4, s1);
}

// S*alpha for the indices [rlo, rhi) at the free positions j0 .. j0+jb-1
// (jb <= 8), in tiles of 64 indices by 64 terms so a long triangle is read
// from cache: each sum still starts at 0.0 (unit: at b) and adds its terms
// one at a time in increasing k. Chunks run in store order (prefix cases
// from the last index down), each read completely before it is stored.
template <class T, tri::Case C>
void sums_tiled(const tri::View<T, C> &v, int Tn, int rlo, int rhi, int j0, int jb, T alpha) {
  constexpr int RB = 64, KB = 64, JB = 8;
  const bool prefix = C.lower();
  const int nchunks = (rhi - rlo + RB - 1) / RB;
  for (int q = 0; q < nchunks; ++q) {
    const int r1 = prefix ? rhi - q * RB : std::min(rhi, rlo + (q + 1) * RB);
    const int r0 = prefix ? std::max(rlo, r1 - RB) : rlo + q * RB;
    alignas(16) T sums[RB][JB];
    for (int r = r0; r < r1; ++r)
      for (int jj = 0; jj < JB; ++jj) sums[r - r0][jj] = C.unit && jj < jb ? v.get(r, j0 + jj) : T(0);
    const int klo = prefix ? 0 : r0, khi = prefix ? r1 : Tn;
    for (int k0 = klo; k0 < khi; k0 += KB) {
      const int k1 = std::min(khi, k0 + KB);
      alignas(16) T bt[KB][JB];
      for (int k = k0; k < k1; ++k)
        for (int jj = 0; jj < JB; ++jj) bt[k - k0][jj] = jj < jb ? v.get(k, j0 + jj) : T(0);
      for (int r = r0; r < r1; ++r) {
        const int lo = std::max(k0, prefix ? 0 : r), hi = std::min(k1, prefix ? r + 1 : Tn);
        add_terms(sums[r - r0], lo, hi, C.unit ? r : -1, k0, bt,
                  [&](int k) { return v.coef(r, k); });
      }
    }
    for (int r = r0; r < r1; ++r)
      for (int jj = 0; jj < jb; ++jj) v.put(r, j0 + jj, sums[r - r0][jj] * alpha);
  }
}

// The last free position through the Level 2 routines: x := op(A) x
// (Left) or x := op(A)^T x (Right, a row of B times op(A)).
template <class T, tri::Case C>
void level2_tail(int T_, T alpha, const T *A, int lda, T *x, int inc) {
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

}  // namespace trmm_detail

template <class T, tri::Case C>
void trmm_leaf(int M, int N, T alpha, const T *A, int lda, T *B, int ldb) {
  using namespace trmm_detail;
  if (M < 1 || N < 1) return;
  const tri::View<T, C> v{A, lda, B, ldb};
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
  // Full sums first (the indices away from the lone end), eight free
  // positions at a time; then the edge of those positions.
  const int rlo = C.lower() ? edge : 0, rhi = C.lower() ? Tn : Tn - edge;
  for (int j0 = 0; j0 < paired; j0 += 8) {
    const int jb = std::min(8, paired - j0);
    sums_tiled<T, C>(v, Tn, rlo, rhi, j0, jb, alpha);
    for (int j = j0; j < j0 + jb; ++j) edge_of(j);
  }
  if (F % 2) level2_tail<T, C>(Tn, alpha, A, lda, v.at(0, F - 1), C.left ? 1 : ldb);
}

}  // namespace qm::sse3
