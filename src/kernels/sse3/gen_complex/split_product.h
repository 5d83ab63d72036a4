// A complex block product on split planes as four real kernel calls.
//
// A and B are split blocks: the imaginary plane first (M, or N, panels of
// lda, or ldb, reals), the real plane lda*M (ldb*N) reals further on. C is
// an interleaved complex block, ldc in complex elements: its real parts from
// C, its imaginary parts from C + 1. The calls, each passing M, N, K, alpha,
// lda, ldb and ldc on unchanged:
//   1. k12(Ai, Bi, -beta, Cre)   2. k12(Ai, Br, beta, Cim)
//   3. k3 (Ar, Br, -1,    Cre)   4. k4 (Ar, Bi, +1,   Cim)
// so Re C = -(-beta*Re C + Ai'Bi) + Ar'Br and Im C = (beta*Im C + Ai'Br) +
// Ar'Bi, each parenthesis one kernel's order. -beta is a sign flip: a beta
// of 0 gives the first call -0.
#pragma once

#include "kernels/sse3/gen_real/mmkern.h"

namespace qm::sse3 {

template <class T>
void split_product(TVX_mmkern_t<T> *k12, TVX_mmkern_t<T> *k3, TVX_mmkern_t<T> *k4, int M, int N, int K,
                   T alpha, const T *A, int lda, const T *B, int ldb, T beta, T *C, int ldc);

// The M- and N-cleanup wrappers: fixed kernels for the four calls.
template <class T, TVX_mmkern_t<T> *K12, TVX_mmkern_t<T> *K3, TVX_mmkern_t<T> *K4>
void split_block(int M, int N, int K, T alpha, const T *A, int lda, const T *B, int ldb, T beta, T *C,
                 int ldc);

}  // namespace qm::sse3
