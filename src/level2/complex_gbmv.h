// Complex general band product: TVX_cgbmv, TVX_zgbmv, their reference loops
// and the fixed-scalar entry points.
//
// M is the length of y and N that of x; the stored band is M x N for TA 111
// and 114, N x M for 112 and 113, KL and KU counted on it; element (i, j) at
// A[KU + i - j + j*lda]. The entry points take alpha as one and unit strides
// and call the driver. In the loop names C is the conjugate without
// transpose and H the conjugate transpose; in the entry-point names C is
// the conjugate transpose and Nc the conjugate without transpose.
#pragma once

#include "level2/complex_gemv.h"

namespace qm::l2c {

template <class C>
void gbmv(int TA, int M, int N, int KL, int KU, const C *alpha, const C *A, int lda, const C *X,
          int incX, const C *beta, C *Y, int incY);
// gbmv without a wide set's kernel.
template <class C>
void gbmv_plain(int TA, int M, int N, int KL, int KU, const C *alpha, const C *A, int lda, const C *X,
                int incX, const C *beta, C *Y, int incY);
template <class C>
void refgbmv(int TA, int M, int N, int KL, int KU, const C *alpha, const C *A, int lda, const C *X,
             int incX, const C *beta, C *Y, int incY);
template <class C, Fam F>
void refgbmv_loop(int M, int N, int KL, int KU, const C *alpha, const C *A, int lda, const C *X,
                  int incX, const C *beta, C *Y, int incY);
template <class C, Fam F, Beta B>
void gbmv_fixed(int M, int N, int KL, int KU, const C *alpha, const C *A, int lda, const C *X,
                int incX, const C *beta, C *Y, int incY);

}  // namespace qm::l2c

#define QM_GBMV_FIXED(p, Ty, F, B, b) \
  inline constexpr auto &TVX_##p##gbmv##F##_a1_x1_##b##_y1 = \
      qm::l2c::gbmv_fixed<Ty, qm::l2c::Fam::F, qm::l2c::Beta::B>;
#define QM_GBMV_MEMBERS(p, Ty)                                                          \
  inline constexpr auto &TVX_##p##gbmv = qm::l2c::gbmv<Ty>;                             \
  inline constexpr auto &TVX_##p##refgbmv = qm::l2c::refgbmv<Ty>;                       \
  inline constexpr auto &TVX_##p##refgbmvN = qm::l2c::refgbmv_loop<Ty, qm::l2c::Fam::N>;  \
  inline constexpr auto &TVX_##p##refgbmvT = qm::l2c::refgbmv_loop<Ty, qm::l2c::Fam::T>;  \
  inline constexpr auto &TVX_##p##refgbmvC = qm::l2c::refgbmv_loop<Ty, qm::l2c::Fam::Nc>; \
  inline constexpr auto &TVX_##p##refgbmvH = qm::l2c::refgbmv_loop<Ty, qm::l2c::Fam::C>;  \
  QM_GBMV_FIXED(p, Ty, N, zero, b0)                                                     \
  QM_GBMV_FIXED(p, Ty, N, one, b1)                                                      \
  QM_GBMV_FIXED(p, Ty, N, any, bX)                                                      \
  QM_GBMV_FIXED(p, Ty, Nc, one, b1)                                                     \
  QM_GBMV_FIXED(p, Ty, T, one, b1)                                                      \
  QM_GBMV_FIXED(p, Ty, C, zero, b0)                                                     \
  QM_GBMV_FIXED(p, Ty, C, one, b1)                                                      \
  QM_GBMV_FIXED(p, Ty, C, any, bX)
QM_GBMV_MEMBERS(c, qm::ccomplex)
QM_GBMV_MEMBERS(z, qm::zcomplex)
#undef QM_GBMV_MEMBERS
#undef QM_GBMV_FIXED
