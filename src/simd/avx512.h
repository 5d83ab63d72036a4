// AVX-512 (F): 64-byte vectors of float and double for the wide kernel
// set. Included only by units of the avx512 object library.
#pragma once

#include <immintrin.h>

#include "simd/isa.h"

namespace qm::simd {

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
  static V fma(V a, V b, V c) { return _mm512_fmadd_pd(a, b, c); }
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
  static V fma(V a, V b, V c) { return _mm512_fmadd_ps(a, b, c); }
};

}  // namespace qm::simd
