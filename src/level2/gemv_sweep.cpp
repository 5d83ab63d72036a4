// Column-sweep GEMV kernels y := A*x + beta*y: TVX_sgemvN_*, TVX_sgemvS_*
// (the same routine) and TVX_dgemvS_*, one design in two widths.
//
// Assumptions: unit strides, alpha 1, any element alignment (unaligned
// loads and stores only). y is swept once per group of four columns; in
// the vector rows each element is (y + (p0 + p1)) + (p2 + p3), in the
// leftover rows ((((p0 + p1) + p2) + p3) + y), pj = a(i,j)*x[j].
#include "level2/gemv.h"
#include "level2/simd.h"

namespace qm::l2 {
namespace {

template <class T, Beta B>
void col_sweep(int M, int N, const T *A, int lda, const T *X, T beta, T *Y) {
  using S = Vec<T>;
  using V = typename S::V;
  constexpr int L = S::lanes;
  const idx m = M, ld = lda;

  if constexpr (B == Beta::zero) {
    idx i = 0;
    for (; i + L <= m; i += L) S::store(Y + i, S::zero());
    for (; i < m; ++i) Y[i] = T(0);
  } else if constexpr (B == Beta::any) {
    for (idx i = 0; i < m; ++i) Y[i] = Y[i] * beta;
  }
  if (m <= 0) return;

  const idx mv = m - m % (2 * L);  // rows done two vectors per step
  const idx n4 = N - N % 4;
  for (idx j = 0; j < n4; j += 4) {
    const T *a0 = A + j * ld, *a1 = a0 + ld, *a2 = a1 + ld, *a3 = a2 + ld;
    const T x0 = X[j], x1 = X[j + 1], x2 = X[j + 2], x3 = X[j + 3];
    const V v0 = S::set1(x0), v1 = S::set1(x1), v2 = S::set1(x2), v3 = S::set1(x3);
    for (idx i = 0; i < mv; i += 2 * L) {
      for (idx h = i; h < i + 2 * L; h += L) {
        const V p01 = S::add(S::mul(S::load(a0 + h), v0), S::mul(S::load(a1 + h), v1));
        const V p23 = S::add(S::mul(S::load(a2 + h), v2), S::mul(S::load(a3 + h), v3));
        S::store(Y + h, S::add(S::add(S::load(Y + h), p01), p23));
      }
    }
    for (idx i = mv; i < m; ++i)
      Y[i] = (((a0[i] * x0 + a1[i] * x1) + a2[i] * x2) + a3[i] * x3) + Y[i];
  }
  for (idx j = n4; j < N; ++j) {
    const T *a = A + j * ld;
    const T xj = X[j];
    const V vj = S::set1(xj);
    idx i = 0;
    for (; i + L <= m; i += L) S::store(Y + i, S::add(S::mul(S::load(a + i), vj), S::load(Y + i)));
    for (; i < m; ++i) Y[i] = a[i] * xj + Y[i];
  }
}

}  // namespace
}  // namespace qm::l2

using qm::l2::Beta;
using qm::l2::col_sweep;

#define QM_SWEEP(name, T, B)                                                                  \
  void name(int M, int N, T, const T *A, int lda, const T *X, int, T beta, T *Y, int) {       \
    col_sweep<T, B>(M, N, A, lda, X, beta, Y);                                                \
  }
QM_SWEEP(TVX_sgemvN_a1_x1_b0_y1, float, Beta::zero)
QM_SWEEP(TVX_sgemvN_a1_x1_b1_y1, float, Beta::one)
QM_SWEEP(TVX_sgemvN_a1_x1_bX_y1, float, Beta::any)
QM_SWEEP(TVX_sgemvS_a1_x1_b0_y1, float, Beta::zero)
QM_SWEEP(TVX_sgemvS_a1_x1_b1_y1, float, Beta::one)
QM_SWEEP(TVX_sgemvS_a1_x1_bX_y1, float, Beta::any)
QM_SWEEP(TVX_dgemvS_a1_x1_b0_y1, double, Beta::zero)
QM_SWEEP(TVX_dgemvS_a1_x1_b1_y1, double, Beta::one)
QM_SWEEP(TVX_dgemvS_a1_x1_bX_y1, double, Beta::any)
#undef QM_SWEEP
