// Conjugating vector routines: y := alpha*conj(x) + y, y := alpha*conj(x) +
// beta*y with its six arithmetic variants, and x := alpha*conj(x).
//
// Vectors in the internal form (pointer to the first element treated,
// nonzero increment, a negative one walks down). Scalars by pointer, read at
// entry. A variant reads only the parts of alpha and beta its name leaves
// open; every one conjugates x.
#pragma once

#include "level2/complex_ops.h"

namespace qm::l2c {

// The arithmetic variants of axpbyConj, named by the suffixes of their
// members: alpha one, general or real, beta general or real.
enum class ConjVariant { a1_bX, a1_bXi0, aX_bX, aX_bXi0, aXi0_bX, aXi0_bXi0 };

template <class C> void axpyConj(int N, const C *alpha, const C *X, int incX, C *Y, int incY);
template <class C>
void axpbyConj(int N, const C *alpha, const C *X, int incX, const C *beta, C *Y, int incY);
template <class C, ConjVariant V>
void axpbyConjVariant(int N, const C *alpha, const C *X, int incX, const C *beta, C *Y, int incY);
template <class C> void scalConj(int N, const C *alpha, C *X, int incX);

}  // namespace qm::l2c

#define QM_CONJ_MEMBERS(p, C)                                                                    \
  inline constexpr auto &TVX_##p##axpyConj = qm::l2c::axpyConj<C>;                               \
  inline constexpr auto &TVX_##p##axpbyConj = qm::l2c::axpbyConj<C>;                             \
  inline constexpr auto &TVX_##p##scalConj = qm::l2c::scalConj<C>;                               \
  inline constexpr auto &TVX_##p##axpbyConj_a1_bX =                                              \
      qm::l2c::axpbyConjVariant<C, qm::l2c::ConjVariant::a1_bX>;                                 \
  inline constexpr auto &TVX_##p##axpbyConj_a1_bXi0 =                                            \
      qm::l2c::axpbyConjVariant<C, qm::l2c::ConjVariant::a1_bXi0>;                               \
  inline constexpr auto &TVX_##p##axpbyConj_aX_bX =                                              \
      qm::l2c::axpbyConjVariant<C, qm::l2c::ConjVariant::aX_bX>;                                 \
  inline constexpr auto &TVX_##p##axpbyConj_aX_bXi0 =                                            \
      qm::l2c::axpbyConjVariant<C, qm::l2c::ConjVariant::aX_bXi0>;                               \
  inline constexpr auto &TVX_##p##axpbyConj_aXi0_bX =                                            \
      qm::l2c::axpbyConjVariant<C, qm::l2c::ConjVariant::aXi0_bX>;                               \
  inline constexpr auto &TVX_##p##axpbyConj_aXi0_bXi0 =                                          \
      qm::l2c::axpbyConjVariant<C, qm::l2c::ConjVariant::aXi0_bXi0>;
QM_CONJ_MEMBERS(c, qm::ccomplex)
QM_CONJ_MEMBERS(z, qm::zcomplex)
#undef QM_CONJ_MEMBERS
