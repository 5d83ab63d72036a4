// Vectors that hold one element's running sum per lane: rows i..i+L-1 of a
// column of C. A transpose of L rows of A gives the rows' values at one k;
// B(k, j) is broadcast. Every lane does exactly the scalar chain's
// operations, so results are bit for bit those of one sum per element.
#pragma once

#include <emmintrin.h>
#include <pmmintrin.h>
#include <xmmintrin.h>

#include "common/defs.h"

namespace qm::sse3 {

template <class T>
struct Rows;

template <>
struct Rows<double> {
  using V = __m128d;
  static constexpr int L = 2;
  static V add(V a, V b) { return _mm_add_pd(a, b); }
  static V mul(V a, V b) { return _mm_mul_pd(a, b); }
  static V splat(const double *p) { return _mm_loaddup_pd(p); }
  static V splat(double v) { return _mm_set1_pd(v); }
  // Element k of rows r0, r1 (stride s apart, from p).
  static V gather(const double *p, idx s) { return _mm_set_pd(p[s], p[0]); }
  static V zero() { return _mm_setzero_pd(); }
  // The rows' values at k and k+1 from rows p and p + s.
  static void transpose(const double *p, idx s, V (&t)[L]) {
    const V r0 = _mm_loadu_pd(p), r1 = _mm_loadu_pd(p + s);
    t[0] = _mm_unpacklo_pd(r0, r1);
    t[1] = _mm_unpackhi_pd(r0, r1);
  }
  // C elements i..i+1 of one column, cs apart.
  template <int CS>
  static V load(const double *c) {
    if constexpr (CS == 1) return _mm_loadu_pd(c);
    else return _mm_set_pd(c[CS], c[0]);
  }
  template <int CS>
  static void store(double *c, V v) {
    if constexpr (CS == 1) {
      _mm_storeu_pd(c, v);
    } else {
      _mm_storel_pd(c, v);
      _mm_storeh_pd(c + CS, v);
    }
  }
};

template <>
struct Rows<float> {
  using V = __m128;
  static constexpr int L = 4;
  static V add(V a, V b) { return _mm_add_ps(a, b); }
  static V mul(V a, V b) { return _mm_mul_ps(a, b); }
  static V splat(const float *p) { return _mm_load1_ps(p); }
  static V splat(float v) { return _mm_set1_ps(v); }
  static V gather(const float *p, idx s) { return _mm_set_ps(p[3 * s], p[2 * s], p[s], p[0]); }
  static V zero() { return _mm_setzero_ps(); }
  static void transpose(const float *p, idx s, V (&t)[L]) {
    t[0] = _mm_loadu_ps(p);
    t[1] = _mm_loadu_ps(p + s);
    t[2] = _mm_loadu_ps(p + 2 * s);
    t[3] = _mm_loadu_ps(p + 3 * s);
    _MM_TRANSPOSE4_PS(t[0], t[1], t[2], t[3]);
  }
  template <int CS>
  static V load(const float *c) {
    if constexpr (CS == 1) return _mm_loadu_ps(c);
    else return _mm_set_ps(c[3 * CS], c[2 * CS], c[CS], c[0]);
  }
  template <int CS>
  static void store(float *c, V v) {
    if constexpr (CS == 1) {
      _mm_storeu_ps(c, v);
    } else {
      alignas(16) float t[4];
      _mm_store_ps(t, v);
      for (int r = 0; r < 4; ++r) c[r * CS] = t[r];
    }
  }
};

}  // namespace qm::sse3
