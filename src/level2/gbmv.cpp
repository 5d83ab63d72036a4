// The real general band product TVX_?gbmv, y := alpha*op(A)*x + beta*y, its
// reference loops and the six fixed-scalar entry points per precision.
// Plain loops, one element at a time, in the order below; no workspace.
#include <algorithm>

#include "level1/vector_by_type.h"
#include "level2/kernels.h"
#include "level2/reference.h"
#include "level2/storage.h"

namespace qm::l2 {
namespace {

// Column sweep over the stored M x N band.
template <class T>
void ref_n(idx M, idx N, idx KL, idx KU, T alpha, const T *A, idx ld, const T *X, idx ix, T beta,
           T *Y, idx iy) {
  beta_step(M, beta, Y, iy);
  for (idx j = 0; j < N; ++j) {
    const T t = X[j * ix] * alpha;
    const idx lo = std::max<idx>(0, j - KU), hi = std::min(M - 1, j + KL);
    const T *a = A + band_at(ld, KU, 0, j);
    // Elements of y are independent: a unit stride lets the compiler take
    // several at once, each still a[i]*t + y[i].
    if (iy == 1)
      for (idx i = lo; i <= hi; ++i) Y[i] = a[i] * t + Y[i];
    else
      for (idx i = lo; i <= hi; ++i) Y[i * iy] = a[i] * t + Y[i * iy];
  }
}

// Dot products over the stored N x M band, one per element of y, each
// summed in increasing row order. Four elements whose rows the band reaches
// in full run side by side: four independent sums, the same order in each.
template <class T>
void ref_t(idx M, idx N, idx KL, idx KU, T alpha, const T *A, idx ld, const T *X, idx ix, T beta,
           T *Y, idx iy) {
  const idx L = KL + KU + 1;
  for (idx j = 0; j < M;) {
    if (j >= KU && j + 3 < M && j + 3 + KL <= N - 1) {
      const T *a = A + j * ld;
      const T *x = X + (j - KU) * ix;
      T s0 = T(0), s1 = T(0), s2 = T(0), s3 = T(0);
      for (idx r = 0; r < L; ++r) {
        s0 = s0 + a[r] * x[r * ix];
        s1 = s1 + a[ld + r] * x[(r + 1) * ix];
        s2 = s2 + a[2 * ld + r] * x[(r + 2) * ix];
        s3 = s3 + a[3 * ld + r] * x[(r + 3) * ix];
      }
      finish_dot(s0, alpha, beta, Y + j * iy);
      finish_dot(s1, alpha, beta, Y + (j + 1) * iy);
      finish_dot(s2, alpha, beta, Y + (j + 2) * iy);
      finish_dot(s3, alpha, beta, Y + (j + 3) * iy);
      j += 4;
      continue;
    }
    const idx lo = std::max<idx>(0, j - KU), hi = std::min(N - 1, j + KL);
    const T *a = A + band_at(ld, KU, 0, j);
    T s = T(0);
    for (idx i = lo; i <= hi; ++i) s = s + a[i] * X[i * ix];
    finish_dot(s, alpha, beta, Y + j * iy);
    ++j;
  }
}

template <class T>
void gbmv(int TA, int M, int N, int KL, int KU, T alpha, const T *A, int lda, const T *X, int incX,
          T beta, T *Y, int incY) {
  if (M == 0 || N == 0) return;
  if (alpha == T(0)) {
    if (beta != T(1)) vec::scal(M, beta, Y, incY);
    return;
  }
  if (TA == CblasNoTrans || TA == CblasConjNoTrans)
    ref_n<T>(M, N, KL, KU, alpha, A, lda, X, incX, beta, Y, incY);
  else
    ref_t<T>(M, N, KL, KU, alpha, A, lda, X, incX, beta, Y, incY);
}

// The fixed-scalar entries: alpha 1, unit strides, beta fixed or the caller's.
enum class Fix { zero, one, caller };
template <class T, int TA, Fix F>
void entry(int M, int N, int KL, int KU, T, const T *A, int lda, const T *X, int, T beta, T *Y,
           int) {
  const T b = F == Fix::zero ? T(0) : F == Fix::one ? T(1) : beta;
  gbmv<T>(TA, M, N, KL, KU, T(1), A, lda, X, 1, b, Y, 1);
}

}  // namespace
}  // namespace qm::l2

using qm::l2::Fix;

void TVX_sgbmv(int TA, int M, int N, int KL, int KU, float alpha, const float *A, int lda,
               const float *X, int incX, float beta, float *Y, int incY) {
  qm::l2::gbmv(TA, M, N, KL, KU, alpha, A, lda, X, incX, beta, Y, incY);
}
void TVX_dgbmv(int TA, int M, int N, int KL, int KU, double alpha, const double *A, int lda,
               const double *X, int incX, double beta, double *Y, int incY) {
  qm::l2::gbmv(TA, M, N, KL, KU, alpha, A, lda, X, incX, beta, Y, incY);
}

#define QM_GBMV_ENTRY(p, E, c, TA, b, F)                                                   \
  QM_GBMV_ENTRY_DECL(TVX_##p##gbmv##c##_a1_x1_##b##_y1, E) {                               \
    qm::l2::entry<E, TA, F>(M, N, KL, KU, alpha, A, lda, X, incX, beta, Y, incY);          \
  }
#define QM_GBMV_ENTRIES(p, E)                             \
  QM_GBMV_ENTRY(p, E, N, CblasNoTrans, b0, Fix::zero)     \
  QM_GBMV_ENTRY(p, E, N, CblasNoTrans, b1, Fix::one)      \
  QM_GBMV_ENTRY(p, E, N, CblasNoTrans, bX, Fix::caller)   \
  QM_GBMV_ENTRY(p, E, T, CblasTrans, b0, Fix::zero)       \
  QM_GBMV_ENTRY(p, E, T, CblasTrans, b1, Fix::one)        \
  QM_GBMV_ENTRY(p, E, T, CblasTrans, bX, Fix::caller)
QM_GBMV_ENTRIES(s, float)
QM_GBMV_ENTRIES(d, double)
