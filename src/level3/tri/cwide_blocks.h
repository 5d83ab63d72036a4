// The complex triangular drivers' diagonal blocks on the wide sets: each
// block is halved down to the 16-long leaves (kernels/wide/tri_halves.h),
// so most of its work is one deep product per level, run by the set's
// packers and kernels in the strip's own workspace (no allocation, no
// GEMM driver). A Left multiply's couplings read the block's rows from
// the B panel it packs times alpha for its driver (a slice of that panel).
// Against the baseline's walk (16-long pieces, each coupled by a GEMM 16
// deep, or solved chunk by chunk) only the order of each sum changes; the
// walk depends on the block's order alone, never on the strips.
#pragma once

#include <algorithm>

#include "kernels/ctri_leaves.h"
#include "kernels/wide/tri_halves.h"
#include "level3/tri/cpanel_common.h"

namespace qm::ctri {

using tri::Case;

// Columns of B a Left diagonal block walks at once: 128 of double complex
// are 192 KiB of a 96-long block (measured at order 1024: 64 and 256 do
// about as well, the whole width 1-4% worse, a solve's 3-5%). A Right
// block walks the whole height: in chunks each would pack its couplings
// again, and it measured 2-4% worse so. Nor did a Right multiply gain from
// reading a block's inputs out of the rows its driver packs for the
// off-diagonal product (couplings on slices of that A block, leaves as
// zero-padded squares on the kernel, chunks of 64 to 512 rows): the
// packing and leaf time it saved, about 3% at order 1024 on one thread,
// the kernel lost on the slices, padded or not. Its couplings' rows packed
// 64 or 128 at a time instead of P measured within 1%.
inline constexpr int kHalvesChunk = 128;

// Does this set walk its diagonal blocks in halves? (The baseline keeps
// its own walk and bits.)
template <class T>
bool halves(const kernels::ComplexKernelSet<T> &ks) {
  return wide::tri_halves(ks.isa) && ks.plain_slice;
}

// Orders of the triangle up to which a wide set's TRMM walks shorter
// panels (its trmm_short_panel, else half its trmm_panel): the diagonal
// blocks' walks then weigh less, while past it the finished part of B
// merged once per panel costs more (ztrmm on one thread, 256 against 128:
// order 600 and 1024 2-5% faster, 4096 6% slower).
inline constexpr int kHalfPanelUpTo = 1024;

// The TRMM drivers' panel depth for a triangle of order K.
template <class T>
int trmm_depth(const kernels::ComplexKernelSet<T> &ks, int K) {
  if (!halves(ks) || K > kHalfPanelUpTo) return ks.trmm_panel;
  const int p = ks.trmm_short_panel ? ks.trmm_short_panel : ks.trmm_panel / 2;
  return std::max(p / wide::kTriHalvesPiece * wide::kTriHalvesPiece, wide::kTriHalvesPiece);
}

// C(0:m, 0:n) += X * Y (or beta*C + ... with scale) for a product whose
// left operand is m x k of a column-major X, packed `rows` rows at a time
// into wa (the panel's P: what the A area holds), and whose right operand
// is already packed in wb: the Right couplings.
template <class T>
void rows_through(const kernels::ComplexKernelSet<T> &ks, int rows, const T *X, int ldx, int m,
                  int k, const R<T> *wb, T *Cm, int ldc, int n, R<T> *wa, bool scale,
                  const T *beta) {
  for (int r = 0; r < m; r += rows) {
    const int mb = std::min(rows, m - r);
    ks.pack_a[0][0](mb, k, at(X, ldx, r, 0), ldx, wa);
    kernel_cols(ks, wa, wb, at(Cm, ldc, r, 0), ldc, mb, n, k, scale, beta);
  }
}

// B := alpha*op(A)*B (Left: B kb x N, its rows packed here into wb times
// alpha, kb deep, before the block changes them) or alpha*B*op(A) (Right:
// B M x kb) for one diagonal block of order kb. wa holds a P x P A block,
// wb (Right) a P-deep panel of P columns.
template <class T, Case C>
void trmm_halves_block(int Diag, int M, int N, const T *alpha, const T *A, int lda, T *B, int ldb,
                       int P, R<T> *wa, R<T> *wb) {
  const kernels::ComplexKernelSet<T> &ks = kernels::active_complex_set<T>();
  const int kb = C.left ? M : N, F = C.left ? N : M;
  const idx bs = ks.b_col_elems(kb);
  // A Left walk runs on chunks of columns that stay in L2 from one level
  // to the next (the leaves and couplings would otherwise each read the
  // block's whole width from memory); each column takes the same
  // operations in any chunk.
  const int W = C.left ? kHalvesChunk : F;
  // A Left walk packs its couplings' pieces of A once, each at its place
  // along the walk in wa, and every later chunk reads them there (packed
  // per chunk they were two thirds of the multiply's A packing); when they
  // would not fit, each chunk packs them again. Either way the kernels
  // see the same values.
  bool keep = false;
  if (C.left && F > W) {
    idx need = 0;
    auto size = [&](int, int nt, int, int p) { need += ks.a_panel_elems(nt, p); };
    auto none = [](int, int) {};
    wide::trmm_halves(!C.lower(), 0, kb, wide::kTriHalvesPiece, none, size);
    keep = need <= ks.a_panel_elems(kRightRows * P, P);
  }
  for (int f0 = 0; f0 < F; f0 += W) {
    const int fw = std::min(W, F - f0);
    T *Bf = C.left ? at(B, ldb, 0, f0) : at(B, ldb, f0, 0);
    R<T> *wf = wb + (C.left ? bs * f0 : 0);
    R<T> *wp = wa;  // this coupling's piece of A (kept: its place along the walk)
    const int Mf = C.left ? M : fw, Nf = C.left ? fw : N;
    // A Left chunk's rows are packed just before its walk, so the leaves
    // find them in L2 (packed whole first, the block's rows were read back
    // from memory: a third of the leaves' time). Columns packed in ranges
    // give the panel one call gives.
    if (C.left) ks.pack_b[0][0](kb, fw, Bf, ldb, wf, alpha);
    // Results [t0, t0 + nt) += alpha * coupling * unchanged inputs [s, s + p).
    auto couple = [&](int t0, int nt, int s, int p) {
      const T *cp = C.trans ? at(A, lda, s, t0) : at(A, lda, t0, s);
      if (C.left) {
        if (!keep || f0 == 0) ks.pack_a[C.op()][0](nt, p, cp, lda, wp);
        ks.plain_slice(wp, wf + 2 * static_cast<idx>(s), bs, at(Bf, ldb, t0, 0), ldb, nt, Nf, p);
        if (keep) wp += ks.a_panel_elems(nt, p);
      } else {
        const T *op = C.trans ? at(A, lda, t0, s) : at(A, lda, s, t0);
        ks.pack_b[C.op()][0](p, nt, op, lda, wb, alpha);
        rows_through(ks, P, at(Bf, ldb, 0, s), ldb, Mf, p, wb, at(Bf, ldb, 0, t0), ldb, nt, wa,
                     false, alpha);
      }
    };
    auto leaf = [&](int s, int p) {
      T *piece = C.left ? at(Bf, ldb, s, 0) : at(Bf, ldb, 0, s);
      tri::with_diag<C>(Diag == CblasUnit, [&]<Case U>() {
        const int code = kernels::ctri_code(U);
        const kernels::CTriLeaf<T> f = ks.trmm_fused_leaf[code] ? ks.trmm_fused_leaf[code] : ks.trmm_leaf[code];
        f(C.left ? p : Mf, C.left ? Nf : p, alpha, at(A, lda, s, s), lda, piece, ldb);
      });
    };
    wide::trmm_halves(!C.lower(), 0, kb, wide::kTriHalvesPiece, leaf, couple);
  }
}

// op(A)*X = alpha*B or X*op(A) = alpha*B for one diagonal block of order
// kb (first: alpha is still to be applied, else it is one): each coupling
// scales its unknowns by alpha the first time it touches them, so every
// element meets alpha once. wa and wb as for the multiply (Left: wb a
// panel of N columns).
template <class T, Case C>
void trsm_halves_block(int Diag, int M, int N, const T *alpha, bool first, const T *A, int lda,
                       T *B, int ldb, int P, R<T> *wa, R<T> *wb) {
  const kernels::ComplexKernelSet<T> &ks = kernels::active_complex_set<T>();
  const int kb = C.left ? M : N, F = C.left ? N : M;
  const T m1{-1, 0}, one{1, 0};
  // Chunks of columns as for the multiply.
  const int W = C.left ? kHalvesChunk : F;
  for (int f0 = 0; f0 < F; f0 += W) {
    const int fw = std::min(W, F - f0);
    T *Bf = C.left ? at(B, ldb, 0, f0) : at(B, ldb, f0, 0);
    const int Mf = C.left ? M : fw, Nf = C.left ? fw : N;
    // Unknowns [t0, t0 + nt) := c * them - coupling * solved [i0, i0 + ni).
    auto couple = [&](int t0, int nt, int i0, int ni, bool f) {
      if (C.left) {
        const T *cp = C.trans ? at(A, lda, i0, t0) : at(A, lda, t0, i0);
        ks.pack_a[C.op()][0](nt, ni, cp, lda, wa);
        ks.pack_b[0][0](ni, Nf, at(Bf, ldb, i0, 0), ldb, wb, &m1);
        kernel_cols(ks, wa, wb, at(Bf, ldb, t0, 0), ldb, nt, Nf, ni, f, alpha);
      } else {
        const T *op = C.trans ? at(A, lda, t0, i0) : at(A, lda, i0, t0);
        ks.pack_b[C.op()][0](ni, nt, op, lda, wb, &m1);
        rows_through(ks, P, at(Bf, ldb, 0, i0), ldb, Mf, ni, wb, at(Bf, ldb, 0, t0), ldb, nt, wa,
                     f, alpha);
      }
    };
    auto leaf = [&](int s, int p, bool f) {
      T *piece = C.left ? at(Bf, ldb, s, 0) : at(Bf, ldb, 0, s);
      tri::with_diag<C>(Diag == CblasUnit, [&]<Case U>() {
        ks.trsm_leaf[kernels::ctri_code(U)](C.left ? p : Mf, C.left ? Nf : p, f ? alpha : &one,
                                            at(A, lda, s, s), lda, piece, ldb);
      });
    };
    wide::trsm_halves(C.lower(), 0, kb, wide::kTriHalvesPiece, first, leaf, couple);
  }
}

}  // namespace qm::ctri
