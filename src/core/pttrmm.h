// The threaded TRMM of the core complex Level 3 and the TRMM and TRSM tree
// workers, single and double complex, column-major:
//   B := alpha·op(A)·B (Side CblasLeft, A M x M triangular) or
//        alpha·B·op(A) (any other Side, A N x N), B M x N in place,
// op, Uplo and Diag as the serial drivers read them (serial_drivers.h).
//
// TVX_?pttrmm_nt decides: with blocks = ceil(M/NB)·ceil(N/NB)·ceil(D/NB)
// (NB 80 single, 52 double complex; D the order of A), a tree when blocks
// > 4, M > NB, N > NB and at least two threads are allowed, with
// min(threads, blocks) threads; otherwise the serial TVX_?trmm on the
// calling thread, and the result is null. The caller joins and frees a
// returned root; alpha stays valid, and unchanged, until then. The thread
// count is brought to 1 .. 256 first.
//
// TVX_Strmm cuts the independent dimension of B with TVX_1dsplit: its
// columns for A on the left, its rows for A on the right; every strip is
// a leaf running the type's trmm0 worker on it. A record or node that
// cannot be allocated is reported and its strip computed at once on the
// calling thread; a thread that cannot start is reported and its worker
// runs during the join: the call always completes B.
//
// The workers TVX_?pttrmm0 and TVX_?pttrsm0 run TVX_?trmm or TVX_?trsm on
// the strip of their TVX_pttrmm_arg_t.
#pragma once

#include "common/defs.h"
#include "core/ptl3type.h"
#include "matrix/thread_tree.h"

// A TRMM or TRSM strip, owned by its node: B (M x N, leading dimension
// ldb) := alpha·op(A)·B or alpha·B·op(A), or the solve.
struct TVX_pttrmm_arg_t {
  const void *A;
  const void *alpha;
  void *B;
  int Side;
  int Uplo;
  int TA;
  int Diag;
  int lda;
  int ldb;
  int M;
  int N;
};

namespace qm::core {

template <class T>
TVX_thread_node_t *pttrmm_nt(int nthreads, pthread_attr_t *attr, int Side, int Uplo, int TA, int Diag, int M, int N,
                             const void *alpha, const void *A, int lda, void *B, int ldb);

// TRMM (Solve false) or TRSM (Solve true) on the node's strip; returns null.
template <class T, bool Solve>
void *pttrxm0(void *node);

}  // namespace qm::core

// The subtree (built, not started) for the strip B, its root numbered
// `node`, on `threads` threads (0 counts as 1); null when nothing is left
// to run (an empty B, or every strip already computed after a failure).
TVX_thread_node_t *TVX_Strmm(const TVX_ptl3type_t *type, int node, unsigned threads, pthread_attr_t *attr, int NB,
                             int Side, int Uplo, int TA, int Diag, int M, int N, const void *alpha, const void *A,
                             int lda, void *B, int ldb);

inline constexpr auto &TVX_cpttrmm_nt = qm::core::pttrmm_nt<qm::ccomplex>;
inline constexpr auto &TVX_zpttrmm_nt = qm::core::pttrmm_nt<qm::zcomplex>;
inline constexpr auto &TVX_cpttrmm0 = qm::core::pttrxm0<qm::ccomplex, false>;
inline constexpr auto &TVX_zpttrmm0 = qm::core::pttrxm0<qm::zcomplex, false>;
inline constexpr auto &TVX_cpttrsm0 = qm::core::pttrxm0<qm::ccomplex, true>;
inline constexpr auto &TVX_zpttrsm0 = qm::core::pttrxm0<qm::zcomplex, true>;
