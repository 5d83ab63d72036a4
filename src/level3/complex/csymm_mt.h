// The parallel SYMM and HEMM drivers MRV_csymm, MRV_chemm, MRV_zsymm and
// MRV_zhemm on column-major operands: the degenerate cases, one tile on
// the calling thread for M, N <= 5, else the complex tile grid on
// nthreads brought to 1 .. kMaxThreadsPerCall (the drivers' own form passes
// MORVA_NTHREADS). Side 141 is Left, anything else Right. The scalars are
// read once at entry.
#pragma once

#include <quelmor/frame.h>

#include "common/defs.h"

namespace qm::l3c {

template <class T, bool He>
void symm_mt(int Side, int Uplo, int M, int N, const T *alpha, const T *A, int lda, const T *B,
             int ldb, const T *beta, T *C, int ldc, int nthreads);

// The drivers' own form: the thread count from MORVA_NTHREADS.
template <class T, bool He>
inline void symm_driver(int Side, int Uplo, int M, int N, const T *alpha, const T *A, int lda,
                        const T *B, int ldb, const T *beta, T *C, int ldc) {
  symm_mt<T, He>(Side, Uplo, M, N, alpha, A, lda, B, ldb, beta, C, ldc, MORVA_NTHREADS());
}

}  // namespace qm::l3c

inline constexpr auto &MRV_csymm = qm::l3c::symm_driver<qm::ccomplex, false>;
inline constexpr auto &MRV_chemm = qm::l3c::symm_driver<qm::ccomplex, true>;
inline constexpr auto &MRV_zsymm = qm::l3c::symm_driver<qm::zcomplex, false>;
inline constexpr auto &MRV_zhemm = qm::l3c::symm_driver<qm::zcomplex, true>;
