// Complex Hermitian rank-1 and rank-2 updates of one stored triangle:
// TVX_?her, TVX_?hpr (A := alpha*x*conj(x)' + A, alpha real) and TVX_?her2,
// TVX_?hpr2 (A := alpha*x*conj(y)' + conj(alpha)*y*conj(x)' + A), with their
// block routines and reference loops.
//
// Uplo 122 is the lower triangle, any other value the upper one. Every
// updated diagonal element gets an imaginary part of exactly +0. Full
// blocks are (A, lda), packed blocks (A, ld) as in complex_storage.h.
#pragma once

#include "level2/complex_ops.h"

namespace qm::l2c {

template <class C, bool Packed>
void her(int Uplo, int N, real_t<C> alpha, const C *X, int incX, C *A, int lda);
template <class C, bool Packed>
void her2(int Uplo, int N, const C *alpha, const C *X, int incX, const C *Y, int incY, C *A, int lda);
// The triangle of the block gets X1*conj(Y)' (unit-stride X1, Y with incY).
template <class C, bool Packed, bool Lower>
void her_block(int N, const C *X1, const C *Y, int incY, C *A, int lda);
// The triangle gets X1*conj(Y1)' + Y1*conj(X1)', both unit stride.
template <class C, bool Packed, bool Lower>
void her2_block(int N, const C *X1, const C *Y1, C *A, int lda);
template <class C, bool Packed, bool Lower>
void refher2(int N, const C *alpha, const C *X, int incX, const C *Y, int incY, C *A, int lda);

// The packed drivers without lda.
template <class C> void hpr(int Uplo, int N, real_t<C> alpha, const C *X, int incX, C *Ap);
template <class C>
void hpr2(int Uplo, int N, const C *alpha, const C *X, int incX, const C *Y, int incY, C *Ap);

}  // namespace qm::l2c

#define QM_HER_SIDE(p, Ty, U, L)                                                              \
  inline constexpr auto &TVX_##p##her##U = qm::l2c::her_block<Ty, false, L>;                  \
  inline constexpr auto &TVX_##p##hpr##U = qm::l2c::her_block<Ty, true, L>;                   \
  inline constexpr auto &TVX_##p##her2##U = qm::l2c::her2_block<Ty, false, L>;                \
  inline constexpr auto &TVX_##p##hpr2##U = qm::l2c::her2_block<Ty, true, L>;                 \
  inline constexpr auto &TVX_##p##refher2##U = qm::l2c::refher2<Ty, false, L>;                \
  inline constexpr auto &TVX_##p##refhpr2##U = qm::l2c::refher2<Ty, true, L>;
#define QM_HER_MEMBERS(p, Ty)                                        \
  inline constexpr auto &TVX_##p##her = qm::l2c::her<Ty, false>;     \
  inline constexpr auto &TVX_##p##her2 = qm::l2c::her2<Ty, false>;   \
  inline constexpr auto &TVX_##p##hpr = qm::l2c::hpr<Ty>;            \
  inline constexpr auto &TVX_##p##hpr2 = qm::l2c::hpr2<Ty>;          \
  QM_HER_SIDE(p, Ty, L, true) QM_HER_SIDE(p, Ty, U, false)
QM_HER_MEMBERS(c, qm::ccomplex)
QM_HER_MEMBERS(z, qm::zcomplex)
#undef QM_HER_MEMBERS
#undef QM_HER_SIDE
