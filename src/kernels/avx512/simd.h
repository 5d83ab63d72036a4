// The AVX-512 F, DQ and VL instruction set: its tag, its vectors of float and double,
// and the complex helpers on them (real part in the even lanes). Included
// only by units of this set's object library and by tests built with its
// flags, so no baseline unit sees a wide instruction.
#pragma once

#include <immintrin.h>

#include "simd/isa.h"

namespace qm::simd {

struct Avx512 {
  static constexpr const char *name = "avx512";
};

template <>
struct Simd<Avx512, double> {
  using V = __m512d;
  static constexpr int L = 8;
  static V loadu(const double *p) { return _mm512_loadu_pd(p); }
  static void storeu(double *p, V v) { _mm512_storeu_pd(p, v); }
  static V splat(double a) { return _mm512_set1_pd(a); }
  static V zero() { return _mm512_setzero_pd(); }
  static V add(V a, V b) { return _mm512_add_pd(a, b); }
  static V mul(V a, V b) { return _mm512_mul_pd(a, b); }
  static V div(V a, V b) { return _mm512_div_pd(a, b); }
  static V fma(V a, V b, V c) { return _mm512_fmadd_pd(a, b, c); }
  // Level 1 and 2 helpers, as in the AVX2 traits.
  static V sub(V a, V b) { return _mm512_sub_pd(a, b); }
  static V abs(V a) { return _mm512_abs_pd(a); }
  static V max(V a, V b) { return _mm512_max_pd(a, b); }
  static V swap_pairs(V v) { return _mm512_permute_pd(v, 0x55); }
  static __mmask8 first(int k) { return static_cast<__mmask8>((1u << k) - 1); }
  static V loadu_n(const double *p, int k) { return _mm512_maskz_loadu_pd(first(k), p); }
  // Lanes lo .. hi-1 (any ints) as a mask, and a where it is set, else b.
  using M = __mmask8;
  static M window(int lo, int hi) {
    auto below = [](int k) { return k <= 0 ? 0u : k >= 8 ? (1u << 8) - 1 : (1u << k) - 1; };
    return static_cast<M>(below(hi) & ~below(lo));
  }
  static V select(M m, V a, V b) { return _mm512_mask_blend_pd(m, b, a); }
  static void storeu_n(double *p, V v, int k) { _mm512_mask_storeu_pd(p, first(k), v); }
  static V loadu_widen(const float *p) { return _mm512_cvtps_pd(_mm256_loadu_ps(p)); }
  static V loadu_widen_n(const float *p, int k) {
    return _mm512_cvtps_pd(_mm256_maskz_loadu_ps(first(k), p));
  }
  static __m128d pair(V v) {
    const __m256d h = _mm256_add_pd(_mm512_castpd512_pd256(v), _mm512_extractf64x4_pd(v, 1));
    return _mm_add_pd(_mm256_castpd256_pd128(h), _mm256_extractf128_pd(h, 1));
  }
  static double even_sum(V v) { return _mm_cvtsd_f64(pair(v)); }
  static double odd_sum(V v) { return _mm_cvtsd_f64(_mm_unpackhi_pd(pair(v), pair(v))); }
  static double hsum(V v) {
    const __m128d s = pair(v);
    return _mm_cvtsd_f64(_mm_add_sd(s, _mm_unpackhi_pd(s, s)));
  }
  static double hmax(V v) {
    const __m256d h = _mm256_max_pd(_mm512_castpd512_pd256(v), _mm512_extractf64x4_pd(v, 1));
    const __m128d s = _mm_max_pd(_mm256_castpd256_pd128(h), _mm256_extractf128_pd(h, 1));
    return _mm_cvtsd_f64(_mm_max_sd(s, _mm_unpackhi_pd(s, s)));
  }
};

template <>
struct Simd<Avx512, float> {
  using V = __m512;
  static constexpr int L = 16;
  static V loadu(const float *p) { return _mm512_loadu_ps(p); }
  static void storeu(float *p, V v) { _mm512_storeu_ps(p, v); }
  static V splat(float a) { return _mm512_set1_ps(a); }
  static V zero() { return _mm512_setzero_ps(); }
  static V add(V a, V b) { return _mm512_add_ps(a, b); }
  static V mul(V a, V b) { return _mm512_mul_ps(a, b); }
  static V div(V a, V b) { return _mm512_div_ps(a, b); }
  static V fma(V a, V b, V c) { return _mm512_fmadd_ps(a, b, c); }
  static V sub(V a, V b) { return _mm512_sub_ps(a, b); }
  static V abs(V a) { return _mm512_abs_ps(a); }
  static V max(V a, V b) { return _mm512_max_ps(a, b); }
  static V swap_pairs(V v) { return _mm512_permute_ps(v, 0xB1); }
  static __mmask16 first(int k) { return static_cast<__mmask16>((1u << k) - 1); }
  static V loadu_n(const float *p, int k) { return _mm512_maskz_loadu_ps(first(k), p); }
  // Lanes lo .. hi-1 (any ints) as a mask, and a where it is set, else b.
  using M = __mmask16;
  static M window(int lo, int hi) {
    auto below = [](int k) { return k <= 0 ? 0u : k >= 16 ? (1u << 16) - 1 : (1u << k) - 1; };
    return static_cast<M>(below(hi) & ~below(lo));
  }
  static V select(M m, V a, V b) { return _mm512_mask_blend_ps(m, b, a); }
  static void storeu_n(float *p, V v, int k) { _mm512_mask_storeu_ps(p, first(k), v); }
  static __m128 pair(V v) {
    const __m256 h = _mm256_add_ps(_mm512_castps512_ps256(v), _mm512_extractf32x8_ps(v, 1));
    const __m128 s = _mm_add_ps(_mm256_castps256_ps128(h), _mm256_extractf128_ps(h, 1));
    return _mm_add_ps(s, _mm_movehl_ps(s, s));
  }
  static float even_sum(V v) { return _mm_cvtss_f32(pair(v)); }
  static float odd_sum(V v) { return _mm_cvtss_f32(_mm_shuffle_ps(pair(v), pair(v), 1)); }
  static float hsum(V v) {
    const __m128 s = pair(v);
    return _mm_cvtss_f32(_mm_add_ss(s, _mm_shuffle_ps(s, s, 1)));
  }
  static float hmax(V v) {
    const __m256 h = _mm256_max_ps(_mm512_castps512_ps256(v), _mm512_extractf32x8_ps(v, 1));
    __m128 s = _mm_max_ps(_mm256_castps256_ps128(h), _mm256_extractf128_ps(h, 1));
    s = _mm_max_ps(s, _mm_movehl_ps(s, s));
    return _mm_cvtss_f32(_mm_max_ss(s, _mm_shuffle_ps(s, s, 1)));
  }
};

template <>
struct Cx<Avx512, double> {
  using V = __m512d;
  static V swap(V v) { return _mm512_shuffle_pd(v, v, 0x55); }
  // Even lanes a - b, odd lanes a + b: 1*a is exact, so one rounding as in
  // a plain subtraction or addition.
  static V addsub(V a, V b) { return _mm512_fmaddsub_pd(_mm512_set1_pd(1.0), a, b); }
};

template <>
struct Cx<Avx512, float> {
  using V = __m512;
  static V swap(V v) { return _mm512_shuffle_ps(v, v, 0xB1); }
  static V addsub(V a, V b) { return _mm512_fmaddsub_ps(_mm512_set1_ps(1.0f), a, b); }
};

}  // namespace qm::simd
