// The real general band product TVX_?gbmv, y := alpha*op(A)*x + beta*y, its
// reference loops and the six fixed-scalar entry points per precision.
// Plain loops, one element at a time, in the order below; no workspace. A
// wide set's band kernels take the unit-stride calls of TVX_?gbmv itself;
// the fixed-scalar entries and gbmv_loops stay the baseline's.
#include "common/unaligned.h"
#include <algorithm>

#include "kernels/vector_contract.h"
#include "level1/vector_by_type.h"
#include "level2/kernels.h"
#include "level2/reference.h"
#include "level2/storage.h"

namespace qm::l2 {
namespace {

// Four columns j..j+3 in one sweep of y (unit stride): each element still
// takes the columns that reach it one after the other, in column order.
// Row limits grow by at most one from a column to the next, so the rows
// all four reach form one run, fed to the compiler as a plain loop.
template <class T>
void four_columns(idx j, idx M, idx KL, idx KU, const T *A, idx lda, const T t[4], T *Y) {
  idx lo[4], hi[4];
  const T *a[4];
  for (int c = 0; c < 4; ++c) {
    lo[c] = std::max<idx>(0, j + c - KU), hi[c] = std::min(M - 1, j + c + KL);
    a[c] = A + band_at(lda, KU, 0, j + c);
  }
  auto one_row = [&](idx i) {
    T y = ld(Y + i);
    for (int c = 0; c < 4; ++c)
      if (lo[c] <= i && i <= hi[c]) y = ld(a[c] + i) * t[c] + y;
    st(Y + i, y);
  };
  const idx mid_lo = lo[3], mid_hi = hi[0];
  idx i = lo[0];
  for (; i < mid_lo && i <= hi[3]; ++i) one_row(i);
  for (; i <= mid_hi; ++i) {
    T y = ld(Y + i);
    y = ld(a[0] + i) * t[0] + y;
    y = ld(a[1] + i) * t[1] + y;
    y = ld(a[2] + i) * t[2] + y;
    y = ld(a[3] + i) * t[3] + y;
    st(Y + i, y);
  }
  for (; i <= hi[3]; ++i) one_row(i);
}

// Column sweep over the stored M x N band: y[i] := a(i,j)*t + y[i] for the
// columns in order, t = x[j]*alpha.
template <class T>
void ref_n(idx M, idx N, idx KL, idx KU, T alpha, const T *A, idx lda, const T *X, idx ix, T beta,
           T *Y, idx iy) {
  beta_step(M, beta, Y, iy);
  idx j = 0;
  if (iy == 1)
    for (; j + 4 <= N && j + 3 - KU <= M - 1; j += 4) {
      const T t[4] = {ld(X + j * ix) * alpha, ld(X + (j + 1) * ix) * alpha,
                      ld(X + (j + 2) * ix) * alpha, ld(X + (j + 3) * ix) * alpha};
      four_columns(j, M, KL, KU, A, lda, t, Y);
    }
  for (; j < N; ++j) {
    const T t = ld(X + j * ix) * alpha;
    const idx lo = std::max<idx>(0, j - KU), hi = std::min(M - 1, j + KL);
    const T *a = A + band_at(lda, KU, 0, j);
    for (idx i = lo; i <= hi; ++i) st(Y + i * iy, ld(a + i) * t + ld(Y + i * iy));
  }
}

// G dot products of elements j..j+G-1 whose rows the band reaches in full:
// G independent sums side by side, each in increasing row order.
template <class T, int G>
void side_by_side(idx j, idx L, idx KU, T alpha, const T *A, idx lda, const T *X, idx ix, T beta,
                  T *Y, idx iy) {
  const T *a = A + j * lda;
  const T *x = X + (j - KU) * ix;
  T s[G];
  for (int g = 0; g < G; ++g) s[g] = T(0);
  for (idx r = 0; r < L; ++r)
    for (int g = 0; g < G; ++g) s[g] = s[g] + ld(a + g * lda + r) * ld(x + (r + g) * ix);
  for (int g = 0; g < G; ++g) finish_dot(s[g], alpha, beta, Y + (j + g) * iy);
}

// Dot products over the stored N x M band, one per element of y, each
// summed in increasing row order; elements the band reaches in full go
// eight at a time.
template <class T>
void ref_t(idx M, idx N, idx KL, idx KU, T alpha, const T *A, idx lda, const T *X, idx ix, T beta,
           T *Y, idx iy) {
  constexpr int G = 8;
  const idx L = KL + KU + 1;
  for (idx j = 0; j < M;) {
    if (j >= KU && j + G - 1 < M && j + G - 1 + KL <= N - 1) {
      side_by_side<T, G>(j, L, KU, alpha, A, lda, X, ix, beta, Y, iy);
      j += G;
      continue;
    }
    const idx lo = std::max<idx>(0, j - KU), hi = std::min(N - 1, j + KL);
    const T *a = A + band_at(lda, KU, 0, j);
    T s = T(0);
    for (idx i = lo; i <= hi; ++i) s = s + ld(a + i) * ld(X + i * ix);
    finish_dot(s, alpha, beta, Y + j * iy);
    ++j;
  }
}

template <class T, bool Wide = true>
void gbmv(int TA, int M, int N, int KL, int KU, T alpha, const T *A, int lda, const T *X, int incX,
          T beta, T *Y, int incY) {
  if (M == 0 || N == 0) return;
  if (alpha == T(0)) {
    if (beta != T(1)) vec::scal(M, beta, Y, incY);
    return;
  }
  const bool plain = TA == CblasNoTrans || TA == CblasConjNoTrans;
  if (Wide && incX == 1 && incY == 1)
    if (const auto k = kernels::vector_set<T>().gbmv[plain ? 0 : 1]) {
      k(M, N, KL, KU, alpha, A, lda, X, beta, Y);
      return;
    }
  if (plain)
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
  gbmv<T, false>(TA, M, N, KL, KU, T(1), A, lda, X, 1, b, Y, 1);
}

}  // namespace

template <class T>
void gbmv_loops(int TA, int M, int N, int KL, int KU, T alpha, const T *A, int lda, const T *X,
                int incX, T beta, T *Y, int incY) {
  gbmv<T, false>(TA, M, N, KL, KU, alpha, A, lda, X, incX, beta, Y, incY);
}
template void gbmv_loops<float>(int, int, int, int, int, float, const float *, int, const float *, int, float,
                                float *, int);
template void gbmv_loops<double>(int, int, int, int, int, double, const double *, int, const double *, int,
                                 double, double *, int);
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
