// TRMM case forwarders and diagonal-block routines (serial), real and
// complex.
//
// A forwarder multiplies a whole problem with its case's leaf (the kernel
// set's; every set's leaf gives the same bits). A block
// routine walks its triangle in pieces of 16 in the order that keeps the
// inputs it still needs (suffix cases forward, prefix cases backward):
// each piece first adds alpha * coupling * (its unchanged rows or columns)
// into the part already final, through one GEMM on the calling thread,
// then multiplies itself with the forwarder. The GEMM always takes the
// packed path (a block routine only runs inside strips of a split
// dimension above 64): the no-copy shortcut for small products would
// round a narrow last strip differently from the same columns in a wide
// one. The complex update is the complex GEMM with one thread.
#pragma once

#include <algorithm>

#include "kernels/complex_contract.h"
#include "kernels/contract.h"
#include "kernels/ctri_leaves.h"
#include "kernels/sse3/complex/ctrmm_leaf.h"
#include "kernels/tri_case.h"
#include "level3/complex/cgemm_mt.h"
#include "level3/gemm/tile.h"
#include "level3/tri/scalar.h"

namespace qm::tri {

inline constexpr int kTrmmPiece = 16;

// The leaf of the case: the kernel set's, real or complex.
template <class T, Case C>
void trmm_forward(int M, int N, Scalar<T> alpha, const T *A, int lda, T *B, int ldb) {
  if constexpr (is_complex_v<T>)
    kernels::active_complex_set<T>().trmm_leaf[kernels::ctri_code(C)](M, N, alpha, A, lda, B, ldb);
  else kernels::active_set<T>().trmm_leaf[C.index()](M, N, alpha, A, lda, B, ldb);
}

// C += alpha*op(X)*op(Y) on the calling thread.
template <class T>
void trmm_update(int tA, int tB, int m, int n, int k, T alpha, const T *X, int ldx, const T *Y,
                 int ldy, T *C, int ldc) {
  const T one_v = unit<T>();
  if constexpr (is_complex_v<T>)
    l3c::gemm_mt<T>(tA, tB, m, n, k, &alpha, X, ldx, Y, ldy, &one_v, C, ldc, 1);
  else
    l3::tile_worker<T>(tA, tB)(m, n, k, alpha, X, ldx, Y, ldy, one_v, C, ldc);
}

template <class T, Case C>
void trmm_block(int Diag, int M, int N, Scalar<T> alpha_in, const T *A, int lda, T *B, int ldb) {
  const int Tn = C.left ? M : N;
  if (Tn < 1) return;
  const T alpha = load(alpha_in);
  const bool fwd = !C.lower();
  const int tA = C.trans_a();
  const int npieces = (Tn + kTrmmPiece - 1) / kTrmmPiece;
  for (int q = 0; q < npieces; ++q) {
    const auto [s, p] = panel_at(fwd, Tn, kTrmmPiece, q);
    const int e = s + p;
    const int t0 = fwd ? 0 : e, nt = fwd ? s : Tn - e;  // indices already final
    if (nt > 0) {
      if (C.left)
        trmm_update<T>(tA, CblasNoTrans, nt, N, p, alpha,
                       C.trans ? at(A, lda, s, t0) : at(A, lda, t0, s), lda, at(B, ldb, s, 0),
                       ldb, at(B, ldb, t0, 0), ldb);
      else
        trmm_update<T>(CblasNoTrans, tA, M, nt, p, alpha, at(B, ldb, 0, s), ldb,
                       C.trans ? at(A, lda, t0, s) : at(A, lda, s, t0), lda, at(B, ldb, 0, t0),
                       ldb);
    }
    T *piece = C.left ? at(B, ldb, s, 0) : at(B, ldb, 0, s);
    const T *D = at(A, lda, s, s);
    const int pm = C.left ? p : M, pn = C.left ? N : p;
    if (Diag == CblasUnit)
      trmm_forward<T, with_unit<C, true>()>(pm, pn, pass(alpha), D, lda, piece, ldb);
    else
      trmm_forward<T, with_unit<C, false>()>(pm, pn, pass(alpha), D, lda, piece, ldb);
  }
}

}  // namespace qm::tri
