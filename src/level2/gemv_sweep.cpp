// Column-sweep GEMV kernels y := A*x + beta*y: TVX_sgemvN_*, TVX_sgemvS_*
// (the same routine) and TVX_dgemvS_*, one design in two widths.
//
// Assumptions: unit strides, alpha 1, elements at any 4-byte boundary
// (unaligned loads and stores, memcpy for single elements). y is swept
// once per group of four columns; in the vector rows each element is
// (y + (p0 + p1)) + (p2 + p3), in the leftover rows
// ((((p0 + p1) + p2) + p3) + y), pj = a(i,j)*x[j].
#include "level2/gemv.h"

#include "common/prefetch.h"
#include "common/unaligned.h"
#include "simd/sse3.h"

namespace qm::l2 {
namespace {

template <class T, int G>
void groups(idx m, idx mv, const T *A, idx ld, const T *X, T *Y) {
  using S = simd::Simd<simd::Sse3, T>;
  using V = typename S::V;
  constexpr int L = S::L;
  const T *a[4 * G];
  V xv[4 * G];
  for (int c = 0; c < 4 * G; ++c) {
    a[c] = A + c * ld;
    xv[c] = S::splat(qm::ld(X + c));
  }
  // Each column is a short stream (one block of rows); fetching ahead hides
  // the start of every stream.
  constexpr idx kLine = 64 / sizeof(T);
  for (idx i = 0; i < mv; i += 2 * L) {
    if (i % kLine == 0)
      for (int c = 0; c < 4 * G; ++c) prefetch_t0(a[c] + i, 512);
    for (idx h = i; h < i + 2 * L; h += L) {
      V y = S::loadu(Y + h);
      for (int g = 0; g < G; ++g) {
        const T *const *ag = a + 4 * g;
        const V *xg = xv + 4 * g;
        const V p01 = S::loadu(ag[0] + h) * xg[0] + S::loadu(ag[1] + h) * xg[1];
        const V p23 = S::loadu(ag[2] + h) * xg[2] + S::loadu(ag[3] + h) * xg[3];
        y = (y + p01) + p23;
      }
      S::storeu(Y + h, y);
    }
  }
  for (idx i = mv; i < m; ++i)
    for (int g = 0; g < G; ++g) {
      const T *const *ag = a + 4 * g;
      auto p = [&](int k) { return qm::ld(ag[k] + i) * qm::ld(X + 4 * g + k); };
      qm::st(Y + i, (((p(0) + p(1)) + p(2)) + p(3)) + qm::ld(Y + i));
    }
}

template <class T, Sc B>
void col_sweep(int M, int N, const T *A, int lda, const T *X, T beta, T *Y) {
  using S = simd::Simd<simd::Sse3, T>;
  using V = typename S::V;
  constexpr int L = S::L;
  const idx m = M, ld = lda;

  if constexpr (B == Sc::Zero) {
    idx i = 0;
    for (; i + L <= m; i += L) S::storeu(Y + i, S::zero());
    for (; i < m; ++i) qm::st(Y + i, T(0));
  } else if constexpr (B == Sc::Gen) {
    for (idx i = 0; i < m; ++i) qm::st(Y + i, qm::ld(Y + i) * beta);
  }
  if (m <= 0) return;

  const idx mv = m - m % (2 * L);  // rows done two vectors per step
  const idx n4 = N - N % 4;
  idx j = 0;
  // Two groups share one sweep of y: each element still takes the groups
  // one after the other, so the bits are those of one group per sweep.
  for (; j + 8 <= n4; j += 8) groups<T, 2>(m, mv, A + j * ld, ld, X + j, Y);
  for (; j < n4; j += 4) groups<T, 1>(m, mv, A + j * ld, ld, X + j, Y);
  for (j = n4; j < N; ++j) {
    const T *a = A + j * ld;
    const T xj = qm::ld(X + j);
    const V vj = S::splat(xj);
    idx i = 0;
    for (; i + L <= m; i += L) S::storeu(Y + i, S::loadu(a + i) * vj + S::loadu(Y + i));
    for (; i < m; ++i) qm::st(Y + i, qm::ld(a + i) * xj + qm::ld(Y + i));
  }
}

}  // namespace
}  // namespace qm::l2

using qm::Sc;
using qm::l2::col_sweep;

QM_GEMV_ENTRY(TVX_sgemvN_a1_x1_b0_y1, float, (col_sweep<float, Sc::Zero>))
QM_GEMV_ENTRY(TVX_sgemvN_a1_x1_b1_y1, float, (col_sweep<float, Sc::One>))
QM_GEMV_ENTRY(TVX_sgemvN_a1_x1_bX_y1, float, (col_sweep<float, Sc::Gen>))
QM_GEMV_ENTRY(TVX_sgemvS_a1_x1_b0_y1, float, (col_sweep<float, Sc::Zero>))
QM_GEMV_ENTRY(TVX_sgemvS_a1_x1_b1_y1, float, (col_sweep<float, Sc::One>))
QM_GEMV_ENTRY(TVX_sgemvS_a1_x1_bX_y1, float, (col_sweep<float, Sc::Gen>))
QM_GEMV_ENTRY(TVX_dgemvS_a1_x1_b0_y1, double, (col_sweep<double, Sc::Zero>))
QM_GEMV_ENTRY(TVX_dgemvS_a1_x1_b1_y1, double, (col_sweep<double, Sc::One>))
QM_GEMV_ENTRY(TVX_dgemvS_a1_x1_bX_y1, double, (col_sweep<double, Sc::Gen>))
