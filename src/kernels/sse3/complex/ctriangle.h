// Triangle tile kernels of the complex rank-K and rank-2K updates: one
// pass C := alpha*op(A)*op(B)^T + beta*C (He: op(B)^H, and the diagonal
// left real) on the Upper or Lower triangle of an N x N C, serially, with
// nothing written outside the triangle. SYRK and HERK are the case B = A.
// op(X) is X (N x K) unless Trans is the transposing value (112, or 113
// for He). alpha and beta are complex; He passes beta as (beta, 0).
//
// Per column chunk of B and block of K, alpha*op(B)^T is packed once; per
// block of rows, op(A) is packed; each column then runs the one-column
// kernels over the rows inside the triangle only. Where the diagonal cuts
// a register group, the group goes through a small zeroed temporary and
// only its rows inside the triangle reach C.
//
// Without workspace the pass is computed element by element, after a
// report through the error callback.
#pragma once

#include "common/defs.h"

namespace qm::sse3 {

// `family` names the routine in a failure report ("zherk", "csyr2k", ...).
template <class T, bool He, bool Upper, bool Aligned>
void tri_pack(const char *family, int Trans, int N, int K, const T *alpha, const T *A, int lda,
              const T *B, int ldb, const T *beta, T *C, int ldc);

// The chooser: the Aligned worker when A and B sit on 16 bytes and N (and,
// single complex, lda and ldb) suit the aligned packers.
template <class T, bool He, bool Upper>
void tri_pack_dist(const char *family, int Trans, int N, int K, const T *alpha, const T *A,
                   int lda, const T *B, int ldb, const T *beta, T *C, int ldc);

}  // namespace qm::sse3
