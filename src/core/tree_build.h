// What the core complex tree builders (TVX_Sgemm, TVX_Ssyrk) share: byte
// addressing of type-erased operands, node numbers, and the way out when a
// node or a record cannot be allocated: the piece's worker runs at once on
// the calling thread, before any thread of the tree has started. Pieces of
// a tree are disjoint (or the halves and the add of a K cut, run in their
// order), so running one early gives the same bits.
#pragma once

#include "common/defs.h"
#include "common/failure_site.h"
#include "frame/error.h"
#include "matrix/thread_tree.h"
#include "platform/workspace.h"

namespace qm::core {

inline const void *bytes_on(const void *p, idx bytes) { return static_cast<const char *>(p) + bytes; }
inline void *bytes_on(void *p, idx bytes) { return static_cast<char *>(p) + bytes; }

// The number of child 1 or 2 of `node`.
inline int child_id(int node, int which) {
  return static_cast<int>(2u * static_cast<unsigned>(node) + static_cast<unsigned>(which));
}

// Runs `fun` on a node of this frame that holds `arg` and no children.
inline void run_on_caller(TVX_thread_fn fun, void *arg) {
  TVX_thread_node_t node{};
  node.mutex = PTHREAD_MUTEX_INITIALIZER;
  node.cond = PTHREAD_COND_INITIALIZER;
  node.arg = arg;
  fun(&node);
  pthread_cond_destroy(&node.cond);
  pthread_mutex_destroy(&node.mutex);
}

// A built subtree that will not be started: joining it runs every worker
// here, children first; then it is freed.
inline void run_subtree_on_caller(TVX_thread_node_t *root) {
  TVX_join_tree(root);
  TVX_free_tree(root);
}

// A leaf running `fun` on a copy of `args`; when the record (reported at
// `site`) or the node (reported by TVX_init_node) cannot be had, the work
// is done here and the result is null.
template <class Record>
TVX_thread_node_t *leaf_or_run(int node, TVX_thread_fn fun, const Record &args, const FailureSite &site) {
  auto *record = static_cast<Record *>(platform::ws_malloc(sizeof(Record)));
  if (record == nullptr) {
    report_internal(site);
  } else {
    *record = args;
    if (TVX_thread_node_t *n = TVX_init_node(node, nullptr, nullptr, nullptr, nullptr, fun, record)) return n;
    platform::ws_free(record);
  }
  Record now = args;
  run_on_caller(fun, &now);
  return nullptr;
}

// A split node over two built subtrees (null when both are null); without
// one they run here.
inline TVX_thread_node_t *split_or_run(int node, TVX_thread_node_t *first, TVX_thread_node_t *second) {
  if (first == nullptr && second == nullptr) return nullptr;
  if (TVX_thread_node_t *n = TVX_init_node(node, first, second, nullptr, nullptr, nullptr, nullptr)) return n;
  run_subtree_on_caller(first);
  run_subtree_on_caller(second);
  return nullptr;
}

}  // namespace qm::core
