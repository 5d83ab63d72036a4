// The AVX-512 F, DQ and VL instruction set: its tag, its vectors of float and double,
// and the complex helpers on them (real part in the even lanes). Included
// only by units of this set's object library and by tests built with its
// flags, so no baseline unit sees a wide instruction.
#pragma once

#include <immintrin.h>

#include <cstddef>
#include <cstring>

#include "simd/isa.h"

namespace qm::simd {

// Gives templated kernels one vocabulary of 512-bit operations, selected at compile time by this
// tag. The Simd traits hold loads, stores, arithmetic and reductions, and Cx adds the complex
// steps. All functions are static and keep no state, so no call order is needed. Partial vectors
// go through bit masks, strided data through scalar or pair moves, and a float pair travels as one
// double lane, which is why the float traits borrow from the double ones. Reductions fold 512 bits
// to 256, then 128, before the last scalar step.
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
  // One selector bit per lane: 0x55 sets the bits of the even lanes, which take the odd neighbour,
  // and clears the others, which take the even one.
  static V swap_pairs(V v) { return _mm512_permute_pd(v, 0x55); }
  // The low k bits, for 0 <= k <= 8: k = 3 gives 0b111 and k = 8 gives 0xFF, as the shift is done
  // in 32 bits before narrowing. A negative k is an undefined shift; window clamps its bounds for
  // that reason.
  static __mmask8 first(int k) { return static_cast<__mmask8>((1u << k) - 1); }
  // Masked-out lanes are zeroed and their memory is not accessed, so p[k] onward may lie outside
  // the array.
  static V loadu_n(const double *p, int k) { return _mm512_maskz_loadu_pd(first(k), p); }
  // p is the address of lane 0, not of lane lo. With lo = 2 and hi = 5 the mask is 0b11111 & ~0b11
  // = 0b11100, so p[2..4] land in lanes 2 to 4.
  static V loadu_range(const double *p, int lo, int hi) {
    return _mm512_maskz_loadu_pd(static_cast<__mmask8>(first(hi) & ~first(lo)), p);
  }
  // Lanes lo .. hi-1 (any ints) as a mask, and a where it is set, else b.
  using M = __mmask8;
  // Clamping each bound to 0 .. 8 keeps the shifts defined: window(-3, 2) gives 0b11, and
  // window(5, 2) gives an empty mask because lo lies past hi.
  static M window(int lo, int hi) {
    auto below = [](int k) { return k <= 0 ? 0u : k >= 8 ? (1u << 8) - 1 : (1u << k) - 1; };
    return static_cast<M>(below(hi) & ~below(lo));
  }
  // The blend intrinsic takes its last operand where the bit is set, hence b before a.
  static V select(M m, V a, V b) { return _mm512_mask_blend_pd(m, b, a); }
  static void storeu_n(double *p, V v, int k) { _mm512_mask_storeu_pd(p, first(k), v); }
  // Strided vectors from scalars and back, as in the AVX2 traits.
  static double at(const double *p) {
    double a;
    std::memcpy(&a, p, sizeof a);
    return a;
  }
  static void put(double *p, double a) { std::memcpy(p, &a, sizeof a); }
  // The stride counts doubles and may be negative; p stays the address of lane 0.
  static V gather(const double *p, std::ptrdiff_t s) {
    return _mm512_setr_pd(at(p), at(p + s), at(p + 2 * s), at(p + 3 * s), at(p + 4 * s), at(p + 5 * s),
                          at(p + 6 * s), at(p + 7 * s));
  }
  // Two pairs, at p and p + s, in one 256-bit half. The stride still counts doubles, so adjacent
  // pairs have s = 2.
  static __m256d halves(const double *p, std::ptrdiff_t s) {
    return _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(p)), _mm_loadu_pd(p + s), 1);
  }
  static V gather_pairs(const double *p, std::ptrdiff_t s) {
    return _mm512_insertf64x4(_mm512_castpd256_pd512(halves(p, s)), halves(p + 2 * s, s), 1);
  }
  static void put2(double *p, std::ptrdiff_t s, __m128d v) { put(p, v[0]), put(p + s, v[1]); }
  // Goes out two lanes at a time in ascending order, so if s is 0 the value of lane 7 is what
  // remains at p.
  static void scatter(double *p, std::ptrdiff_t s, V v) {
    put2(p, s, _mm512_castpd512_pd128(v));
    put2(p + 2 * s, s, _mm512_extractf64x2_pd(v, 1));
    put2(p + 4 * s, s, _mm512_extractf64x2_pd(v, 2));
    put2(p + 6 * s, s, _mm512_extractf64x2_pd(v, 3));
  }
  static void scatter_pairs(double *p, std::ptrdiff_t s, V v) {
    _mm_storeu_pd(p, _mm512_castpd512_pd128(v));
    _mm_storeu_pd(p + s, _mm512_extractf64x2_pd(v, 1));
    _mm_storeu_pd(p + 2 * s, _mm512_extractf64x2_pd(v, 2));
    _mm_storeu_pd(p + 3 * s, _mm512_extractf64x2_pd(v, 3));
  }
  // The zero extension defines the upper lanes as 0, so a following whole-vector sum is not
  // disturbed; a plain cast would leave them undefined.
  static V one(const double *p) { return _mm512_zextpd128_pd512(_mm_set_sd(at(p))); }
  static void put_one(double *p, V v) { put(p, v[0]); }
  static V one_pair(const double *p) { return _mm512_zextpd128_pd512(_mm_loadu_pd(p)); }
  static void put_one_pair(double *p, V v) { _mm_storeu_pd(p, _mm512_castpd512_pd128(v)); }
  // A float pair's bits as one double lane (moved, never converted).
  static double pair_bits(const float *p) {
    double a;
    std::memcpy(&a, p, sizeof a);
    return a;
  }
  static void put_bits(float *p, double a) { std::memcpy(p, &a, sizeof a); }
  static V gather_widen(const float *p, std::ptrdiff_t s) {
    auto f = [&](int l) {
      float a;
      std::memcpy(&a, p + l * s, sizeof a);
      return a;
    };
    return _mm512_cvtps_pd(_mm256_setr_ps(f(0), f(1), f(2), f(3), f(4), f(5), f(6), f(7)));
  }
  // Packs four pairs as 64-bit units, then views them as eight floats, so each re and im stay
  // neighbours when widened.
  static V gather_pairs_widen(const float *p, std::ptrdiff_t s) {
    return _mm512_cvtps_pd(_mm256_castpd_ps(
        _mm256_setr_pd(pair_bits(p), pair_bits(p + s), pair_bits(p + 2 * s), pair_bits(p + 3 * s))));
  }
  static V loadu_widen(const float *p) { return _mm512_cvtps_pd(_mm256_loadu_ps(p)); }
  // The double mask fits here because eight floats widen to exactly eight doubles; k has the same
  // 0 .. 8 range.
  static V loadu_widen_n(const float *p, int k) {
    return _mm512_cvtps_pd(_mm256_maskz_loadu_ps(first(k), p));
  }
  // Folds by halves, which keeps even and odd lanes apart. For lanes 1 .. 8 the first step gives
  // 6, 8, 10, 12 and the second 16, 20: the even and odd sums. This grouping fixes how the
  // additions round, so changing it can change result bits.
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
  // Each max step returns its second operand when either is NaN, so a NaN in the upper part
  // survives that step and one in the lower part is replaced. The result is therefore no test for
  // NaN.
  static double hmax(V v) {
    const __m256d h = _mm256_max_pd(_mm512_castpd512_pd256(v), _mm512_extractf64x4_pd(v, 1));
    const __m128d s = _mm_max_pd(_mm256_castpd256_pd128(h), _mm256_extractf128_pd(h, 1));
    return _mm_cvtsd_f64(_mm_max_sd(s, _mm_unpackhi_pd(s, s)));
  }
};

// Sixteen float lanes under the same names as the double traits, so code templated on the element
// type needs no separate case. The strides count floats.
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
  // 0xB1 selects lanes 1, 0, 3, 2 within each group of four.
  static V swap_pairs(V v) { return _mm512_permute_ps(v, 0xB1); }
  // Valid for 0 <= k <= 16; k = 16 gives 0xFFFF.
  static __mmask16 first(int k) { return static_cast<__mmask16>((1u << k) - 1); }
  static V loadu_n(const float *p, int k) { return _mm512_maskz_loadu_ps(first(k), p); }
  static V loadu_range(const float *p, int lo, int hi) {
    return _mm512_maskz_loadu_ps(static_cast<__mmask16>(first(hi) & ~first(lo)), p);
  }
  // Lanes lo .. hi-1 (any ints) as a mask, and a where it is set, else b.
  using M = __mmask16;
  // Bounds are clamped to 0 .. 16: window(14, 20) gives 0xFFFF & ~0x3FFF = 0xC000, the top two
  // lanes.
  static M window(int lo, int hi) {
    auto below = [](int k) { return k <= 0 ? 0u : k >= 16 ? (1u << 16) - 1 : (1u << k) - 1; };
    return static_cast<M>(below(hi) & ~below(lo));
  }
  static V select(M m, V a, V b) { return _mm512_mask_blend_ps(m, b, a); }
  static void storeu_n(float *p, V v, int k) { _mm512_mask_storeu_ps(p, first(k), v); }
  static float at(const float *p) {
    float a;
    std::memcpy(&a, p, sizeof a);
    return a;
  }
  static void put(float *p, float a) { std::memcpy(p, &a, sizeof a); }
  using D = Simd<Avx512, double>;
  static V one(const float *p) { return _mm512_zextps128_ps512(_mm_set_ss(at(p))); }
  static void put_one(float *p, V v) { put(p, v[0]); }
  // Both floats enter as the bits of double lane 0, and the other fourteen lanes are zero.
  static V one_pair(const float *p) {
    return _mm512_castpd_ps(_mm512_zextpd128_pd512(_mm_set_sd(D::pair_bits(p))));
  }
  static void put_one_pair(float *p, V v) { D::put_bits(p, _mm512_castps_pd(v)[0]); }
  static V gather(const float *p, std::ptrdiff_t s) {
    return _mm512_setr_ps(at(p), at(p + s), at(p + 2 * s), at(p + 3 * s), at(p + 4 * s), at(p + 5 * s),
                          at(p + 6 * s), at(p + 7 * s), at(p + 8 * s), at(p + 9 * s), at(p + 10 * s),
                          at(p + 11 * s), at(p + 12 * s), at(p + 13 * s), at(p + 14 * s), at(p + 15 * s));
  }
  // Eight pairs, with pair e in float lanes 2e and 2e + 1; contiguous complex data has s = 2.
  static V gather_pairs(const float *p, std::ptrdiff_t s) {
    return _mm512_castpd_ps(_mm512_setr_pd(D::pair_bits(p), D::pair_bits(p + s), D::pair_bits(p + 2 * s),
                                           D::pair_bits(p + 3 * s), D::pair_bits(p + 4 * s),
                                           D::pair_bits(p + 5 * s), D::pair_bits(p + 6 * s),
                                           D::pair_bits(p + 7 * s)));
  }
  static void put4(float *p, std::ptrdiff_t s, __m128 v) {
    put(p, v[0]), put(p + s, v[1]), put(p + 2 * s, v[2]), put(p + 3 * s, v[3]);
  }
  static void scatter(float *p, std::ptrdiff_t s, V v) {
    put4(p, s, _mm512_castps512_ps128(v));
    put4(p + 4 * s, s, _mm512_extractf32x4_ps(v, 1));
    put4(p + 8 * s, s, _mm512_extractf32x4_ps(v, 2));
    put4(p + 12 * s, s, _mm512_extractf32x4_ps(v, 3));
  }
  // Each 128-bit part holds two pairs, so the destination advances by 2 * s from one part to the
  // next.
  static void scatter_pairs(float *p, std::ptrdiff_t s, V v) {
    const __m512d d = _mm512_castps_pd(v);
    auto put2 = [&](float *q, __m128d h) { D::put_bits(q, h[0]), D::put_bits(q + s, h[1]); };
    put2(p, _mm512_castpd512_pd128(d));
    put2(p + 2 * s, _mm512_extractf64x2_pd(d, 1));
    put2(p + 4 * s, _mm512_extractf64x2_pd(d, 2));
    put2(p + 6 * s, _mm512_extractf64x2_pd(d, 3));
  }
  // Only lanes 0 and 1 of the result are meaningful, the even and odd sums: the last fold adds
  // lanes 2 and 3 onto them and leaves leftovers above.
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
  // Takes one more fold than the double form, with the same dependence on operand order for NaN.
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
  // With both operands the same vector, 0x55 picks the odd lane first and the even lane second in
  // every pair.
  static V swap(V v) { return _mm512_shuffle_pd(v, v, 0x55); }
  // Even lanes a - b, odd lanes a + b: 1*a is exact, so one rounding as in
  // a plain subtraction or addition.
  static V addsub(V a, V b) { return _mm512_fmaddsub_pd(_mm512_set1_pd(1.0), a, b); }
};

template <>
struct Cx<Avx512, float> {
  using V = __m512;
  static V swap(V v) { return _mm512_shuffle_ps(v, v, 0xB1); }
  // Multiplying by one turns the fused instruction into the alternating step: a = (5, 6) and b =
  // (1, 2) give (4, 8).
  static V addsub(V a, V b) { return _mm512_fmaddsub_ps(_mm512_set1_ps(1.0f), a, b); }
};

}  // namespace qm::simd
