// The parallel complex GEMM drivers MRV_cgemm and MRV_zgemm on
// column-major operands: the degenerate cases, the no-copy loops for
// M, N, K <= 5, else the tile grid with one tile worker per tile. The
// scalars are read once at entry, so a beta inside C cannot change under
// the tiles. nthreads below 1 counts as 1.
#pragma once

#include "common/defs.h"

namespace qm::l3c {

template <class T>
void gemm_mt(int TransA, int TransB, int M, int N, int K, const T *alpha, const T *A, int lda,
             const T *B, int ldb, const T *beta, T *C, int ldc, int nthreads);

}  // namespace qm::l3c

inline constexpr auto &MRV_cgemm = qm::l3c::gemm_mt<qm::ccomplex>;
inline constexpr auto &MRV_zgemm = qm::l3c::gemm_mt<qm::zcomplex>;
