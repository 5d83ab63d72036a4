// The packed rank-K block kernels: one K block of the update of the UC
// triangle of the N x N matrix C,
//   symmetric  C := alpha·op(A)·op(A)^T + beta·C
//   Hermitian  C := alpha·op(A)·op(A)^H + beta·C, alpha real (only its real
//              part is read), the diagonal's imaginary parts then 0,
// from split copies of op(A) in row panels of NB (72 single, 60 double
// complex: the real kernels' block), every NB x NB block of the triangle
// formed in a work block by four real products per K block and merged into
// C by the puts (packed_put.h); a diagonal block writes only its triangle.
//
// prk_kmm (UC, UA, TA, N, K, alpha, A, lda, beta, CP, C, ldc): 0 done, -1
// refused with C untouched, either because the workspace (TVX_prkwork_t
// below) would pass 64 MiB with K > NB or because it cannot be had. A is
// in kind UA, C in UC when CP is nonzero, else general; TA is CblasNoTrans
// (op(A) = A, N x K) or any other code (A is K x N). Callers pass K >= 1.
//
// TVX_prkwork_t, one block: the work block W (2·NB·NB reals), for the
// Hermitian kernel the J panel (one row panel holding alpha·conj of the
// current column panel), then the copy of op(A); N·K·2 (symmetric) or
// (N + NB)·K·2 reals besides W, plus the 32 bytes of the alignment. Every
// region, full panel and full block starts on 16 bytes, as the full-block
// kernels need.
//
// gNBmm_b1 (M, N, K, A, lda, B, ldb, C, ldc): complex C := C + A·B^T on
// split blocks (A's real plane K·M reals after A, B's K·N after B, C's M·N
// after C), as four real products with betas -1, 1, -1, 1.
#pragma once

#include "common/defs.h"
#include "core/packed_kind.h"
#include "core/precision.h"

namespace qm::core {

template <class T>
using prk_kmm_fn = int(CBLAS_UPLO UC, TVX_packkind_t UA, CBLAS_TRANSPOSE TA, int N, int K, const T *alpha,
                       const T *A, int lda, const T *beta, int CP, T *C, int ldc);

template <class T, bool Herm>
int prk_kmm(CBLAS_UPLO UC, TVX_packkind_t UA, CBLAS_TRANSPOSE TA, int N, int K, const T *alpha, const T *A, int lda,
            const T *beta, int CP, T *C, int ldc);

template <class T>
void gNBmm_b1(int M, int N, int K, const real_t<T> *A, int lda, const real_t<T> *B, int ldb, real_t<T> *C, int ldc);

template <class T>
inline constexpr int kPrkNB = is_single<T> ? 72 : 60;

// The regions of one call's workspace, from its 32-byte aligned base.
template <class T, bool Herm>
struct TVX_prkwork_t {
  using R = real_t<T>;
  static constexpr idx kW = 2 * idx{kPrkNB<T>} * kPrkNB<T>;  // reals of the work block

  R *W, *J, *copy;
  TVX_prkwork_t(R *base, int K) : W(base), J(base + kW), copy(J + (Herm ? 2 * idx{kPrkNB<T>} * K : 0)) {}

  // The malloc size S in bytes (the 32 of the alignment included);
  // SIZE_MAX when it does not fit.
  static std::size_t bytes(int N, int K);
  // S over 64 MiB with K above the block: refused without asking.
  static bool refused(int N, int K);
};

}  // namespace qm::core

inline constexpr auto &TVX_cprk_kmm = qm::core::prk_kmm<qm::ccomplex, false>;
inline constexpr auto &TVX_cphk_kmm = qm::core::prk_kmm<qm::ccomplex, true>;
inline constexpr auto &TVX_zprk_kmm = qm::core::prk_kmm<qm::zcomplex, false>;
inline constexpr auto &TVX_zphk_kmm = qm::core::prk_kmm<qm::zcomplex, true>;

// Each block kernel's own complex block product, by the element type.
template <class T>
inline constexpr auto &TVX_gNBmm_b1 = qm::core::gNBmm_b1<T>;
