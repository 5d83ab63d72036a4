// The parallel GEMM drivers behind sgemmMT and dgemmMT: trivial cases,
// the no-copy path for small products, the shared B panel path for
// products tall enough to cut by rows on several threads, and otherwise a
// grid of tiles on the work queue with the caller computing the last one.
#pragma once

#include "common/defs.h"
#include "level3/tile_split.h"

namespace qm::l3 {

// The grid gemm_mt runs: on a shared machine one preempted thread holds up
// a grid of one tile per thread, so large products take up to kQueuedWaves
// tiles per thread, each thread taking the next tile as it finishes, when
// on an idle machine the busiest thread does at most kQueuedSlack more
// work than with one tile each, its packing counted (a packed element as
// kPackCost multiply-adds: the packers run at memory speed). Tiles keep
// kQueuedMinEdge rows and columns or more. Otherwise (and on one thread)
// the grid of one tile per thread.
inline constexpr int kQueuedWaves = 4, kQueuedMinEdge = 256;
inline constexpr double kQueuedSlack = 0.03, kPackCost = 8;
template <class T>
TileGrid queued_grid(int M, int N, int threads);

template <class T>
void gemm_mt(int TransA, int TransB, int M, int N, int K, T alpha, const T *A, int lda, const T *B,
             int ldb, T beta, T *C, int ldc, int nthreads);

}  // namespace qm::l3
