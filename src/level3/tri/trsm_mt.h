// The triangular Level 3 drivers, real and complex, behind strsmMT /
// dtrsmMT, MRV_?trsm, MRV_?trmm and the CBLAS front ends: empty and
// zero-alpha returns, a serial case routine for small problems, else
// strips of the independent dimension on the work queue, each walked by a
// panel driver. Alpha is a value for real elements, a pointer (read once)
// for complex ones.
#pragma once

#include "level3/tri/scalar.h"

namespace qm::tri {

template <class T>
void trsm_mt(int Side, int Uplo, int TransA, int Diag, int M, int N, Scalar<T> alpha, const T *A,
             int lda, T *B, int ldb, int nthreads);

// Both bring nthreads to 1 .. kMaxThreadsPerCall (the front ends pass
// MORVA_NTHREADS).
template <class T>
void trmm_mt(int Side, int Uplo, int TransA, int Diag, int M, int N, Scalar<T> alpha, const T *A,
             int lda, T *B, int ldb, int nthreads);

}  // namespace qm::tri
