// The band and packed general routines, and one table per precision of every
// fixed-scalar kernel the symmetric and triangular drivers call, so that
// their templates name a kernel by family and beta class.
//
// Band block (A, lda, KL, KU): element (i,j) at A[KU + i - j + j*lda].
// Packed general block (A, lda): element (i,j) at A[i + j*lda + j(j-1)/2]
// (upper layout) or A[i + j*lda - j(j+1)/2] (lower layout).
#pragma once

#include "level2/gemv.h"

template <class T>
using GbmvKernel = void (*)(int M, int N, int KL, int KU, T alpha, const T *A, int lda,
                            const T *X, int incX, T beta, T *Y, int incY);
template <class T>
using Rank1Kernel = void (*)(int M, int N, T alpha, const T *X, int incX, const T *Y, int incY,
                             T *A, int lda);

// Drivers: y := alpha*op(A)*x + beta*y on a band or a packed general block.
void TVX_sgbmv(int TA, int M, int N, int KL, int KU, float alpha, const float *A, int lda,
               const float *X, int incX, float beta, float *Y, int incY);
void TVX_dgbmv(int TA, int M, int N, int KL, int KU, double alpha, const double *A, int lda,
               const double *X, int incX, double beta, double *Y, int incY);
namespace qm::l2 {
// TVX_?gbmv on the baseline's loops whatever the set: for the band
// triangular solves, whose pieces are too short for a wide set's kernels.
template <class T>
void gbmv_loops(int TA, int M, int N, int KL, int KU, T alpha, const T *A, int lda, const T *X,
                int incX, T beta, T *Y, int incY);
}  // namespace qm::l2
void TVX_sgpmv(int Uplo, int TA, int M, int N, float alpha, const float *A, int lda,
               const float *X, int incX, float beta, float *Y, int incY);
void TVX_dgpmv(int Uplo, int TA, int M, int N, double alpha, const double *A, int lda,
               const double *X, int incX, double beta, double *Y, int incY);

#define QM_GBMV_ENTRY_DECL(name, T)                                                         \
  void name(int M, int N, int KL, int KU, T alpha, const T *A, int lda, const T *X, int incX, \
            T beta, T *Y, int incY)
#define QM_GBMV_ENTRIES(p, T)                   \
  QM_GBMV_ENTRY_DECL(TVX_##p##gbmvN_a1_x1_b0_y1, T); \
  QM_GBMV_ENTRY_DECL(TVX_##p##gbmvN_a1_x1_b1_y1, T); \
  QM_GBMV_ENTRY_DECL(TVX_##p##gbmvN_a1_x1_bX_y1, T); \
  QM_GBMV_ENTRY_DECL(TVX_##p##gbmvT_a1_x1_b0_y1, T); \
  QM_GBMV_ENTRY_DECL(TVX_##p##gbmvT_a1_x1_b1_y1, T); \
  QM_GBMV_ENTRY_DECL(TVX_##p##gbmvT_a1_x1_bX_y1, T)
QM_GBMV_ENTRIES(s, float);
QM_GBMV_ENTRIES(d, double);
#undef QM_GBMV_ENTRIES

#define QM_GPMV_ENTRY_DECL(name, T)                                                          \
  void name(int M, int N, T alpha, const T *A, int lda, const T *X, int incX, T beta, T *Y, \
            int incY)
#define QM_GPMV_ENTRIES(p, c, T)                        \
  QM_GPMV_ENTRY_DECL(TVX_##p##gpmv##c##_a1_x1_b0_y1, T); \
  QM_GPMV_ENTRY_DECL(TVX_##p##gpmv##c##_a1_x1_b1_y1, T); \
  QM_GPMV_ENTRY_DECL(TVX_##p##gpmv##c##_a1_x1_bX_y1, T)
QM_GPMV_ENTRIES(s, UN, float);
QM_GPMV_ENTRIES(s, UT, float);
QM_GPMV_ENTRIES(s, LN, float);
QM_GPMV_ENTRIES(s, LT, float);
QM_GPMV_ENTRIES(d, UN, double);
QM_GPMV_ENTRIES(d, UT, double);
QM_GPMV_ENTRIES(d, LN, double);
QM_GPMV_ENTRIES(d, LT, double);
#undef QM_GPMV_ENTRIES

// A := x*y' + A on a packed general block; alpha and incX taken as 1.
void TVX_sgpr1U_a1_x1_yX(int M, int N, float alpha, const float *X, int incX, const float *Y,
                         int incY, float *A, int lda);
void TVX_sgpr1L_a1_x1_yX(int M, int N, float alpha, const float *X, int incX, const float *Y,
                         int incY, float *A, int lda);
void TVX_dgpr1U_a1_x1_yX(int M, int N, double alpha, const double *X, int incX, const double *Y,
                         int incY, double *A, int lda);
void TVX_dgpr1L_a1_x1_yX(int M, int N, double alpha, const double *X, int incX, const double *Y,
                         int incY, double *A, int lda);

namespace qm::l2 {

// Index of the member for a beta: 0 b0, 1 b1, 2 bX (a NaN takes bX).
template <class T> int beta_index(T beta) {
  const Sc c = classify(beta);
  return c == Sc::Zero ? 0 : c == Sc::One ? 1 : 2;
}

// Kernel families by precision, each indexed by beta_index.
template <class T> struct Kernels;

#define QM_KERNEL_TABLE(p, T)                                                                   \
  template <> struct Kernels<T> {                                                               \
    static constexpr GemvKernel<T> gemvN[3] = {TVX_##p##gemvN_a1_x1_b0_y1,                      \
                                               TVX_##p##gemvN_a1_x1_b1_y1,                      \
                                               TVX_##p##gemvN_a1_x1_bX_y1};                     \
    static constexpr GemvKernel<T> gemvS[3] = {TVX_##p##gemvS_a1_x1_b0_y1,                      \
                                               TVX_##p##gemvS_a1_x1_b1_y1,                      \
                                               TVX_##p##gemvS_a1_x1_bX_y1};                     \
    static constexpr GemvKernel<T> gemvT[3] = {TVX_##p##gemvT_a1_x1_b0_y1,                      \
                                               TVX_##p##gemvT_a1_x1_b1_y1,                      \
                                               TVX_##p##gemvT_a1_x1_bX_y1};                     \
    static constexpr GbmvKernel<T> gbmvN[3] = {TVX_##p##gbmvN_a1_x1_b0_y1,                      \
                                               TVX_##p##gbmvN_a1_x1_b1_y1,                      \
                                               TVX_##p##gbmvN_a1_x1_bX_y1};                     \
    static constexpr GbmvKernel<T> gbmvT[3] = {TVX_##p##gbmvT_a1_x1_b0_y1,                      \
                                               TVX_##p##gbmvT_a1_x1_b1_y1,                      \
                                               TVX_##p##gbmvT_a1_x1_bX_y1};                     \
    /* packed: [upper][transposed][beta] */                                                     \
    static constexpr GemvKernel<T> gpmv[2][2][3] = {                                            \
        {{TVX_##p##gpmvLN_a1_x1_b0_y1, TVX_##p##gpmvLN_a1_x1_b1_y1, TVX_##p##gpmvLN_a1_x1_bX_y1}, \
         {TVX_##p##gpmvLT_a1_x1_b0_y1, TVX_##p##gpmvLT_a1_x1_b1_y1, TVX_##p##gpmvLT_a1_x1_bX_y1}}, \
        {{TVX_##p##gpmvUN_a1_x1_b0_y1, TVX_##p##gpmvUN_a1_x1_b1_y1, TVX_##p##gpmvUN_a1_x1_bX_y1}, \
         {TVX_##p##gpmvUT_a1_x1_b0_y1, TVX_##p##gpmvUT_a1_x1_b1_y1, TVX_##p##gpmvUT_a1_x1_bX_y1}}}; \
    static constexpr Rank1Kernel<T> ger1 = TVX_##p##ger1_a1_x1_yX;                              \
    static constexpr Rank1Kernel<T> gpr1[2] = {TVX_##p##gpr1L_a1_x1_yX, TVX_##p##gpr1U_a1_x1_yX}; \
    static constexpr auto gemv = TVX_##p##gemv;                                                 \
    static constexpr auto gbmv = TVX_##p##gbmv;                                                 \
    static constexpr auto gpmv_driver = TVX_##p##gpmv;                                          \
  }
QM_KERNEL_TABLE(s, float);
QM_KERNEL_TABLE(d, double);
#undef QM_KERNEL_TABLE

}  // namespace qm::l2
