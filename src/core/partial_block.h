// The products of the C blocks that are short in M or N, from split panels
// of depth K (split_layout.h), into the interleaved complex C:
//   IBNBmm (mr, K, pA, pB, beta, C, ldc)      bottom block, mr x NB
//   MBJBmm (nr, K, pA, pB, beta, C, ldc)      right-hand block, NB x nr
//   IBJBmm (mr, nr, K, pA, pB, beta, C, ldc)  corner block, mr x nr
// C := A·B + beta·C with a real beta, compared exactly with 0 and 1. The
// first full depth block applies beta (through the cleanup's b0 product
// when it is 0), every later one adds, the K remainder last. The K cleanup
// reads C whatever beta is, so where it runs first on a zero beta the
// block is cleared before it: a zero beta never lets the old C through.
#pragma once

#include "common/defs.h"
#include "core/precision.h"

namespace qm::core {

template <class T>
void IBNBmm(int mr, int K, const real_t<T> *pA, const real_t<T> *pB, real_t<T> beta, T *C, int ldc);
template <class T>
void MBJBmm(int nr, int K, const real_t<T> *pA, const real_t<T> *pB, real_t<T> beta, T *C, int ldc);
template <class T>
void IBJBmm(int mr, int nr, int K, const real_t<T> *pA, const real_t<T> *pB, real_t<T> beta, T *C, int ldc);

}  // namespace qm::core

inline constexpr auto &TVX_cIBNBmm = qm::core::IBNBmm<qm::ccomplex>;
inline constexpr auto &TVX_cMBJBmm = qm::core::MBJBmm<qm::ccomplex>;
inline constexpr auto &TVX_cIBJBmm = qm::core::IBJBmm<qm::ccomplex>;
inline constexpr auto &TVX_zIBNBmm = qm::core::IBNBmm<qm::zcomplex>;
inline constexpr auto &TVX_zMBJBmm = qm::core::MBJBmm<qm::zcomplex>;
inline constexpr auto &TVX_zIBJBmm = qm::core::IBJBmm<qm::zcomplex>;
