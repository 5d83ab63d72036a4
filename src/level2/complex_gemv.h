// Complex GEMV: the drivers TVX_cgemv, TVX_zgemv and their 19 kernels per
// precision.
//
// Shapes: M is the length of y and N that of x. TA 111 (N) and 114
// (conjugate, no transpose) take an M x N array; 112 (T) and 113 (C, the
// conjugate transpose) an array stored N x M, y[j] from column j. Kernels
// take alpha as one and both strides as one whatever is passed:
//  - N, S: y := A*x + beta*y, column 0 through axpby (b0: y not read; b1:
//    a plain axpy, so y is never multiplied by 1+0i), the other columns by
//    axpy, in column order; the beta members differ only in that column 0;
//  - Nc: the same with conj(A), through the conjugating routines: column 0
//    by axpbyConj (b1: axpyConj), the other columns by axpyConj;
//  - T, C: y[j] := s + sum_i op(A(i,j))*x[i], summed in increasing i from s
//    in one pair of real accumulators; s is 0 (b0, y not read), y[j] (b1),
//    beta*y[j] (bX) or (Re beta*Re y, Re beta*Im y) (bXi0).
#pragma once

#include "level2/complex_ops.h"
#include "platform/workspace.h"

namespace qm::l2c {

enum class Fam { N, Nc, S, T, C };

template <class C>
void gemv(int TA, int M, int N, const C *alpha, const C *A, int lda, const C *X, int incX,
          const C *beta, C *Y, int incY);

// Buffers taken in advance for the driver's staging (as the real
// GemvWork): x needs N + 32/sizeof(C) elements beside the 32-byte slack
// below its aligned start, y M elements. With incX and incY 1 a call
// stages at most one of them, so there one buffer may serve as both.
template <class C> struct GemvWork {
  platform::Aligned<C> x, y;
};

// That one buffer for calls with unit strides and M, N at most n (free it
// through x.raw). Refused: reported as the driver reports its staging, and
// empty.
template <class C>
GemvWork<C> gemv_unit_work(idx n);

// The driver with a status: false when a staging buffer could not be had
// (reported, y untouched). With work, its buffers stand in for allocations.
template <class C>
bool gemv_status(int TA, int M, int N, const C *alpha, const C *A, int lda, const C *X, int incX,
                 const C *beta, C *Y, int incY, const GemvWork<C> *work);

template <class C, Fam F, Beta B>
void gemv_kernel(int M, int N, const C *alpha, const C *A, int lda, const C *X, int incX,
                 const C *beta, C *Y, int incY);

}  // namespace qm::l2c

inline constexpr auto &TVX_cgemv = qm::l2c::gemv<qm::ccomplex>;
inline constexpr auto &TVX_zgemv = qm::l2c::gemv<qm::zcomplex>;

#define QM_GEMV_MEMBER(p, Ty, F, B, b) \
  inline constexpr auto &TVX_##p##gemv##F##_a1_x1_##b##_y1 = \
      qm::l2c::gemv_kernel<Ty, qm::l2c::Fam::F, qm::l2c::Beta::B>;
#define QM_GEMV_FAMILY(p, Ty, F)            \
  QM_GEMV_MEMBER(p, Ty, F, zero, b0)        \
  QM_GEMV_MEMBER(p, Ty, F, one, b1)         \
  QM_GEMV_MEMBER(p, Ty, F, any, bX)
#define QM_GEMV_MEMBERS(p, Ty)                                 \
  QM_GEMV_FAMILY(p, Ty, N) QM_GEMV_MEMBER(p, Ty, N, real, bXi0)   \
  QM_GEMV_FAMILY(p, Ty, Nc) QM_GEMV_MEMBER(p, Ty, Nc, real, bXi0) \
  QM_GEMV_FAMILY(p, Ty, S)                                       \
  QM_GEMV_FAMILY(p, Ty, T) QM_GEMV_MEMBER(p, Ty, T, real, bXi0)   \
  QM_GEMV_FAMILY(p, Ty, C) QM_GEMV_MEMBER(p, Ty, C, real, bXi0)
QM_GEMV_MEMBERS(c, qm::ccomplex)
QM_GEMV_MEMBERS(z, qm::zcomplex)
#undef QM_GEMV_MEMBERS
#undef QM_GEMV_FAMILY
#undef QM_GEMV_MEMBER
