// 16-byte SSE/SSE2 vectors of float and double behind one interface, so a
// Level 1 family is written once over the element type. Arithmetic uses the
// compilers' operators on __m128/__m128d, which act lane by lane exactly as
// the scalar operators do on one element.
#pragma once

#include <emmintrin.h>

#include <cstring>
#include <type_traits>

namespace qm::sse {

template <class T> struct Simd;

template <> struct Simd<double> {
  using V = __m128d;
  static constexpr int L = 2;
  static V load(const double *p) { return _mm_load_pd(p); }
  static V loadu(const double *p) { return _mm_loadu_pd(p); }
  static void store(double *p, V v) { _mm_store_pd(p, v); }
  static void storeu(double *p, V v) { _mm_storeu_pd(p, v); }
  static V splat(double a) { return _mm_set1_pd(a); }
  static V zero() { return _mm_setzero_pd(); }
  static V reverse(V v) { return _mm_shuffle_pd(v, v, 1); }
  static V abs(V v) { return _mm_and_pd(v, _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffffLL))); }
  // maxpd keeps its second operand when the first is NaN.
  static V max(V x, V m) { return _mm_max_pd(x, m); }
  static double lane(V v, int i) { return v[i]; }
  // Horizontal sum in the fixed order lane 1 + lane 0.
  static double hsum(V a) { return a[1] + a[0]; }
  static double hmax(V a) { return a[0] > a[1] ? a[0] : a[1]; }
};

template <> struct Simd<float> {
  using V = __m128;
  static constexpr int L = 4;
  static V load(const float *p) { return _mm_load_ps(p); }
  static V loadu(const float *p) { return _mm_loadu_ps(p); }
  static void store(float *p, V v) { _mm_store_ps(p, v); }
  static void storeu(float *p, V v) { _mm_storeu_ps(p, v); }
  static V splat(float a) { return _mm_set1_ps(a); }
  static V zero() { return _mm_setzero_ps(); }
  static V reverse(V v) { return _mm_shuffle_ps(v, v, 0x1B); }
  static V abs(V v) { return _mm_and_ps(v, _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff))); }
  static V max(V x, V m) { return _mm_max_ps(x, m); }
  static float lane(V v, int i) { return v[i]; }
  // (lane 3 + lane 1) + (lane 2 + lane 0).
  static float hsum(V a) {
    const float t0 = a[2] + a[0], t1 = a[3] + a[1];
    return t1 + t0;
  }
  static float hmax(V a) {
    const V m = _mm_max_ps(a, _mm_movehl_ps(a, a));
    const float m0 = m[0], m1 = m[1];
    return m0 > m1 ? m0 : m1;
  }
};

// A scalar as operand of U: itself when U is the scalar type, else splat.
template <class U, class T> inline U bc(T a) {
  if constexpr (std::is_same_v<U, T>) return a;
  else return Simd<T>::splat(a);
}

// Two floats widened to doubles, from any address.
inline __m128d widen2(const float *p) {
  double d;
  std::memcpy(&d, p, sizeof d);
  return _mm_cvtps_pd(_mm_castpd_ps(_mm_set_sd(d)));
}

}  // namespace qm::sse
