// Complex helpers on the AVX-512 vectors (real part in the even lanes), for
// the wide complex kernel set. Included only by units of the avx512 object
// library.
#pragma once

#include "kernels/wide/complex_engine.h"
#include "simd/avx512.h"

namespace qm::simd {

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
