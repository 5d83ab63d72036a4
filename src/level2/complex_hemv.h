// Complex Hermitian products y := alpha*A*x + beta*y, dense (TVX_?hemv) and
// packed (TVX_?hpmv), with their block routines and reference loops.
//
// Only the triangle Uplo names is read (121 upper, anything else lower), and
// of the diagonal only the real part. Block routines take (N, A, ld, X,
// beta, Y): unit strides, alpha one; reference routines (N, alpha, A, ld, X,
// incX, beta, Y, incY) any strides. Packed blocks as in complex_storage.h.
#pragma once

#include "level2/complex_ops.h"

namespace qm::l2c {

template <class C, bool Packed>
void hemv(int Uplo, int N, const C *alpha, const C *A, int lda, const C *X, int incX, const C *beta,
          C *Y, int incY);
template <class C, bool Packed, bool Lower>
void hemv_block(int N, const C *A, int lda, const C *X, const C *beta, C *Y);
template <class C, bool Packed, bool Lower>
void refhemv(int N, const C *alpha, const C *A, int lda, const C *X, int incX, const C *beta, C *Y,
             int incY);

// The packed driver without lda.
template <class C>
void hpmv(int Uplo, int N, const C *alpha, const C *Ap, const C *X, int incX, const C *beta, C *Y,
          int incY);

}  // namespace qm::l2c

#define QM_HEMV_MEMBERS(p, Ty)                                                        \
  inline constexpr auto &TVX_##p##hemv = qm::l2c::hemv<Ty, false>;                    \
  inline constexpr auto &TVX_##p##hpmv = qm::l2c::hpmv<Ty>;                           \
  inline constexpr auto &TVX_##p##hemvL = qm::l2c::hemv_block<Ty, false, true>;       \
  inline constexpr auto &TVX_##p##hemvU = qm::l2c::hemv_block<Ty, false, false>;      \
  inline constexpr auto &TVX_##p##hpmvL = qm::l2c::hemv_block<Ty, true, true>;        \
  inline constexpr auto &TVX_##p##hpmvU = qm::l2c::hemv_block<Ty, true, false>;       \
  inline constexpr auto &TVX_##p##refhemvL = qm::l2c::refhemv<Ty, false, true>;       \
  inline constexpr auto &TVX_##p##refhemvU = qm::l2c::refhemv<Ty, false, false>;      \
  inline constexpr auto &TVX_##p##refhpmvL = qm::l2c::refhemv<Ty, true, true>;        \
  inline constexpr auto &TVX_##p##refhpmvU = qm::l2c::refhemv<Ty, true, false>;
QM_HEMV_MEMBERS(c, qm::ccomplex)
QM_HEMV_MEMBERS(z, qm::zcomplex)
#undef QM_HEMV_MEMBERS
