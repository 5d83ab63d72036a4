// Complex helpers on the AVX2 vectors (real part in the even lanes), for
// the wide complex kernel set. Included only by units of the avx2 object
// library.
#pragma once

#include "kernels/wide/complex_engine.h"
#include "simd/avx2.h"

namespace qm::simd {

template <>
struct Cx<Avx2, double> {
  using V = __m256d;
  // (re, im) -> (im, re) in every element.
  static V swap(V v) { return _mm256_permute_pd(v, 0x5); }
  // Even lanes a - b, odd lanes a + b.
  static V addsub(V a, V b) { return _mm256_addsub_pd(a, b); }
};

template <>
struct Cx<Avx2, float> {
  using V = __m256;
  static V swap(V v) { return _mm256_permute_ps(v, 0xB1); }
  static V addsub(V a, V b) { return _mm256_addsub_ps(a, b); }
};

}  // namespace qm::simd
