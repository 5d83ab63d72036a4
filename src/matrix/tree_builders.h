// Builders that turn a matrix scale or zero into a thread tree: the matrix
// is cut along M or N (whichever split balances better, N on a tie) until
// each leaf has one thread. The element size and the leaf worker come from
// the type record, so one builder serves every precision.
#pragma once

#include "matrix/thread_tree.h"

// One precision as the builders see it.
struct TVX_ptscal_type_t {
  int size;           // bytes per element
  TVX_thread_fn fun;  // the leaf worker
};

// Leaf records, owned by their node. beta points into the driver's frame,
// shared by every leaf, and is only read.
struct TVX_ptscal_arg_t {
  const void *beta;
  void *A;
  int lda;
  int M;
  int N;
};
struct TVX_ptzero_arg_t {
  void *A;
  int lda;
  int M;
  int N;
};

// Root of the built (not started) tree; null when nthr is 0, or when the
// work had to be done on the calling thread after a failed allocation.
TVX_thread_node_t *TVX_Sgescal(const TVX_ptscal_type_t *type, int id, unsigned nthr,
                               pthread_attr_t *attr, int nb, int M, int N, const void *beta,
                               void *A, int lda);
TVX_thread_node_t *TVX_Sgezero(const TVX_ptscal_type_t *type, int id, unsigned nthr,
                               pthread_attr_t *attr, int nb, int M, int N, void *A, int lda);
