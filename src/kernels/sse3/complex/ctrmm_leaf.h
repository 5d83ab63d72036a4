// The complex TRMM leaf kernels (ztrmm_LUNN ... ctrmm_RLCU): B := alpha *
// op(A) * B or alpha * B * op(A) in place, two free positions per pass so
// each element of A loaded serves both sums. Results are visited in the
// order that leaves every value still needed unchanged; each sum adds its
// terms in increasing k and is multiplied by alpha once. An odd last
// column (Left) or row (Right) goes to the vector routines: alpha first,
// then the triangular matrix-vector product.
#pragma once

#include "kernels/sse3/complex/ctri_view.h"

namespace qm::ctri {

// x := alpha * x, then x := op(A) x with the options of a CBLAS TRMV call
// (Order, Uplo, TransA, Diag): cblas_?scal, then cblas_?trmv.
template <class T>
void leaf_vector(int Order, int Uplo, int TransA, int Diag, int n, const T *alpha, const T *A,
                 int lda, T *x, int incx);

template <class T, Case C, int NF>
inline void product_positions(const CView<T, C> &v, int n, int u, int f, Cv<T> al) {
  constexpr bool cj = C.conj;
  using R = real_t<T>;
  R sr[NF], si[NF];
  for (int q = 0; q < NF; ++q) sr[q] = R(0), si[q] = R(0);
  const int k0 = C.lower() ? 0 : u, k1 = C.lower() ? u : n - 1;
  for (int k = k0; k <= k1; ++k) {
    if (k == u && C.unit) {
      for (int q = 0; q < NF; ++q) {
        const Cv<T> b = v.get(k, f + q);
        sr[q] = sr[q] + b.re, si[q] = si[q] + b.im;
      }
      continue;
    }
    const Cv<T> a = v.coef(u, k);
    for (int q = 0; q < NF; ++q) {
      const Cv<T> p = mul<T, cj>(a, v.get(k, f + q));
      sr[q] = sr[q] + p.re, si[q] = si[q] + p.im;
    }
  }
  for (int q = 0; q < NF; ++q)
    v.put(u, f + q, {sr[q] * al.re - si[q] * al.im, sr[q] * al.im + si[q] * al.re});
}

// The options that make the vector product of the odd column or row the
// kernel's own: Left as the case reads; Right x := op(A)^T x, which for a
// conjugate transpose is conj(A) x, reached as a row-major ConjTrans call
// on the other triangle.
template <Case C>
constexpr int vec_order() {
  return !C.left && C.conj ? CblasRowMajor : CblasColMajor;
}
template <Case C>
constexpr int vec_uplo() {
  const bool up = vec_order<C>() == CblasRowMajor ? !C.upper : C.upper;
  return up ? CblasUpper : CblasLower;
}
template <Case C>
constexpr int vec_trans() {
  if (C.left || C.conj) return C.trans_a();
  return !C.trans ? CblasTrans : CblasNoTrans;
}

template <class T, Case C>
void ctrmm_leaf(int M, int N, const T *alpha, const T *A, int lda, T *B, int ldb) {
  const int n = C.left ? M : N, F = C.left ? N : M;
  if (n < 1 || F < 1) return;
  const CView<T, C> v{A, lda, B, ldb};
  const Cv<T> al{alpha->real, alpha->imag};
  if (F >= 2)
    for (int f = 0; f + 1 < F; f += 2)
      for (int s = 0; s < n; ++s) product_positions<T, C, 2>(v, n, C.lower() ? n - 1 - s : s, f, al);
  if (F % 2)
    leaf_vector<T>(vec_order<C>(), vec_uplo<C>(), vec_trans<C>(),
                   C.unit ? CblasUnit : CblasNonUnit, n, alpha, A, lda, v.at(0, F - 1),
                   C.left ? 1 : ldb);
}

}  // namespace qm::ctri
