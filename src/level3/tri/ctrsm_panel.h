// Complex TRSM panel drivers: a strip is solved in panels of the kernel
// set's trsm_panel (baseline: 64 double, 128 single complex) along the
// triangle; each panel's diagonal block goes to the block routine, then
// the solved values packed times -1 update the unsolved rest of the strip,
// up to the set's nr columns per kernel call. Alpha enters through the
// first panel only: its block routine and the Scale kernels of its update
// (beta = alpha). The wide sets walk each diagonal block in halves
// (cwide_blocks.h) in the strip's workspace, before the panel's update
// packs it again.
#pragma once

#include "level3/tri/cpanel_common.h"
#include "level3/tri/cwide_blocks.h"
#include "level3/tri/shared_pack.h"
#include "level3/tri/trsm_block.h"

namespace qm::ctri {

// A panel driver on one strip (A the triangle of order K, B the strip,
// M x N), with its share of the strips' workspace. Aligned drivers take
// the aligned packers where their chooser made them safe (Left Forward
// reads A with the unaligned ones). shared (Right only): the panels of
// op(A) packed for every strip (shared_pack.h), or null to pack them here.
template <class T, Case C, bool Al>
void trsm_panel(int Diag, int M, int N, int K, const T *A, int lda, T *B, int ldb,
                const T *alpha, R<T> *wa, R<T> *wb, const R<T> *shared) {
  const kernels::ComplexKernelSet<T> &ks = kernels::active_complex_set<T>();
  const int P = ks.trsm_panel;
  const bool fwd = C.lower(), wide = halves(ks);
  const tri::TriWalk walk{true, fwd, C.op(), K, P};
  const T m1{-1, 0};
  T a = *alpha;
  const int npanels = (K + P - 1) / P;
  for (int p = 0; p < npanels; ++p, a = T{1, 0}) {
    const auto [k0, h] = panel_at(fwd, K, P, p);
    const bool first = p == 0;
    const R<T> *packed = tri::next_panel(ks, walk, p, shared);
    if (C.left) {
      if (wide)
        trsm_halves_block<T, C>(Diag, h, N, &a, first, at(A, lda, k0, k0), lda, at(B, ldb, k0, 0),
                                ldb, P, wa, wb);
      else
        tri::trsm_block<T, C>(Diag, h, N, &a, at(A, lda, k0, k0), lda, at(B, ldb, k0, 0), ldb);
      const int lo = fwd ? k0 + h : 0, hi = fwd ? M : k0;  // rows still to update
      if (lo >= hi) continue;
      ks.pack_b[0][Al](h, N, at(B, ldb, k0, 0), ldb, wb, &m1);
      const int nrow = (hi - lo + P - 1) / P;
      for (int r = 0; r < nrow; ++r) {
        // Forward from lo down; backward in blocks ending at hi, hi - P, ...
        const PanelAt rb = l3::block_in(fwd, lo, hi, P, r);
        const T *blk = C.trans ? at(A, lda, k0, rb.start) : at(A, lda, rb.start, k0);
        ks.pack_a[C.op()][Al && !fwd](rb.len, h, blk, lda, wa);
        kernel_cols(ks, wa, wb, at(B, ldb, rb.start, 0), ldb, rb.len, N, h, first, &a);
      }
    } else {
      if (wide)
        trsm_halves_block<T, C>(Diag, M, h, &a, first, at(A, lda, k0, k0), lda, at(B, ldb, 0, k0),
                                ldb, P, wa, wb);
      else
        tri::trsm_block<T, C>(Diag, M, h, &a, at(A, lda, k0, k0), lda, at(B, ldb, 0, k0), ldb);
      const int j0 = fwd ? k0 + h : 0, cnt = fwd ? N - j0 : k0;  // columns still to update
      if (cnt <= 0) continue;
      const T *op = C.trans ? at(A, lda, j0, k0) : at(A, lda, k0, j0);
      if (!packed) ks.pack_b[C.op()][Al](h, cnt, op, lda, wb, &m1);
      for (int i0 = 0; i0 < M; i0 += kRightRows * P) {
        const int g = std::min(kRightRows * P, M - i0);
        ks.pack_a[0][Al](g, h, at(B, ldb, i0, k0), ldb, wa);
        kernel_cols(ks, wa, packed ? packed : wb, at(B, ldb, i0, j0), ldb, g, cnt, h, first, &a);
      }
    }
  }
}

// ?trsm_{Left,Right}_{Forward,Backward}_{Aligned,Unaligned}: the panel
// form (TransA, Diag, M, N, K, X, ldx, Y, ldy, alpha, C; Left: X = A, Y =
// C = the strip; Right: X = C = the strip, Y = A) and the strip's share of
// the workspace. The direction and TransA name the stored triangle: Left
// walks forward when op(A) is lower, Right when it is upper.
template <class T, bool Left, bool Fwd, bool Al>
void trsm_driver(int TransA, int Diag, int M, int N, int K, const T *X, int ldx, const T *Y,
                 int ldy, const T *alpha, T *C, R<T> *wa, R<T> *wb, const R<T> *shared) {
  const T *A = Left ? X : Y;
  const int lda = Left ? ldx : ldy, ldb = Left ? ldy : ldx;
  tri::with_op<true>(TransA, [&]<int Op>() {
    constexpr Case Cs = tri::panel_case(true, Left, Fwd, Op);
    trsm_panel<T, Cs, Al>(Diag, M, N, K, A, lda, C, ldb, alpha, wa, wb, shared);
  });
}

// ?trsm_{Left,Right}_{Forward,Backward}_dist: the Aligned driver when both
// operands sit on 16 bytes and the rows fill whole strips.
template <class T, bool Left, bool Fwd>
void trsm_dist(int TransA, int Diag, int M, int N, int K, const T *X, int ldx, const T *Y, int ldy,
               const T *alpha, T *C, R<T> *wa, R<T> *wb, const R<T> *shared = nullptr) {
  if (driver_aligned(X, ldx, Y, ldy, M, N, false))
    trsm_driver<T, Left, Fwd, true>(TransA, Diag, M, N, K, X, ldx, Y, ldy, alpha, C, wa, wb,
                                    shared);
  else
    trsm_driver<T, Left, Fwd, false>(TransA, Diag, M, N, K, X, ldx, Y, ldy, alpha, C, wa, wb,
                                     shared);
}

}  // namespace qm::ctri
