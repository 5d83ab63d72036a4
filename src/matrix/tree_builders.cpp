/*
 * Cuts a matrix recursively into blocks and hangs one worker node on each, for scaling and zeroing
 * alike. The shared template build does the cutting, and a leaf policy supplies the record its
 * worker reads and the site to report when that record cannot be allocated. Split nodes have no
 * worker and only join two halves. The caller starts, joins and frees the result; a null subtree
 * means that its block needs no further work or was given no threads.
 */
#include "matrix/tree_builders.h"

#include "common/defs.h"
#include "frame/error.h"
#include "matrix/splitters.h"
#include "platform/workspace.h"

namespace {

using qm::idx;

struct ScaleLeaf {
  using Record = TVX_ptscal_arg_t;
  static constexpr qm::FailureSite kRecord{"BLAS/Tuned/Auxiliary Routines/Intel/TVX_Sgescal",
                                           "a_scal != ((void *)0)", 144};
  static Record make(const void *beta, void *A, int lda, int M, int N) {
    return {beta, A, lda, M, N};
  }
};
struct ZeroLeaf {
  using Record = TVX_ptzero_arg_t;
  static constexpr qm::FailureSite kRecord{"BLAS/Tuned/Auxiliary Routines/Intel/TVX_Sgezero",
                                           "a_zero != ((void *)0)", 143};
  // The beta argument is there to match ScaleLeaf::make and is dropped.
  static Record make(const void *, void *A, int lda, int M, int N) { return {A, lda, M, N}; }
};

// Runs a leaf's worker on the calling thread, on a node of its own frame:
// the way out when a node or record cannot be allocated. Leaves touch
// disjoint blocks, so doing one early changes nothing.
template <class Leaf>
void run_now(TVX_thread_fn fun, typename Leaf::Record record) {
  // Value-initialised, so both children are null and a worker that waits on them returns at once.
  // The mutex and condition must still be usable, because the worker signals its node at the end.
  TVX_thread_node_t node{};
  node.mutex = PTHREAD_MUTEX_INITIALIZER;
  node.cond = PTHREAD_COND_INITIALIZER;
  node.arg = &record;
  fun(&node);
  pthread_cond_destroy(&node.cond);
  pthread_mutex_destroy(&node.mutex);
}

template <class Leaf>
TVX_thread_node_t *build(const TVX_ptscal_type_t *type, int id, unsigned nthr, pthread_attr_t *attr,
                         int nb, int M, int N, const void *beta, void *A, int lda) {
  if (nthr == 0) return nullptr;
  // The zeros matter because TVX_1dsplit writes nothing when it finds no cut.
  unsigned mt1 = 0, mt2 = 0, nt1 = 0, nt2 = 0;
  int ml1 = 0, ml2 = 0, nl1 = 0, nl2 = 0;
  double mimb = 0, nimb = 0;
  const bool msplit = TVX_1dsplit(nthr, M, nb, &mt1, &mt2, &ml1, &ml2, &mimb) == kSplit1d;
  const bool nsplit = TVX_1dsplit(nthr, N, nb, &nt1, &nt2, &nl1, &nl2, &nimb) == kSplit1d;
  // Computed in unsigned so that a large id wraps instead of overflowing a signed int; id 2 gives
  // children 5 and 6.
  const int left_id = static_cast<int>(2u * static_cast<unsigned>(id) + 1u);
  const int right_id = static_cast<int>(2u * static_cast<unsigned>(id) + 2u);
  auto *base = static_cast<char *>(A);
  const idx size = type->size;
  TVX_thread_node_t *left = nullptr, *right = nullptr;
  // The imbalances are compared only when both cuts exist. Offsets are in bytes: with size 8 and
  // lda 100, a cut after 40 columns puts the right half 40 * 100 * 8 = 32000 bytes in, and a cut
  // after 40 rows puts it 320 bytes in.
  if (nsplit && (!msplit || nimb <= mimb)) {
    left = build<Leaf>(type, left_id, nt1, attr, nb, M, nl1, beta, A, lda);
    right =
        build<Leaf>(type, right_id, nt2, attr, nb, M, nl2, beta, base + idx{nl1} * lda * size, lda);
  } else if (msplit) {
    left = build<Leaf>(type, left_id, mt1, attr, nb, ml1, N, beta, A, lda);
    right = build<Leaf>(type, right_id, mt2, attr, nb, ml2, N, beta, base + idx{ml1} * size, lda);
  } else {
    // Neither dimension can be cut, so this block becomes one leaf even if nthr is above 1; the
    // spare threads are not used.
    auto *record = static_cast<typename Leaf::Record *>(
        qm::platform::ws_malloc(sizeof(typename Leaf::Record)));
    if (record == nullptr) {
      qm::report_internal(Leaf::kRecord);
      run_now<Leaf>(type->fun, Leaf::make(beta, A, lda, M, N));
      return nullptr;
    }
    *record = Leaf::make(beta, A, lda, M, N);
    TVX_thread_node_t *leaf =
        TVX_init_node(id, nullptr, nullptr, nullptr, nullptr, type->fun, record);
    if (leaf == nullptr) {
      // TVX_init_node did not take over the record, so it is freed here and the worker gets a copy
      // on the stack.
      qm::platform::ws_free(record);
      run_now<Leaf>(type->fun, Leaf::make(beta, A, lda, M, N));
    }
    return leaf;
  }
  // With just one half null a split node is still made, since the tree functions accept a null
  // child.
  if (left == nullptr && right == nullptr) return nullptr;
  TVX_thread_node_t *node = TVX_init_node(id, left, right, nullptr, nullptr, nullptr, nullptr);
  if (node == nullptr) {
    // No split node to hold the halves: run them now. Joining a tree that
    // was never started runs its workers on this thread, children first.
    TVX_join_tree(left);
    TVX_join_tree(right);
    // Freed only after both joins, which read the nodes and their records. Either half may be null
    // here.
    TVX_free_tree(left);
    TVX_free_tree(right);
  }
  return node;
}

}  // namespace

TVX_thread_node_t *TVX_Sgescal(const TVX_ptscal_type_t *type, int id, unsigned nthr,
                               pthread_attr_t *attr, int nb, int M, int N, const void *beta,
                               void *A, int lda) {
  return build<ScaleLeaf>(type, id, nthr, attr, nb, M, N, beta, A, lda);
}

TVX_thread_node_t *TVX_Sgezero(const TVX_ptscal_type_t *type, int id, unsigned nthr,
                               pthread_attr_t *attr, int nb, int M, int N, void *A, int lda) {
  return build<ZeroLeaf>(type, id, nthr, attr, nb, M, N, nullptr, A, lda);
}
