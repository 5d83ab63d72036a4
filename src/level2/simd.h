// The 16-byte vector of each real precision, as the Level 2 kernels use it.
#pragma once

#include <emmintrin.h>

namespace qm::l2 {

// Gives kernels written over T the same names for the SSE2 operations on float (four lanes) and
// double (two). The primary template is only declared, so any other element type fails to compile.
template <class T> struct Vec;

template <> struct Vec<float> {
  using V = __m128;
  static constexpr int lanes = 4;
  static V load(const float *p) { return _mm_loadu_ps(p); }
  // Needs p on a 16-byte boundary and may fault elsewhere; load and store take any address.
  static V load_aligned(const float *p) { return _mm_load_ps(p); }
  static void store(float *p, V v) { _mm_storeu_ps(p, v); }
  static V set1(float x) { return _mm_set1_ps(x); }
  static V zero() { return _mm_setzero_ps(); }
  static V add(V a, V b) { return _mm_add_ps(a, b); }
  static V mul(V a, V b) { return _mm_mul_ps(a, b); }
};

template <> struct Vec<double> {
  using V = __m128d;
  static constexpr int lanes = 2;
  static V load(const double *p) { return _mm_loadu_pd(p); }
  static V load_aligned(const double *p) { return _mm_load_pd(p); }
  static void store(double *p, V v) { _mm_storeu_pd(p, v); }
  static V set1(double x) { return _mm_set1_pd(x); }
  static V zero() { return _mm_setzero_pd(); }
  static V add(V a, V b) { return _mm_add_pd(a, b); }
  static V mul(V a, V b) { return _mm_mul_pd(a, b); }
};

}  // namespace qm::l2
