// Euclidean norms.
#include <cmath>

#include "common/scaled_ssq.h"
#include "kernels/vector_contract.h"
#include "level1/baseline.h"
#include "level1/elem.h"
#include "simd/sse3.h"
#include <quelmor/level1_real.h>

namespace qm::l1 {
namespace {

// Squares of floats neither overflow nor underflow in double: no scaling.
// Unit stride: the first square alone when x is not 8-byte aligned, last
// squares until a multiple of four remain, then four at a time from the
// high end, j and j+1 into P, j+2 and j+3 into Q.
double ssq_unit(idx n, const float *x) {
  auto sq = [&](idx j) {
    const double v = ld(x + j);
    return v * v;
  };
  double s = 0;
  idx lo = 0, hi = n;
  if (!aligned_to(x, 8)) s = sq(lo++);
  while ((hi - lo) % 4) s = s + sq(--hi);
  __m128d P = _mm_setzero_pd(), Q = P;
  while (hi - lo >= 4) {
    hi -= 4;
    const __m128 v = _mm_loadu_ps(x + hi);
    const __m128d v0 = _mm_cvtps_pd(v), v1 = _mm_cvtps_pd(_mm_movehl_ps(v, v));
    P = P + v0 * v0;
    Q = Q + v1 * v1;
  }
  P = P + Q;
  return s + simd::Simd<simd::Sse3, double>::hsum(P);
}

}  // namespace

namespace base {
template <> float nrm2(int N, const float *X, int incX) {
  if (incX < 1 || N < 1) return 0.0f;
  const idx n = N, inc = incX;
  double s = 0;
  if (inc == 1 && n >= 8 && elem_aligned<float>(X)) {
    s = ssq_unit(n, X);
  } else {
    for (idx i = 0; i < n; ++i) {
      const double v = ld(X + i * inc);
      s = s + v * v;
    }
  }
  return static_cast<float>(std::sqrt(s));
}

template <> double nrm2(int N, const double *X, int incX) {
  if (incX < 1 || N < 1) return 0.0;
  const idx n = N, inc = incX;
  ScaledSsq st;
  // Four elements at a time: when none exceeds the limit, the scale stays
  // and the squares are formed as vectors; the additions keep element order.
  idx i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128d v0, v1;
    if (inc == 1) {
      v0 = _mm_loadu_pd(X + i), v1 = _mm_loadu_pd(X + i + 2);
    } else {
      v0 = _mm_set_pd(ld(X + (i + 1) * inc), ld(X + i * inc));
      v1 = _mm_set_pd(ld(X + (i + 3) * inc), ld(X + (i + 2) * inc));
    }
    v0 = simd::Simd<simd::Sse3, double>::abs(v0), v1 = simd::Simd<simd::Sse3, double>::abs(v1);
    const __m128d lim = _mm_set1_pd(st.limit);
    if (_mm_movemask_pd(_mm_or_pd(_mm_cmpgt_pd(v0, lim), _mm_cmpgt_pd(v1, lim)))) {
      st.add(v0[0]), st.add(v0[1]), st.add(v1[0]), st.add(v1[1]);
      continue;
    }
    const __m128d s = _mm_set1_pd(st.in_scale), t0 = v0 * s, t1 = v1 * s;
    const __m128d q0 = t0 * t0, q1 = t1 * t1;
    st.sum = st.sum + q0[0];
    st.sum = st.sum + q0[1];
    st.sum = st.sum + q1[0];
    st.sum = st.sum + q1[1];
  }
  for (; i < n; ++i) st.add(std::fabs(ld(X + i * inc)));
  return st.norm();
}
}  // namespace base
}  // namespace qm::l1

using namespace qm::l1;

QM_API float cblas_snrm2(const int N, const float *X, const int incX) {
  return qm::kernels::vector_set<float>().nrm2(N, X, incX);
}
QM_API double cblas_dnrm2(const int N, const double *X, const int incX) {
  return qm::kernels::vector_set<double>().nrm2(N, X, incX);
}
