// Dot products: float, double, and float vectors accumulated in double.
// Each path adds its terms in a fixed order, so a result is reproducible
// bit for bit for the same path.
#include "kernels/vector_contract.h"
#include "level1/baseline.h"
#include "level1/elem.h"
#include "simd/sse3.h"
#include <quelmor/level1_real.h>

namespace qm::l1 {
namespace {

// One sum in element order; a zero stride is applied as it stands.
template <class Acc, class T> Acc dot_elements(idx n, const T *x, idx incX, const T *y, idx incY) {
  Acc s = 0;
  if (n < 1) return s;
  idx ox = first_offset(n, incX), oy = first_offset(n, incY);
  for (idx i = 0; i < n; ++i, ox += incX, oy += incY)
    s = s + static_cast<Acc>(ld(x + ox)) * static_cast<Acc>(ld(y + oy));
  return s;
}

// Strided: elements at even positions into E, odd ones into O; E + O.
template <class Acc, class T> Acc dot_pairs(idx n, const T *x, idx incX, const T *y, idx incY) {
  auto p = [&](idx i) {
    return static_cast<Acc>(ld(x + first_offset(n, incX) + i * incX)) *
           static_cast<Acc>(ld(y + first_offset(n, incY) + i * incY));
  };
  Acc e = 0, o = 0;
  idx i = 0;
  for (; i + 1 < n; i += 2) e = e + p(i), o = o + p(i + 1);
  if (i < n) e = e + p(i);
  return e + o;
}

// Unit strides, by offset j of y (x at j, or at n-1-j when opposite):
// peeled products into s, then four vector accumulators over blocks from
// the high end, the lowest vector of a block into A; the one to three
// vectors left at the low end into C, highest first.
template <bool kOpposite, class T> T dot_unit(idx n, const T *x, const T *y) {
  using S = simd::Simd<simd::Sse3, T>;
  using V = typename S::V;
  constexpr idx L = S::L;
  auto xat = [&](idx j, idx w) { return kOpposite ? x + (n - j - w) : x + j; };
  auto p1 = [&](idx j) { return ld(xat(j, 1)) * ld(y + j); };
  auto pv = [&](idx j) {
    V xv = S::loadu(xat(j, L));
    if constexpr (kOpposite) xv = S::reverse(xv);
    return xv * S::load(y + j);
  };
  T s = 0;
  idx lo = 0, hi = n;
  while (lo < hi && !aligned16(y + lo)) s = s + p1(lo++);
  while ((hi - lo) % L) s = s + p1(--hi);
  V a = S::zero(), b = a, c = a, d = a;
  while (hi - lo >= 4 * L) {
    hi -= 4 * L;
    a = a + pv(hi), b = b + pv(hi + L), c = c + pv(hi + 2 * L), d = d + pv(hi + 3 * L);
  }
  while (hi > lo) hi -= L, c = c + pv(hi);
  c = c + d, a = a + b, a = a + c;
  return s + S::hsum(a);
}

}  // namespace

namespace base {
template <class T> T dot(int N, const T *X, int incX, const T *Y, int incY) {
  const idx n = N;
  constexpr idx kMin = sizeof(T) == 8 ? 8 : 16;
  if (n >= kMin && elem_aligned<T>(X) && elem_aligned<T>(Y)) {
    switch (classify(incX, incY)) {
      case Pair::same: return dot_unit<false>(n, X, Y);
      case Pair::opposite: return dot_unit<true>(n, X, Y);
      case Pair::strided: return dot_pairs<T>(n, X, idx{incX}, Y, idx{incY});
      case Pair::zero: break;  // the element loop's sum, whatever the length
    }
  }
  return dot_elements<T>(n, X, idx{incX}, Y, idx{incY});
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
    switch (classify(incX, incY)) {
      case Pair::same: return dsdot_unit<false>(n, X, Y);
      case Pair::opposite: return dsdot_unit<true>(n, X, Y);
      case Pair::strided: return dot_pairs<double>(n, X, idx{incX}, Y, idx{incY});
      case Pair::zero: break;
    }
  }
  return dot_elements<double>(n, X, idx{incX}, Y, idx{incY});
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
  return dsdot(N, X, incX, Y, incY);
}
QM_API float cblas_sdsdot(const int N, const float alpha, const float *X, const int incX,
                          const float *Y, const int incY) {
  return static_cast<float>(static_cast<double>(alpha) + dsdot(N, X, incX, Y, incY));
}
