// The AVX2 with FMA instruction set: its tag, its vectors of float and double,
// and the complex helpers on them (real part in the even lanes). Included
// only by units of this set's object library and by tests built with its
// flags, so no baseline unit sees a wide instruction.
#pragma once

#include <immintrin.h>

#include <cstddef>
#include <cstring>

#include "simd/isa.h"

namespace qm::simd {

struct Avx2 {
  static constexpr const char *name = "avx2";
};

template <>
struct Simd<Avx2, double> {
  using V = __m256d;
  static constexpr int L = 4;
  // Rows r[0..4) of a 4x4 block become its columns.
  static void transpose(V *r) {
    const __m256d t0 = _mm256_unpacklo_pd(r[0], r[1]), t1 = _mm256_unpackhi_pd(r[0], r[1]);
    const __m256d t2 = _mm256_unpacklo_pd(r[2], r[3]), t3 = _mm256_unpackhi_pd(r[2], r[3]);
    r[0] = _mm256_permute2f128_pd(t0, t2, 0x20), r[1] = _mm256_permute2f128_pd(t1, t3, 0x20);
    r[2] = _mm256_permute2f128_pd(t0, t2, 0x31), r[3] = _mm256_permute2f128_pd(t1, t3, 0x31);
  }
  static V loadu(const double *p) { return _mm256_loadu_pd(p); }
  static void storeu(double *p, V v) { _mm256_storeu_pd(p, v); }
  static V splat(double a) { return _mm256_set1_pd(a); }
  static V zero() { return _mm256_setzero_pd(); }
  static V add(V a, V b) { return _mm256_add_pd(a, b); }
  static V mul(V a, V b) { return _mm256_mul_pd(a, b); }
  static V div(V a, V b) { return _mm256_div_pd(a, b); }
  static V fma(V a, V b, V c) { return _mm256_fmadd_pd(a, b, c); }
  // Level 1 and 2 helpers.
  static V sub(V a, V b) { return _mm256_sub_pd(a, b); }
  static V abs(V a) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), a); }
  // The larger of a and b; b where either is NaN.
  static V max(V a, V b) { return _mm256_max_pd(a, b); }
  // (re, im) -> (im, re) in every lane pair.
  static V swap_pairs(V v) { return _mm256_permute_pd(v, 0x5); }
  // Lanes 0 .. k-1 (0 <= k <= L) from p, the others zero; nothing past
  // them is read or written.
  static __m256i first(int k) {
    return _mm256_cmpgt_epi64(_mm256_set1_epi64x(k), _mm256_setr_epi64x(0, 1, 2, 3));
  }
  static V loadu_n(const double *p, int k) { return _mm256_maskload_pd(p, first(k)); }
  // Lanes lo .. hi-1 from p, the others zero and not read.
  static V loadu_range(const double *p, int lo, int hi) {
    return _mm256_maskload_pd(p, _mm256_andnot_si256(first(lo), first(hi)));
  }
  // Lanes lo .. hi-1 (any ints) as a mask, and a where it is set, else b.
  using M = __m256d;
  static M window(int lo, int hi) {
    const __m256i t = _mm256_setr_epi64x(0, 1, 2, 3);
    return _mm256_castsi256_pd(_mm256_andnot_si256(_mm256_cmpgt_epi64(_mm256_set1_epi64x(lo), t),
                                                   _mm256_cmpgt_epi64(_mm256_set1_epi64x(hi), t)));
  }
  static V select(M m, V a, V b) { return _mm256_blendv_pd(b, a, m); }
  static void storeu_n(double *p, V v, int k) { _mm256_maskstore_pd(p, first(k), v); }
  // Strided vectors built from scalars and written back by lanes (through
  // a stack copy every load would wait on its stores): lane l at p[l*s];
  // the pair forms take lane pairs, pair e at p + e*s.
  static double at(const double *p) {
    double a;
    std::memcpy(&a, p, sizeof a);
    return a;
  }
  static void put(double *p, double a) { std::memcpy(p, &a, sizeof a); }
  static V gather(const double *p, std::ptrdiff_t s) {
    return _mm256_setr_pd(at(p), at(p + s), at(p + 2 * s), at(p + 3 * s));
  }
  static V gather_pairs(const double *p, std::ptrdiff_t s) {
    return _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(p)), _mm_loadu_pd(p + s), 1);
  }
  static void scatter(double *p, std::ptrdiff_t s, V v) {
    const __m128d lo = _mm256_castpd256_pd128(v), hi = _mm256_extractf128_pd(v, 1);
    put(p, lo[0]), put(p + s, lo[1]), put(p + 2 * s, hi[0]), put(p + 3 * s, hi[1]);
  }
  static void scatter_pairs(double *p, std::ptrdiff_t s, V v) {
    _mm_storeu_pd(p, _mm256_castpd256_pd128(v));
    _mm_storeu_pd(p + s, _mm256_extractf128_pd(v, 1));
  }
  // One element in the low lanes, the others zero, and back: a real or a
  // pair.
  static V one(const double *p) { return _mm256_zextpd128_pd256(_mm_set_sd(at(p))); }
  static void put_one(double *p, V v) { put(p, v[0]); }
  static V one_pair(const double *p) { return _mm256_zextpd128_pd256(_mm_loadu_pd(p)); }
  static void put_one_pair(double *p, V v) { _mm_storeu_pd(p, _mm256_castpd256_pd128(v)); }
  // Two elements, at p and p + s, in lanes 0 and 1; the lanes above are
  // left as the loads leave them and never stored. Elements go through at
  // and put: a caller's doubles need not be 8-byte aligned.
  static V two(const double *p, std::ptrdiff_t s) {
    return _mm256_castpd128_pd256(_mm_setr_pd(at(p), at(p + s)));
  }
  static void put_two(double *p, std::ptrdiff_t s, V v) {
    const __m128d l = _mm256_castpd256_pd128(v);
    put(p, l[0]), put(p + s, l[1]);
  }
  // The L elements of stride 2 from p, two whole loads of p[0 .. 2L) (the
  // reals between them read, never written), in the lanes of one unpack:
  // elements 0, 2, 1, 3. put_evens stores them back where they came from.
  static V evens(const double *p) { return _mm256_unpacklo_pd(_mm256_loadu_pd(p), _mm256_loadu_pd(p + 4)); }
  // A vector in element order to evens' order and back (one exchange of
  // the middle 64-bit lanes, its own inverse).
  static V to_evens(V v) { return _mm256_permute4x64_pd(v, 0xD8); }
  static void put_evens(double *p, V v) {
    const __m128d lo = _mm256_castpd256_pd128(v), hi = _mm256_extractf128_pd(v, 1);
    put(p, lo[0]), put(p + 4, lo[1]), put(p + 2, hi[0]), put(p + 6, hi[1]);
  }
  // A float pair's bits as one double lane (moved, never converted).
  static double pair_bits(const float *p) {
    double a;
    std::memcpy(&a, p, sizeof a);
    return a;
  }
  static void put_bits(float *p, double a) { std::memcpy(p, &a, sizeof a); }
  // L floats widened, and the first k of them.
  static V loadu_widen(const float *p) { return _mm256_cvtps_pd(_mm_loadu_ps(p)); }
  static V loadu_widen_n(const float *p, int k) {
    const __m128i m = _mm_cmpgt_epi32(_mm_set1_epi32(k), _mm_setr_epi32(0, 1, 2, 3));
    return _mm256_cvtps_pd(_mm_maskload_ps(p, m));
  }
  // L floats (pairs) widened, float l (pair e) at p + l*s (p + e*s).
  static V gather_widen(const float *p, std::ptrdiff_t s) {
    auto f = [&](int l) {
      float a;
      std::memcpy(&a, p + l * s, sizeof a);
      return a;
    };
    return _mm256_cvtps_pd(_mm_setr_ps(f(0), f(1), f(2), f(3)));
  }
  static V gather_pairs_widen(const float *p, std::ptrdiff_t s) {
    return _mm256_cvtps_pd(_mm_castpd_ps(_mm_setr_pd(pair_bits(p), pair_bits(p + s))));
  }
  // Halves added until two lanes remain: the sums of the even and the odd lanes.
  static __m128d pair(V v) { return _mm_add_pd(_mm256_castpd256_pd128(v), _mm256_extractf128_pd(v, 1)); }
  static double even_sum(V v) { return _mm_cvtsd_f64(pair(v)); }
  static double odd_sum(V v) { return _mm_cvtsd_f64(_mm_unpackhi_pd(pair(v), pair(v))); }
  static double hsum(V v) {
    const __m128d s = pair(v);
    return _mm_cvtsd_f64(_mm_add_sd(s, _mm_unpackhi_pd(s, s)));
  }
  static double hmax(V v) {
    const __m128d s = _mm_max_pd(_mm256_castpd256_pd128(v), _mm256_extractf128_pd(v, 1));
    return _mm_cvtsd_f64(_mm_max_sd(s, _mm_unpackhi_pd(s, s)));
  }
};

template <>
struct Simd<Avx2, float> {
  using V = __m256;
  static constexpr int L = 8;
  // Rows r[0..8) of an 8x8 block become its columns.
  static void transpose(V *r) {
    __m256 t[8], u[8];
    for (int i = 0; i < 4; ++i) {
      t[2 * i] = _mm256_unpacklo_ps(r[2 * i], r[2 * i + 1]);
      t[2 * i + 1] = _mm256_unpackhi_ps(r[2 * i], r[2 * i + 1]);
    }
    for (int h = 0; h < 2; ++h)
      for (int i = 0; i < 2; ++i) {
        u[4 * h + 2 * i] = _mm256_shuffle_ps(t[4 * h + i], t[4 * h + i + 2], 0x44);
        u[4 * h + 2 * i + 1] = _mm256_shuffle_ps(t[4 * h + i], t[4 * h + i + 2], 0xEE);
      }
    for (int i = 0; i < 4; ++i) {
      r[i] = _mm256_permute2f128_ps(u[i], u[i + 4], 0x20);
      r[i + 4] = _mm256_permute2f128_ps(u[i], u[i + 4], 0x31);
    }
  }
  static V loadu(const float *p) { return _mm256_loadu_ps(p); }
  static void storeu(float *p, V v) { _mm256_storeu_ps(p, v); }
  static V splat(float a) { return _mm256_set1_ps(a); }
  static V zero() { return _mm256_setzero_ps(); }
  static V add(V a, V b) { return _mm256_add_ps(a, b); }
  static V mul(V a, V b) { return _mm256_mul_ps(a, b); }
  static V div(V a, V b) { return _mm256_div_ps(a, b); }
  static V fma(V a, V b, V c) { return _mm256_fmadd_ps(a, b, c); }
  static V sub(V a, V b) { return _mm256_sub_ps(a, b); }
  static V abs(V a) { return _mm256_andnot_ps(_mm256_set1_ps(-0.0f), a); }
  static V max(V a, V b) { return _mm256_max_ps(a, b); }
  static V swap_pairs(V v) { return _mm256_permute_ps(v, 0xB1); }
  static __m256i first(int k) {
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(k), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  }
  static V loadu_n(const float *p, int k) { return _mm256_maskload_ps(p, first(k)); }
  static V loadu_range(const float *p, int lo, int hi) {
    return _mm256_maskload_ps(p, _mm256_andnot_si256(first(lo), first(hi)));
  }
  using M = __m256;
  static M window(int lo, int hi) {
    const __m256i t = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    return _mm256_castsi256_ps(_mm256_andnot_si256(_mm256_cmpgt_epi32(_mm256_set1_epi32(lo), t),
                                                   _mm256_cmpgt_epi32(_mm256_set1_epi32(hi), t)));
  }
  static V select(M m, V a, V b) { return _mm256_blendv_ps(b, a, m); }
  static void storeu_n(float *p, V v, int k) { _mm256_maskstore_ps(p, first(k), v); }
  // Strided vectors, as for double; a float pair moves as one double lane.
  static float at(const float *p) {
    float a;
    std::memcpy(&a, p, sizeof a);
    return a;
  }
  using D = Simd<Avx2, double>;
  static V gather(const float *p, std::ptrdiff_t s) {
    return _mm256_setr_ps(at(p), at(p + s), at(p + 2 * s), at(p + 3 * s), at(p + 4 * s), at(p + 5 * s),
                          at(p + 6 * s), at(p + 7 * s));
  }
  static V gather_pairs(const float *p, std::ptrdiff_t s) {
    return _mm256_castpd_ps(_mm256_setr_pd(D::pair_bits(p), D::pair_bits(p + s), D::pair_bits(p + 2 * s),
                                           D::pair_bits(p + 3 * s)));
  }
  static void put(float *p, float a) { std::memcpy(p, &a, sizeof a); }
  static V one(const float *p) { return _mm256_zextps128_ps256(_mm_set_ss(at(p))); }
  static void put_one(float *p, V v) { put(p, v[0]); }
  static V one_pair(const float *p) {
    return _mm256_castpd_ps(_mm256_zextpd128_pd256(_mm_set_sd(D::pair_bits(p))));
  }
  static void put_one_pair(float *p, V v) { D::put_bits(p, _mm256_castps_pd(v)[0]); }
  // Two elements and the stride-2 vectors, as for double; evens' lanes hold
  // elements 0, 1, 4, 5, 2, 3, 6, 7 (one shuffle of the two loads).
  static V two(const float *p, std::ptrdiff_t s) {
    return _mm256_castps128_ps256(_mm_unpacklo_ps(_mm_load_ss(p), _mm_load_ss(p + s)));
  }
  static void put_two(float *p, std::ptrdiff_t s, V v) {
    const __m128 l = _mm256_castps256_ps128(v);
    _mm_store_ss(p, l), _mm_store_ss(p + s, _mm_movehdup_ps(l));
  }
  static V evens(const float *p) { return _mm256_shuffle_ps(_mm256_loadu_ps(p), _mm256_loadu_ps(p + 8), 0x88); }
  static V to_evens(V v) { return _mm256_castpd_ps(D::to_evens(_mm256_castps_pd(v))); }
  static void put4_evens(float *p, __m128 v) {
    _mm_store_ss(p, v), _mm_store_ss(p + 2, _mm_movehdup_ps(v));
    const __m128 h = _mm_movehl_ps(v, v);
    _mm_store_ss(p + 8, h), _mm_store_ss(p + 10, _mm_movehdup_ps(h));
  }
  static void put_evens(float *p, V v) {
    put4_evens(p, _mm256_castps256_ps128(v));
    put4_evens(p + 4, _mm256_extractf128_ps(v, 1));
  }
  static void put4(float *p, std::ptrdiff_t s, __m128 v) {
    put(p, v[0]), put(p + s, v[1]), put(p + 2 * s, v[2]), put(p + 3 * s, v[3]);
  }
  static void scatter(float *p, std::ptrdiff_t s, V v) {
    put4(p, s, _mm256_castps256_ps128(v));
    put4(p + 4 * s, s, _mm256_extractf128_ps(v, 1));
  }
  static void scatter_pairs(float *p, std::ptrdiff_t s, V v) {
    const __m256d d = _mm256_castps_pd(v);
    const __m128d lo = _mm256_castpd256_pd128(d), hi = _mm256_extractf128_pd(d, 1);
    D::put_bits(p, lo[0]), D::put_bits(p + s, lo[1]), D::put_bits(p + 2 * s, hi[0]), D::put_bits(p + 3 * s, hi[1]);
  }
  // Halves added until two lanes remain.
  static __m128 pair(V v) {
    const __m128 s = _mm_add_ps(_mm256_castps256_ps128(v), _mm256_extractf128_ps(v, 1));
    return _mm_add_ps(s, _mm_movehl_ps(s, s));
  }
  static float even_sum(V v) { return _mm_cvtss_f32(pair(v)); }
  static float odd_sum(V v) { return _mm_cvtss_f32(_mm_shuffle_ps(pair(v), pair(v), 1)); }
  static float hsum(V v) {
    const __m128 s = pair(v);
    return _mm_cvtss_f32(_mm_add_ss(s, _mm_shuffle_ps(s, s, 1)));
  }
  static float hmax(V v) {
    __m128 s = _mm_max_ps(_mm256_castps256_ps128(v), _mm256_extractf128_ps(v, 1));
    s = _mm_max_ps(s, _mm_movehl_ps(s, s));
    return _mm_cvtss_f32(_mm_max_ss(s, _mm_shuffle_ps(s, s, 1)));
  }
};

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
