// The procedure TVX_?gemm and the one-pair GEMMs share once their own quick
// returns are done: the plan of dispatch_rules.h, the small-K try, then K
// chunk by chunk through first -> second -> real split with its smallest
// workspace -> no-copy routine. See gemm.h for what a failed chunk leaves.
#pragma once

#include "common/failure_site.h"
#include "core/dispatch_rules.h"

namespace qm::core {

// M, N, K >= 1. alpha and beta are copies of the caller's values, taken at
// entry (a beta that lies in C must not change under the call).
// one_pair picks the report of a one-pair GEMM over that of TVX_?gemm.
template <class T>
int gemm_chain(Op a, Op b, bool one_pair, int M, int N, int K, T alpha, const T *A, int lda, const T *B,
               int ldb, T beta, T *C, int ldc);

// What a chunk that no algorithm took is reported as: the entry's source
// path, the pair's condition, line 268 (TVX_?gemm) or 272 (one-pair).
template <class T>
FailureSite gemm_site(Op a, Op b, bool one_pair);

}  // namespace qm::core
