// GEMM tile workers: one m x n tile of C = alpha*op(A)*op(B) + beta*C over
// the full depth K, on the calling thread. The _dist form picks the
// aligned or unaligned packers by the kernel set's tile_aligned test.
//
// Blocking: B panels of nc columns by kc rows (alpha folded in), A blocks
// of mc rows by kc, all from the active kernel set; beta is applied by the
// Scale kernels in the first k-block of each panel. The aligned_c kernels
// run exactly when C allows them and the block's depth and height are
// multiples of the set's k_unroll and MR.
//
// One work buffer per call (A block, then B panel), sized in 64 bits and
// bounded by the block sizes; when it cannot be had the failure is
// reported and the tile computed without workspace (the same update within
// rounding), so a GEMM never ends with part of C done.
#pragma once

#include "common/defs.h"

namespace qm::l3 {

template <class T>
using TileWorker = void (*)(int m, int n, int K, T alpha, const T *A, int lda, const T *B, int ldb,
                            T beta, T *C, int ldc);

template <class T, bool TransA, bool TransB, bool Aligned>
void repack(int m, int n, int K, T alpha, const T *A, int lda, const T *B, int ldb, T beta, T *C,
            int ldc);
template <class T, bool TransA, bool TransB>
void repack_dist(int m, int n, int K, T alpha, const T *A, int lda, const T *B, int ldb, T beta,
                 T *C, int ldc);

// The worker for a transpose case (111: as stored; anything else: transposed).
template <class T>
TileWorker<T> tile_worker(int TransA, int TransB);

// Where the packed GEMM paths report a refused work buffer.
template <class T>
inline constexpr const char *kGemmPath =
    sizeof(T) == sizeof(double) ? "BLAS/Tuned/Packed Level 3/dgemm_repack"
                                : "BLAS/Tuned/Packed Level 3/sgemm_repack";

// Element (r, c) of op(X) for a matrix stored with leading dimension ld.
template <class T>
const T *op_at(bool trans, const T *X, idx ld, idx r, idx c) {
  return trans ? X + c + r * ld : X + r + c * ld;
}

}  // namespace qm::l3

namespace qm::l3::tile_names {
inline constexpr auto &dgemm_repack_NN_dist = repack_dist<double, false, false>;
inline constexpr auto &dgemm_repack_NT_dist = repack_dist<double, false, true>;
inline constexpr auto &dgemm_repack_TN_dist = repack_dist<double, true, false>;
inline constexpr auto &dgemm_repack_TT_dist = repack_dist<double, true, true>;
inline constexpr auto &dgemm_repack_NN_Aligned = repack<double, false, false, true>;
inline constexpr auto &dgemm_repack_NT_Aligned = repack<double, false, true, true>;
inline constexpr auto &dgemm_repack_TN_Aligned = repack<double, true, false, true>;
inline constexpr auto &dgemm_repack_TT_Aligned = repack<double, true, true, true>;
inline constexpr auto &dgemm_repack_NN_Unaligned = repack<double, false, false, false>;
inline constexpr auto &dgemm_repack_NT_Unaligned = repack<double, false, true, false>;
inline constexpr auto &dgemm_repack_TN_Unaligned = repack<double, true, false, false>;
inline constexpr auto &dgemm_repack_TT_Unaligned = repack<double, true, true, false>;
inline constexpr auto &sgemm_repack_NN_dist = repack_dist<float, false, false>;
inline constexpr auto &sgemm_repack_NT_dist = repack_dist<float, false, true>;
inline constexpr auto &sgemm_repack_TN_dist = repack_dist<float, true, false>;
inline constexpr auto &sgemm_repack_TT_dist = repack_dist<float, true, true>;
inline constexpr auto &sgemm_repack_NN_Aligned = repack<float, false, false, true>;
inline constexpr auto &sgemm_repack_NT_Aligned = repack<float, false, true, true>;
inline constexpr auto &sgemm_repack_TN_Aligned = repack<float, true, false, true>;
inline constexpr auto &sgemm_repack_TT_Aligned = repack<float, true, true, true>;
inline constexpr auto &sgemm_repack_NN_Unaligned = repack<float, false, false, false>;
inline constexpr auto &sgemm_repack_NT_Unaligned = repack<float, false, true, false>;
inline constexpr auto &sgemm_repack_TN_Unaligned = repack<float, true, false, false>;
inline constexpr auto &sgemm_repack_TT_Unaligned = repack<float, true, true, false>;
}  // namespace qm::l3::tile_names
