// The contract between the packed Level 3 drivers and a kernel set.
//
// A kernel set (one per precision and instruction set) is a record of
// slots: its register block MR x NR, its block sizes, its packers and its
// block-panel kernels. The drivers (tile grid, tile workers, blocking
// loops, and the triangular routines that reuse them) read shapes and
// layouts only from the record, never from constants of their own.
//
// Panels. The A block is op(A)(0..mb-1, 0..kb-1), mb <= MC, kb <= KC,
// unscaled; the B panel is s*op(B)(0..kb-1, 0..n-1), n <= NC, the scalar s
// folded in while packing (alpha in GEMM, -1 in the triangular solves). The
// set owns the layout: a_panel_elems / b_panel_elems size the buffers,
// b_group_elems(kb) is the length of one NR-column group, and the columns
// past the last full group (the "single columns") start right after the
// groups. Every panel starts on a boundary of `align` bytes and is written
// front to back; pad elements never reach C (the baseline never reads
// them; a wide set reads its zero pads into lanes it does not store).
//
// Kernels: (Apanel, Bpanel, C, ldc, m, n, k) plain, C += A*B, and
// (..., beta) Scale, C = beta*C + A*B. The group kernel does exactly NR
// columns (n ignored) and every row of the block; the single-column kernel
// does n (1 .. NR-1 in GEMM, any count from other callers) columns with
// their own column stride. A k of 0 leaves C as it was (plain) or beta*C.
// beta = 0 never reads C: the Scale kernels then store A*B, so NaN or Inf
// in C cannot survive. Each element's k products are summed into one
// running sum in increasing k (except where a set's one-row kernels say
// otherwise) and the sum is added to C once per call, so the rounding of a
// result depends on the caller's k-blocking but never on the thread count.
//
// Edges. The `unaligned_c` kernels take any C, m and k. The `aligned_c`
// kernels may assume C on an `align` boundary with ldc a multiple of the
// vector length, k a multiple of k_unroll and m a multiple of MR (they
// compute no leftover rows: a debug build checks it); callers pick them
// only under c_aligned(C, ldc) with kb % k_unroll == 0 and mb % MR == 0.
//
// Packers: pack_a[tran][aligned](mb, kb, A, lda, panel) and
// pack_b[tran][aligned](kb, n, B, ldb, panel, s), returning the end of what
// they wrote. The aligned forms may assume what tile_aligned() checks
// (shape multiples of the register block, source alignment); on such
// input both forms write the same panel.
//
// Small products. small_gemm[transA][transB] computes on the calling
// thread, without workspace, the products the GEMM driver does not pack (no
// dimension above small_max; alpha not zero; beta 0 never reads C).
// The baseline's are the no-copy routines with their own orders, taken by
// their own rule within kSmallMax; a wide set's give every element the bits
// the set's packed path gives it, so within such a set an element depends
// only on its row of op(A), its column of op(B), alpha, beta and its C,
// never on the call's other dimensions, and the driver sends them every
// product within small_max.
//
// Instruction sets. Each set's kernels live in src/kernels/<isa>/ inside
// namespace qm::<isa>, built in that set's own object library
// (quelmor_kernels_<isa>, with only its flags; the baseline sse3 folder is
// part of quelmor_core). Inline helpers and templates compiled in two such
// units would otherwise be one linker symbol, and the linker could keep the
// wider copy for a baseline path; distinct namespaces (and Simd<Isa, T>)
// make them distinct symbols. The baseline fills every slot; a wider set
// is a record of its own, built with overlay() from the baseline and the
// slots it improves, returned by a function in its folder, listed in the
// registry (sets/registry.h) and chosen from cpu_features() on first use
// (sets/choice.h). The baseline's records name routines of every level, so
// they are assembled up there too (sets/baseline_*.cpp).
#pragma once

#include <cstddef>

#include "common/defs.h"
#include "kernels/slot_walk.h"

namespace qm::kernels {

template <class T>
using Gebp = void (*)(const T *Apanel, const T *Bpanel, T *C, int ldc, int m, int n, int k);
template <class T>
using GebpScale = void (*)(const T *Apanel, const T *Bpanel, T *C, int ldc, int m, int n, int k,
                           T beta);
template <class T>
using PackA = T *(*)(int mb, int kb, const T *A, int lda, T *panel);
template <class T>
using PackB = T *(*)(int kb, int n, const T *B, int ldb, T *panel, T s);
// Symmetric packers: the block of S at (r0, c0) from one stored triangle of
// A, with D = &A(r0, c0) and Tr = &A(c0, r0); only stored elements are
// read. Same layouts as pack_a (unscaled, r0 = i0, c0 = k0) and pack_b
// (times s, r0 = k0, c0 = the first column).
template <class T>
using PackSymA = T *(*)(int mb, int kb, int i0, int k0, const T *D, const T *Tr, int lda, T *panel);
template <class T>
using PackSymB = T *(*)(int kb, int n, int k0, int c0, const T *D, const T *Tr, int lda, T *panel,
                        T s);
// Rank-K updates (B is A): rows r0 .. r0+n-1 of a packed A block of depth
// kb as B groups times s, the same panel pack_b writes from those rows of
// op(A), so A is read once per k-block. Null when a set has no such path.
template <class T>
using BFromA = T *(*)(const T *Apanel, int kb, int r0, int n, T *panel, T s);

// A small product, with the driver's argument list.
template <class T>
using SmallGemm = void (*)(int M, int N, int K, T alpha, const T *A, int lda, const T *B, int ldb,
                           T beta, T *C, int ldc);
inline constexpr int kSmallMax = 31;

// A triangular leaf of one case (TRSM: op(A)*X = alpha*B or X*op(A) =
// alpha*B; TRMM: B := alpha*op(A)*B or alpha*B*op(A)), in place on the
// calling thread. Every set's leaves give the baseline's bits: only speed
// may differ between sets.
template <class T>
using TriLeaf = void (*)(int M, int N, T alpha, const T *A, int lda, T *B, int ldb);

// A Right solve's group of c <= NR unknowns (block columns j0 .. j0+c-1)
// on m rows of B packed as an A block kb deep, from the solved columns
// f .. f+d-1 of that block and the group's packed coefficients g; the
// solved values go back into the packed rows and into B (the block's
// first column, m rows). kernels/wide/right_solve.h has the layout. The
// wide sets only; null in the baseline.
template <class T>
using RightSolveGroup = void (*)(T *rows, int m, int kb, int j0, int c, int f, int d, const T *g,
                                 T alpha, T *B, int ldb);

// The four kernels a tile worker holds at a time.
template <class T>
struct GebpKernels {
  Gebp<T> group = nullptr;
  GebpScale<T> group_scale = nullptr;
  Gebp<T> single = nullptr;
  GebpScale<T> single_scale = nullptr;
};

template <class T>
struct KernelSet {
  const char *isa = nullptr;
  int mr = 0, nr = 0;          // register block of the group kernel
  int mc = 0, kc = 0, nc = 0;  // A block rows, depth of a block, B panel columns
  int k_unroll = 0;            // aligned_c kernels need k a multiple of this
  std::size_t align = 0;       // bytes a panel start needs

  idx (*a_panel_elems)(int mb, int kb) = nullptr;
  idx (*b_panel_elems)(int kb, int n) = nullptr;
  idx (*b_group_elems)(int kb) = nullptr;

  PackA<T> pack_a[2][2] = {};  // [transposed][aligned]
  PackB<T> pack_b[2][2] = {};
  PackSymA<T> pack_sym_a[2][2] = {};  // [upper][aligned]
  PackSymB<T> pack_sym_b[2][2] = {};
  BFromA<T> b_from_a = nullptr;

  GebpKernels<T> aligned_c, unaligned_c;
  SmallGemm<T> small_gemm[2][2] = {};  // [transposed A][transposed B]
  int small_max = 0;                   // the largest M, N or K small_gemm takes
  bool (*c_aligned)(const T *C, int ldc) = nullptr;
  // May a tile of this case take the aligned packers (and have no single columns)?
  bool (*tile_aligned)(bool transA, bool transB, int m, int n, const T *A, int lda, const T *B,
                       int ldb) = nullptr;

  // By tri::Case::index() (Side, Uplo, Trans, Diag).
  TriLeaf<T> trsm_leaf[16] = {}, trmm_leaf[16] = {};

  // The TRMM leaf of the wide sets' halving walk (by Case::index()): the
  // same operation as trmm_leaf, whose bits a wide set may round its own
  // way; within a set an element's bits still depend only on its values
  // and its index along the triangle. The baseline's is its trmm_leaf.
  TriLeaf<T> trmm_vec_leaf[16] = {};
  RightSolveGroup<T> right_solve_group[2] = {};  // [forward walk]
};

// Calls f(name, dst.slot, src.slot) for every slot of the record, in
// declaration order, an array's elements one by one (slot_walk.h). A slot
// added to the record is added here too: overlay and the test that every
// set fills every slot walk this list.
template <class T, class F>
void for_each_slot(KernelSet<T> &dst, const KernelSet<T> &src, F f) {
  auto v = [&f](const char *name, auto &d, const auto &s) { visit_slot(name, d, s, f); };
  v("isa", dst.isa, src.isa);
  v("mr", dst.mr, src.mr), v("nr", dst.nr, src.nr);
  v("mc", dst.mc, src.mc), v("kc", dst.kc, src.kc), v("nc", dst.nc, src.nc);
  v("k_unroll", dst.k_unroll, src.k_unroll), v("align", dst.align, src.align);
  v("a_panel_elems", dst.a_panel_elems, src.a_panel_elems);
  v("b_panel_elems", dst.b_panel_elems, src.b_panel_elems);
  v("b_group_elems", dst.b_group_elems, src.b_group_elems);
  v("pack_a", dst.pack_a, src.pack_a), v("pack_b", dst.pack_b, src.pack_b);
  v("pack_sym_a", dst.pack_sym_a, src.pack_sym_a), v("pack_sym_b", dst.pack_sym_b, src.pack_sym_b);
  v("b_from_a", dst.b_from_a, src.b_from_a);
  v("aligned_c.group", dst.aligned_c.group, src.aligned_c.group);
  v("aligned_c.group_scale", dst.aligned_c.group_scale, src.aligned_c.group_scale);
  v("aligned_c.single", dst.aligned_c.single, src.aligned_c.single);
  v("aligned_c.single_scale", dst.aligned_c.single_scale, src.aligned_c.single_scale);
  v("unaligned_c.group", dst.unaligned_c.group, src.unaligned_c.group);
  v("unaligned_c.group_scale", dst.unaligned_c.group_scale, src.unaligned_c.group_scale);
  v("unaligned_c.single", dst.unaligned_c.single, src.unaligned_c.single);
  v("unaligned_c.single_scale", dst.unaligned_c.single_scale, src.unaligned_c.single_scale);
  v("small_gemm", dst.small_gemm, src.small_gemm), v("small_max", dst.small_max, src.small_max);
  v("c_aligned", dst.c_aligned, src.c_aligned), v("tile_aligned", dst.tile_aligned, src.tile_aligned);
  v("trsm_leaf", dst.trsm_leaf, src.trsm_leaf), v("trmm_leaf", dst.trmm_leaf, src.trmm_leaf);
  v("trmm_vec_leaf", dst.trmm_vec_leaf, src.trmm_vec_leaf);
  v("right_solve_group", dst.right_solve_group, src.right_solve_group);
}

// A copy of `base` with every slot that `wide` fills replaced. A wider set
// that changes the register block or a panel layout must fill every slot
// that depends on them (layout queries, packers, kernels, tile_aligned).
// Defined in the baseline's objects (overlay.cpp): a wide set calls it, and
// an inline copy in two sets' objects would be one symbol between them.
template <class T>
KernelSet<T> overlay(const KernelSet<T> &base, const KernelSet<T> &wide);

// The set the drivers use, chosen on first use from cpu_features(): the
// widest set built in that the processor and the OS support.
template <class T>
const KernelSet<T> &active_set();

// Tests: run the drivers on `set` (null: back to the chosen one). Not for
// use while a driver runs on another thread.
template <class T>
void select_set_for_testing(const KernelSet<T> *set);

// Tests: the set of that name ("sse3", "avx2", "avx512") when it is built in
// and runs on this processor, else null.
template <class T>
const KernelSet<T> *set_named(const char *isa);

}  // namespace qm::kernels
