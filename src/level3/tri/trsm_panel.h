// TRSM panel drivers: one strip of B solved in panels of 128 along the
// triangle (the wide sets block Right solves as wide_blocks.h says). Each
// panel's diagonal block goes to the block routine; the freshly solved
// part, packed times -1, updates the unsolved rest of the strip through
// the kernel set (the first panel's update scales by alpha with the Scale
// kernels, so no separate scaling pass exists).
//
// Arguments as the strip task gives them: (TransA, Diag, M, N, K, X, ldx,
// Y, ldy, alpha, C); Side Left: X = A, Y = C = the strip; Side Right: X =
// C = the strip, Y = A. Without workspace a strip is solved by the block
// routine alone, with the same result (on the wide sets within rounding).
#pragma once

#include <algorithm>

#include "kernels/sse3/tri_leaf_lanes.h"
#include "level3/tri/panel_kernels.h"
#include "level3/tri/right_solve.h"
#include "level3/tri/shared_pack.h"
#include "level3/tri/trsm_block.h"
#include "level3/tri/wide_blocks.h"

namespace qm::tri {

inline constexpr int kTrsmPanel = 128;

// Left solves keep the baseline's panels on every set: measured, the
// wide blocking made them slower (wide_blocks.h).
template <class T>
PanelShape trsm_shape(const kernels::KernelSet<T> &ks, bool left, int K) {
  return left ? PanelShape{kTrsmPanel, kTrsmPanel} : panel_shape(ks, kTrsmPanel, K);
}

// inner: threads a strip may spread its updates over (Left: row panels;
// Right: column ranges). shared (Right only): the panels of op(A) packed
// for every strip (shared_pack.h), or null to pack them here.
template <class T, Case C>
void trsm_panel(int Diag, int M, int N, int K, const T *A, int lda, T *B, int ldb, T alpha,
                int inner = 1, const T *shared = nullptr) {
  const kernels::KernelSet<T> &ks = kernels::active_set<T>();
  const bool fwd = C.lower();
  // Plain locals, not a structured binding: the lambdas below capture them.
  const PanelShape shape = trsm_shape(ks, C.left, K);
  const int P = shape.depth, R = shape.rows;
  const TriWalk walk{true, fwd, C.trans ? 1 : 0, K, P};
  // A Right strip with shared panels packs no B panel of its own; one
  // whose diagonal blocks run by groups packs their triangle after it.
  const bool groups = !C.left && right_solve_groups(ks);
  const int own = shared ? 0 : (N + ks.nr - 1) / ks.nr * ks.nr;
  const int tri_cols = groups ? static_cast<int>((solve_triangle_elems(ks, P) + idx{P} * ks.nr - 1) /
                                                 (idx{P} * ks.nr) * ks.nr)
                              : 0;
  PanelSpace<T> ws(ks, R, P, own + tri_cols, C.left ? inner : 1);
  if (!ws) return trsm_block<T, C>(Diag, M, N, alpha, A, lda, B, ldb);
  auto Aat = [&](int i, int j) { return A + i + static_cast<idx>(j) * lda; };
  auto Bat = [&](int i, int j) { return B + i + static_cast<idx>(j) * ldb; };
  const bool wide = !C.left && wide_blocking(ks);
  // A wide set's Left panel goes whole to its leaf when the leaf's lanes
  // take that order: the block walk would take the solved part in through
  // a shallow GEMM per 64 columns and copy each 32-row piece in and out of
  // the lanes (float at order 600: 10% faster).
  const bool whole = C.left && wide_blocking(ks) && P <= kernels::lanes::kSolveOrder<T>;
  auto diagonal = [&](int m, int n, const T *D, T *Bd, T s) {
    if (whole)
      with_diag<C>(Diag == CblasUnit,
                   [&]<Case U>() { trsm_dispatch<T, U>(m, n, s, D, lda, Bd, ldb); });
    else if (wide) trsm_halves_block<T, C>(Diag, m, n, s, D, lda, Bd, ldb);
    else trsm_block<T, C>(Diag, m, n, s, D, lda, Bd, ldb);
  };
  const int npanels = K > 0 ? (K + P - 1) / P : 0;
  T a = alpha;
  for (int p = 0; p < npanels; ++p, a = T(1)) {
    const PanelAt at = panel_at(fwd, K, P, p);
    const int k0 = at.start, kb = at.len;  // plain locals: lambdas below capture them
    const bool first = p == 0;
    const T *packed = next_panel(ks, walk, p, shared);
    if (C.left) {
      diagonal(kb, N, Aat(k0, k0), Bat(k0, 0), a);
      const int lo = fwd ? k0 + kb : 0, hi = fwd ? M : k0;  // rows still to update
      if (lo >= hi) continue;
      const T *src = Bat(k0, 0);
      ks.pack_b[0][b_pack_aligned(ks, false, N, src, ldb)](kb, N, src, ldb, ws.b, T(-1));
      const int nrow = (hi - lo + R - 1) / R;
      row_panels(ws, nrow, [&](int r, T *area) {
        // Forward from lo up; backward in panels ending at hi, hi - R, ...
        const PanelAt row = l3::block_in(fwd, lo, hi, R, r);
        const int m0 = row.start, mb = row.len;
        const T *blk = C.trans ? Aat(k0, m0) : Aat(m0, k0);
        ks.pack_a[C.trans][a_pack_aligned(ks, C.trans, mb, blk, lda)](mb, kb, blk, lda, area);
        sweep_columns(ks, area, ws.b, Bat(m0, 0), ldb, mb, N, kb, first, a);
      });
    } else if (groups) {
      T *tri = ws.b + ks.b_panel_elems(P, own);
      pack_solve_triangle<T, C>(ks, Diag, kb, Aat(k0, k0), lda, tri);
      auto solve = [&](int i0, int mb, T *area) {
        right_solve_rows<T, C>(ks, mb, kb, a, tri, area, Bat(i0, k0), ldb);
      };
      const int j0 = fwd ? k0 + kb : 0, cnt = fwd ? N - j0 : k0;  // columns still to update
      if (cnt > 0) {
        right_update(ks, ws, inner, C.trans, A, lda, k0, kb, j0, cnt, T(-1), B, ldb, M, R, first, a,
                     packed, NoRows{}, solve);
        continue;
      }
      right_rows_only(ks, ws, k0, kb, B, ldb, M, R, solve);
    } else {
      diagonal(M, kb, Aat(k0, k0), Bat(0, k0), a);
      const int j0 = fwd ? k0 + kb : 0, cnt = fwd ? N - j0 : k0;  // columns still to update
      if (cnt <= 0) continue;
      right_update(ks, ws, inner, C.trans, A, lda, k0, kb, j0, cnt, T(-1), B, ldb, M, R, first, a,
                   packed);
    }
  }
}

// The panel drivers of the strip task: by Side, walk and TransA.
template <class T, bool Left, bool Fwd>
void trsm_panel_dist(int TransA, int Diag, int M, int N, int K, const T *X, int ldx, const T *Y,
                     int ldy, T alpha, T *C, int inner = 1, const T *shared = nullptr) {
  const T *A = Left ? X : Y;
  const int lda = Left ? ldx : ldy, ldb = Left ? ldy : ldx;
  with_op<false>(TransA, [&]<int Op>() {
    trsm_panel<T, panel_case(true, Left, Fwd, Op)>(Diag, M, N, K, A, lda, C, ldb, alpha, inner,
                                                   shared);
  });
}

}  // namespace qm::tri
