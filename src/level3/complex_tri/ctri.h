// The complex triangular Level 3 drivers behind cblas_{c,z}{trsm,trmm}:
// MRV_?trsm solves op(A)*X = alpha*B or X*op(A) = alpha*B, MRV_?trmm forms
// alpha*op(A)*B or alpha*B*op(A), both in place on column-major B.
#pragma once

#include "common/defs.h"

namespace qm::ctri {

template <class T>
void trsm_mt(int Side, int Uplo, int TransA, int Diag, int M, int N, const T *alpha, const T *A,
             int lda, T *B, int ldb, int nthreads);

// Both bring nthreads to 1 .. kMaxThreadsPerCall (the front ends pass
// MORVA_NTHREADS).
template <class T>
void trmm_mt(int Side, int Uplo, int TransA, int Diag, int M, int N, const T *alpha, const T *A,
             int lda, T *B, int ldb, int nthreads);

}  // namespace qm::ctri

inline constexpr auto &MRV_ctrsm = qm::ctri::trsm_mt<qm::ccomplex>;
inline constexpr auto &MRV_ztrsm = qm::ctri::trsm_mt<qm::zcomplex>;
inline constexpr auto &MRV_ctrmm = qm::ctri::trmm_mt<qm::ccomplex>;
inline constexpr auto &MRV_ztrmm = qm::ctri::trmm_mt<qm::zcomplex>;
