// Complex general blocks inside packed triangles: the product TVX_?gpmv, the
// conjugated rank-1 update TVX_?gprc, their loops and fixed-scalar entries.
//
// Column j of a block (A, lda) starts at A + j*lda + j(j-1)/2 in the upper
// layout (columns lda, lda+1, ... apart) and at A + j*lda - j(j+1)/2 in the
// lower layout (lda-1, lda-2, ... apart); row i is i elements further. For
// the product M is the length of y and N that of x, the stored block M x N
// for TA 111 and 114, N x M for 112 and 113. Uplo 122 is the lower layout,
// any other value the upper one.
#pragma once

#include "level2/complex_gemv.h"

namespace qm::l2c {

template <class C>
void gpmv(int Uplo, int TA, int M, int N, const C *alpha, const C *A, int lda, const C *X, int incX,
          const C *beta, C *Y, int incY);
template <class C>
void refgpmv(int Uplo, int TA, int M, int N, const C *alpha, const C *A, int lda, const C *X,
             int incX, const C *beta, C *Y, int incY);
template <class C, bool Lower, Fam F>
void refgpmv_loop(int M, int N, const C *alpha, const C *A, int lda, const C *X, int incX,
                  const C *beta, C *Y, int incY);
template <class C, bool Lower, Fam F, Beta B>
void gpmv_fixed(int M, int N, const C *alpha, const C *A, int lda, const C *X, int incX,
                const C *beta, C *Y, int incY);

template <class C>
void gprc(int Uplo, int M, int N, const C *alpha, const C *X, int incX, const C *Y, int incY, C *A,
          int lda);
template <class C>
void refgprc(int Uplo, int M, int N, const C *alpha, const C *X, int incX, const C *Y, int incY,
             C *A, int lda);
template <class C, bool Lower>
void refgprc_loop(int M, int N, const C *alpha, const C *X, int incX, const C *Y, int incY, C *A,
                  int lda);
// Column j += x*conj(y[j]); alpha and incX taken as one.
template <class C, bool Lower>
void gpr1c(int M, int N, const C *alpha, const C *X, int incX, const C *Y, int incY, C *A, int lda);

}  // namespace qm::l2c

#define QM_GPMV_FIXED(p, Ty, U, L, F, B, b) \
  inline constexpr auto &TVX_##p##gpmv##U##F##_a1_x1_##b##_y1 = \
      qm::l2c::gpmv_fixed<Ty, L, qm::l2c::Fam::F, qm::l2c::Beta::B>;
#define QM_GPMV_SIDE(p, Ty, U, L)                                                                 \
  inline constexpr auto &TVX_##p##refgpmv##U##N = qm::l2c::refgpmv_loop<Ty, L, qm::l2c::Fam::N>;  \
  inline constexpr auto &TVX_##p##refgpmv##U##T = qm::l2c::refgpmv_loop<Ty, L, qm::l2c::Fam::T>;  \
  inline constexpr auto &TVX_##p##refgpmv##U##C = qm::l2c::refgpmv_loop<Ty, L, qm::l2c::Fam::Nc>; \
  inline constexpr auto &TVX_##p##refgpmv##U##H = qm::l2c::refgpmv_loop<Ty, L, qm::l2c::Fam::C>;  \
  inline constexpr auto &TVX_##p##refgprc##U = qm::l2c::refgprc_loop<Ty, L>;                      \
  inline constexpr auto &TVX_##p##gpr1c##U##_a1_x1_yX = qm::l2c::gpr1c<Ty, L>;                    \
  QM_GPMV_FIXED(p, Ty, U, L, N, zero, b0)                                                         \
  QM_GPMV_FIXED(p, Ty, U, L, N, one, b1)                                                          \
  QM_GPMV_FIXED(p, Ty, U, L, N, any, bX)                                                          \
  QM_GPMV_FIXED(p, Ty, U, L, Nc, one, b1)                                                         \
  QM_GPMV_FIXED(p, Ty, U, L, T, one, b1)                                                          \
  QM_GPMV_FIXED(p, Ty, U, L, C, zero, b0)                                                         \
  QM_GPMV_FIXED(p, Ty, U, L, C, one, b1)                                                          \
  QM_GPMV_FIXED(p, Ty, U, L, C, any, bX)
#define QM_GPMV_MEMBERS(p, Ty)                                     \
  inline constexpr auto &TVX_##p##gpmv = qm::l2c::gpmv<Ty>;        \
  inline constexpr auto &TVX_##p##refgpmv = qm::l2c::refgpmv<Ty>;  \
  inline constexpr auto &TVX_##p##gprc = qm::l2c::gprc<Ty>;        \
  inline constexpr auto &TVX_##p##refgprc = qm::l2c::refgprc<Ty>;  \
  QM_GPMV_SIDE(p, Ty, U, false)                                    \
  QM_GPMV_SIDE(p, Ty, L, true)
QM_GPMV_MEMBERS(c, qm::ccomplex)
QM_GPMV_MEMBERS(z, qm::zcomplex)
#undef QM_GPMV_MEMBERS
#undef QM_GPMV_SIDE
#undef QM_GPMV_FIXED
