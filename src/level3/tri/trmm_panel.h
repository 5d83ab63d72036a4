// TRMM panel drivers: one strip of B multiplied in place in panels along
// the triangle (128; 64 for single precision on the Right; the wide sets
// block as wide_blocks.h says). Each panel's diagonal block goes to the
// block routine; the product of the panel's input values with the
// off-diagonal part of op(A), alpha folded into the packed B side, is
// added into the part of the strip already final. The walk never
// overwrites an input a later panel reads. Without workspace a strip is
// multiplied by the block routine alone, with the same result (on the
// wide sets within rounding).
#pragma once

#include <algorithm>

#include "level3/tri/trmm_block.h"
#include "level3/tri/panel_kernels.h"
#include "level3/tri/wide_blocks.h"
#include "level3/tri/trsm_panel.h"

namespace qm::tri {

// A wide Left multiply's update row panels hold as many bytes of A as
// double's (float: twice the rows), so order 600 updates its final rows
// in one or two panels, each a pass over the B panel.
template <class T>
PanelShape trmm_shape(const kernels::KernelSet<T> &ks, bool left, int K) {
  PanelShape s = panel_shape(ks, !left && sizeof(T) == 4 ? 64 : 128, K);
  if (left && wide_blocking(ks)) {
    const int rows = kWideRows * 8 / static_cast<int>(sizeof(T)) / ks.mr * ks.mr;
    s.rows = std::max(s.rows, rows);
  }
  return s;
}

// Rows in panels of at most R (a multiple of mr) as even as whole
// register blocks allow.
template <class T>
int left_rows(const kernels::KernelSet<T> &ks, int rows, int R) {
  const int n = (rows + R - 1) / R, mr = ks.mr;
  return n > 1 ? ((rows + n - 1) / n + mr - 1) / mr * mr : R;
}

// inner: threads a strip may spread its updates over (Left: row panels;
// Right: column ranges). shared (Right only): the panels of op(A) packed
// for every strip (shared_pack.h), or null to pack them here.
template <class T, Case C>
void trmm_panel(int Diag, int M, int N, int K, T alpha, const T *A, int lda, T *B, int ldb,
                int inner = 1, const T *shared = nullptr) {
  const kernels::KernelSet<T> &ks = kernels::active_set<T>();
  const bool fwd = !C.lower();
  // Plain locals, not a structured binding: the lambdas below capture them.
  const PanelShape shape = trmm_shape(ks, C.left, K);
  const int P = shape.depth, R = shape.rows;
  const TriWalk walk{false, fwd, C.trans ? 1 : 0, K, P};
  if (K < 1) return;
  // A Right strip with shared panels packs no B panel of its own; one
  // whose diagonal blocks run as strips packs their triangle after it.
  const bool strips = !C.left && right_strips(ks);
  const int own = shared ? 0 : (N + ks.nr - 1) / ks.nr * ks.nr;
  PanelSpace<T> ws(ks, R, P, own + (strips ? P : 0), C.left ? inner : 1);
  if (!ws) return trmm_block<T, C>(Diag, M, N, alpha, A, lda, B, ldb);
  auto Aat = [&](int i, int j) { return A + i + static_cast<idx>(j) * lda; };
  auto Bat = [&](int i, int j) { return B + i + static_cast<idx>(j) * ldb; };
  const int npanels = (K + P - 1) / P;
  for (int p = 0; p < npanels; ++p) {
    const PanelAt at = panel_at(fwd, K, P, p);
    const int k0 = at.start, kb = at.len;  // plain locals: lambdas below capture them
    const int e = k0 + kb;
    const T *packed = next_panel(ks, walk, p, shared);
    if (C.left) {
      const int lo = fwd ? 0 : e, hi = fwd ? k0 : M;  // rows already final
      const T *src = Bat(k0, 0);
      const bool wide = wide_blocking(ks);  // the block reads the packed panel too
      auto pack = [&] {
        ks.pack_b[0][b_pack_aligned(ks, false, N, src, ldb)](kb, N, src, ldb, ws.b, alpha);
      };
      if (wide) {
        // The strips pack each group of the panel just before they read it,
        // while it sits in L1.
        const PackedRows<T> pre{ws.b, kb, ws.a, ws.a_span};
        if (!trmm_strips_block<T, C>(Diag, kb, N, alpha, Aat(k0, k0), lda, Bat(k0, 0), ldb, pre,
                                     true)) {
          pack();
          trmm_halves_block<T, C>(Diag, kb, N, alpha, Aat(k0, k0), lda, Bat(k0, 0), ldb, &pre);
        }
      } else {
        if (lo < hi) pack();
        trmm_block<T, C>(Diag, kb, N, alpha, Aat(k0, k0), lda, Bat(k0, 0), ldb);
      }
      // The wide sets cut the final rows into panels of even height, whole
      // register blocks: a last panel of a strip or two would stream the
      // whole B panel again for a few rows (no sum changes).
      const int Rp = wide ? left_rows(ks, hi - lo, R) : R;
      row_panels(ws, (hi - lo + Rp - 1) / Rp, [&](int r, T *area) {
        const int i = lo + r * Rp, mb = std::min(Rp, hi - i);
        const T *blk = C.trans ? Aat(k0, i) : Aat(i, k0);
        ks.pack_a[C.trans][a_pack_aligned(ks, C.trans, mb, blk, lda)](mb, kb, blk, lda, area);
        sweep_columns(ks, area, ws.b, Bat(i, 0), ldb, mb, N, kb, false, T(0));
      });
    } else {
      const int j0 = fwd ? 0 : e, cnt = fwd ? k0 : N - e;  // columns already final
      if (strips) {
        T *tri = ws.b + ks.b_panel_elems(P, own);
        pack_right_triangle<T, C>(ks, Diag, kb, alpha, Aat(k0, k0), lda, tri);
        auto rows = [&](int i0, int mb, const T *area) {
          right_strips_rows<T, C>(ks, Diag, mb, kb, alpha, Aat(k0, k0), lda, area, tri, Bat(i0, k0),
                                  ldb);
        };
        if (cnt > 0) {
          right_update(ks, ws, inner, C.trans, A, lda, k0, kb, j0, cnt, alpha, B, ldb, M, R, false,
                       T(0), packed, rows);
          continue;
        }
        right_rows_only(ks, ws, k0, kb, B, ldb, M, R, rows);
        continue;
      }
      if (cnt > 0) {
        right_update(ks, ws, inner, C.trans, A, lda, k0, kb, j0, cnt, alpha, B, ldb, M, R, false,
                     T(0), packed);
      }
      if (wide_blocking(ks))
        trmm_halves_block<T, C>(Diag, M, kb, alpha, Aat(k0, k0), lda, Bat(0, k0), ldb);
      else
        trmm_block<T, C>(Diag, M, kb, alpha, Aat(k0, k0), lda, Bat(0, k0), ldb);
    }
  }
}

// The panel drivers of the strip task: by Side, walk and TransA. Left
// walks forward when op(A) is upper, Right when it is lower.
template <class T, bool Left, bool Fwd>
void trmm_panel_drv(int TransA, int Diag, int M, int N, int K, T alpha, const T *X, int ldx,
                    const T *Y, int ldy, T *C, int ldc, int inner = 1,
                    const T *shared = nullptr) {
  const T *A = Left ? X : Y;
  const int lda = Left ? ldx : ldy;
  with_op<false>(TransA, [&]<int Op>() {
    trmm_panel<T, panel_case(false, Left, Fwd, Op)>(Diag, M, N, K, alpha, A, lda, C, ldc, inner,
                                                    shared);
  });
}

}  // namespace qm::tri
