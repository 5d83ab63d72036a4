// The threaded GEMM of a product tall enough to cut by rows: every thread
// works on the same B panel, packed once. The product walks its steps (B
// panels of nc columns outer, k-blocks of kc inner, as a tile worker
// does); the threads pack disjoint slices of each step's shared B panel,
// and take the step's row chunks of C in turn, each packing its own A
// blocks and running the kernels over the whole panel. A tile worker
// packs that panel once per tile instead.
//
// Chunk and slice edges fall on register-block boundaries and each
// chunk's steps run in the tile worker's order, so each element gets the
// bits the tile workers give it, on every thread count.
//
// No thread ever waits for work nobody has taken: a thread waits only for
// slices and chunks other threads are running, and takes whatever is left
// itself, so the path needs no set number of threads (the work queue may
// start fewer) and nests inside queue tasks. A chunk waits for its own
// rows' previous step only, and a few B panels are in flight, so a
// preempted thread holds up its rows, not the whole product.
#pragma once

#include "common/defs.h"

namespace qm::l3 {

// The row chunks: `count` chunks of `edge` rows (the last one short).
struct RowChunks {
  int edge = 0, count = 0;
};

// Chunks at most kSharedWaves per thread, each of at least kSharedMinRows
// rows: the chunks per thread whose busiest thread has the fewest rows
// (within kSharedSlack), the most such chunks on a tie (a preempted thread
// then holds up less). A count of 0: the path is not for this product
// (one thread, or too few rows to keep kSharedMinUse of the threads' time
// busy).
inline constexpr int kSharedWaves = 2, kSharedMinRows = 96;
inline constexpr double kSharedSlack = 0.03, kSharedMinUse = 0.9;
template <class T>
RowChunks shared_panel_rows(int M, int threads);

// C = alpha*op(A)*op(B) + beta*C (M, N, K >= 1) on up to `threads`
// threads in the chunks of `rows`. A refused work buffer is reported and
// the product computed without workspace, on the same threads.
template <class T>
void gemm_shared_panel(bool ta, bool tb, int M, int N, int K, T alpha, const T *A, int lda,
                       const T *B, int ldb, T beta, T *C, int ldc, int threads, RowChunks rows);

}  // namespace qm::l3
