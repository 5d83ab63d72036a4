// The real triangular drivers behind strsmMT / dtrsmMT and the TRMM front
// ends: empty and zero-alpha returns, a serial case routine for small
// problems, else strips of the independent dimension on the work queue,
// each walked by a panel driver.
#pragma once

namespace qm::tri {

template <class T>
void trsm_mt(int Side, int Uplo, int TransA, int Diag, int M, int N, T alpha, const T *A, int lda,
             T *B, int ldb, int nthreads);

// Both bring nthreads to 1 .. kMaxThreadsPerCall (the front ends pass
// MORVA_NTHREADS).
template <class T>
void trmm_mt(int Side, int Uplo, int TransA, int Diag, int M, int N, T alpha, const T *A, int lda,
             T *B, int ldb, int nthreads);

}  // namespace qm::tri
