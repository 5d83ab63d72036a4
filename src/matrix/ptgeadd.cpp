/*
 * Adds W into C at a thread-tree node: wait for the children, run geadd on the node's record, then
 * signal.
 */
#include "matrix/ptgeadd.h"

#include "matrix/geadd.h"

namespace {

template <class T>
void *ptgeadd0(void *p) {
  auto *node = static_cast<TVX_thread_node_t *>(p);
  TVX_wait_tree(node);
  const auto *r = static_cast<const TVX_ptgeadd_arg_t *>(node->arg);
  qm::matrix::geadd<T>(r->M, r->N, static_cast<const T *>(r->alpha), static_cast<const T *>(r->W),
                       r->ldw, static_cast<const T *>(r->beta), static_cast<T *>(r->C), r->ldc);
  // Comes last, so that a waiter finds C complete.
  TVX_signal_tree(node);
  return nullptr;
}

}  // namespace

void *TVX_cptgeadd0(void *node) { return ptgeadd0<qm::ccomplex>(node); }
void *TVX_zptgeadd0(void *node) { return ptgeadd0<qm::zcomplex>(node); }
