// TRSM case dispatchers and diagonal-block routines (serial).
//
// A dispatcher solves a whole small problem with its case's leaf (the
// kernel set's; every set's leaf gives the same bits). A block
// routine cuts the triangle into diagonal blocks of 32 and the free
// dimension into chunks of 64; each piece after the first block of the
// walk first takes the solved part in through one GEMM on the calling
// thread (piece := alpha*piece - solved * coupling), then is solved with
// alpha (first block) or 1.0. So every element meets alpha exactly once.
// The copying form reads each diagonal triangle from a 32 x 32 scratch
// copy; it is used when a triangle serves two or more chunks.
#pragma once

#include <algorithm>

#include "kernels/contract.h"
#include "kernels/tri_case.h"
#include "level3/gemm/gemm_mt.h"
#include "common/unaligned.h"
#include "platform/workspace.h"

namespace qm::tri {

inline constexpr int kTrsmBlock = 32, kTrsmChunk = 64;

template <class T, Case C>
void trsm_dispatch(int M, int N, T alpha, const T *A, int lda, T *B, int ldb) {
  kernels::active_set<T>().trsm_leaf[C.index()](M, N, alpha, A, lda, B, ldb);
}

template <Case C, bool Unit>
constexpr Case with_unit() {
  return {C.left, C.upper, C.trans, Unit};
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
void trsm_block_walk(int Diag, int M, int N, T alpha, const T *A, int lda, T *B, int ldb,
                     T *scratch) {
  if (M < 1 || N < 1) return;
  const int Tn = C.left ? M : N, F = C.left ? N : M;
  const bool fwd = C.lower();
  const int nblocks = (Tn + kTrsmBlock - 1) / kTrsmBlock;
  auto Aat = [&](int i, int j) { return A + i + static_cast<idx>(j) * lda; };
  auto Bat = [&](int i, int j) { return B + i + static_cast<idx>(j) * ldb; };
  const int tA = C.trans ? CblasTrans : CblasNoTrans;
  for (int blk = 0; blk < nblocks; ++blk) {
    int s, b;
    if (fwd) {
      s = blk * kTrsmBlock, b = std::min(kTrsmBlock, Tn - s);
    } else {
      const int e = Tn - blk * kTrsmBlock;
      s = std::max(e - kTrsmBlock, 0), b = e - s;
    }
    const int solved0 = fwd ? 0 : s + b, nsolved = fwd ? s : Tn - s - b;
    const T *D = Aat(s, s);
    int ldd = lda;
    if (scratch) copy_triangle<T, C>(b, D, lda, scratch), D = scratch, ldd = b;
    const T a = blk == 0 ? alpha : T(1);
    for (int c = 0; c < F; c += kTrsmChunk) {
      const int nc = std::min(kTrsmChunk, F - c);
      if (C.left) {
        T *piece = Bat(s, c);
        if (blk > 0)
          l3::gemm_mt<T>(tA, CblasNoTrans, b, nc, nsolved, T(-1),
                         C.trans ? Aat(solved0, s) : Aat(s, solved0), lda, Bat(solved0, c), ldb,
                         alpha, piece, ldb, 1);
        if (Diag == CblasUnit)
          trsm_dispatch<T, with_unit<C, true>()>(b, nc, a, D, ldd, piece, ldb);
        else
          trsm_dispatch<T, with_unit<C, false>()>(b, nc, a, D, ldd, piece, ldb);
      } else {
        T *piece = Bat(c, s);
        if (blk > 0)
          l3::gemm_mt<T>(CblasNoTrans, tA, nc, b, nsolved, T(-1), Bat(c, solved0), ldb,
                         C.trans ? Aat(s, solved0) : Aat(solved0, s), lda, alpha, piece, ldb, 1);
        if (Diag == CblasUnit)
          trsm_dispatch<T, with_unit<C, true>()>(nc, b, a, D, ldd, piece, ldb);
        else
          trsm_dispatch<T, with_unit<C, false>()>(nc, b, a, D, ldd, piece, ldb);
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

template <class T, Case C>
void trsm_block(int Diag, int M, int N, T alpha, const T *A, int lda, T *B, int ldb) {
  if (C.left ? N >= kTrsmChunk + 1 : N >= kTrsmBlock + 1)
    return trsm_blockCopy<T, C>(Diag, M, N, alpha, A, lda, B, ldb);
  trsm_block_walk<T, C>(Diag, M, N, alpha, A, lda, B, ldb, nullptr);
}

}  // namespace qm::tri
