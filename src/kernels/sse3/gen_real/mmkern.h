// The calling form of every generated GEMM kernel and K dispatcher, and the
// two templates the real families are made of.
//
// A kernel computes C(i, j) := beta*C(i, j) + sum_k a(i, k)*b(k, j) on an
// M x N block, narrowed by the alpha and beta codes of its name. A and B are
// K-contiguous panels ("TN"): a(i, k) = A[k + i*lda], b(k, j) = B[k + j*ldb].
// Element (i, j) of C is C[cs*(i + j*ldc)]: cs = 1 for a real plane, 2 for
// one part of an interleaved complex block. Every kernel keeps the full
// argument list because the engines call whatever a table slot holds.
//
// Assumptions: C overlaps neither A nor B; callers keep each kernel's built-in
// sizes. Every product and sum is rounded to T on its own, in the order the
// family fixes; that order is the kernels' whole contract, so the templates
// below carry it and nothing else varies between members.
#pragma once


#include "common/align.h"
#include "common/defs.h"
#include "kernels/sse3/mmkern.h"


namespace qm::sse3 {

// The first addend of a sequential chain: the first two products (b0 of the
// fixed-size families), +0 (b0 of the copy paths), C (b1) or beta*C (bX).
enum class Start : unsigned char { First, Zero, C, Beta };

// Where the non-temporal hints go. Blocks: one hint per register block at a
// pointer running on past the A rows the pass reads. ColumnPairs: a pair of
// hints 64 bytes apart per column pair, moving on by lda (the generic
// double kernel). Hints never change a result.
enum class Prefetch : unsigned char { None, Blocks, ColumnPairs };

// One member of the sequential-chain family. Each element is one running
// sum: s = start; s = s + a(i, k)*b(k, j) for k ascending (First starts at
// p(0) + p(1) and goes on from k = 2). Blocks are 4x2 over the first
// rows/columns, 4x1 down an odd last column with the corner rows one by one,
// and 1x2 across the remainder rows; no block shape changes a value.
struct Plan {
  Start start = Start::Beta;
  int m = 0, n = 0, k = 0;  // built-in sizes; 0 takes the argument
  bool ld_args = false;     // panels lda/ldb apart (else K apart, lda/ldb not read)
  int cs = 1;               // distance of C elements, in T
  Prefetch pf = Prefetch::Blocks;
  int pf_step = 0;      // fixed step of the main pass's hint; 0 takes the family's formula
  bool pf_c = false;    // also hint the C column heads of each block (b0: C is written unread)
  bool whole = false;   // writes its whole built-in block: debug-check the built-in arguments
};

template <class T, Plan P>
void chain(int M, int N, int K, T alpha, const T *A, int lda, const T *B, int ldb, T beta, T *C,
           int ldc);

// The four-lane order of the single-precision vector paths: lane l of each
// element sums the products with k = l (mod 4) from +0 in ascending k, the
// lanes combine as (l0 + l1) + (l2 + l3), and the C term comes last. A K
// that is not a multiple of 4 finishes as the generic kernel's pair path
// does: with r = K mod 4, products K4 and K4+1 join the pair sums when r >= 2,
// and the last one joins the total when r is odd.
enum class Finish : unsigned char { Sum, CPlusSum, BetaCPlusSum };

template <Finish F>
void lane4(int M, int N, int K, float alpha, const float *A, int lda, const float *B, int ldb,
           float beta, float *C, int ldc);

// Address test of the vector paths.
using qm::aligned16;

}  // namespace qm::sse3
