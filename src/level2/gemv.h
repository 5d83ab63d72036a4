// Internal real GEMV and GER routines: drivers and kernels.
//
// Shapes: M is the length of y and N that of x. For the N and S kernels A
// is M x N; for the T kernels A is stored N x M and y[j] comes from column j.
// Kernels take alpha as 1 and both strides as 1; only the bX members read
// beta, and b0 members never read y.
#pragma once

#include "common/defs.h"
#include "common/scalar_class.h"
#include "kernels/vector_contract.h"
#include "platform/workspace.h"

// Drivers: y := alpha*op(A)*x + beta*y; TA 111 or 114 plain, else transposed.
void TVX_sgemv(int TA, int M, int N, float alpha, const float *A, int lda, const float *X,
               int incX, float beta, float *Y, int incY);
void TVX_dgemv(int TA, int M, int N, double alpha, const double *A, int lda, const double *X,
               int incX, double beta, double *Y, int incY);

#define QM_GEMV_KERNEL(name, T)                                                              \
  void name(int M, int N, T alpha, const T *A, int lda, const T *X, int incX, T beta, T *Y, \
            int incY)
QM_GEMV_KERNEL(TVX_sgemvN_a1_x1_b0_y1, float);
QM_GEMV_KERNEL(TVX_sgemvN_a1_x1_b1_y1, float);
QM_GEMV_KERNEL(TVX_sgemvN_a1_x1_bX_y1, float);
QM_GEMV_KERNEL(TVX_sgemvS_a1_x1_b0_y1, float);
QM_GEMV_KERNEL(TVX_sgemvS_a1_x1_b1_y1, float);
QM_GEMV_KERNEL(TVX_sgemvS_a1_x1_bX_y1, float);
QM_GEMV_KERNEL(TVX_sgemvT_a1_x1_b0_y1, float);
QM_GEMV_KERNEL(TVX_sgemvT_a1_x1_b1_y1, float);
QM_GEMV_KERNEL(TVX_sgemvT_a1_x1_bX_y1, float);
QM_GEMV_KERNEL(TVX_dgemvN_a1_x1_b0_y1, double);
QM_GEMV_KERNEL(TVX_dgemvN_a1_x1_b1_y1, double);
QM_GEMV_KERNEL(TVX_dgemvN_a1_x1_bX_y1, double);
QM_GEMV_KERNEL(TVX_dgemvS_a1_x1_b0_y1, double);
QM_GEMV_KERNEL(TVX_dgemvS_a1_x1_b1_y1, double);
QM_GEMV_KERNEL(TVX_dgemvS_a1_x1_bX_y1, double);
QM_GEMV_KERNEL(TVX_dgemvT_a1_x1_b0_y1, double);
QM_GEMV_KERNEL(TVX_dgemvT_a1_x1_b1_y1, double);
QM_GEMV_KERNEL(TVX_dgemvT_a1_x1_bX_y1, double);
#undef QM_GEMV_KERNEL

// A := alpha*x*y' + A, column-major M x N.
void TVX_sger(int M, int N, float alpha, const float *X, int incX, const float *Y, int incY,
              float *A, int lda);
// A(i,j) := y[j]*x[i] + A(i,j); alpha and incX taken as 1, incY honoured, N >= 1.
void TVX_sger1_a1_x1_yX(int M, int N, float alpha, const float *X, int incX, const float *Y,
                        int incY, float *A, int lda);
void TVX_dger1_a1_x1_yX(int M, int N, double alpha, const double *X, int incX, const double *Y,
                        int incY, double *A, int lda);

namespace qm::l2 {

// Buffers taken in advance for the GEMV driver's staging, so that a caller
// in the middle of a computation (a triangular solve) cannot lose its
// workspace half-way: x needs N + 32/sizeof(T) elements (beside the
// 32-byte slack below the aligned start), y M elements.
template <class T> struct GemvWork {
  platform::Aligned<T> x, y;
};

// The GEMV driver with a status: false when a buffer could not be had
// (reported, y untouched). With work, its buffers stand in for allocations.
bool gemv_status(int TA, int M, int N, float alpha, const float *A, int lda, const float *X,
                 int incX, float beta, float *Y, int incY, const GemvWork<float> *work);
bool gemv_status(int TA, int M, int N, double alpha, const double *A, int lda, const double *X,
                 int incX, double beta, double *Y, int incY, const GemvWork<double> *work);

// The kernels' beta classes are Sc::Zero (b0), Sc::One (b1) and Sc::Gen
// (bX, any beta).

// Where a kernel's sum for one element of y starts.
template <Sc B, class T>
T start_value(T y, T beta) {
  if constexpr (B == Sc::Zero) return T(0);
  else if constexpr (B == Sc::One) return y;
  else return beta * y;
}

// An element of y finished with a dot product d: d, y + d or beta*y + d.
template <Sc B, class T>
T with_dot(T y, T beta, T d) {
  if constexpr (B == Sc::Zero) return d;
  else if constexpr (B == Sc::One) return y + d;
  else return beta * y + d;
}

}  // namespace qm::l2

// Defines a named kernel as a thin wrapper of body(M, N, A, lda, X, beta, Y),
// dropping the arguments the kernels do not read.
#define QM_GEMV_ENTRY(name, T, body)                                                       \
  void name(int M, int N, T, const T *A, int lda, const T *X, int, T beta, T *Y, int) {   \
    body(M, N, A, lda, X, beta, Y);                                                         \
  }
