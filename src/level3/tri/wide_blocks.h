// How the real triangular drivers block on the wide kernel sets. The
// baseline keeps its own blocking and bits; a wide set runs
//  - panels as deep as its GEMM blocks (kWideDepth along the triangle) and
//    update row panels of whole register blocks (kWideRows rounded down to
//    a multiple of mr), so the bulk of the work is the set's GEMM kernel
//    at full depth with no leftover rows;
//  - diagonal blocks halved down to pieces of 16, 64 for a Left multiply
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
// the panel's order (trsm_panel.h).
// Only the order of each sum changes; every choice depends on the set and
// the triangle alone, never on the free dimension's strips or the threads.
// The named block routines keep the baseline's walk on every set: a strip
// without its panel space still takes them (they need no workspace of
// their own for one block).
#pragma once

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

// A panel driver's depth along the triangle and the height of its update
// row panels (the baseline: both its panel size).
struct PanelShape {
  int depth, rows;
};
template <class T>
PanelShape panel_shape(const kernels::KernelSet<T> &ks, int baseline) {
  if (!wide_blocking(ks)) return {baseline, baseline};
  const int rows = kWideRows / ks.mr * ks.mr;
  return {kWideDepth, rows > 0 ? rows : ks.mr};
}

// A Left block's rows as its panel driver packed them (a B panel `depth`
// deep, alpha folded in, taken before the block changes them) and an A
// area for blocks of up to half the block's order: the couplings then
// pack only their coefficients, each input row being packed once per
// panel instead of once per level of the halving.
template <class T>
struct PackedRows {
  const T *b;
  int depth;
  T *area;
};

// B := alpha*op(A)*B or alpha*B*op(A) for one diagonal block, in halves.
template <class T, Case C>
void trmm_halves_block(int Diag, int M, int N, T alpha, const T *A, int lda, T *B, int ldb,
                       const PackedRows<T> *pre = nullptr) {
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
