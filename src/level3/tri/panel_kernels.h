// What the TRSM and TRMM panel drivers share: their workspace (A blocks
// and one B panel in the kernel set's layouts), the walk over the row
// panels of an update and the sweep of the set's block-panel kernels over
// the column groups of one row panel.
#pragma once

#include <algorithm>
#include <cstddef>

#include "kernels/contract.h"
#include "platform/work_queue.h"
#include "platform/workspace.h"

namespace qm::tri {

template <class T>
struct PanelSpace {
  platform::Aligned<T> block;
  T *a = nullptr, *b = nullptr;
  idx a_span = 0;
  int areas = 1;
  // A area for rows x depth blocks of A, B area for a depth-deep panel of
  // n columns; `areas` A areas for row panels updated at once (one if more
  // cannot be had).
  PanelSpace(const kernels::KernelSet<T> &ks, int rows, int depth, int n, int want_areas = 1) {
    const idx ae = ks.a_panel_elems(rows, depth);
    const idx al = static_cast<idx>(ks.align / sizeof(T));
    a_span = (ae + al - 1) / al * al;
    for (areas = want_areas > 1 ? want_areas : 1;; areas = 1) {
      block = platform::ws_aligned<T>(
          static_cast<std::size_t>(a_span * areas + ks.b_panel_elems(depth, n)), ks.align);
      if (block || areas == 1) break;
    }
    if (block) a = block.data, b = block.data + a_span * areas;
  }
  T *area(int i) const { return a + a_span * i; }
  PanelSpace(const PanelSpace &) = delete;
  PanelSpace &operator=(const PanelSpace &) = delete;
  ~PanelSpace() { platform::ws_free(block.raw); }
  explicit operator bool() const { return bool(block); }
};

// fn(r, A area) for the row panels r < n of one update: in order on this
// thread, or spread over the space's A areas on the work queue (a strip
// narrower than its share of threads). Row panels are disjoint and each is
// computed by the same calls either way, so the bits are the same.
template <class T, class F>
void row_panels(const PanelSpace<T> &ws, int n, F &&fn) {
  const int g = std::min(ws.areas, n);
  if (g <= 1) {
    for (int r = 0; r < n; ++r) fn(r, ws.a);
    return;
  }
  platform::apply(static_cast<std::size_t>(g), [&](std::size_t t) {
    for (int r = static_cast<int>(t); r < n; r += g) fn(r, ws.area(static_cast<int>(t)));
  });
}

// C(0:mb, 0:n) += Apanel * Bpanel, or beta*C + ... with scale; the aligned
// kernels only where their conditions hold for this call. ge: the B
// panel's group stride (default: a panel kb deep; a wide set's rows
// [s, s + kb) of a deeper panel are its groups from s * nr on).
template <class T>
void sweep_columns(const kernels::KernelSet<T> &ks, const T *Ap, const T *Bp, T *C, int ldc,
                   int mb, int n, int kb, bool scale, T beta, idx ge = 0) {
  const bool ac = ks.c_aligned(C, ldc) && mb % ks.mr == 0 && kb % ks.k_unroll == 0;
  const kernels::GebpKernels<T> &k = ac ? ks.aligned_c : ks.unaligned_c;
  const int nr = ks.nr, groups = n / nr, rest = n % nr;
  if (ge == 0) ge = ks.b_group_elems(kb);
  auto run = [&](kernels::Gebp<T> plain, kernels::GebpScale<T> scaled, int g, int cols) {
    const T *bp = Bp + g * ge;
    T *c = C + static_cast<idx>(g) * nr * ldc;
    if (scale)
      scaled(Ap, bp, c, ldc, mb, cols, kb, beta);
    else
      plain(Ap, bp, c, ldc, mb, cols, kb);
  };
  for (int g = 0; g < groups; ++g) run(k.group, k.group_scale, g, nr);
  if (rest) run(k.single, k.single_scale, groups, rest);
}

// fn(c0, n) for column ranges [c0, c0 + n) covering [0, count), each of
// whole groups of q columns but the last, on up to g threads at once.
template <class F>
void column_ranges(int g, int count, int q, F &&fn) {
  const int groups = (count + q - 1) / q, per = (groups + g - 1) / g * q;
  const int ranges = (count + per - 1) / per;
  platform::apply(static_cast<std::size_t>(ranges), [&](std::size_t t) {
    const int c0 = static_cast<int>(t) * per;
    fn(c0, std::min(per, count - c0));
  });
}

template <class T>
bool a_pack_aligned(const kernels::KernelSet<T> &ks, bool trans, int mb, const T *A, int lda);
template <class T>
bool b_pack_aligned(const kernels::KernelSet<T> &ks, bool trans, int n, const T *B, int ldb);

// The update of a Right strip (M rows, B at its first element) in the
// columns [j0, j0 + cnt) from its freshly formed columns k0 .. k0 + kb - 1:
// s times the kb x cnt block of op(A) at rows k0 packed into the B area,
// the strip's rows in chunks of R into the A area, the kernels swept (Scale
// with beta when scale). A strip of one chunk with threads to spare runs
// ranges of whole column groups at once, each packing its own part of the
// B area: the same panel and calls, so the same bits. With `packed` (that
// panel, packed for every strip) nothing of A is packed here. rows(i0,
// mb, area) runs after each chunk's sweep while the A area still holds
// that chunk's rows of the panel (a multiply's diagonal block reuses them);
// before(i0, mb, area) between a chunk's packing and its sweep (a solve's
// diagonal block solves them there).
struct NoRows {
  template <class T>
  void operator()(int, int, const T *) const {}
};
template <class T, class Rows = NoRows, class Before = NoRows>
void right_update(const kernels::KernelSet<T> &ks, const PanelSpace<T> &ws, int inner, bool trans,
                  const T *A, int lda, int k0, int kb, int j0, int cnt, T s, T *B, int ldb, int M,
                  int R, bool scale, T beta, const T *packed = nullptr, const Rows &rows = {},
                  const Before &before = {}) {
  const idx la = lda, lb = ldb, ge = ks.b_group_elems(kb);
  const T *bp = packed ? packed : ws.b;
  auto pack_cols = [&](int c0, int n) {
    if (packed) return;
    const T *src = trans ? A + (j0 + c0) + k0 * la : A + k0 + (j0 + c0) * la;
    ks.pack_b[trans][b_pack_aligned(ks, trans, n, src, lda)](kb, n, src, lda, ws.b + c0 / ks.nr * ge, s);
  };
  auto pack_rows = [&](int i0, int mb) {
    const T *blk = B + i0 + k0 * lb;
    ks.pack_a[0][a_pack_aligned(ks, false, mb, blk, ldb)](mb, kb, blk, ldb, ws.a);
  };
  if (inner > 1 && M <= R && cnt >= 2 * ks.nr) {
    pack_rows(0, M);
    before(0, M, ws.a);
    column_ranges(inner, cnt, ks.nr, [&](int c0, int n) {
      pack_cols(c0, n);
      sweep_columns(ks, ws.a, bp + c0 / ks.nr * ge, B + (j0 + c0) * lb, ldb, M, n, kb, scale, beta);
    });
    rows(0, M, static_cast<const T *>(ws.a));
    return;
  }
  pack_cols(0, cnt);
  for (int i0 = 0; i0 < M; i0 += R) {
    const int mb = std::min(R, M - i0);
    pack_rows(i0, mb);
    before(i0, mb, ws.a);
    sweep_columns(ks, ws.a, bp, B + i0 + j0 * lb, ldb, mb, cnt, kb, scale, beta);
    rows(i0, mb, static_cast<const T *>(ws.a));
  }
}

// A Right strip's block with no columns left to update: its rows
// [0, M) of columns k0 .. k0 + kb - 1 packed in chunks of R into the A
// area, each handed to f(i0, mb, area) as right_update's hooks are.
template <class T, class F>
void right_rows_only(const kernels::KernelSet<T> &ks, const PanelSpace<T> &ws, int k0, int kb, T *B,
                     int ldb, int M, int R, const F &f) {
  for (int i0 = 0; i0 < M; i0 += R) {
    const int mb = std::min(R, M - i0);
    const T *blk = B + i0 + static_cast<idx>(k0) * ldb;
    ks.pack_a[0][a_pack_aligned(ks, false, mb, blk, ldb)](mb, kb, blk, ldb, ws.a);
    f(i0, mb, ws.a);
  }
}

// The aligned packers may be taken for this operand (the set's own test:
// with the other side transposed, only this side is judged).
template <class T>
bool a_pack_aligned(const kernels::KernelSet<T> &ks, bool trans, int mb, const T *A, int lda) {
  return ks.tile_aligned(trans, true, mb, ks.nr, A, lda, nullptr, 0);
}
template <class T>
bool b_pack_aligned(const kernels::KernelSet<T> &ks, bool trans, int n, const T *B, int ldb) {
  return ks.tile_aligned(true, trans, ks.mr, n, nullptr, 0, B, ldb);
}

}  // namespace qm::tri
