// The same-array road of cblas_?gemm: after the argument checks, a product
// of one array with its own transpose into a fresh C (A and B the same
// address with the same leading dimension, M = N, beta = 0, exactly one
// option CblasNoTrans, CblasConjTrans counting as a transpose) is the
// upper triangle of a rank-K update reflected onto the lower one, so C
// comes out exactly symmetric. Neither K nor alpha is tested: the update
// handles K = 0 and alpha = 0 (C becomes zero).
#pragma once

namespace qm::l3 {

// True when the call is of that form; it has then been computed.
template <class T>
bool gemm_same_array(int Order, int TransA, int TransB, int M, int N, int K, T alpha, const T *A,
                     int lda, const T *B, int ldb, T beta, T *C, int ldc, int nthreads);

}  // namespace qm::l3
