// The contract between the complex Level 3 drivers (GEMM, SYMM, HEMM, and
// the complex triangular routines that reuse them) and a complex kernel set.
//
// Panels hold real scalars (double for zcomplex, float for ccomplex), real
// part first, every strip, row and column on a 16-byte boundary. The
// layouts below are the baseline's; a wider set defines its own (see
// kernels/wide/complex_engine.h), reached only through its record's slots.
// Whatever the layout, the A rows of a strip starting at row r (a multiple
// of mr) begin at 2*r*kb reals into the block.
//  - A block (zgePanelA / cgePanelA): op(A)(0..mb-1, 0..kb-1) unscaled, as
//    floor(mb/MR) strips of MR rows, each kb groups of the MR values
//    op(A)(MR*s .. MR*s+MR-1, k); the mb % MR leftover rows follow one by
//    one, each kb values (single complex: plus one zero when kb is odd).
//  - B panel (zgePanelB / cgePanelB): s*op(B)(k, j), column after column,
//    column j at b_col_elems(kb)*j; an entry is (re, im) in double complex
//    and (re, re, im, im) in single complex, so a duplicating 8-byte load
//    broadcasts each part.
// Kernels update n <= nr columns of C per call: (Apanel, Bcol, C, ldc, m,
// n, k) adds A*B, column j of B at Bcol + b_col_elems(k)*j; the Scale form
// (..., beta) stores beta*C + A*B. beta = 0 never reads C: the Scale
// kernels then store A*B (zeros for a k of 0), so NaN or Inf in C cannot
// survive, as in the real sets; the drivers pass a zero beta as it is and
// make no pass over C before the kernels. The baseline's nr is 1. For each
// element the four sums re*re, im*re, re*im, im*im run over ascending k and
// are combined once; the leftover rows use the same order, so an element's
// bits do not depend on where the tile grid put it or on how many columns
// a call took.
// The aligned-C kernels may assume C on 16 bytes, k % k_unroll == 0 and
// m % MR == 0; callers check it (c_aligned plus the block shape).
//
// Packers: pack_a[op][aligned](mb, kb, A, lda, panel) and
// pack_b[op][aligned](kb, n, B, ldb, panel, s), op 0 NoTran, 1 Tran,
// 2 ConjTran. An aligned A packer writes whole strips only.
// Expanders: the blocks of a symmetric (he = 0) or Hermitian (he = 1)
// matrix S stored as one triangle (upper = 1) of A, written in the A-block
// format (expand) or times alpha in the B-panel format (expand_scl).
//
// Small products: small_gemm[opA][opB] computes on the calling thread,
// without workspace, the products the GEMM driver does not tile (no
// dimension above kComplexSmallMax; alpha not zero; a zero beta, as in
// the kernels, never reads C). The baseline's are the no-copy loops with
// their own order; a wide set's give every element the bits of the set's
// tile workers.
//
// As for the real sets, a wider set is a full record of its own, started
// from the baseline with the slots it improves replaced; one that changes
// the strip height or a panel layout fills every slot that depends on it.
#pragma once

#include "common/defs.h"
#include "kernels/slot_walk.h"

namespace qm::kernels {

template <class T>
using CGebp = void (*)(const real_t<T> *Apanel, const real_t<T> *Bcol, T *C, int ldc, int m,
                       int n, int k);
template <class T>
using CGebpScale = void (*)(const real_t<T> *Apanel, const real_t<T> *Bcol, T *C, int ldc,
                            int m, int n, int k, const T *beta);
template <class T>
using CPackA = void (*)(int mb, int kb, const T *A, int lda, real_t<T> *panel);
template <class T>
using CPackB = void (*)(int kb, int n, const T *B, int ldb, real_t<T> *panel, const T *s);
template <class T>
using CExpand = void (*)(int mb, int kb, int r0, int c0, const T *P, const T *Q, int lda,
                         real_t<T> *dst);
template <class T>
using CExpandScl = void (*)(int kb, int n, int r0, int c0, const T *P, const T *Q, int lda,
                            real_t<T> *dst, const T *alpha);

template <class T>
using CSmallGemm = void (*)(int M, int N, int K, const T *alpha, const T *A, int lda, const T *B,
                            int ldb, const T *beta, T *C, int ldc);
inline constexpr int kComplexSmallMax = 5;

// The front ends' same-array case: C := alpha·op(A)·op(A)^T over the whole
// N x N C with a zero beta (op: A for CblasNoTrans, A^T for CblasTrans), a
// symmetric rank-K update of the upper triangle and its reflection, so C
// is exactly symmetric and nothing it held survives. The baseline's runs
// the core complex Level 3 (its threaded rank-K update); a wide set's may
// run its own rank-K engine where that measures faster.
template <class T>
using CSameArray = void (*)(int Trans, int N, int K, const T *alpha, const T *A, int lda, const T *beta, T *C,
                            int ldc);

// A triangular leaf on B in place (kernels/ctri_leaves.h has its codes).
template <class T>
using CTriLeaf = void (*)(int M, int N, const T *alpha, const T *A, int lda, T *B, int ldb);

// The plain kernel on a slice of a deeper B panel: column j of B at
// Bcol + bs*j (bs reals, at least 2*k), any count of columns. Rows
// [s, s + k) of a panel kb deep are Bcol = panel + 2*s, bs = 2*kb (the
// wide layouts only; the baseline leaves it null).
template <class T>
using CGebpSlice = void (*)(const real_t<T> *Apanel, const real_t<T> *Bcol, idx bs, T *C, int ldc,
                            int m, int n, int k);

// A rank-K update's B panel from its own packed A block (op(B) = op(A)):
// columns c = 0 .. n-1 of s*op(A)^T (conj: s*op(A)^H, from the conjugate
// of each element) for block rows r0 + c, kb deep, column c at
// panel + b_col_elems(kb)*c, with the bits pack_b gives them from A (the
// block holds exact copies). Spares the strided read of A the transposing
// packer makes. The wide layouts only; the baseline leaves it null.
template <class T>
using CPackBFromA = void (*)(const real_t<T> *Ablock, int kb, int r0, int n, bool conj,
                             real_t<T> *panel, const T *s);

template <class T>
struct CKernelPair {
  CGebp<T> plain = nullptr;
  CGebpScale<T> scale = nullptr;
};

template <class T>
struct ComplexKernelSet {
  const char *isa = nullptr;
  int mr = 0;        // rows of a strip
  int nr = 0;        // most columns of C a kernel call takes
  int block = 0;     // kb and mb bound of the tile workers
  int nc = 0;        // columns of B packed at once (bounds the workspace)
  int k_unroll = 0;  // aligned-C kernels need k a multiple of this
  // Nonzero: the tile workers cut K into ceil(K/block) blocks of near
  // equal depth rather than full blocks and a short last one (the same
  // cut in every complex worker, so GEMM, rank-K and SYMM tiles keep the
  // same bits as each other). Only sets with k_unroll 1 may ask for it.
  int even_k = 0;
  // Nonzero: the row bound of the tile workers' A blocks (a multiple of
  // mr), in place of block; only which call forms an element changes.
  int rows = 0;
  // Panels of the TRSM and TRMM drivers along the triangle (and the rows
  // of B per kernel pass): the diagonal blocks' small routines weigh more
  // as a panel grows, so a wide set may want less than its tile block.
  int trsm_panel = 0, trmm_panel = 0;
  // The TRMM panel of a wide set for triangles up to the order where it
  // stops halving trmm_panel (level3/tri/cwide_blocks.h); 0: that half.
  int trmm_short_panel = 0;
  // Diagonal blocks and free-dimension chunks of the Right Lower NoTrans
  // solve's block routine (the other cases take 16 and 32): the baseline's
  // 4 and 4 make each block's update a long run of tiny products.
  int rln_block = 0, rln_chunk = 0;

  idx (*a_panel_elems)(int mb, int kb) = nullptr;
  idx (*b_col_elems)(int kb) = nullptr;

  CPackA<T> pack_a[3][2] = {};  // [op][aligned]
  CPackB<T> pack_b[3][2] = {};
  CKernelPair<T> aligned_c, unaligned_c;
  CSmallGemm<T> small_gemm[3][3] = {};     // [opA][opB]
  CExpand<T> expand[2][2][2] = {};         // [he][upper][aligned]
  CExpandScl<T> expand_scl[2][2][2] = {};

  bool (*c_aligned)(const T *C, int ldc) = nullptr;
  // May a GEMM tile take the aligned packers?
  bool (*gemm_tile_aligned)(int m, int n, const T *A, int lda, const T *B, int ldb) = nullptr;
  // May a SYMM/HEMM tile take the aligned expanders and packers?
  bool (*symm_tile_aligned)(int m, int n, const T *Ad, int lda, const T *B, int ldb) = nullptr;
  CSameArray<T> same_array = nullptr;
  CTriLeaf<T> trsm_leaf[32] = {}, trmm_leaf[32] = {};  // [case code]
  // A multiply leaf with fused products (not the baseline's bits), for the
  // wide sets' diagonal-block walks; null in the baseline.
  CTriLeaf<T> trmm_fused_leaf[32] = {};
  CGebpSlice<T> plain_slice = nullptr;
  CPackBFromA<T> pack_b_from_a = nullptr;
};

// The most rows of an A block in the tile workers.
template <class T>
int row_block(const ComplexKernelSet<T> &ks) {
  return ks.rows ? ks.rows : ks.block;
}

// Calls f(name, dst.slot, src.slot) for every slot, as for the real record
// (contract.h).
template <class T, class F>
void for_each_slot(ComplexKernelSet<T> &dst, const ComplexKernelSet<T> &src, F f) {
  auto v = [&f](const char *name, auto &d, const auto &s) { visit_slot(name, d, s, f); };
  v("isa", dst.isa, src.isa), v("mr", dst.mr, src.mr), v("nr", dst.nr, src.nr);
  v("block", dst.block, src.block), v("nc", dst.nc, src.nc), v("k_unroll", dst.k_unroll, src.k_unroll);
  v("even_k", dst.even_k, src.even_k), v("rows", dst.rows, src.rows);
  v("trsm_panel", dst.trsm_panel, src.trsm_panel), v("trmm_panel", dst.trmm_panel, src.trmm_panel);
  v("trmm_short_panel", dst.trmm_short_panel, src.trmm_short_panel);
  v("rln_block", dst.rln_block, src.rln_block), v("rln_chunk", dst.rln_chunk, src.rln_chunk);
  v("a_panel_elems", dst.a_panel_elems, src.a_panel_elems);
  v("b_col_elems", dst.b_col_elems, src.b_col_elems);
  v("pack_a", dst.pack_a, src.pack_a), v("pack_b", dst.pack_b, src.pack_b);
  v("aligned_c.plain", dst.aligned_c.plain, src.aligned_c.plain);
  v("aligned_c.scale", dst.aligned_c.scale, src.aligned_c.scale);
  v("unaligned_c.plain", dst.unaligned_c.plain, src.unaligned_c.plain);
  v("unaligned_c.scale", dst.unaligned_c.scale, src.unaligned_c.scale);
  v("small_gemm", dst.small_gemm, src.small_gemm);
  v("expand", dst.expand, src.expand), v("expand_scl", dst.expand_scl, src.expand_scl);
  v("c_aligned", dst.c_aligned, src.c_aligned);
  v("gemm_tile_aligned", dst.gemm_tile_aligned, src.gemm_tile_aligned);
  v("symm_tile_aligned", dst.symm_tile_aligned, src.symm_tile_aligned);
  v("same_array", dst.same_array, src.same_array);
  v("trsm_leaf", dst.trsm_leaf, src.trsm_leaf), v("trmm_leaf", dst.trmm_leaf, src.trmm_leaf);
  v("trmm_fused_leaf", dst.trmm_fused_leaf, src.trmm_fused_leaf);
  v("plain_slice", dst.plain_slice, src.plain_slice);
  v("pack_b_from_a", dst.pack_b_from_a, src.pack_b_from_a);
}

// A copy of `base` with every slot that `wide` fills replaced; a set that
// changes the strip height or a layout fills every slot that depends on it.
// Defined in the baseline's objects (overlay.cpp).
template <class T>
ComplexKernelSet<T> overlay(const ComplexKernelSet<T> &base, const ComplexKernelSet<T> &wide);

template <class T>
const ComplexKernelSet<T> &active_complex_set();

// Tests: run the drivers on `set` (null: back to the chosen one).
template <class T>
void select_complex_set_for_testing(const ComplexKernelSet<T> *set);

// The set of that name ("sse3", "avx2", "avx512") if it is built in and
// runs here, else null (tests, benchmarks).
template <class T>
const ComplexKernelSet<T> *complex_set_named(const char *isa);

}  // namespace qm::kernels
