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
#include "common/prefetch.h"
#include "level1/vector.h"
#include "level2/gemv.h"
#include "simd/sse3.h"

namespace qm::l2 {
namespace {

using F = simd::Simd<simd::Baseline, float>;

// Each column is a short stream (one block of rows); fetching ahead hides
// the start of every stream.
constexpr std::uintptr_t kPrefetchBytes = 512;

// Products of rows q..q+3 of four columns, transposed: r[k] holds row q+k.
inline void block_products(const float *const *a, idx q, F::V xv, F::V r[4]) {
  F::V p0 = F::mul(F::loadu(a[0] + q), xv);
  F::V p1 = F::mul(F::loadu(a[1] + q), xv);
  F::V p2 = F::mul(F::loadu(a[2] + q), xv);
  F::V p3 = F::mul(F::loadu(a[3] + q), xv);
  F::transpose4(p0, p1, p2, p3);
  r[0] = p0;
  r[1] = p1;
  r[2] = p2;
  r[3] = p3;
}

inline F::V add4(F::V s, const F::V r[4]) {
  return F::add(F::add(F::add(F::add(s, r[0]), r[1]), r[2]), r[3]);
}

// G groups of four columns over N >= 10 rows. The groups' sums are
// independent; taking several at once only hides the add latency.
template <Sc B, int G>
void column_groups(int N, const float *A, idx ld, const float *X, float beta, float *Y) {
  const float *a[G][4];
  F::V lo[G], hi[G];
  for (int g = 0; g < G; ++g) {
    for (int c = 0; c < 4; ++c) a[g][c] = A + (4 * g + c) * ld;
    const float *y = Y + 4 * g;
    lo[g] = F::zero();
    hi[g] = F::set(start_value<B>(y[0], beta), start_value<B>(y[1], beta),
                   start_value<B>(y[2], beta), start_value<B>(y[3], beta));
  }
  const idx n = N, n16 = n - n % 16;
  idx q = 0;
  if (n >= 32) {
    for (; q + 16 <= n16 - 16; q += 16) {
      const F::V x0 = F::loadu(X + q), x4 = F::loadu(X + q + 4);
      const F::V x8 = F::loadu(X + q + 8), x12 = F::loadu(X + q + 12);
      for (int g = 0; g < G; ++g) {
        for (int c = 0; c < 4; ++c) prefetch_t0(a[g][c] + q, kPrefetchBytes);
        F::V r[4];
        block_products(a[g], q + 8, x8, r);
        hi[g] = add4(hi[g], r);
        block_products(a[g], q + 12, x12, r);
        hi[g] = add4(hi[g], r);
        block_products(a[g], q, x0, r);
        lo[g] = add4(lo[g], r);
        block_products(a[g], q + 4, x4, r);
        lo[g] = add4(lo[g], r);
      }
    }
  }
  // Pairs: first row to lo, second to hi.
  for (; q + 4 <= n; q += 4) {
    const F::V xv = F::loadu(X + q);
    for (int g = 0; g < G; ++g) {
      F::V r[4];
      block_products(a[g], q, xv, r);
      lo[g] = F::add(lo[g], r[0]);
      hi[g] = F::add(hi[g], r[1]);
      lo[g] = F::add(lo[g], r[2]);
      hi[g] = F::add(hi[g], r[3]);
    }
  }
  for (int k = 0; q < n; ++q, ++k) {
    const F::V xq = F::splat(X[q]);
    for (int g = 0; g < G; ++g) {
      const F::V p = F::mul(F::set(a[g][0][q], a[g][1][q], a[g][2][q], a[g][3][q]), xq);
      if (k % 2 == 0 && q + 1 < n) lo[g] = F::add(lo[g], p);
      else hi[g] = F::add(hi[g], p);  // the second of a pair, or a last unpaired row
    }
  }
  for (int g = 0; g < G; ++g) F::storeu(Y + 4 * g, F::add(lo[g], hi[g]));
}

template <Sc B>
void gemv_t(int M, int N, const float *A, int lda, const float *X, float beta, float *Y) {
  if (M <= 0) return;
  const idx m = M, ld = lda;
  if (N < 10) {
    if (N == 1) {
      if constexpr (B == Sc::Zero) TVX_scpsc(M, X[0], A, lda, Y, 1);
      else if constexpr (B == Sc::One) TVX_saxpy(M, X[0], A, lda, Y, 1);
      else TVX_saxpby(M, X[0], A, lda, beta, Y, 1);
      return;
    }
    for (idx j = 0; j < m; ++j) {
      const float *a = A + j * ld;
      if (N >= 2 && N <= 8) {
        float s;
        int i;
        if constexpr (B == Sc::Gen) {
          s = beta * Y[j];
          i = 0;
        } else {
          s = a[0] * X[0];
          i = 1;
        }
        for (; i < N; ++i) s = s + a[i] * X[i];
        if constexpr (B == Sc::One) s = s + Y[j];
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
  idx j = 0;
  for (; j + 8 <= m4; j += 8) {
    // The first lines of the next eight columns, while these are summed.
    for (int c = 8; c < 16; ++c) {
      prefetch_t0(A + (j + c) * ld, 0);
      prefetch_t0(A + (j + c) * ld, 64);
    }
    column_groups<B, 2>(N, A + j * ld, ld, X, beta, Y + j);
  }
  for (; j < m4; j += 4) column_groups<B, 1>(N, A + j * ld, ld, X, beta, Y + j);
  for (j = m4; j < m; ++j) {
    const float d = TVX_sdot(N, X, 1, A + j * ld, 1);
    Y[j] = with_dot<B>(Y[j], beta, d);
  }
}

}  // namespace
}  // namespace qm::l2

using qm::Sc;
using qm::l2::gemv_t;

QM_GEMV_ENTRY(TVX_sgemvT_a1_x1_b0_y1, float, gemv_t<Sc::Zero>)
QM_GEMV_ENTRY(TVX_sgemvT_a1_x1_b1_y1, float, gemv_t<Sc::One>)
QM_GEMV_ENTRY(TVX_sgemvT_a1_x1_bX_y1, float, gemv_t<Sc::Gen>)
