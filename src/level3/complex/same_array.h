// The same-array product on the packed engine: C := alpha·op(A)·op(A)^T
// over the whole N x N C with a zero beta, as the rank-K driver of the
// upper triangle (MRV_?syrk, on the active set's kernels and
// MORVA_NTHREADS threads) followed by the reflection. The wide sets' fill
// of the kernel record's same_array slot; defined here, in the baseline's
// objects, and only referred to by the wide records.
#pragma once

namespace qm::l3c {

template <class T>
void rank_k_same_array(int Trans, int N, int K, const T *alpha, const T *A, int lda, const T *beta, T *C,
                       int ldc);

}  // namespace qm::l3c
