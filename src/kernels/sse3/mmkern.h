// The calling form every generated GEMM kernel and K dispatcher shares, so
// the engines can hold any of them in one function-pointer slot or table.
// T is float for the s and c kernels, double for the d and z kernels; alpha
// and beta are real in every precision (complex scaling is the engines'
// work). A kernel keeps the whole list even where its name builds some of
// the values in; it checks nothing and reports nothing.
#pragma once

template <class T>
using TVX_mmkern_t = void(int M, int N, int K, T alpha, const T *A, int lda, const T *B, int ldb,
                          T beta, T *C, int ldc);

namespace qm {

template <class T>
using mmkern_fn = TVX_mmkern_t<T>;

}  // namespace qm
