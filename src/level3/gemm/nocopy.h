// No-copy small GEMM: C = alpha*op(A)*op(B) + beta*C straight from the
// caller's arrays (no packing, no workspace), for the products the drivers
// send here (M, N, K <= 31, alpha nonzero, C already zeroed when beta is 0).
//
// Every element the register blocks own is accumulated from zero and
// written once as alpha*acc + beta*C. The blocks' accumulation orders are
// kept per element: "plain" (one running sum in k) or "split" (2 or 4
// partial sums by k mod 2 or 4, the last K mod step products into the
// partials each case names, combined E + O or (P0 + P2) + (P1 + P3)). The
// odd last column (both operands transposed: the odd last row) goes to
// GEMV after the blocks. The _aligned and _any forms give the same bits;
// the dispatcher picks _aligned only when its shape and address tests hold.
#pragma once

#include "common/defs.h"

namespace qm::l3 {

template <class T, bool TransA, bool TransB, bool Aligned>
void nc(int M, int N, int K, T alpha, const T *A, int lda, const T *B, int ldb, T beta, T *C,
        int ldc);
template <class T, bool TransA, bool TransB>
void noCopy(int M, int N, int K, T alpha, const T *A, int lda, const T *B, int ldb, T beta, T *C,
            int ldc);

// Does the driver send this product to the active set's small products
// (the no-copy routines, by their rule, on the baseline)?
template <class T>
bool takes_no_copy(int TransA, int TransB, int M, int N, int K);

}  // namespace qm::l3

namespace qm::l3::nocopy_names {
inline constexpr auto &MRV_dgemm_noCopy_NN = noCopy<double, false, false>;
inline constexpr auto &MRV_dgemm_noCopy_NT = noCopy<double, false, true>;
inline constexpr auto &MRV_dgemm_noCopy_TN = noCopy<double, true, false>;
inline constexpr auto &MRV_dgemm_noCopy_TT = noCopy<double, true, true>;
inline constexpr auto &MRV_sgemm_noCopy_NN = noCopy<float, false, false>;
inline constexpr auto &MRV_sgemm_noCopy_NT = noCopy<float, false, true>;
inline constexpr auto &MRV_sgemm_noCopy_TN = noCopy<float, true, false>;
inline constexpr auto &MRV_sgemm_noCopy_TT = noCopy<float, true, true>;
inline constexpr auto &MRV_dgemm_nc_NN_aligned = nc<double, false, false, true>;
inline constexpr auto &MRV_dgemm_nc_NN_any = nc<double, false, false, false>;
inline constexpr auto &MRV_dgemm_nc_NT_aligned = nc<double, false, true, true>;
inline constexpr auto &MRV_dgemm_nc_NT_any = nc<double, false, true, false>;
inline constexpr auto &MRV_dgemm_nc_TN_aligned = nc<double, true, false, true>;
inline constexpr auto &MRV_dgemm_nc_TN_any = nc<double, true, false, false>;
inline constexpr auto &MRV_dgemm_nc_TT_aligned = nc<double, true, true, true>;
inline constexpr auto &MRV_dgemm_nc_TT_any = nc<double, true, true, false>;
inline constexpr auto &MRV_sgemm_nc_NN_aligned = nc<float, false, false, true>;
inline constexpr auto &MRV_sgemm_nc_NN_any = nc<float, false, false, false>;
inline constexpr auto &MRV_sgemm_nc_NT_aligned = nc<float, false, true, true>;
inline constexpr auto &MRV_sgemm_nc_NT_any = nc<float, false, true, false>;
inline constexpr auto &MRV_sgemm_nc_TN_aligned = nc<float, true, false, true>;
inline constexpr auto &MRV_sgemm_nc_TN_any = nc<float, true, false, false>;
inline constexpr auto &MRV_sgemm_nc_TT_aligned = nc<float, true, true, true>;
inline constexpr auto &MRV_sgemm_nc_TT_any = nc<float, true, true, false>;
}  // namespace qm::l3::nocopy_names
