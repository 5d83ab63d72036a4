// The records of the core complex GEMM trees: a leaf's product and the add
// node of a K cut. Both are allocated by the tree builder (with sizeof) and
// owned by their node. Pointers are type-erased: one builder serves single
// and double complex; the workers convert them back. Scalars point to one
// complex value of the tree's precision and stay valid until the join.
#pragma once

#include <quelmor/types.h>

// One leaf: C := alpha·op(A)·op(B) + beta·C, C M x N, K the inner dimension.
struct TVX_ptgemm_arg_t {
  const void *A;
  const void *alpha;
  const void *B;
  const void *beta;
  void *C;
  CBLAS_TRANSPOSE TA;
  CBLAS_TRANSPOSE TB;
  int K;
  int lda;
  int ldb;
  int ldc;
  int M;
  int N;
};

// The add node of a K cut: C := alpha·W + beta·C once both halves are done
// (alpha the caller's, beta the type's one, W the second half's product).
struct TVX_ptgeadd_arg_t {
  const void *alpha;
  const void *beta;
  void *W;  // M x N, leading dimension ldw
  void *C;
  int ldw;
  int ldc;
  int M;
  int N;
};
