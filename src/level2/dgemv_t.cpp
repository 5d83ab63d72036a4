// Double-precision dot-product GEMV kernels y := A'*x + beta*y
// (TVX_dgemvT_*), A stored N x M, y[j] from column j.
//
// Assumptions: unit strides, alpha 1, elements at any 4-byte boundary. Columns go in pairs;
// each column's sum starts at its start value and adds the products one row
// at a time in increasing order; an odd last column goes through TVX_ddot.
// Several pairs share one pass over x (their sums are independent, so the
// results are those of one pair at a time) to hide the add latency.
#include "common/prefetch.h"
#include "common/unaligned.h"
#include "level1/vector.h"
#include "level2/gemv.h"
#include "simd/sse3.h"

namespace qm::l2 {
namespace {

using S = simd::Simd<simd::Baseline, double>;

// P pairs of columns (2P columns from A, ld apart) over N rows.
template <Sc B, int P>
void column_pairs(int N, const double *A, idx ld, const double *X, double beta, double *Y) {
  S::V acc[P];
  const double *c[2 * P];
  for (int p = 0; p < P; ++p) {
    acc[p] = S::set(start_value<B>(qm::ld(Y + 2 * p), beta),
                    start_value<B>(qm::ld(Y + 2 * p + 1), beta));
    c[2 * p] = A + (2 * p) * ld;
    c[2 * p + 1] = c[2 * p] + ld;
  }
  const idx n = N, n16 = n - n % 16;
  idx i = 0;
  if (n >= 32) {
    for (; i + 16 <= n16 - 16; i += 16) {
      // Two lines a column per 16 rows, kept in every level: the symmetric
      // products read the same piece again at once through the S kernel.
      for (int k = 0; k < 2 * P; ++k) {
        prefetch_t0(c[k] + i, 256);
        prefetch_t0(c[k] + i, 320);
      }
      for (idx r = i; r < i + 16; r += 2) {
        const S::V xv = S::loadu(X + r);
        for (int p = 0; p < P; ++p) {
          const S::V u = S::mul(S::loadu(c[2 * p] + r), xv);
          const S::V w = S::mul(S::loadu(c[2 * p + 1] + r), xv);
          acc[p] = S::add(S::add(acc[p], S::unpacklo(u, w)), S::unpackhi(u, w));
        }
      }
    }
  }
  for (; i + 2 <= n; i += 2) {
    const S::V xv = S::loadu(X + i);
    for (int p = 0; p < P; ++p) {
      const S::V u = S::mul(S::loadu(c[2 * p] + i), xv);
      const S::V w = S::mul(S::loadu(c[2 * p + 1] + i), xv);
      acc[p] = S::add(S::add(acc[p], S::unpacklo(u, w)), S::unpackhi(u, w));
    }
  }
  if (i < n) {
    const S::V xv = S::splat(qm::ld(X + i));
    for (int p = 0; p < P; ++p)
      acc[p] = S::add(acc[p], S::mul(S::set(qm::ld(c[2 * p] + i), qm::ld(c[2 * p + 1] + i)), xv));
  }
  for (int p = 0; p < P; ++p) S::storeu(Y + 2 * p, acc[p]);
}

template <Sc B>
void gemv_t(int M, int N, const double *A, int lda, const double *X, double beta, double *Y) {
  if (M <= 0) return;
  const idx m = M, ld = lda, m2 = m - m % 2;
  idx j = 0;
  for (; j + 8 <= m2; j += 8) column_pairs<B, 4>(N, A + j * ld, ld, X, beta, Y + j);
  // Four columns (the symmetric products' strips) in one pass: two chains
  // of adds in flight instead of one.
  if (j + 4 <= m2) {
    column_pairs<B, 2>(N, A + j * ld, ld, X, beta, Y + j);
    j += 4;
  }
  for (; j < m2; j += 2) column_pairs<B, 1>(N, A + j * ld, ld, X, beta, Y + j);
  if (m2 < m) {
    const double d = TVX_ddot(N, X, 1, A + j * ld, 1);
    qm::st(Y + j, with_dot<B>(qm::ld(Y + j), beta, d));
  }
}

}  // namespace
}  // namespace qm::l2

using qm::Sc;
using qm::l2::gemv_t;

QM_GEMV_ENTRY(TVX_dgemvT_a1_x1_b0_y1, double, gemv_t<Sc::Zero>)
QM_GEMV_ENTRY(TVX_dgemvT_a1_x1_b1_y1, double, gemv_t<Sc::One>)
QM_GEMV_ENTRY(TVX_dgemvT_a1_x1_bX_y1, double, gemv_t<Sc::Gen>)
