// Euclidean norms.
#include <cmath>

#include "level1/elem.h"
#include "level1/sse.h"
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
  if (reinterpret_cast<std::uintptr_t>(x) & 7) s = sq(lo++);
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
  return s + sse::Simd<double>::hsum(P);
}

float snrm2(int N, const float *X, int incX) {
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

// One pass with power-of-two scaling: every scaled element stays at most
// 2^256, the limit climbing by 2^256 whenever an element exceeds it.
double dnrm2(int N, const double *X, int incX) {
  if (incX < 1 || N < 1) return 0.0;
  const idx n = N, inc = incX;
  const double up = 0x1p256, down512 = 0x1p-512, down256 = 0x1p-256;
  double sum = 0, in_scale = 0x1p768, out_scale = 0x1p-768, limit = 0x1p-512;
  for (idx i = 0; i < n; ++i) {
    const double a = std::fabs(ld(X + i * inc));
    while (a > limit) {
      out_scale = limit;
      limit = limit * up;
      sum = sum * down512;
      in_scale = in_scale * down256;
    }
    const double t = a * in_scale;
    sum = sum + t * t;
  }
  return std::sqrt(sum) * out_scale;
}

}  // namespace
}  // namespace qm::l1

using namespace qm::l1;

QM_API float cblas_snrm2(const int N, const float *X, const int incX) { return snrm2(N, X, incX); }
QM_API double cblas_dnrm2(const int N, const double *X, const int incX) {
  return dnrm2(N, X, incX);
}
