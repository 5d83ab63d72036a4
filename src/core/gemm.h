// The serial complex GEMM of the core engine: C = alpha·op(A)·op(B) +
// beta·C, column-major, op chosen per operand by CblasNoTrans, CblasTrans
// or CblasConjTrans. Callers pass M, N, K >= 0 and valid leading
// dimensions; nothing is checked here.
#pragma once

#include <quelmor/types.h>

#include "common/defs.h"

namespace qm::core {

template <class T>
void gemm(CBLAS_TRANSPOSE TA, CBLAS_TRANSPOSE TB, int M, int N, int K, const T *alpha, const T *A, int lda,
          const T *B, int ldb, const T *beta, T *C, int ldc);

}  // namespace qm::core

inline constexpr auto &TVX_cgemm = qm::core::gemm<qm::ccomplex>;
inline constexpr auto &TVX_zgemm = qm::core::gemm<qm::zcomplex>;
