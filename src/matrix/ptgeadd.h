// The add worker of the K-split GEMM trees: once both children (the two
// halves of the product) have signalled, C := alpha*W + beta*C.
#pragma once

#include "matrix/thread_tree.h"

// The add node's record, owned by the node. alpha and beta point to one
// complex value of the tree's precision (beta is the type's one).
struct TVX_ptgeadd_arg_t {
  const void *alpha;
  const void *beta;
  void *W;  // the other half's product, M x N, leading dimension ldw
  void *C;
  int ldw;
  int ldc;
  int M;
  int N;
};

void *TVX_cptgeadd0(void *node);
void *TVX_zptgeadd0(void *node);
