// The parallel GEMM drivers behind sgemmMT and dgemmMT: trivial cases,
// the no-copy path for small products, and otherwise a grid of tiles on
// the work queue with the caller computing the last one.
#pragma once

#include "common/defs.h"
#include "level3/tile_split.h"

namespace qm::l3 {

template <class T>
void gemm_mt(int TransA, int TransB, int M, int N, int K, T alpha, const T *A, int lda, const T *B,
             int ldb, T beta, T *C, int ldc, int nthreads);

}  // namespace qm::l3
