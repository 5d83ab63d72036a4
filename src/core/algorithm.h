// The common form of the core GEMM algorithms: C = alpha·op(A)·op(B) +
// beta·C for the caller's dimensions. 0 means done; any other value means
// the routine could not get its workspace and has not written C, so the
// dispatcher may try the next one with the same beta.
#pragma once

#include <quelmor/types.h>

#include "common/defs.h"

template <class T>
using TVX_mmalg_t = int(CBLAS_TRANSPOSE TA, CBLAS_TRANSPOSE TB, int M, int N, int K, const T *alpha,
                        const T *A, int lda, const T *B, int ldb, const T *beta, T *C, int ldc);
