// The recursion records of the core complex Level 3: what the
// type-generic recursive SYMM/HEMM, SYR2K/HER2K, TRMM and TRSM routines
// (core/recursion.h) know of the precision and the operation they serve.
// A serial driver fills one on its own stack (the constants `one` and
// `negone` point to are its locals too) and hands its address to the
// recursion, which only reads it. One copy of each recursive routine then
// serves single and double complex: `size` is the element size in bytes
// (8 or 16) and every address the recursion forms is a byte offset from
// the caller's pointers in that unit.
//
// Matrices are column-major, elements of the record's precision,
// dimensions and leading dimensions in elements; scalars by pointer to
// one complex value of the precision. Pointers are type-erased so that one
// slot type serves both precisions; a routine of the slot type converts
// them back to its own element type. The records hold real pointers
// (wherever one is allocated, it is allocated with sizeof).
#pragma once

namespace qm::core {

// A GEMM slot: C := alpha·op1(A)·op2(B) + beta·C, C M×N, K the inner
// dimension, op1 and op2 fixed by the routine in the slot (the wrappers
// TVX_?gemm{NN,NT,TN,NC,CN}_RB: first letter for A, second for B, N as
// is, T transposed, C conjugate-transposed). beta = 0 must not read C.
// Result 0 when C holds the product; non-zero when the routine could not
// compute it and has reported that through TVX_xerbla. The recursion
// stops at the first non-zero result and passes it on.
using GemmSlot = int(int M, int N, int K, const void *alpha, const void *A, int lda,
                     const void *B, int ldb, const void *beta, void *C, int ldc);

// The SYMM/HEMM leaf: one diagonal block, C := alpha·A·B + beta·C (A on
// the left, M×M) or alpha·B·A + beta·C (A on the right, N×N), only A's
// stored triangle read. Always completes.
using SymmLeaf = void(int M, int N, const void *alpha, const void *A, int lda, const void *B,
                      int ldb, const void *beta, void *C, int ldc);

// The SYR2K/HER2K leaf: the stored triangle of the N×N block C updated by
// the rank-2K product of A and B (K the inner dimension). 0 when done;
// non-zero when it declined and left C untouched.
using Syr2kLeaf = int(int N, int K, const void *alpha, const void *A, int lda, const void *B,
                      int ldb, const void *beta, void *C, int ldc);

// The TRMM/TRSM leaf: one diagonal block of the triangle A (M×M on the
// left, N×N on the right) applied to, or solved into, B in place. Always
// completes.
using TriLeaf = void(int M, int N, const void *alpha, const void *A, int lda, void *B, int ldb);

}  // namespace qm::core

// SYMM and HEMM. Tgemm is the untransposed NN product; TgemmT the product
// with A's off-diagonal block transposed (SYMM) or conjugate-transposed
// (HEMM): TN or CN when A is on the left (A's block is the first
// operand), NT or NC on the right. Tsymm holds the SYMM leaf or the HEMM
// leaf (for HEMM the slot is also called Themm).
struct TVX_rsymm_t {
  int size;
  const void *one;
  qm::core::GemmSlot *Tgemm;
  qm::core::GemmSlot *TgemmT;
  qm::core::SymmLeaf *Tsymm;
};

// SYR2K and HER2K. Tgemm is the off-diagonal product (NT or TN for SYR2K,
// NC or CN for HER2K); Tsyr2k holds the SYR2K or the HER2K leaf (Ther2k).
struct TVX_rsyr2k_t {
  int size;
  const void *one;
  qm::core::GemmSlot *Tgemm;
  qm::core::Syr2kLeaf *Tsyr2k;
};

// TRMM. Tgemm is the off-diagonal product by side and transpose.
struct TVX_rtrmm_t {
  int size;
  const void *one;
  qm::core::GemmSlot *Tgemm;
  qm::core::TriLeaf *Ttrmm;
};

// TRSM. `negone` (−1 + 0i) is the alpha of every update, `one` the alpha
// of every level below the first.
struct TVX_rtrsm_t {
  int size;
  const void *one;
  const void *negone;
  qm::core::GemmSlot *Tgemm;
  qm::core::TriLeaf *Ttrsm;
};
