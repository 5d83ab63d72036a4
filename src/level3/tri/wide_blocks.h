// How the real triangular drivers block on the wide kernel sets. The
// baseline keeps its own blocking and bits; a wide set runs
//  - panels as deep as its GEMM blocks (kWideDepth along the triangle, cut
//    into panels of one depth) and update row panels of whole register
//    blocks (kWideRows rounded down to a multiple of mr; a Left multiply's
//    cut evenly, trmm_panel.h), so the bulk of the work is the set's GEMM
//    kernel at full depth with no leftover rows;
//  - a Left multiply's diagonal blocks as GEMM strips over the panel its
//    update needs anyway, packed a group at a time beside them
//    (trmm_strips_block), halved where that cannot run;
//    a Right multiply's as GEMM column groups over the rows its update
//    packs anyway (right_strips_rows), a Right solve's as groups of nr
//    unknowns solved in the GEMM register tile over those rows
//    (right_solve.h);
//  - the other diagonal blocks (a Right solve's where the set has no
//    group kernel) halved down to leaves of 16, 64 for a Left multiply
//    (kernels/wide/tri_halves.h):
//    most of a block's work is one deep GEMM per level, over the whole free
//    dimension, instead of one rank-16 update (or, for a solve, one GEMM
//    per 64-wide chunk) per piece; a Left multiply's couplings read the
//    block's rows from the panel its driver packs anyway;
//  - a multiply's pieces through the set's vector leaf (trmm_vec_leaf:
//    fused sums, only rounding differs).
// Left solves keep the baseline's panels: on an AVX2 core at order 1024
// the wide blocking ran them about 4% slower (also with the solved rows
// packed once per panel), while Right solves and both multiplies gained;
// their diagonal blocks go whole to the set's leaf where its lanes take
// the panel's order (trsm_panel.h; the float leaf with fused sums,
// kernels/sse3/strsm_lanes.h).
// Only the order of each sum changes; every choice depends on the set and
// the triangle alone, never on the free dimension's strips or the threads.
// The named block routines keep the baseline's walk on every set: a strip
// without its panel space still takes them (they need no workspace of
// their own for one block).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "kernels/contract.h"
#include "kernels/tri_case.h"
#include "kernels/wide/tri_halves.h"
#include "level3/gemm/tile.h"
#include "level3/tri/panel_kernels.h"
#include "level3/tri/scalar.h"

namespace qm::tri {

inline constexpr int kWideDepth = 256, kWideRows = 192;
// A Left multiply's pieces: its vector leaf does them faster than the
// shallowest couplings would (measured; Right gained nothing from it).
inline constexpr int kWideLeftPiece = 64;

template <class T>
bool wide_blocking(const kernels::KernelSet<T> &ks) {
  return wide::tri_halves(ks.isa);
}

// The panels of a triangle of order K: as few as kWideDepth allows, of
// one depth (a multiple of 16), so no last panel runs the kernels shallow
// (order 600: 200 thrice rather than 256, 256 and 88).
inline int balanced_depth(int K) {
  if (K <= kWideDepth) return kWideDepth;
  const int n = (K + kWideDepth - 1) / kWideDepth;
  return std::min(kWideDepth, ((K + n - 1) / n + 15) / 16 * 16);
}

// A panel driver's depth along the triangle and the height of its update
// row panels (the baseline: both its panel size).
struct PanelShape {
  int depth, rows;
};
template <class T>
PanelShape panel_shape(const kernels::KernelSet<T> &ks, int baseline, int K) {
  if (!wide_blocking(ks)) return {baseline, baseline};
  const int rows = kWideRows / ks.mr * ks.mr;
  return {balanced_depth(K), rows > 0 ? rows : ks.mr};
}

// A Left block's rows as its panel driver packed them (a B panel `depth`
// deep, alpha folded in, taken before the block changes them) and an A
// area for blocks of up to half the block's order: the couplings then
// pack only their coefficients, each input row being packed once per
// panel instead of once per level of the halving.
template <class T>
struct PackedRows {
  T *b;
  int depth;
  T *area;
  idx area_elems;
};

// Bit j set for each of the n <= 64 columns of a packed group (nr values
// per row, kb rows) holding an Inf or NaN; a packed strip of A (mr values
// per depth) reads the same way, a bit per row.
template <class T>
std::uint64_t nonfinite_columns(const T *g, int nr, int kb, int n) {
  using U = std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t>;
  constexpr U exp = sizeof(T) == 8 ? U(0x7ff0000000000000ull) : U(0x7f800000u);
  // One pass over the whole group first, nearly always clean: x * 0 is a
  // NaN exactly for an Inf or NaN x, and independent sums in lanes keep it
  // to a multiply and an add per vector.
  constexpr int kLanes = 64 / sizeof(T);
  T sum[kLanes] = {};
  const idx len = static_cast<idx>(nr) * kb, whole = len / kLanes * kLanes;
  for (idx i = 0; i < whole; i += kLanes)
    for (int l = 0; l < kLanes; ++l) sum[l] += g[i + l] * T(0);
  for (idx i = whole; i < len; ++i) sum[0] += g[i] * T(0);
  bool any = false;
  for (int l = 0; l < kLanes; ++l) any |= sum[l] != sum[l];
  if (!any) return 0;
  std::uint64_t bad = 0;
  for (int k = 0; k < kb; ++k)
    for (int j = 0; j < n; ++j) {
      U u;
      std::memcpy(&u, g + static_cast<idx>(k) * nr + j, sizeof u);
      if ((u & exp) == exp) bad |= std::uint64_t{1} << j;
    }
  return bad;
}

template <class T, Case C>
void trmm_halves_block(int Diag, int M, int N, T alpha, const T *A, int lda, T *B, int ldb,
                       const PackedRows<T> *pre = nullptr);
// The widest B group the strips walk saves columns of.
inline constexpr int kMaxGroup = 8;

// A Left multiply's diagonal block from its packed rows, by strips of mr
// results: each strip is one GEMM over the packed panel (beta = 0), its
// strip of op(A) packed with its square on the diagonal cut to the
// triangle (zeros outside it, ones on a unit diagonal). All strips are
// packed first, then each group of the panel's columns runs through all
// of them while it sits in L1. Every input comes from the panel, so no
// result clobbers one still needed, and the whole block runs at the
// kernel's speed instead of halving down to the leaf; only each sum's order
// changes. A zero outside the triangle would turn an Inf or NaN of the
// panel into a NaN where the result has no term from it: such a column is
// redone alone by the halving walk from its saved values (a choice per
// column, so strips and threads do not change it). With `pack` the panel
// is not packed yet: each group is packed from B just before its strips
// read it, so pack, check and strips find it in L1. False, before packing
// anything, when the A area cannot hold the strips (the caller then
// halves).
template <class T, Case C>
bool trmm_strips_block(int Diag, int kb, int N, T alpha, const T *A, int lda, T *B, int ldb,
                       const PackedRows<T> &pre, bool pack = false) {
  const kernels::KernelSet<T> &ks = kernels::active_set<T>();
  const int mr = ks.mr, nr = ks.nr;
  constexpr int kMaxStrips = 64;
  if (kb > kWideDepth || nr > kMaxGroup || (kb + mr - 1) / mr > kMaxStrips) return false;
  // Prefix results use the inputs up to their own row, suffix ones from it;
  // a short strip goes where it is shallowest (first for a prefix, last for
  // a suffix), so the kernel's slow edge tile runs the fewest steps.
  struct Strip {
    int i0, mb, k0, d;
    idx a;  // its place in the A area
  };
  Strip st[kMaxStrips];
  int ns = 0;
  idx need = 0;
  for (int t = C.lower() && kb % mr ? kb % mr - mr : 0; t < kb; t += mr) {
    const int i0 = std::max(t, 0), mb = std::min(t + mr, kb) - i0;
    const int k0 = C.lower() ? 0 : i0, d = C.lower() ? t + mr : kb - i0;
    st[ns++] = {i0, mb, k0, d, need};
    need += ks.a_panel_elems(mb, d);
  }
  if (need > pre.area_elems) return false;
  for (int s = 0; s < ns; ++s) {
    const auto [i0, mb, k0, d, off] = st[s];
    T *ap = pre.area + off;
    const T *blk = C.trans ? at(A, lda, k0, i0) : at(A, lda, i0, k0);
    ks.pack_a[C.trans][a_pack_aligned(ks, C.trans, mb, blk, lda)](mb, d, blk, lda, ap);
    // The square's coefficients k = i0 + c of rows i0 + r, at c * mr + r.
    T *sq = ap + static_cast<idx>(i0 - k0) * mr;
    for (int c = 0; c < mb; ++c)
      for (int r = 0; r < mb; ++r) {
        T &x = sq[static_cast<idx>(c) * mr + r];
        if (C.lower() ? c > r : c < r) x = T(0);
        else if (c == r && Diag == CblasUnit) x = T(1);
      }
  }
  const idx ge = ks.b_group_elems(pre.depth);
  T saved[kMaxGroup * kWideDepth];
  for (int c0 = 0; c0 < N; c0 += nr) {
    const int cols = std::min(nr, N - c0);
    T *bg = pre.b + c0 / nr * ge;
    if (pack) {
      const T *src = at(B, ldb, 0, c0);
      ks.pack_b[0][b_pack_aligned(ks, false, cols, src, ldb)](kb, cols, src, ldb, bg, alpha);
    }
    const std::uint64_t bad = nonfinite_columns(bg, nr, kb, cols);
    for (int j = 0; j < cols; ++j)
      if (bad >> j & 1u) std::memcpy(saved + j * kWideDepth, at(B, ldb, 0, c0 + j), sizeof(T) * kb);
    for (int s = 0; s < ns; ++s) {
      const auto [i0, mb, k0, d, off] = st[s];
      T *c = at(B, ldb, i0, c0);
      const bool ac = ks.c_aligned(c, ldb) && mb % mr == 0 && d % ks.k_unroll == 0;
      const kernels::GebpKernels<T> &k = ac ? ks.aligned_c : ks.unaligned_c;
      (cols == nr ? k.group_scale : k.single_scale)(pre.area + off, bg + static_cast<idx>(k0) * nr,
                                                    c, ldb, mb, cols, d, T(0));
    }
    for (int j = 0; j < cols; ++j) {
      if (!(bad >> j & 1u)) continue;
      T *col = at(B, ldb, 0, c0 + j);
      std::memcpy(col, saved + j * kWideDepth, sizeof(T) * kb);
      trmm_halves_block<T, C>(Diag, kb, 1, alpha, A, lda, col, ldb, nullptr);
    }
  }
  return true;
}

// A Right multiply's diagonal block by groups of nr result columns: op(A)
// packed once per block as a B panel times alpha, each group only as deep
// as its columns' terms reach and its square cut to the triangle (zeros
// outside it, alpha on a unit diagonal); then each strip of mr rows of the
// block, packed at the block's whole depth (by its panel's update, which
// packs them anyway, or by the caller), runs one GEMM per group (beta = 0)
// from that packed copy, so no result clobbers an input still needed and
// the block runs at the kernel's speed instead of halving down to the
// leaf; only each sum's order changes. A row whose inputs hold an Inf or
// NaN (a zero outside the triangle would turn it into a NaN the result has
// no term for) is put back from its strip and redone alone by the halving
// walk: a choice per row, so strips and threads do not change it. The
// rows' mask holds up to 64 rows of a strip.
template <class T>
bool right_strips(const kernels::KernelSet<T> &ks) {
  return wide_blocking(ks) && ks.mr <= 64;
}
// The triangle's area for blocks up to `depth` deep.
template <class T>
idx right_triangle_elems(const kernels::KernelSet<T> &ks, int depth) {
  return ks.b_panel_elems(depth, depth);
}

template <Case C>
struct RightGroup {
  int cols, first, depth;  // columns, first k and count of k of group j0
  static RightGroup at(int nr, int kb, int j0) {
    const int cols = std::min(nr, kb - j0);
    return C.lower() ? RightGroup{cols, 0, j0 + cols} : RightGroup{cols, j0, kb - j0};
  }
};

template <class T, Case C>
void pack_right_triangle(const kernels::KernelSet<T> &ks, int Diag, int kb, T alpha, const T *A,
                         int lda, T *tri) {
  const int nr = ks.nr;
  T *g = tri;
  for (int j0 = 0; j0 < kb; j0 += nr) {
    const auto [cols, k0, d] = RightGroup<C>::at(nr, kb, j0);
    const T *src = C.trans ? at(A, lda, j0, k0) : at(A, lda, k0, j0);
    ks.pack_b[C.trans][b_pack_aligned(ks, C.trans, cols, src, lda)](d, cols, src, lda, g, alpha);
    // The square's coefficients k = j0 + r of columns j0 + c, at r * nr + c.
    T *sq = g + static_cast<idx>(j0 - k0) * nr;
    for (int r = 0; r < cols; ++r)
      for (int c = 0; c < cols; ++c) {
        T &x = sq[static_cast<idx>(r) * nr + c];
        if (C.lower() ? r > c : r < c) x = T(0);
        else if (r == c && Diag == CblasUnit) x = alpha;
      }
    g += ks.b_group_elems(d);
  }
}

// Rows [0, mb) of the block at B (its first column), their inputs packed
// at ap (kb deep), the triangle at tri; A the block's diagonal element.
template <class T, Case C>
void right_strips_rows(const kernels::KernelSet<T> &ks, int Diag, int mb, int kb, T alpha,
                       const T *A, int lda, const T *ap, const T *tri, T *B, int ldb) {
  const int mr = ks.mr, nr = ks.nr;
  for (int t0 = 0; t0 < mb; t0 += mr) {
    const int m = std::min(mr, mb - t0);
    const T *strip = ap + static_cast<idx>(t0) * kb;
    const std::uint64_t bad = nonfinite_columns(strip, mr, kb, m);
    const T *g = tri;
    for (int j0 = 0; j0 < kb; j0 += nr) {
      const auto [cols, k0, d] = RightGroup<C>::at(nr, kb, j0);
      T *c = at(B, ldb, t0, j0);
      const bool ac = ks.c_aligned(c, ldb) && m % mr == 0 && d % ks.k_unroll == 0;
      const kernels::GebpKernels<T> &k = ac ? ks.aligned_c : ks.unaligned_c;
      (cols == nr ? k.group_scale : k.single_scale)(strip + static_cast<idx>(k0) * mr, g, c, ldb, m,
                                                    cols, d, T(0));
      g += ks.b_group_elems(d);
    }
    for (int r = 0; r < m; ++r) {
      if (!(bad >> r & 1u)) continue;
      T *row = at(B, ldb, t0 + r, 0);
      for (int k = 0; k < kb; ++k) row[static_cast<idx>(k) * ldb] = strip[static_cast<idx>(k) * mr + r];
      trmm_halves_block<T, C>(Diag, 1, kb, alpha, A, lda, row, ldb, nullptr);
    }
  }
}

// B := alpha*op(A)*B or alpha*B*op(A) for one diagonal block, in halves.
template <class T, Case C>
void trmm_halves_block(int Diag, int M, int N, T alpha, const T *A, int lda, T *B, int ldb,
                       const PackedRows<T> *pre) {
  const int n = C.left ? M : N;
  if (n < 1) return;
  const int tA = C.trans_a();
  const kernels::KernelSet<T> &ks = kernels::active_set<T>();
  // Results [t0, t0 + nt) += alpha * coupling * unchanged inputs [s, s + p).
  auto couple = [&](int t0, int nt, int s, int p) {
    if (C.left && pre) {
      const T *blk = C.trans ? at(A, lda, s, t0) : at(A, lda, t0, s);
      ks.pack_a[C.trans][a_pack_aligned(ks, C.trans, nt, blk, lda)](nt, p, blk, lda, pre->area);
      sweep_columns(ks, pre->area, pre->b + static_cast<idx>(s) * ks.nr, at(B, ldb, t0, 0), ldb,
                    nt, N, p, false, T(0), ks.b_group_elems(pre->depth));
    } else if (C.left)
      l3::tile_worker<T>(tA, CblasNoTrans)(nt, N, p, alpha,
                                           C.trans ? at(A, lda, s, t0) : at(A, lda, t0, s), lda,
                                           at(B, ldb, s, 0), ldb, T(1), at(B, ldb, t0, 0), ldb);
    else
      l3::tile_worker<T>(CblasNoTrans, tA)(M, nt, p, alpha, at(B, ldb, 0, s), ldb,
                                           C.trans ? at(A, lda, t0, s) : at(A, lda, s, t0), lda,
                                           T(1), at(B, ldb, 0, t0), ldb);
  };
  auto leaf = [&](int s, int p) {
    T *piece = C.left ? at(B, ldb, s, 0) : at(B, ldb, 0, s);
    with_diag<C>(Diag == CblasUnit, [&]<Case U>() {
      ks.trmm_vec_leaf[U.index()](C.left ? p : M, C.left ? N : p, alpha, at(A, lda, s, s), lda,
                                  piece, ldb);
    });
  };
  wide::trmm_halves(!C.lower(), 0, n, C.left ? kWideLeftPiece : wide::kTriHalvesPiece, leaf, couple);
}

// op(A)*X = alpha*B or X*op(A) = alpha*B for one diagonal block, in
// halves: each coupling also applies alpha the first time it touches an
// unknown, so every element meets alpha once.
template <class T, Case C>
void trsm_halves_block(int Diag, int M, int N, T alpha, const T *A, int lda, T *B, int ldb) {
  const int n = C.left ? M : N;
  if (M < 1 || N < 1) return;
  const int tA = C.trans_a();
  // Unknowns [t0, t0 + nt) := c * them - coupling * solved [i0, i0 + ni).
  auto couple = [&](int t0, int nt, int i0, int ni, bool first) {
    const T c = first ? alpha : T(1);
    if (C.left)
      l3::tile_worker<T>(tA, CblasNoTrans)(nt, N, ni, T(-1),
                                           C.trans ? at(A, lda, i0, t0) : at(A, lda, t0, i0), lda,
                                           at(B, ldb, i0, 0), ldb, c, at(B, ldb, t0, 0), ldb);
    else
      l3::tile_worker<T>(CblasNoTrans, tA)(M, nt, ni, T(-1), at(B, ldb, 0, i0), ldb,
                                           C.trans ? at(A, lda, t0, i0) : at(A, lda, i0, t0), lda,
                                           c, at(B, ldb, 0, t0), ldb);
  };
  const kernels::KernelSet<T> &ks = kernels::active_set<T>();
  auto leaf = [&](int s, int p, bool first) {
    T *piece = C.left ? at(B, ldb, s, 0) : at(B, ldb, 0, s);
    with_diag<C>(Diag == CblasUnit, [&]<Case U>() {
      ks.trsm_leaf[U.index()](C.left ? p : M, C.left ? N : p, first ? alpha : T(1),
                              at(A, lda, s, s), lda, piece, ldb);
    });
  };
  wide::trsm_halves(C.lower(), 0, n, wide::kTriHalvesPiece, true, leaf, couple);
}

}  // namespace qm::tri
