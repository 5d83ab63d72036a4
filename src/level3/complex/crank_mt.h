// The complex rank-K and rank-2K drivers on column-major operands:
// MRV_?syrk, MRV_?herk (C := alpha*op(A)*op(A)^T or ^H + beta*C) and
// MRV_?syr2k, MRV_?her2k (C := alpha*op(A)*op(B)^T + alpha*op(B)*op(A)^T
// + beta*C, Hermitian: ^H and conj(alpha) in the second term), on the
// Uplo triangle of C only (121 upper, anything else lower).
//
// The degenerate cases go to the triangle scales; a large problem on two
// or more threads halves recursively on one task group (an off-diagonal
// square through MRV_?gemm, the diagonal halves as tasks or triangle
// leaves), rank-2K as two such passes; otherwise the triangle leaves run
// on the calling thread (SYR2K there forms alpha*op(A)*op(B)^T once in an
// N x N temporary, unless it is large or refused). The scalars are read
// once at entry. The thread count is brought to 1 .. kMaxThreadsPerCall
// (the drivers' own forms pass MORVA_NTHREADS).
#pragma once

#include <quelmor/frame.h>

#include "common/defs.h"
#include "kernels/complex_contract.h"

namespace qm::l3c {

// He: Hermitian (alpha and beta of HERK, beta of HER2K real: imag 0).
// Two: rank-2K. For rank-K B is A.
template <class T, bool He, bool Two>
void rank_mt(int Uplo, int Trans, int N, int K, T alpha, const T *A, int lda, const T *B, int ldb,
             T beta, T *C, int ldc, int nthreads);

template <class T>
void syrk_driver(int Uplo, int Trans, int N, int K, const T *alpha, const T *A, int lda,
                 const T *beta, T *C, int ldc) {
  rank_mt<T, false, false>(Uplo, Trans, N, K, *alpha, A, lda, A, lda, *beta, C, ldc, MORVA_NTHREADS());
}
template <class T>
void herk_driver(int Uplo, int Trans, int N, int K, real_t<T> alpha, const T *A, int lda,
                 real_t<T> beta, T *C, int ldc) {
  rank_mt<T, true, false>(Uplo, Trans, N, K, T{alpha, 0}, A, lda, A, lda, T{beta, 0}, C, ldc, MORVA_NTHREADS());
}
template <class T>
void syr2k_driver(int Uplo, int Trans, int N, int K, const T *alpha, const T *A, int lda,
                  const T *B, int ldb, const T *beta, T *C, int ldc) {
  rank_mt<T, false, true>(Uplo, Trans, N, K, *alpha, A, lda, B, ldb, *beta, C, ldc, MORVA_NTHREADS());
}
template <class T>
void her2k_driver(int Uplo, int Trans, int N, int K, const T *alpha, const T *A, int lda,
                  const T *B, int ldb, real_t<T> beta, T *C, int ldc) {
  rank_mt<T, true, true>(Uplo, Trans, N, K, *alpha, A, lda, B, ldb, T{beta, 0}, C, ldc, MORVA_NTHREADS());
}

}  // namespace qm::l3c

inline constexpr auto &MRV_csyrk = qm::l3c::syrk_driver<qm::ccomplex>;
inline constexpr auto &MRV_zsyrk = qm::l3c::syrk_driver<qm::zcomplex>;
inline constexpr auto &MRV_cherk = qm::l3c::herk_driver<qm::ccomplex>;
inline constexpr auto &MRV_zherk = qm::l3c::herk_driver<qm::zcomplex>;
inline constexpr auto &MRV_csyr2k = qm::l3c::syr2k_driver<qm::ccomplex>;
inline constexpr auto &MRV_zsyr2k = qm::l3c::syr2k_driver<qm::zcomplex>;
inline constexpr auto &MRV_cher2k = qm::l3c::her2k_driver<qm::ccomplex>;
inline constexpr auto &MRV_zher2k = qm::l3c::her2k_driver<qm::zcomplex>;
