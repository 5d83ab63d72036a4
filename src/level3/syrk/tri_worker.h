// Triangle tile workers of the rank-K and rank-2k updates: on the calling
// thread, C_tri = alpha*L*R + beta*C_tri over the Uplo triangle (diagonal
// included) of the N x N block at C, where L*R is A*B^T (Trans false) or
// A^T*B. SYRK is the B = A case of the same worker. The other triangle is
// neither read nor written.
//
// Blocking as in the GEMM tile workers (B panels of nc columns by kc rows
// with alpha folded in, A blocks of mc rows), from the active kernel set.
// A column group that crosses the diagonal runs on a scratch block of
// whole register strips holding the triangle's elements of C (zeros for
// the rest), with the kernel C itself would get (Scale in the first
// k-block, plain after), and only the triangle goes back: every element
// gets exactly what it gets in a GEMM tile, so the bits do not depend on
// how the recursion cut the triangle. On the baseline set this is the
// C*beta + scratch, C + scratch rule of the SSE kernels.
//
// The work buffer is bounded by the block sizes; when it cannot be had the
// failure is reported and the triangle computed without workspace (the
// same update within rounding).
#pragma once

#include "common/defs.h"

namespace qm::l3 {

template <class T>
using TriWorker = void (*)(int N, int K, T alpha, const T *A, int lda, const T *B, int ldb, T beta,
                           T *C, int ldc);

template <class T, bool Upper, bool Trans, bool Aligned>
void tri_repack(int N, int K, T alpha, const T *A, int lda, const T *B, int ldb, T beta, T *C,
                int ldc);
template <class T, bool Upper, bool Trans>
void tri_repack_dist(int N, int K, T alpha, const T *A, int lda, const T *B, int ldb, T beta, T *C,
                     int ldc);

// The worker of a case: Uplo CblasUpper or any other (lower), Trans
// CblasNoTrans or any other (transposed).
template <class T>
TriWorker<T> tri_worker(int Uplo, int Trans);

// The SYRK form of a worker: (N, K, alpha, A, lda, beta, C, ldc).
template <auto W, class T>
void syrk_form(int N, int K, T alpha, const T *A, int lda, T beta, T *C, int ldc) {
  W(N, K, alpha, A, lda, A, lda, beta, C, ldc);
}

}  // namespace qm::l3

namespace qm::l3::tri_names {
#define QM_TRI_NAMES(p, T, U, TR, up, tr)                                                       \
  inline constexpr auto &p##syr2k_repack_##U##TR##_dist = tri_repack_dist<T, up, tr>;           \
  inline constexpr auto &p##syr2k_repack_##U##TR##_Aligned = tri_repack<T, up, tr, true>;       \
  inline constexpr auto &p##syr2k_repack_##U##TR##_Unaligned = tri_repack<T, up, tr, false>;    \
  inline constexpr auto &p##syrk_repack_##U##TR##_dist = syrk_form<tri_repack_dist<T, up, tr>, T>; \
  inline constexpr auto &p##syrk_repack_##U##TR##_Aligned =                                     \
      syrk_form<tri_repack<T, up, tr, true>, T>;                                                \
  inline constexpr auto &p##syrk_repack_##U##TR##_Unaligned =                                   \
      syrk_form<tri_repack<T, up, tr, false>, T>;
QM_TRI_NAMES(d, double, U, N, true, false)
QM_TRI_NAMES(d, double, U, T, true, true)
QM_TRI_NAMES(d, double, L, N, false, false)
QM_TRI_NAMES(d, double, L, T, false, true)
QM_TRI_NAMES(s, float, U, N, true, false)
QM_TRI_NAMES(s, float, U, T, true, true)
QM_TRI_NAMES(s, float, L, N, false, false)
QM_TRI_NAMES(s, float, L, T, false, true)
#undef QM_TRI_NAMES
}  // namespace qm::l3::tri_names
