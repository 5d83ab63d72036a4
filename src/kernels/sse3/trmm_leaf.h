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

#include <quelmor/level1_real.h>
#include <quelmor/level2.h>

#include "kernels/tri_case.h"

namespace qm::sse3 {

namespace trmm_detail {

// S*alpha over the terms of index r, B still holding its input at every k
// the sum reads.
template <class T, tri::Case C>
T full_sum(const tri::View<T, C> &v, int T_, int r, int j, T alpha) {
  const int lo = C.lower() ? 0 : r, hi = C.lower() ? r : T_ - 1;
  T s = C.unit ? v.get(r, j) : T(0);
  for (int k = lo; k <= hi; ++k) {
    if (C.unit && k == r) continue;
    s += v.coef(r, k) * v.get(k, j);
  }
  return s * alpha;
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
  for (int j = 0; j < paired; ++j) {
    for (int e = Tn - 1; e >= edge; --e) {
      const int r = from_edge(e);
      v.put(r, j, full_sum<T, C>(v, Tn, r, j, alpha));
    }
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
  }
  if (F % 2) level2_tail<T, C>(Tn, alpha, A, lda, v.at(0, F - 1), C.left ? 1 : ldb);
}

}  // namespace qm::sse3
