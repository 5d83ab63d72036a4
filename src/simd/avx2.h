// AVX2 with FMA: 32-byte vectors of float and double for the wide kernel
// set. Included only by units of the avx2 object library.
#pragma once

#include <immintrin.h>

#include "simd/isa.h"

namespace qm::simd {

template <>
struct Simd<Avx2, double> {
  using V = __m256d;
  static constexpr int L = 4;
  static V loadu(const double *p) { return _mm256_loadu_pd(p); }
  static void storeu(double *p, V v) { _mm256_storeu_pd(p, v); }
  static V splat(double a) { return _mm256_set1_pd(a); }
  static V zero() { return _mm256_setzero_pd(); }
  static V add(V a, V b) { return _mm256_add_pd(a, b); }
  static V mul(V a, V b) { return _mm256_mul_pd(a, b); }
  static V fma(V a, V b, V c) { return _mm256_fmadd_pd(a, b, c); }
};

template <>
struct Simd<Avx2, float> {
  using V = __m256;
  static constexpr int L = 8;
  static V loadu(const float *p) { return _mm256_loadu_ps(p); }
  static void storeu(float *p, V v) { _mm256_storeu_ps(p, v); }
  static V splat(float a) { return _mm256_set1_ps(a); }
  static V zero() { return _mm256_setzero_ps(); }
  static V add(V a, V b) { return _mm256_add_ps(a, b); }
  static V mul(V a, V b) { return _mm256_mul_ps(a, b); }
  static V fma(V a, V b, V c) { return _mm256_fmadd_ps(a, b, c); }
};

}  // namespace qm::simd
