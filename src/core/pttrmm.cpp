/*
 * Multiplies B in place by a triangular matrix, sharing the work by cutting B into strips along
 * the dimension that A does not mix. Each strip needs all of A but no other strip, so workers
 * write B without locks. pttrmm_nt chooses between the serial driver and a tree, TVX_Strmm builds
 * the tree recursively, and pttrxm0 runs one strip. Nodes keep the pointer to alpha, which must
 * therefore outlast the join.
 */
#include "core/pttrmm.h"

#include <cmath>

#include "common/thread_limits.h"
#include "core/precision.h"
#include "core/serial_drivers.h"
#include "core/tree_build.h"
#include "matrix/splitters.h"

namespace {

using qm::idx;
using qm::core::bytes_on;
using qm::core::child_id;

constexpr qm::FailureSite kLeafRecord{"BLAS/Tuned/Auxiliary Routines/Intel/TVX_Strmm", "a_mm != ((void *)0)",
                                      157};

}  // namespace

TVX_thread_node_t *TVX_Strmm(const TVX_ptl3type_t *type, int node, unsigned threads, pthread_attr_t *attr, int NB,
                             int Side, int Uplo, int TA, int Diag, int M, int N, const void *alpha, const void *A,
                             int lda, void *B, int ldb) {
  if (M <= 0 || N <= 0) return nullptr;
  // A strip with work is never dropped for want of a thread.
  if (threads == 0) threads = 1;
  const idx e = type->size;
  const bool left = Side == CblasLeft;
  unsigned t1 = 0, t2 = 0;
  int d1 = 0, d2 = 0;
  double imbalance = 0;
  // The dimension tied to the order of A stays whole: M for A on the left, N on the right.
  if (TVX_1dsplit(threads, left ? N : M, NB, &t1, &t2, &d1, &d2, &imbalance) == kSplit1d) {
    TVX_thread_node_t *first = TVX_Strmm(type, child_id(node, 1), t1, attr, NB, Side, Uplo, TA, Diag, left ? M : d1,
                                         left ? d1 : N, alpha, A, lda, B, ldb);
    // The second strip begins where the first ends: if d1 = 240, that is 240 columns (240·ldb
    // elements) on for A on the left, 240 rows on otherwise. A is passed on unshifted.
    TVX_thread_node_t *second =
        TVX_Strmm(type, child_id(node, 2), t2, attr, NB, Side, Uplo, TA, Diag, left ? M : d2, left ? d2 : N, alpha, A,
                  lda, bytes_on(B, (left ? d1 * idx{ldb} : idx{d1}) * e), ldb);
    return qm::core::split_or_run(node, first, second);
  }
  return qm::core::leaf_or_run<TVX_pttrmm_arg_t>(node, type->trmm0,
                                                 {A, alpha, B, Side, Uplo, TA, Diag, lda, ldb, M, N}, kLeafRecord);
}

namespace qm::core {

// The same worker serves TRMM and TRSM because a solve has the same independent strips.
template <class T, bool Solve>
void *pttrxm0(void *p) {
  auto *node = static_cast<TVX_thread_node_t *>(p);
  TVX_wait_tree(node);
  const auto *r = static_cast<const TVX_pttrmm_arg_t *>(node->arg);
  trxm<T, Solve, true>(static_cast<CBLAS_SIDE>(r->Side), static_cast<CBLAS_UPLO>(r->Uplo),
                 static_cast<CBLAS_TRANSPOSE>(r->TA), static_cast<CBLAS_DIAG>(r->Diag), r->M, r->N,
                 static_cast<const T *>(r->alpha), static_cast<const T *>(r->A), r->lda, static_cast<T *>(r->B),
                 r->ldb);
  TVX_signal_tree(node);
  return nullptr;
}

template <class T>
TVX_thread_node_t *pttrmm_nt(int nthreads, pthread_attr_t *attr, int Side, int Uplo, int TA, int Diag, int M, int N,
                             const void *alpha, const void *A, int lda, void *B, int ldb) {
  constexpr int nb = Prec<T>::nb;
  const unsigned threads = static_cast<unsigned>(usable_threads(nthreads));
  auto count = [](int x) { return static_cast<double>((idx{x} + nb - 1) / nb); };
  // The last factor is the order of A. In single complex, left side, M = 100 and N = 200 give
  // 2·3·2 = 12 blocks.
  const double blocks = count(M) * count(N) * count(Side == CblasLeft ? M : N);
  // The block count alone does not suffice: M = 80, N = 1000 on the left counts 13 blocks in
  // single complex, yet stays serial because M does not exceed nb.
  if (blocks > 4.0 && nb < M && nb < N && threads > 1) {
    const unsigned tree = blocks >= threads ? threads : static_cast<unsigned>(std::floor(blocks + 0.5));
    TVX_ptl3type_t type;
    ptl3settype<T>(&type);
    TVX_thread_node_t *root = TVX_Strmm(&type, 0, tree, attr, nb, Side, Uplo, TA, Diag, M, N, alpha, A, lda, B, ldb);
    TVX_thread_tree(root, attr);
    return root;
  }
  const T al = *static_cast<const T *>(alpha);
  trxm<T, false, true>(static_cast<CBLAS_SIDE>(Side), static_cast<CBLAS_UPLO>(Uplo), static_cast<CBLAS_TRANSPOSE>(TA),
                 static_cast<CBLAS_DIAG>(Diag), M, N, &al, static_cast<const T *>(A), lda, static_cast<T *>(B), ldb);
  return nullptr;
}

// Instantiating through the slot's type makes the build fail if the signature of pttrmm_nt drifts
// from it.
template TVX_pttrmm_nt_t pttrmm_nt<ccomplex>;
template TVX_pttrmm_nt_t pttrmm_nt<zcomplex>;
template void *pttrxm0<ccomplex, false>(void *);
template void *pttrxm0<ccomplex, true>(void *);
template void *pttrxm0<zcomplex, false>(void *);
template void *pttrxm0<zcomplex, true>(void *);

}  // namespace qm::core
