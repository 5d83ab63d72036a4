/*
 * Runs one SYMM or HEMM piece as a tree node: waits for the node's children, then computes the
 * piece serially from its argument record.
 */
#include "core/ptsymm.h"

#include "core/serial_drivers.h"

namespace qm::core {

template <class T, bool He>
void *ptsymm0(void *p) {
  auto *node = static_cast<TVX_thread_node_t *>(p);
  TVX_wait_tree(node);
  const auto *r = static_cast<const TVX_ptsymm_arg_t *>(node->arg);
  symm<T, He, true>(static_cast<CBLAS_SIDE>(r->Side), static_cast<CBLAS_UPLO>(r->Uplo), r->M, r->N,
              static_cast<const T *>(r->alpha), static_cast<const T *>(r->A), r->lda, static_cast<const T *>(r->B),
              r->ldb, static_cast<const T *>(r->beta), static_cast<T *>(r->C), r->ldc);
  // Signalled last, so that a node waiting on this one does not see its piece of C half written.
  TVX_signal_tree(node);
  return nullptr;
}

template void *ptsymm0<ccomplex, false>(void *);
template void *ptsymm0<ccomplex, true>(void *);
template void *ptsymm0<zcomplex, false>(void *);
template void *ptsymm0<zcomplex, true>(void *);

}  // namespace qm::core
