// TRMM case forwarders and diagonal-block routines (serial).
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
// one.
#pragma once

#include <algorithm>

#include "kernels/contract.h"
#include "kernels/tri_case.h"
#include "level3/gemm/tile.h"

namespace qm::tri {

inline constexpr int kTrmmPiece = 16;

template <class T, Case C>
void trmm_forward(int M, int N, T alpha, const T *A, int lda, T *B, int ldb) {
  kernels::active_set<T>().trmm_leaf[C.index()](M, N, alpha, A, lda, B, ldb);
}

template <class T, Case C>
void trmm_block(int Diag, int M, int N, T alpha, const T *A, int lda, T *B, int ldb) {
  const int Tn = C.left ? M : N;
  if (Tn < 1) return;
  const bool fwd = !C.lower();
  auto Aat = [&](int i, int j) { return A + i + static_cast<idx>(j) * lda; };
  auto Bat = [&](int i, int j) { return B + i + static_cast<idx>(j) * ldb; };
  const int tA = C.trans ? CblasTrans : CblasNoTrans;
  const int npieces = (Tn + kTrmmPiece - 1) / kTrmmPiece;
  for (int q = 0; q < npieces; ++q) {
    int s, e;
    if (fwd) {
      s = q * kTrmmPiece, e = std::min(Tn, s + kTrmmPiece);
    } else {
      e = Tn - q * kTrmmPiece, s = std::max(e - kTrmmPiece, 0);
    }
    const int p = e - s;
    const int t0 = fwd ? 0 : e, nt = fwd ? s : Tn - e;  // indices already final
    if (nt > 0) {
      if (C.left)
        l3::tile_worker<T>(tA, CblasNoTrans)(nt, N, p, alpha, C.trans ? Aat(s, t0) : Aat(t0, s),
                                             lda, Bat(s, 0), ldb, T(1), Bat(t0, 0), ldb);
      else
        l3::tile_worker<T>(CblasNoTrans, tA)(M, nt, p, alpha, Bat(0, s), ldb,
                                             C.trans ? Aat(t0, s) : Aat(s, t0), lda, T(1),
                                             Bat(0, t0), ldb);
    }
    constexpr Case Cu{C.left, C.upper, C.trans, true}, Cn{C.left, C.upper, C.trans, false};
    T *piece = C.left ? Bat(s, 0) : Bat(0, s);
    const int pm = C.left ? p : M, pn = C.left ? N : p;
    if (Diag == CblasUnit)
      trmm_forward<T, Cu>(pm, pn, alpha, Aat(s, s), lda, piece, ldb);
    else
      trmm_forward<T, Cn>(pm, pn, alpha, Aat(s, s), lda, piece, ldb);
  }
}

}  // namespace qm::tri
