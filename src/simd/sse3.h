// The SSE2/SSE3 baseline: 16-byte vectors of float, double and the two
// complex precisions. Arithmetic of the real forms may also use the
// compilers' operators on __m128/__m128d, which act lane by lane exactly as
// the scalar operators do on one element.
#pragma once

#include <emmintrin.h>
#include <pmmintrin.h>

#include <cstring>
#include <type_traits>

#include "common/defs.h"
#include "simd/isa.h"

namespace qm::simd {

template <>
struct Simd<Sse3, double> {
  using V = __m128d;
  static constexpr int L = 2;
  static V load(const double *p) { return _mm_load_pd(p); }
  static V loadu(const double *p) { return _mm_loadu_pd(p); }
  static void store(double *p, V v) { _mm_store_pd(p, v); }
  static void storeu(double *p, V v) { _mm_storeu_pd(p, v); }
  static V splat(double a) { return _mm_set1_pd(a); }
  static V zero() { return _mm_setzero_pd(); }
  // Lane 0 = a, lane 1 = b.
  static V set(double a, double b) { return _mm_setr_pd(a, b); }
  static V add(V a, V b) { return _mm_add_pd(a, b); }
  static V mul(V a, V b) { return _mm_mul_pd(a, b); }
  // (a0, b0) and (a1, b1).
  static V unpacklo(V a, V b) { return _mm_unpacklo_pd(a, b); }
  static V unpackhi(V a, V b) { return _mm_unpackhi_pd(a, b); }
  // (a0, b1): lane 0 of a with lane 1 of b.
  static V low_high(V a, V b) { return _mm_shuffle_pd(a, b, 2); }
  static double low(V v) { return _mm_cvtsd_f64(v); }
  static double high(V v) { return _mm_cvtsd_f64(_mm_unpackhi_pd(v, v)); }
  static V reverse(V v) { return _mm_shuffle_pd(v, v, 1); }
  static V abs(V v) { return _mm_and_pd(v, _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffffLL))); }
  // maxpd keeps its second operand when the first is NaN.
  static V max(V x, V m) { return _mm_max_pd(x, m); }
  static double lane(V v, int i) { return v[i]; }
  // Horizontal sum in the fixed order lane 1 + lane 0.
  static double hsum(V a) { return a[1] + a[0]; }
  static double hmax(V a) { return a[0] > a[1] ? a[0] : a[1]; }
  // Two floats widened to doubles, from any address.
  static V widen2(const float *p) {
    double d;
    std::memcpy(&d, p, sizeof d);
    return _mm_cvtps_pd(_mm_castpd_ps(_mm_set_sd(d)));
  }
};

template <>
struct Simd<Sse3, float> {
  using V = __m128;
  static constexpr int L = 4;
  static V load(const float *p) { return _mm_load_ps(p); }
  static V loadu(const float *p) { return _mm_loadu_ps(p); }
  static void store(float *p, V v) { _mm_store_ps(p, v); }
  static void storeu(float *p, V v) { _mm_storeu_ps(p, v); }
  static V splat(float a) { return _mm_set1_ps(a); }
  static V zero() { return _mm_setzero_ps(); }
  // Lanes 0..3 = a, b, c, d.
  static V set(float a, float b, float c, float d) { return _mm_setr_ps(a, b, c, d); }
  static V add(V a, V b) { return _mm_add_ps(a, b); }
  static V mul(V a, V b) { return _mm_mul_ps(a, b); }
  // Rows r0..r3 of a 4x4 block become its columns.
  static void transpose4(V &r0, V &r1, V &r2, V &r3) { _MM_TRANSPOSE4_PS(r0, r1, r2, r3); }
  static void transpose(V *r) { transpose4(r[0], r[1], r[2], r[3]); }  // r[0..L)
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

// Single complex: two elements per register, real parts in lanes 0 and 2;
// a lone element sits in the low half with zeros above.
template <>
struct Simd<Sse3, ccomplex> {
  using R = float;
  using V = __m128;
  static constexpr idx lanes = 2;
  static V zero() { return _mm_setzero_ps(); }
  static V load1(const ccomplex *p) {
    double d;
    std::memcpy(&d, p, sizeof d);
    return _mm_castpd_ps(_mm_set_sd(d));
  }
  static void store1(ccomplex *p, V v) {
    const double d = _mm_cvtsd_f64(_mm_castps_pd(v));
    std::memcpy(p, &d, sizeof d);
  }
  static V load(const ccomplex *p) { return _mm_loadu_ps(reinterpret_cast<const float *>(p)); }
  static void store(ccomplex *p, V v) { _mm_storeu_ps(reinterpret_cast<float *>(p), v); }
  // 16-byte aligned forms, which the compiler may fold into arithmetic.
  static V load_aligned(const ccomplex *p) { return _mm_load_ps(reinterpret_cast<const float *>(p)); }
  static void store_aligned(ccomplex *p, V v) { _mm_store_ps(reinterpret_cast<float *>(p), v); }
  // Lane moves by pshufd: one instruction that also copies, where a
  // shufps on the register itself needs a move first.
  // Exchanges the two elements of a register.
  static V reverse(V v) { return _mm_castsi128_ps(_mm_shuffle_epi32(_mm_castps_si128(v), 0x4E)); }
  // Exchanges real and imaginary part within each element.
  static V swap_parts(V v) { return _mm_castsi128_ps(_mm_shuffle_epi32(_mm_castps_si128(v), 0xB1)); }
  static V splat(R re, R im) { return _mm_setr_ps(re, im, re, im); }
  static V mul(V a, V b) { return _mm_mul_ps(a, b); }
  static V add(V a, V b) { return _mm_add_ps(a, b); }
  static V sub(V a, V b) { return _mm_sub_ps(a, b); }
  static V max(V a, V b) { return _mm_max_ps(a, b); }
  static V abs(V v) { return _mm_and_ps(v, _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff))); }
  // Adds the partial sums of the two element positions into the low element.
  static V fold(V v) { return _mm_add_ps(v, _mm_movehl_ps(v, v)); }
  static R re(V v) { return _mm_cvtss_f32(v); }
  static R im(V v) { return _mm_cvtss_f32(_mm_shuffle_ps(v, v, 1)); }
  // |re| + |im| of two elements, in the low lanes of the first and second
  // element position (lanes 0 and 2), and of one element (lane 0, 2 zero).
  static V magnitudes(const ccomplex *p0, const ccomplex *p1) {
    const V a = abs(_mm_movelh_ps(load1(p0), load1(p1)));
    return add(a, swap_parts(a));
  }
  static V magnitude(const ccomplex *p0) {
    const V a = abs(load1(p0));
    return add(a, swap_parts(a));
  }
  static R larger_position(V m) { return re(_mm_max_ps(m, _mm_movehl_ps(m, m))); }
};

// Double complex: one element per register.
template <>
struct Simd<Sse3, zcomplex> {
  using R = double;
  using V = __m128d;
  static constexpr idx lanes = 1;
  static V zero() { return _mm_setzero_pd(); }
  static V load1(const zcomplex *p) { return _mm_loadu_pd(reinterpret_cast<const double *>(p)); }
  static void store1(zcomplex *p, V v) { _mm_storeu_pd(reinterpret_cast<double *>(p), v); }
  static V load(const zcomplex *p) { return load1(p); }
  static void store(zcomplex *p, V v) { store1(p, v); }
  static V load_aligned(const zcomplex *p) { return _mm_load_pd(reinterpret_cast<const double *>(p)); }
  static void store_aligned(zcomplex *p, V v) { _mm_store_pd(reinterpret_cast<double *>(p), v); }
  static V reverse(V v) { return v; }
  static V swap_parts(V v) { return _mm_castsi128_pd(_mm_shuffle_epi32(_mm_castpd_si128(v), 0x4E)); }
  static V splat(R re, R im) { return _mm_setr_pd(re, im); }
  static V mul(V a, V b) { return _mm_mul_pd(a, b); }
  static V add(V a, V b) { return _mm_add_pd(a, b); }
  static V sub(V a, V b) { return _mm_sub_pd(a, b); }
  static V max(V a, V b) { return _mm_max_pd(a, b); }
  static V abs(V v) { return _mm_and_pd(v, _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffffLL))); }
  static V fold(V v) { return v; }
  static R re(V v) { return _mm_cvtsd_f64(v); }
  static R im(V v) { return _mm_cvtsd_f64(_mm_unpackhi_pd(v, v)); }
  // |re| + |im| of the first element in lane 0 and of the second in lane 1.
  static V magnitudes(const zcomplex *p0, const zcomplex *p1) {
    const V a0 = abs(load1(p0)), a1 = abs(load1(p1));
    return add(_mm_unpacklo_pd(a0, a1), _mm_unpackhi_pd(a0, a1));
  }
  static V magnitude(const zcomplex *p0) {
    const V a = abs(load1(p0));
    return _mm_move_sd(zero(), add(a, swap_parts(a)));
  }
  static R larger_position(V m) { return re(_mm_max_sd(m, _mm_unpackhi_pd(m, m))); }
};

}  // namespace qm::simd

namespace qm::simd::sse3 {

// A scalar as operand of U: itself when U is the scalar type, else splat.
template <class U, class T>
inline U bc(T a) {
  if constexpr (std::is_same_v<U, T>) return a;
  else return Simd<Sse3, T>::splat(a);
}

}  // namespace qm::simd::sse3
