// The real packed general routines: TVX_?gpmv, y := alpha*op(A)*x + beta*y
// on a block inside a packed triangle, with its twelve fixed-scalar entry
// points per precision, and the rank-1 update A := x*y' + A on such a block
// (TVX_?gpr1U/L_a1_x1_yX). Plain loops in the order below; no workspace.
#include "common/unaligned.h"
#include "level1/vector_by_type.h"
#include "level2/kernels.h"
#include "level2/reference.h"
#include "level2/storage.h"

namespace qm::l2 {
namespace {

// y := alpha*block*x + beta*y, the block M x N.
template <class T, bool Upper>
void ref_n(idx M, idx N, T alpha, const T *A, idx lda, const T *X, idx ix, T beta, T *Y, idx iy) {
  // Beta goes in before any column is added, and before the size test, so y is still scaled when N
  // is negative.
  beta_step(M, beta, Y, iy);
  if (N < 1 || M < 1) return;
  for (idx j = 0; j < N; ++j) {
    // A zero in x is not skipped: its column is still multiplied and added, so a NaN or infinity
    // stored there reaches y.
    const T t = ld(X + j * ix) * alpha;
    // Packed columns differ in length, so the start of each is computed from j instead of by
    // adding a fixed stride; within a column the rows are contiguous.
    const T *col = A + packed_at(Upper, lda, 0, j);
    if (iy == 1)  // independent elements: the compiler may take several at once
      for (idx i = 0; i < M; ++i) st(Y + i, ld(col + i) * t + ld(Y + i));
    else
      for (idx i = 0; i < M; ++i) st(Y + i * iy, ld(col + i) * t + ld(Y + i * iy));
  }
}

// y := alpha*block'*x + beta*y, the block stored N x M.
template <class T, bool Upper>
void ref_t(idx M, idx N, T alpha, const T *A, idx lda, const T *X, idx ix, T beta, T *Y, idx iy) {
  // M counts the columns of the stored block here and N its rows: with M = 2 and N = 3, two
  // columns give two sums of three products.
  for (idx j = 0; j < M; ++j) {
    const T *col = A + packed_at(Upper, lda, 0, j);
    T s = T(0);
    for (idx i = 0; i < N; ++i) s = s + ld(col + i) * ld(X + i * ix);
    // Alpha multiplies the finished sum, whereas ref_n folds it into x[j] first, so the two can
    // round differently.
    finish_dot(s, alpha, beta, Y + j * iy);
  }
}

// Settles the cases that need no product, then picks one of four loops by triangle and transpose.
// M is the length of y and N that of x in both directions.
template <class T>
void gpmv(int Uplo, int TA, int M, int N, T alpha, const T *A, int lda, const T *X, int incX,
          T beta, T *Y, int incY) {
  if (M == 0 || N == 0) return;
  // With alpha zero neither A nor x is read, and beta of one leaves y untouched.
  if (alpha == T(0)) {
    if (beta != T(1)) vec::scal(M, beta, Y, incY);
    return;
  }
  const bool plain = TA == CblasNoTrans || TA == CblasConjNoTrans;
  // Any Uplo other than CblasUpper takes the lower layout, and any TA that is not one of the two
  // plain values takes the transposed loop.
  auto run = Uplo == CblasUpper ? (plain ? ref_n<T, true> : ref_t<T, true>)
                                : (plain ? ref_n<T, false> : ref_t<T, false>);
  run(M, N, alpha, A, lda, X, incX, beta, Y, incY);
}

enum class Fix { zero, one, caller };
// Alpha and both strides are unnamed because they are ignored: whatever the caller passes, the
// product runs with alpha 1 and unit strides. Beta is read only for Fix::caller.
template <class T, int Uplo, int TA, Fix F>
void entry(int M, int N, T, const T *A, int lda, const T *X, int, T beta, T *Y, int) {
  const T b = F == Fix::zero ? T(0) : F == Fix::one ? T(1) : beta;
  gpmv<T>(Uplo, TA, M, N, T(1), A, lda, X, 1, b, Y, 1);
}

// A := alpha*x*y' + A on an M x N packed block; x has M elements, y N.
template <class T>
void refgpr(int Uplo, int M, int N, T alpha, const T *X, int incX, const T *Y, int incY, T *A,
            int lda) {
  // A zero alpha leaves A untouched, even where x or y holds a NaN.
  if (M == 0 || N == 0 || alpha == T(0)) return;
  if (N < 1 || M < 1) return;
  const bool upper = Uplo != CblasLower;
  const idx ix = incX, iy = incY;
  for (idx j = 0; j < N; ++j) {
    // One factor serves the whole column: with alpha 2 and y[j] = 3, column j gains 6 times x.
    const T t = ld(Y + j * iy) * alpha;
    T *col = A + packed_at(upper, lda, 0, j);
    if (ix == 1)
      for (idx i = 0; i < M; ++i) st(col + i, ld(X + i) * t + ld(col + i));
    else
      for (idx i = 0; i < M; ++i) st(col + i, ld(X + i * ix) * t + ld(col + i));
  }
}

// Fixes alpha and the stride of x at 1 but honours incY, as the yX in the entry names says.
template <class T, int Uplo>
void gpr1(int M, int N, T, const T *X, int, const T *Y, int incY, T *A, int lda) {
  if (M == 0 || N == 0) return;
  refgpr<T>(Uplo, M, N, T(1), X, 1, Y, incY, A, lda);
}

}  // namespace
}  // namespace qm::l2

using qm::l2::Fix;

void TVX_sgpmv(int Uplo, int TA, int M, int N, float alpha, const float *A, int lda,
               const float *X, int incX, float beta, float *Y, int incY) {
  qm::l2::gpmv(Uplo, TA, M, N, alpha, A, lda, X, incX, beta, Y, incY);
}
void TVX_dgpmv(int Uplo, int TA, int M, int N, double alpha, const double *A, int lda,
               const double *X, int incX, double beta, double *Y, int incY) {
  qm::l2::gpmv(Uplo, TA, M, N, alpha, A, lda, X, incX, beta, Y, incY);
}

// The body names M, N, alpha and the others, so the parameters declared by QM_GPMV_ENTRY_DECL must
// keep those names.
#define QM_GPMV_ENTRY(p, E, c, U, TA, b, F)                                          \
  QM_GPMV_ENTRY_DECL(TVX_##p##gpmv##c##_a1_x1_##b##_y1, E) {                         \
    qm::l2::entry<E, U, TA, F>(M, N, alpha, A, lda, X, incX, beta, Y, incY);         \
  }
#define QM_GPMV_CASE(p, E, c, U, TA)                 \
  QM_GPMV_ENTRY(p, E, c, U, TA, b0, Fix::zero)       \
  QM_GPMV_ENTRY(p, E, c, U, TA, b1, Fix::one)        \
  QM_GPMV_ENTRY(p, E, c, U, TA, bX, Fix::caller)
// Triangle and transpose are paired by hand with the letters in the name: UT with b0 gives
// TVX_sgpmvUT_a1_x1_b0_y1, which must be built from CblasUpper and CblasTrans.
#define QM_GPMV_ALL(p, E)                                  \
  QM_GPMV_CASE(p, E, UN, CblasUpper, CblasNoTrans)         \
  QM_GPMV_CASE(p, E, UT, CblasUpper, CblasTrans)           \
  QM_GPMV_CASE(p, E, LN, CblasLower, CblasNoTrans)         \
  QM_GPMV_CASE(p, E, LT, CblasLower, CblasTrans)
QM_GPMV_ALL(s, float)
QM_GPMV_ALL(d, double)

#define QM_GPR1(p, E, c, U)                                                                 \
  void TVX_##p##gpr1##c##_a1_x1_yX(int M, int N, E alpha, const E *X, int incX, const E *Y,   \
                                   int incY, E *A, int lda) {                                 \
    qm::l2::gpr1<E, U>(M, N, alpha, X, incX, Y, incY, A, lda);                                \
  }
QM_GPR1(s, float, U, CblasUpper)
QM_GPR1(s, float, L, CblasLower)
QM_GPR1(d, double, U, CblasUpper)
QM_GPR1(d, double, L, CblasLower)
