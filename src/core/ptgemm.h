// The threaded GEMM of the core complex Level 3: C := alpha·op(A)·op(B) +
// beta·C over a tree of POSIX threads, op by TA and TB (CblasNoTrans,
// CblasTrans, CblasConjTrans; any other code counts as CblasTrans),
// column-major, scalars by pointer to one complex value.
//
// TVX_?ptgemm_nt decides: a product that has no block (K = 0 or an empty
// C), or two dimensions within one block and fewer than 256 blocks while
// it has at most 4 blocks or only one thread, runs serially and the result
// is null; anything else is built by TVX_Sgemm with min(threads, blocks)
// threads and started, and the caller joins and frees the root (alpha and
// beta must stay valid, and unchanged, until then). The thread count is
// brought to 1 .. 256 first.
//
// TVX_Sgemm cuts M or N (the cut with the smaller imbalance, N on a tie)
// and, when neither can be cut, K: the first part of the sum goes into C
// with alpha and beta, the rest into a private M x N workspace W with one
// and zero, and an add node folds alpha·W into C once both halves have
// signalled. An add node's children are add nodes or leaves (a K cut has
// M and N within one block), so every child it waits for runs a worker.
// A K cut that cannot get W is a leaf.
//
// Failures while building: a record or a node that cannot be allocated is
// reported and its piece of the product is computed on the calling thread
// at once (pieces are disjoint, or a K cut's halves and its add, so doing
// one early changes no bit); a thread that cannot be started is reported
// by the tree and its worker runs during the join. Every leaf, and the
// serial path, computes with the core GEMM; should that decline a product
// (reported, C as it was) the plain loops compute it without workspace.
// The call therefore always leaves the whole product in C.
#pragma once

#include <quelmor/types.h>

#include "common/defs.h"
#include "core/ptl3type.h"
#include "matrix/ptgemm_records.h"
#include "matrix/thread_tree.h"

namespace qm::core {

template <class T>
TVX_thread_node_t *ptgemm_nt(int nthreads, pthread_attr_t *attr, CBLAS_TRANSPOSE TA, CBLAS_TRANSPOSE TB,
                             int M, int N, int K, const void *alpha, const void *A, int lda, const void *B,
                             int ldb, const void *beta, void *C, int ldc);

// The leaf worker: takes its node, returns null.
template <class T>
void *ptgemm0(void *node);

// C := alpha·op(A)·op(B) + beta·C on the calling thread with the core
// GEMM, or without workspace when that declines (the leaves' computation).
template <class T>
void gemm_complete(CBLAS_TRANSPOSE TA, CBLAS_TRANSPOSE TB, int M, int N, int K, const T *alpha, const T *A,
                   int lda, const T *B, int ldb, const T *beta, T *C, int ldc);

}  // namespace qm::core

// The subtree (built, not started) for C := alpha·op(A)·op(B) + beta·C on
// `threads` threads (0 counts as 1), its root numbered `node`; null when
// nothing is left to run (an empty C, or every piece already computed on
// the calling thread after a failure). Operands are addressed in bytes of
// type->size.
TVX_thread_node_t *TVX_Sgemm(const TVX_ptl3type_t *type, int node, unsigned threads, pthread_attr_t *attr,
                             int NB, CBLAS_TRANSPOSE TA, CBLAS_TRANSPOSE TB, int M, int N, int K,
                             const void *alpha, const void *A, int lda, const void *B, int ldb,
                             const void *beta, void *C, int ldc);

inline constexpr auto &TVX_cptgemm_nt = qm::core::ptgemm_nt<qm::ccomplex>;
inline constexpr auto &TVX_zptgemm_nt = qm::core::ptgemm_nt<qm::zcomplex>;
inline constexpr auto &TVX_cptgemm0 = qm::core::ptgemm0<qm::ccomplex>;
inline constexpr auto &TVX_zptgemm0 = qm::core::ptgemm0<qm::zcomplex>;
