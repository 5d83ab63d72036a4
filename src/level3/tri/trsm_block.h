// TRSM case dispatchers and diagonal-block routines (serial), real and
// complex.
//
// A dispatcher solves a whole small problem with its case's leaf (the
// kernel set's; every set's leaf gives the same bits but the wide sets'
// float Left one, which fuses its sums). A block routine
// cuts the triangle into diagonal blocks (real 32, complex 16) and the
// free dimension into chunks (real 64, complex 32; the complex RLN case
// the kernel set's, 4 and 4 on the baseline); each piece after the first block of the walk first takes the
// solved part in through one GEMM on the calling thread (piece :=
// alpha*piece - solved * coupling), then is solved with alpha (first
// block) or 1. So every element meets alpha exactly once. The real
// copying form reads each diagonal triangle from a 32 x 32 scratch copy;
// it is used when a triangle serves two or more chunks.
#pragma once

#include <algorithm>

#include "common/unaligned.h"
#include "kernels/contract.h"
#include "kernels/ctri_leaves.h"
#include "kernels/sse3/complex/ctrsm_small.h"
#include "kernels/tri_case.h"
#include "level3/complex/cgemm_mt.h"
#include "level3/gemm/gemm_mt.h"
#include "level3/tri/scalar.h"
#include "platform/workspace.h"

namespace qm::tri {

inline constexpr int kTrsmBlock = 32, kTrsmChunk = 64;

// Diagonal block and chunk sizes of the walk.
template <class T, Case C>
constexpr int trsm_block_size() {
  if constexpr (!is_complex_v<T>) return kTrsmBlock;
  else return !C.left && !C.upper && !C.trans ? 4 : 16;
}
template <class T, Case C>
constexpr int trsm_chunk() {
  if constexpr (!is_complex_v<T>) return kTrsmChunk;
  else return !C.left && !C.upper && !C.trans ? 4 : 32;
}

// The leaf of the case: the kernel set's (complex: its small solver).
template <class T, Case C>
void trsm_dispatch(int M, int N, Scalar<T> alpha, const T *A, int lda, T *B, int ldb) {
  if constexpr (is_complex_v<T>)
    kernels::active_complex_set<T>().trsm_leaf[kernels::ctri_code(C)](M, N, alpha, A, lda, B, ldb);
  else kernels::active_set<T>().trsm_leaf[C.index()](M, N, alpha, A, lda, B, ldb);
}

// C := alpha*op(X)*op(Y) + beta*C on the calling thread.
template <class T>
void gemm_serial(int tA, int tB, int m, int n, int k, T alpha, const T *X, int ldx, const T *Y,
                 int ldy, T beta, T *C, int ldc) {
  if constexpr (is_complex_v<T>)
    l3c::gemm_mt<T>(tA, tB, m, n, k, &alpha, X, ldx, Y, ldy, &beta, C, ldc, 1);
  else
    l3::gemm_mt<T>(tA, tB, m, n, k, alpha, X, ldx, Y, ldy, beta, C, ldc, 1);
}

// Copies the stored triangle of the b x b block at A into S (ld b).
template <class T, Case C>
void copy_triangle(int b, const T *A, int lda, T *S) {
  for (int j = 0; j < b; ++j) {
    const int lo = C.upper ? 0 : j, hi = C.upper ? j : b - 1;
    for (int i = lo; i <= hi; ++i) S[i + static_cast<idx>(j) * b] = ld(A + i + static_cast<idx>(j) * lda);
  }
}

// The walk of the block routines; scratch null reads A in place.
template <class T, Case C>
void trsm_block_walk(int Diag, int M, int N, Scalar<T> alpha_in, const T *A, int lda, T *B,
                     int ldb, T *scratch) {
  if (M < 1 || N < 1) return;
  int BS = trsm_block_size<T, C>(), CH = trsm_chunk<T, C>();
  if constexpr (is_complex_v<T> && !C.left && !C.upper && !C.trans) {
    const auto &ks = kernels::active_complex_set<T>();  // the set may block this case its way
    BS = ks.rln_block, CH = ks.rln_chunk;
  }
  const T alpha = load(alpha_in), m1 = minus_one<T>(), one_v = unit<T>();
  const int Tn = C.left ? M : N, F = C.left ? N : M;
  const bool fwd = C.lower();
  const int nblocks = (Tn + BS - 1) / BS;
  const int tA = C.trans_a();
  for (int blk = 0; blk < nblocks; ++blk) {
    const auto [s, b] = panel_at(fwd, Tn, BS, blk);
    const int solved0 = fwd ? 0 : s + b, nsolved = fwd ? s : Tn - s - b;
    const T *D = at(A, lda, s, s);
    int ldd = lda;
    if (scratch) copy_triangle<T, C>(b, D, lda, scratch), D = scratch, ldd = b;
    const T &a = blk == 0 ? alpha : one_v;
    for (int c = 0; c < F; c += CH) {
      const int nc = std::min(CH, F - c);
      if (C.left) {
        T *piece = at(B, ldb, s, c);
        if (blk > 0)
          gemm_serial<T>(tA, CblasNoTrans, b, nc, nsolved, m1,
                         C.trans ? at(A, lda, solved0, s) : at(A, lda, s, solved0), lda,
                         at(B, ldb, solved0, c), ldb, alpha, piece, ldb);
        if (Diag == CblasUnit)
          trsm_dispatch<T, with_unit<C, true>()>(b, nc, pass(a), D, ldd, piece, ldb);
        else
          trsm_dispatch<T, with_unit<C, false>()>(b, nc, pass(a), D, ldd, piece, ldb);
      } else {
        T *piece = at(B, ldb, c, s);
        if (blk > 0)
          gemm_serial<T>(CblasNoTrans, tA, nc, b, nsolved, m1, at(B, ldb, c, solved0), ldb,
                         C.trans ? at(A, lda, s, solved0) : at(A, lda, solved0, s), lda, alpha,
                         piece, ldb);
        if (Diag == CblasUnit)
          trsm_dispatch<T, with_unit<C, true>()>(nc, b, pass(a), D, ldd, piece, ldb);
        else
          trsm_dispatch<T, with_unit<C, false>()>(nc, b, pass(a), D, ldd, piece, ldb);
      }
    }
  }
}

// The copying block routine; without its scratch it solves in place.
template <class T, Case C>
void trsm_blockCopy(int Diag, int M, int N, T alpha, const T *A, int lda, T *B, int ldb) {
  T *scratch = static_cast<T *>(platform::ws_malloc(sizeof(T) * kTrsmBlock * kTrsmBlock));
  trsm_block_walk<T, C>(Diag, M, N, alpha, A, lda, B, ldb, scratch);
  platform::ws_free(scratch);
}

// The block routine of a case (Diag read at run time): the real ones
// copy the triangle when it serves two or more chunks.
template <class T, Case C>
void trsm_block(int Diag, int M, int N, Scalar<T> alpha, const T *A, int lda, T *B, int ldb) {
  if constexpr (!is_complex_v<T>) {
    if (C.left ? N >= kTrsmChunk + 1 : N >= kTrsmBlock + 1)
      return trsm_blockCopy<T, C>(Diag, M, N, alpha, A, lda, B, ldb);
  }
  trsm_block_walk<T, C>(Diag, M, N, alpha, A, lda, B, ldb, nullptr);
}

}  // namespace qm::tri
