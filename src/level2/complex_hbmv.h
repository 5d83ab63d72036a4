// Complex Hermitian band product y := alpha*A*x + beta*y: TVX_?hbmv, its
// band block routines and reference loops.
//
// Band storage, column j at A + j*lda: upper (Uplo 121) holds A(i, j) at row
// K + i - j (diagonal at row K), lower (any other value) at row i - j
// (diagonal at row 0). Only the real part of the diagonal is read and the
// corners of the band array are never read.
#pragma once

#include "level2/complex_ops.h"

namespace qm::l2c {

template <class C>
void hbmv(int Uplo, int N, int K, const C *alpha, const C *A, int lda, const C *X, int incX,
          const C *beta, C *Y, int incY);
template <class C, bool Lower>
void hbmv_block(int N, int K, const C *A, int lda, const C *X, const C *beta, C *Y);
template <class C, bool Lower>
void refhbmv(int N, int K, const C *alpha, const C *A, int lda, const C *X, int incX, const C *beta,
             C *Y, int incY);

}  // namespace qm::l2c

#define QM_HBMV_MEMBERS(p, Ty)                                              \
  inline constexpr auto &TVX_##p##hbmv = qm::l2c::hbmv<Ty>;                 \
  inline constexpr auto &TVX_##p##hbmvL = qm::l2c::hbmv_block<Ty, true>;    \
  inline constexpr auto &TVX_##p##hbmvU = qm::l2c::hbmv_block<Ty, false>;   \
  inline constexpr auto &TVX_##p##refhbmvL = qm::l2c::refhbmv<Ty, true>;    \
  inline constexpr auto &TVX_##p##refhbmvU = qm::l2c::refhbmv<Ty, false>;
QM_HBMV_MEMBERS(c, qm::ccomplex)
QM_HBMV_MEMBERS(z, qm::zcomplex)
#undef QM_HBMV_MEMBERS
