// The row-product and row-sum kernels of cblas_dgemv.
//
// Row products: each row keeps an even-column and an odd-column sum in the
// two lanes of one vector, two columns per step; an odd last column goes to
// the even sum; y_i := (even + odd)*alpha + y_i*beta. Rows eight, four,
// two, then one at a time (the grouping only shares the loads of x).
//
// Row sums: rows two at a time with s0 = alpha*x_i, s1 = alpha*x_(i+1),
// y_j := (a(i,j)*s0 + y_j) + a(i+1,j)*s1; a last odd row adds a(i,j)*s0.
// Two or four pairs of rows may share one sweep of y: each element still sees the
// pairs one after the other.
//
// The variants differ only in how x, y and A are loaded. Elements may lie
// at any 4-byte boundary: single elements go through memcpy loads and
// stores, pairs through unaligned loads unless the variant checked them.
#include "level2/dgemv_rows.h"

#include "common/defs.h"
#include "common/prefetch.h"
#include "common/unaligned.h"
#include "simd/sse3.h"

namespace qm::l2 {
namespace {

using S = simd::Simd<simd::Baseline, double>;

constexpr std::uintptr_t kAhead = 512;

template <bool Aligned>
S::V load_pair(const double *p) {
  if constexpr (Aligned) return S::load(p);
  else return S::loadu(p);
}

template <bool XStrided, bool AAligned, int R>
void row_block(idx cols, const double *A, idx ld, const double *X, idx ix, double *Y, idx iy,
               double alpha, double beta) {
  S::V acc[R];
  for (int r = 0; r < R; ++r) acc[r] = S::zero();
  const idx c2 = cols - cols % 2;
  for (idx j = 0; j < c2; j += 2) {
    S::V xv;
    if constexpr (XStrided) xv = S::set(qm::ld(X + j * ix), qm::ld(X + (j + 1) * ix));
    else xv = S::loadu(X + j);
    for (int r = 0; r < R; ++r)
      acc[r] = S::add(acc[r], S::mul(load_pair<AAligned>(A + r * ld + j), xv));
  }
  for (int r = 0; r < R; ++r) {
    double even = S::low(acc[r]);
    const double odd = S::high(acc[r]);
    if (c2 < cols) even = even + qm::ld(A + r * ld + c2) * qm::ld(X + c2 * ix);
    double *y = Y + r * iy;
    qm::st(y, (even + odd) * alpha + qm::ld(y) * beta);
  }
}

template <bool XStrided, bool AAligned>
void row_products(int rows, int cols, const double *A, int lda, const double *X, int incX,
                  double *Y, int incY, double alpha, double beta) {
  const idx m = rows, ld = lda, ix = XStrided ? incX : 1, iy = incY;
  idx i = 0;
  for (; i + 8 <= m; i += 8)
    row_block<XStrided, AAligned, 8>(cols, A + i * ld, ld, X, ix, Y + i * iy, iy, alpha, beta);
  for (; i + 4 <= m; i += 4)
    row_block<XStrided, AAligned, 4>(cols, A + i * ld, ld, X, ix, Y + i * iy, iy, alpha, beta);
  if (i + 2 <= m) {
    row_block<XStrided, AAligned, 2>(cols, A + i * ld, ld, X, ix, Y + i * iy, iy, alpha, beta);
    i += 2;
  }
  if (i < m) row_block<XStrided, AAligned, 1>(cols, A + i * ld, ld, X, ix, Y + i * iy, iy, alpha, beta);
}

// P consecutive pairs of rows (a[0..2P-1]) added into y in one sweep.
template <bool YStrided, bool YAligned, bool AAligned, int P>
void pair_sweep(idx cols, const double *const a[], const double s[], double *Y, idx iy) {
  idx j = 0;
  if constexpr (!YStrided) {
    S::V sv[2 * P];
    for (int k = 0; k < 2 * P; ++k) sv[k] = S::splat(s[k]);
    auto step = [&](idx jj) {
      S::V y = load_pair<YAligned>(Y + jj);
      for (int p = 0; p < P; ++p)
        y = S::add(S::add(S::mul(load_pair<AAligned>(a[2 * p] + jj), sv[2 * p]), y),
                   S::mul(load_pair<AAligned>(a[2 * p + 1] + jj), sv[2 * p + 1]));
      if constexpr (YAligned) S::store(Y + jj, y);
      else S::storeu(Y + jj, y);
    };
    // One cache line of every row per pass, fetched ahead of the sweep.
    for (; j + 8 <= cols; j += 8) {
      for (int k = 0; k < 2 * P; ++k) prefetch_t0(a[k] + j, kAhead);
      step(j);
      step(j + 2);
      step(j + 4);
      step(j + 6);
    }
    for (; j + 4 <= cols; j += 4) {
      step(j);
      step(j + 2);
    }
    if (j + 2 <= cols) {
      step(j);
      j += 2;
    }
  }
  for (; j < cols; ++j) {
    double y = qm::ld(Y + j * iy);
    for (int p = 0; p < P; ++p)
      y = (qm::ld(a[2 * p] + j) * s[2 * p] + y) + qm::ld(a[2 * p + 1] + j) * s[2 * p + 1];
    qm::st(Y + j * iy, y);
  }
}

template <bool YStrided, bool YAligned, bool AAligned>
void row_sums(int rows, int cols, const double *A, int lda, const double *X, int incX, double *Y,
              int incY, double alpha) {
  const idx m = rows, n = cols, ld = lda, ix = incX, iy = YStrided ? incY : 1;
  idx i = 0;
  for (; i + 8 <= m; i += 8) {
    const double *a[8];
    double s[8];
    for (int k = 0; k < 8; ++k) {
      a[k] = A + (i + k) * ld;
      s[k] = alpha * qm::ld(X + (i + k) * ix);
    }
    pair_sweep<YStrided, YAligned, AAligned, 4>(n, a, s, Y, iy);
  }
  for (; i + 4 <= m; i += 4) {
    const double *a[4] = {A + i * ld, A + (i + 1) * ld, A + (i + 2) * ld, A + (i + 3) * ld};
    const double s[4] = {alpha * qm::ld(X + i * ix), alpha * qm::ld(X + (i + 1) * ix),
                         alpha * qm::ld(X + (i + 2) * ix), alpha * qm::ld(X + (i + 3) * ix)};
    pair_sweep<YStrided, YAligned, AAligned, 2>(n, a, s, Y, iy);
  }
  if (i + 2 <= m) {
    const double *a[2] = {A + i * ld, A + (i + 1) * ld};
    const double s[2] = {alpha * qm::ld(X + i * ix), alpha * qm::ld(X + (i + 1) * ix)};
    pair_sweep<YStrided, YAligned, AAligned, 1>(n, a, s, Y, iy);
    i += 2;
  }
  if (i < m) {
    const double *a = A + i * ld;
    const double s = alpha * qm::ld(X + i * ix);
    for (idx j = 0; j < n; ++j) qm::st(Y + j * iy, qm::ld(Y + j * iy) + qm::ld(a + j) * s);
  }
}

}  // namespace
}  // namespace qm::l2

void dgemv_N_xyStrided(int rows, int cols, const double *A, int lda, const double *X, int incX,
                       double *Y, int incY, double alpha, double beta) {
  qm::l2::row_products<true, false>(rows, cols, A, lda, X, incX, Y, incY, alpha, beta);
}
void dgemv_N_yStrided(int rows, int cols, const double *A, int lda, const double *X, double *Y,
                      int incY, double alpha, double beta) {
  qm::l2::row_products<false, false>(rows, cols, A, lda, X, 1, Y, incY, alpha, beta);
}
void dgemv_N_yStrided_aAligned(int rows, int cols, const double *A, int lda, const double *X,
                               double *Y, int incY, double alpha, double beta) {
  qm::l2::row_products<false, true>(rows, cols, A, lda, X, 1, Y, incY, alpha, beta);
}
void dgemv_T_xyStrided(int rows, int cols, const double *A, int lda, const double *X, int incX,
                       double *Y, int incY, double alpha) {
  qm::l2::row_sums<true, false, false>(rows, cols, A, lda, X, incX, Y, incY, alpha);
}
void dgemv_T_xStrided(int rows, int cols, const double *A, int lda, const double *X, int incX,
                      double *Y, double alpha) {
  qm::l2::row_sums<false, false, false>(rows, cols, A, lda, X, incX, Y, 1, alpha);
}
void dgemv_T_xStrided_yAligned(int rows, int cols, const double *A, int lda, const double *X,
                               int incX, double *Y, double alpha) {
  qm::l2::row_sums<false, true, false>(rows, cols, A, lda, X, incX, Y, 1, alpha);
}
void dgemv_T_xStrided_yaAligned(int rows, int cols, const double *A, int lda, const double *X,
                                int incX, double *Y, double alpha) {
  qm::l2::row_sums<false, true, true>(rows, cols, A, lda, X, incX, Y, 1, alpha);
}
