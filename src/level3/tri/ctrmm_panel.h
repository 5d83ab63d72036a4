// Complex TRMM panel drivers: a strip walks the triangle in diagonal
// blocks of the kernel set's trmm_panel (baseline: 64 double, 128 single
// complex), in the order that keeps every value still needed unchanged:
// the part of the strip a diagonal block feeds is packed times alpha
// before the block routine replaces it, and the off-diagonal products are
// added up to the set's nr columns per kernel call. The wide sets walk
// each diagonal block in halves (cwide_blocks.h); a Left block then packs
// that part itself, a chunk of columns at a time, and reads its rows from
// it.
#pragma once

#include "level3/tri/cpanel_common.h"
#include "level3/tri/cwide_blocks.h"
#include "level3/tri/shared_pack.h"
#include "level3/tri/trmm_block.h"

namespace qm::ctri {

// A panel driver on one strip: T the triangle of order K, S the strip
// (M x N). The Left drivers pack op(A) blocks (aligned when the chooser
// allows) and alpha times the strip's rows; the Right ones pack the
// strip's columns unaligned and alpha times a piece of op(T). shared (Right
// only): those pieces packed for every strip (shared_pack.h), or null to
// pack them here.
template <class T, Case C, bool Al>
void trmm_panel(int Diag, int M, int N, int K, const T *alpha, const T *A, int lda, T *S,
                int lds, R<T> *wa, R<T> *wb, const R<T> *shared) {
  const kernels::ComplexKernelSet<T> &ks = kernels::active_complex_set<T>();
  const int P = trmm_depth(ks, K);
  const bool fwd = !C.lower(), wide = halves(ks);
  const tri::TriWalk walk{false, fwd, C.op(), K, P};
  const int nblocks = (K + P - 1) / P;
  for (int blk = 0; blk < nblocks; ++blk) {
    const auto [i0, kb] = panel_at(fwd, K, P, blk);
    const int e = i0 + kb;
    // The finished range this block feeds: before it going forward, after it backward.
    const int f0 = fwd ? 0 : e, fn = fwd ? i0 : K - e;
    const R<T> *packed = tri::next_panel(ks, walk, blk, shared);
    if (C.left) {
      // The wide block routine packs the rows itself, chunk by chunk.
      if (fn > 0 && !wide) ks.pack_b[0][Al](kb, N, at(S, lds, i0, 0), lds, wb, alpha);
      if (wide)
        trmm_halves_block<T, C>(Diag, kb, N, alpha, at(A, lda, i0, i0), lda, at(S, lds, i0, 0),
                                lds, P, wa, wb);
      else
        tri::trmm_block<T, C>(Diag, kb, N, alpha, at(A, lda, i0, i0), lda, at(S, lds, i0, 0), lds);
      for (int j = f0; j < f0 + fn; j += P) {
        const int mb = std::min(P, f0 + fn - j);
        const T *src = C.trans ? at(A, lda, i0, j) : at(A, lda, j, i0);
        ks.pack_a[C.op()][Al](mb, kb, src, lda, wa);
        kernel_cols(ks, wa, wb, at(S, lds, j, 0), lds, mb, N, kb, false, alpha);
      }
    } else {
      if (fn > 0) {
        const T *src = C.trans ? at(A, lda, f0, i0) : at(A, lda, i0, f0);
        if (!packed) ks.pack_b[C.op()][Al && fwd](kb, fn, src, lda, wb, alpha);
        for (int r = 0; r < M; r += kRightRows * P) {
          const int mb = std::min(kRightRows * P, M - r);
          ks.pack_a[0][0](mb, kb, at(S, lds, r, i0), lds, wa);
          kernel_cols(ks, wa, packed ? packed : wb, at(S, lds, r, f0), lds, mb, fn, kb, false,
                      alpha);
        }
      }
      if (wide)
        trmm_halves_block<T, C>(Diag, M, kb, alpha, at(A, lda, i0, i0), lda, at(S, lds, 0, i0),
                                lds, P, wa, wb);
      else
        tri::trmm_block<T, C>(Diag, M, kb, alpha, at(A, lda, i0, i0), lda, at(S, lds, 0, i0), lds);
    }
  }
}

// ?trmm_{Left,Right}_{Forward,Backward}_{Aligned,Unaligned}: the panel
// form (TransA, Diag, M, N, K, alpha, X, ldx, Y, ldy, C, ldc; Left: X = A,
// Y = C = the strip; Right: X = C = the strip, Y = A) and the strip's
// share of the workspace. Left walks forward when op(A) is upper, Right
// when it is lower.
template <class T, bool Left, bool Fwd, bool Al>
void trmm_driver(int TransA, int Diag, int M, int N, int K, const T *alpha, const T *X, int ldx,
                 const T *Y, int ldy, T *C, int ldc, R<T> *wa, R<T> *wb, const R<T> *shared) {
  const T *A = Left ? X : Y;
  const int lda = Left ? ldx : ldy;
  tri::with_op<true>(TransA, [&]<int Op>() {
    constexpr Case Cs = tri::panel_case(false, Left, Fwd, Op);
    trmm_panel<T, Cs, Al>(Diag, M, N, K, alpha, A, lda, C, ldc, wa, wb, shared);
  });
}

// ?trmm_{Left,Right}_{Forward,Backward}: the Aligned driver when both
// operands of the panel form sit on 16 bytes and the shape fills strips.
template <class T, bool Left, bool Fwd>
void trmm_entry(int TransA, int Diag, int M, int N, int K, const T *alpha, const T *X, int ldx,
                const T *Y, int ldy, T *C, int ldc, R<T> *wa, R<T> *wb,
                const R<T> *shared = nullptr) {
  if (driver_aligned<T>(X, ldx, Y, ldy, M, N, true))
    trmm_driver<T, Left, Fwd, true>(TransA, Diag, M, N, K, alpha, X, ldx, Y, ldy, C, ldc, wa, wb,
                                    shared);
  else
    trmm_driver<T, Left, Fwd, false>(TransA, Diag, M, N, K, alpha, X, ldx, Y, ldy, C, ldc, wa, wb,
                                     shared);
}

}  // namespace qm::ctri
