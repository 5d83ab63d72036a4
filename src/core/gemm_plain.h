// C = alpha·op(A)·op(B) + beta·C by plain loops that need no workspace at
// all: the way out for a piece of a product that no algorithm could take
// after other pieces have written C, so that a call never ends with part
// of a product in C. Each element's sum runs in increasing k in the
// element's precision; a zero beta does not read C. op as in gemm.h (any
// code but NoTrans and ConjTrans is a transpose).
#pragma once

#include <quelmor/types.h>

#include "common/defs.h"

namespace qm::core {

template <class T>
void gemm_plain(CBLAS_TRANSPOSE TA, CBLAS_TRANSPOSE TB, int M, int N, int K, const T &alpha, const T *A,
                int lda, const T *B, int ldb, const T &beta, T *C, int ldc);

}  // namespace qm::core
