// Dot products: float, double, and float vectors accumulated in double.
// Each path adds its terms in a fixed order, so a result is reproducible
// bit for bit for the same path.
#include "kernels/sse3/dot.h"
#include "kernels/vector_contract.h"
#include "level1/baseline.h"
#include "level1/elem.h"
#include "simd/sse3.h"
#include <quelmor/level1_real.h>

namespace qm::l1 {

using sse3::dot_elements;
using sse3::dot_pairs;

namespace base {
template <class T> T dot(int N, const T *X, int incX, const T *Y, int incY) {
  return sse3::dot<T>(N, X, incX, Y, incY);
}
template float dot(int, const float *, int, const float *, int);
template double dot(int, const double *, int, const double *, int);
}  // namespace base

namespace {

// Unit strides in double: an odd last element alone into s, then blocks of
// four from the high end, elements j, j+1 into P and j+2, j+3 into Q; two
// left at the low end go into P.
template <bool kOpposite> double dsdot_unit(idx n, const float *x, const float *y) {
  using S = simd::Simd<simd::Sse3, double>;
  auto xat = [&](idx j, idx w) { return kOpposite ? x + (n - j - w) : x + j; };
  double s = 0;
  idx hi = n;
  if (n % 2) --hi, s = static_cast<double>(ld(xat(hi, 1))) * static_cast<double>(ld(y + hi));
  __m128d P = S::zero(), Q = P;
  while (hi >= 4) {
    hi -= 4;
    __m128 xv = _mm_loadu_ps(xat(hi, 4)), yv = _mm_loadu_ps(y + hi);
    if constexpr (kOpposite) xv = simd::Simd<simd::Sse3, float>::reverse(xv);
    P = P + _mm_cvtps_pd(xv) * _mm_cvtps_pd(yv);
    Q = Q + _mm_cvtps_pd(_mm_movehl_ps(xv, xv)) * _mm_cvtps_pd(_mm_movehl_ps(yv, yv));
  }
  if (hi == 2) {
    __m128d xv = simd::Simd<simd::Sse3, double>::widen2(xat(0, 2));
    if constexpr (kOpposite) xv = S::reverse(xv);
    P = P + xv * simd::Simd<simd::Sse3, double>::widen2(y);
  }
  P = P + Q;
  return s + S::hsum(P);
}

double dsdot(int N, const float *X, int incX, const float *Y, int incY) {
  const idx n = N;
  if (n >= 8) {
    switch (stride_pair(incX, incY)) {
      case Pair::same: return dsdot_unit<false>(n, X, Y);
      case Pair::opposite: return dsdot_unit<true>(n, X, Y);
      case Pair::strided: return dot_pairs<double>(n, X, idx{incX}, Y, idx{incY});
      case Pair::zero: break;
    }
  }
  return dot_elements<double>(n, X, idx{incX}, Y, idx{incY});
}

// A wide set's own sum when it has one, else the baseline's.
double dsdot_in_use(int N, const float *X, int incX, const float *Y, int incY) {
  if (const auto f = qm::kernels::vector_set<float>().dsdot) return f(N, X, incX, Y, incY);
  return dsdot(N, X, incX, Y, incY);
}

}  // namespace
}  // namespace qm::l1

using namespace qm::l1;

QM_API float cblas_sdot(const int N, const float *X, const int incX, const float *Y,
                        const int incY) {
  return qm::kernels::vector_set<float>().dot(N, X, incX, Y, incY);
}
QM_API double cblas_ddot(const int N, const double *X, const int incX, const double *Y,
                         const int incY) {
  return qm::kernels::vector_set<double>().dot(N, X, incX, Y, incY);
}
QM_API double cblas_dsdot(const int N, const float *X, const int incX, const float *Y,
                          const int incY) {
  return dsdot_in_use(N, X, incX, Y, incY);
}
QM_API float cblas_sdsdot(const int N, const float alpha, const float *X, const int incX,
                          const float *Y, const int incY) {
  return static_cast<float>(static_cast<double>(alpha) + dsdot_in_use(N, X, incX, Y, incY));
}
