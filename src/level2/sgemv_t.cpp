// Single-precision dot-product GEMV kernels y := A'*x + beta*y
// (TVX_sgemvT_*), A stored N x M, y[j] from column j.
//
// Assumptions: unit strides, alpha 1, any alignment. The order is fixed:
// below 10 rows of A a sequential sum per N; from 10 rows on, four columns
// at a time, each with a lo sum (from 0) and a hi sum (from the start
// value), 16-row chunks putting rows 8..15 into hi and 0..7 into lo, the
// last 16 + N%16 rows alternating lo/hi by pairs; y = lo + hi. Lanes are
// columns: products of a 4x4 block are transposed so that each column's
// sum still takes one row at a time.
#include <xmmintrin.h>

#include "level1/vector.h"
#include "level2/gemv.h"

namespace qm::l2 {
namespace {

template <Beta B>
float start_value(float y, float beta) {
  if constexpr (B == Beta::zero) return 0.0f;
  else if constexpr (B == Beta::one) return y;
  else return beta * y;
}

// Products of rows q..q+3 of four columns, transposed: r[k] holds row q+k.
inline void block_products(const float *const a[4], idx q, __m128 xv, __m128 r[4]) {
  __m128 p0 = _mm_mul_ps(_mm_loadu_ps(a[0] + q), xv);
  __m128 p1 = _mm_mul_ps(_mm_loadu_ps(a[1] + q), xv);
  __m128 p2 = _mm_mul_ps(_mm_loadu_ps(a[2] + q), xv);
  __m128 p3 = _mm_mul_ps(_mm_loadu_ps(a[3] + q), xv);
  _MM_TRANSPOSE4_PS(p0, p1, p2, p3);
  r[0] = p0;
  r[1] = p1;
  r[2] = p2;
  r[3] = p3;
}

inline __m128 add4(__m128 s, const __m128 r[4]) {
  return _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_add_ps(s, r[0]), r[1]), r[2]), r[3]);
}

// Four columns j..j+3 over N >= 10 rows.
template <Beta B>
void four_columns(int N, const float *A, idx ld, const float *X, float beta, float *Y) {
  const float *const a[4] = {A, A + ld, A + 2 * ld, A + 3 * ld};
  __m128 lo = _mm_setzero_ps();
  __m128 hi = _mm_setr_ps(start_value<B>(Y[0], beta), start_value<B>(Y[1], beta),
                          start_value<B>(Y[2], beta), start_value<B>(Y[3], beta));
  const idx n = N, n16 = n - n % 16;
  idx q = 0;
  if (n >= 32) {
    for (; q + 16 <= n16 - 16; q += 16) {
      __m128 r[4];
      block_products(a, q + 8, _mm_loadu_ps(X + q + 8), r);
      hi = add4(hi, r);
      block_products(a, q + 12, _mm_loadu_ps(X + q + 12), r);
      hi = add4(hi, r);
      block_products(a, q, _mm_loadu_ps(X + q), r);
      lo = add4(lo, r);
      block_products(a, q + 4, _mm_loadu_ps(X + q + 4), r);
      lo = add4(lo, r);
    }
  }
  // Pairs: first row to lo, second to hi.
  for (; q + 4 <= n; q += 4) {
    __m128 r[4];
    block_products(a, q, _mm_loadu_ps(X + q), r);
    lo = _mm_add_ps(lo, r[0]);
    hi = _mm_add_ps(hi, r[1]);
    lo = _mm_add_ps(lo, r[2]);
    hi = _mm_add_ps(hi, r[3]);
  }
  for (int k = 0; q < n; ++q, ++k) {
    const __m128 p = _mm_mul_ps(_mm_setr_ps(a[0][q], a[1][q], a[2][q], a[3][q]), _mm_set1_ps(X[q]));
    if (k % 2 == 0 && q + 1 < n) lo = _mm_add_ps(lo, p);
    else hi = _mm_add_ps(hi, p);  // the second of a pair, or a last unpaired row
  }
  _mm_storeu_ps(Y, _mm_add_ps(lo, hi));
}

template <Beta B>
void gemv_t(int M, int N, const float *A, int lda, const float *X, float beta, float *Y) {
  if (M <= 0) return;
  const idx m = M, ld = lda;
  if (N < 10) {
    if (N == 1) {
      if constexpr (B == Beta::zero) TVX_scpsc(M, X[0], A, lda, Y, 1);
      else if constexpr (B == Beta::one) TVX_saxpy(M, X[0], A, lda, Y, 1);
      else TVX_saxpby(M, X[0], A, lda, beta, Y, 1);
      return;
    }
    for (idx j = 0; j < m; ++j) {
      const float *a = A + j * ld;
      if (N >= 2 && N <= 8) {
        float s;
        int i;
        if constexpr (B == Beta::any) {
          s = beta * Y[j];
          i = 0;
        } else {
          s = a[0] * X[0];
          i = 1;
        }
        for (; i < N; ++i) s = s + a[i] * X[i];
        if constexpr (B == Beta::one) s = s + Y[j];
        Y[j] = s;
      } else {  // N = 9, or N = 0
        float s = start_value<B>(Y[j], beta);
        for (int i = 0; i < N; ++i) s = s + a[i] * X[i];
        Y[j] = s;
      }
    }
    return;
  }
  const idx m4 = m - m % 4;
  for (idx j = 0; j < m4; j += 4) four_columns<B>(N, A + j * ld, ld, X, beta, Y + j);
  for (idx j = m4; j < m; ++j) {
    const float d = TVX_sdot(N, X, 1, A + j * ld, 1);
    if constexpr (B == Beta::zero) Y[j] = d;
    else if constexpr (B == Beta::one) Y[j] = Y[j] + d;
    else Y[j] = beta * Y[j] + d;
  }
}

}  // namespace
}  // namespace qm::l2

using qm::l2::Beta;

void TVX_sgemvT_a1_x1_b0_y1(int M, int N, float, const float *A, int lda, const float *X, int,
                            float beta, float *Y, int) {
  qm::l2::gemv_t<Beta::zero>(M, N, A, lda, X, beta, Y);
}
void TVX_sgemvT_a1_x1_b1_y1(int M, int N, float, const float *A, int lda, const float *X, int,
                            float beta, float *Y, int) {
  qm::l2::gemv_t<Beta::one>(M, N, A, lda, X, beta, Y);
}
void TVX_sgemvT_a1_x1_bX_y1(int M, int N, float, const float *A, int lda, const float *X, int,
                            float beta, float *Y, int) {
  qm::l2::gemv_t<Beta::any>(M, N, A, lda, X, beta, Y);
}
