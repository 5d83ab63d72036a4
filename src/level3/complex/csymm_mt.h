// The parallel SYMM and HEMM drivers MRV_csymm, MRV_chemm, MRV_zsymm and
// MRV_zhemm on column-major operands: the degenerate cases, one tile on
// the calling thread for M, N <= 5, else the complex tile grid on
// MORVA_NTHREADS threads. Side 141 is Left, anything else Right. The
// scalars are read once at entry.
#pragma once

#include "common/defs.h"

namespace qm::l3c {

template <class T, bool He>
void symm_mt(int Side, int Uplo, int M, int N, const T *alpha, const T *A, int lda, const T *B,
             int ldb, const T *beta, T *C, int ldc);

}  // namespace qm::l3c

inline constexpr auto &MRV_csymm = qm::l3c::symm_mt<qm::ccomplex, false>;
inline constexpr auto &MRV_chemm = qm::l3c::symm_mt<qm::ccomplex, true>;
inline constexpr auto &MRV_zsymm = qm::l3c::symm_mt<qm::zcomplex, false>;
inline constexpr auto &MRV_zhemm = qm::l3c::symm_mt<qm::zcomplex, true>;
