// The serial complex GEMM of the core engine: C = alpha·op(A)·op(B) +
// beta·C, column-major, op chosen per operand by CblasNoTrans, CblasTrans
// or CblasConjTrans (any other code counts as CblasTrans). Callers pass
// M, N, K >= 0 and valid leading dimensions; nothing is checked here.
//
// An empty C returns at once; a zero alpha or K = 0 only scales C by beta.
// Otherwise the dispatcher (dispatch_rules.h) cuts K into chunks and runs
// each through its chain of algorithms (first, second, the real split with
// its smallest workspace, the no-copy routine) until one of them takes it.
// A chunk that none takes is reported through TVX_xerbla. If the callback
// returns: a failed first chunk ends the call with C as it was; a later
// chunk, once C has been written, is computed by a plain loop that needs no
// workspace, so C never holds part of a product.
#pragma once

#include <quelmor/types.h>

#include "common/defs.h"
#include "core/dispatch_rules.h"

namespace qm::core {

template <class T>
void gemm(CBLAS_TRANSPOSE TA, CBLAS_TRANSPOSE TB, int M, int N, int K, const T *alpha, const T *A, int lda,
          const T *B, int ldb, const T *beta, T *C, int ldc);

// The same, telling its caller how it went: 0 when C holds the result,
// non-zero when a chunk could not be computed (reported; C as it was).
template <class T>
int gemm_status(CBLAS_TRANSPOSE TA, CBLAS_TRANSPOSE TB, int M, int N, int K, const T *alpha, const T *A,
                int lda, const T *B, int ldb, const T *beta, T *C, int ldc);

// Test hook: every algorithm call the dispatchers make on this thread,
// with the depth it was given and its result. Null (the default) costs one
// load per call.
struct GemmCall {
  MmAlg alg;
  int K;
  int result;
  friend bool operator==(const GemmCall &, const GemmCall &) = default;
};
using GemmObserver = void(const GemmCall &);
// Installs `obs` for the calling thread; returns the one it replaces.
GemmObserver *set_gemm_observer(GemmObserver *obs);

}  // namespace qm::core

inline constexpr auto &TVX_cgemm = qm::core::gemm<qm::ccomplex>;
inline constexpr auto &TVX_zgemm = qm::core::gemm<qm::zcomplex>;
