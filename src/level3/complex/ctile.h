// Complex GEMM tile workers: one m x n tile of C = alpha*op(A)*op(B) +
// beta*C over the full depth K, on the calling thread, with the packers and
// kernels of the active complex kernel set. The _dist form takes the
// aligned packers when the set's gemm_tile_aligned test allows them.
//
// Loops: B panels of at most nc columns; in each, k-blocks of the set's
// block (alpha folded into the B panel), then row blocks of the same size
// packed from op(A), then one kernel call per nr columns; the Scale kernel on
// the first k-block applies beta once. The aligned-C kernels run where C,
// the block depth and the block height allow them.
//
// Workspace: one buffer per call, sized in 64 bits and bounded by the
// block sizes. Without it the failure is reported and the tile computed
// by the no-copy loop.
#pragma once

#include "common/defs.h"

namespace qm::l3c {

template <class T>
using GemmTileWorker = void (*)(int TransA, int TransB, int m, int n, int K, const T *alpha,
                                const T *A, int lda, const T *B, int ldb, const T *beta, T *C,
                                int ldc);

template <class T, bool Aligned>
void gemm_repack(int TransA, int TransB, int m, int n, int K, const T *alpha, const T *A, int lda,
                 const T *B, int ldb, const T *beta, T *C, int ldc);
template <class T>
void gemm_repack_dist(int TransA, int TransB, int m, int n, int K, const T *alpha, const T *A,
                      int lda, const T *B, int ldb, const T *beta, T *C, int ldc);

}  // namespace qm::l3c

namespace qm::l3c::tile_names {
inline constexpr auto &zgemm_repack_dist = gemm_repack_dist<zcomplex>;
inline constexpr auto &zgemm_repack_Aligned = gemm_repack<zcomplex, true>;
inline constexpr auto &zgemm_repack_Unaligned = gemm_repack<zcomplex, false>;
inline constexpr auto &cgemm_repack_dist = gemm_repack_dist<ccomplex>;
inline constexpr auto &cgemm_repack_Aligned = gemm_repack<ccomplex, true>;
inline constexpr auto &cgemm_repack_Unaligned = gemm_repack<ccomplex, false>;
}  // namespace qm::l3c::tile_names
