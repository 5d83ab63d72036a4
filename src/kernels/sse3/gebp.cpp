/*
 * Multiplies a packed block of A by packed columns of B and folds each finished sum into C. Both
 * group and single hand all_strips a small reader for B, so one strip loop serves the two panel
 * layouts; strips accumulates over k in registers and finish_vec then touches C. Rows beyond the
 * last multiple of four go to the one-row kernels, which follow their own summation order. The
 * template bodies live here, so the explicit instantiations at the end supply the symbols for
 * gebp.h.
 */
#include "kernels/sse3/gebp.h"

#include "kernels/sse3/dot.h"

#include "common/fixed_args.h"
#include "common/unaligned.h"
#include "simd/sse3.h"

namespace qm::sse3 {
namespace {

// The baseline vectors, and the two broadcasts the panels are laid out for.
template <class T>
struct Vec : simd::Simd<simd::Sse3, T> {
  static constexpr int lanes = simd::Simd<simd::Sse3, T>::L;
  using R = typename simd::Simd<simd::Sse3, T>::V;
  static R set1(T v) { return simd::Simd<simd::Sse3, T>::splat(v); }
  // Column c of a group item, and value k of a single column, in every lane.
  static R group_b(const T *item, int c) {
    // The double load reads one value and has no 16-byte alignment need. Float items hold each
    // value twice, so column 3 starts at float 6.
    if constexpr (sizeof(T) == sizeof(double)) return _mm_loaddup_pd(item + c);
    else return pair(item + 2 * c);
  }
  static R single_b(const T *col, idx k) {
    if constexpr (sizeof(T) == sizeof(double)) return _mm_loaddup_pd(col + k);
    else return pair(col + 2 * k);
  }
  // A stored float pair (b, b) as one 64-bit load, duplicated into four lanes.
  static __m128 pair(const float *p) {
    // The 64-bit load takes eight bytes at any alignment and the cast changes no bits; movelh then
    // copies the low half up, giving (b, b, b, b).
    const __m128 lo = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(p)));
    return _mm_movelh_ps(lo, lo);
  }
};

template <class T>
T dot(int k, const T *row, const T *col) {
  // Qualified because this three-argument helper hides the routine of dot.h by name.
  if constexpr (sizeof(T) == sizeof(double)) return sse3::dot<double>(k, row, 1, col, 1);
  else return sse3::dot<float>(k, row, 1, col, 2);  // the first copy of each pair
}

// C element or vector finished with its sum.
template <class T, bool Scale>
T finish(T c, T beta, T sum) {
  // Returning the sum alone for a zero beta keeps a NaN or infinity in the old C out of the
  // result, since 0 * NaN is still NaN.
  if constexpr (!Scale) return c + sum;
  else return beta == T(0) ? sum : beta * c + sum;
}

// With AlignedC, c must lie on a 16-byte boundary, as the aligned load and store fault otherwise.
// Without Scale, beta is ignored.
template <class T, bool AlignedC, bool Scale>
void finish_vec(T *c, T beta, typename Vec<T>::R sum) {
  using V = Vec<T>;
  if constexpr (Scale) {
    // Stores before any load, so C may be uninitialised when beta is 0.
    if (beta == T(0)) {
      AlignedC ? V::store(c, sum) : V::storeu(c, sum);
      return;
    }
  }
  const auto old = AlignedC ? V::load(c) : V::loadu(c);
  const auto base = Scale ? V::mul(V::set1(beta), old) : old;
  AlignedC ? V::store(c, V::add(base, sum)) : V::storeu(c, V::add(base, sum));
}

// S strips of four rows (at Ap, 4k apart) against W columns whose value at
// depth kk is col_b(kk, c). S = 2 keeps eight accumulators in flight, which
// hides the add latency; each element still gets one running sum in k.
template <class T, bool AlignedC, bool Scale, int S, int W, class ColB>
void strips(const T *Ap, ColB col_b, T *C, int ldc, int kend, int k, T beta) {
  using V = Vec<T>;
  // Vectors per four-row strip: two in double, one in float. A pair of strips thus needs 2*2*2
  // accumulators for two double columns and 2*4*1 for four float columns.
  constexpr int R = 4 / V::lanes;
  typename V::R acc[S][W][R];
  for (int s = 0; s < S; ++s)
    for (int c = 0; c < W; ++c)
      for (int r = 0; r < R; ++r) acc[s][c][r] = V::zero();
  // Strips are spaced by the full k, even where kend is smaller; widening first keeps the product
  // out of int range limits.
  const idx strip = 4 * static_cast<idx>(k);
#pragma GCC unroll 4
  for (int kk = 0; kk < kend; ++kk) {
    typename V::R a[S][R];
    // Aligned loads: Ap must start on 16 bytes. Each depth adds four values, 16 or 32 bytes, so
    // later addresses keep that alignment.
    for (int s = 0; s < S; ++s)
      for (int r = 0; r < R; ++r) a[s][r] = V::load(Ap + s * strip + 4 * kk + r * V::lanes);
    for (int c = 0; c < W; ++c) {
      const auto b = col_b(kk, c);
      for (int s = 0; s < S; ++s)
        for (int r = 0; r < R; ++r) acc[s][c][r] = V::add(acc[s][c][r], V::mul(a[s][r], b));
    }
  }
  // C is updated only after the whole depth loop, so beta is applied exactly once per element.
  for (int s = 0; s < S; ++s)
    for (int c = 0; c < W; ++c)
      for (int r = 0; r < R; ++r)
        finish_vec<T, AlignedC, Scale>(C + 4 * s + r * V::lanes + static_cast<idx>(c) * ldc, beta,
                                       acc[s][c][r]);
}

// Every full strip of the block against W columns.
template <class T, bool AlignedC, bool Scale, int W, class ColB>
void all_strips(const T *Ap, ColB col_b, T *C, int ldc, int m, int k, T beta) {
  // The aligned form has no remainder loop: k = 12 runs in full, but k = 10 would stop at depth 8,
  // hence the multiple-of-four precondition in group and single.
  const int kend = AlignedC ? k / 4 * 4 : k;
  const idx strip = 4 * static_cast<idx>(k);
  int t = 0;
  // For m = 14 this takes rows 0 to 7 as a pair of strips, the next line takes rows 8 to 11, and
  // rows 12 and 13 stay with the caller.
  for (; t + 8 <= m; t += 8, Ap += 2 * strip)
    strips<T, AlignedC, Scale, 2, W>(Ap, col_b, C + t, ldc, kend, k, beta);
  if (t + 4 <= m) strips<T, AlignedC, Scale, 1, W>(Ap, col_b, C + t, ldc, kend, k, beta);
}

}  // namespace

// n is not read: the width is fixed at nr, so a caller must supply a full group of columns.
template <class T, bool AlignedC, bool Scale>
void group(const T *Ap, const T *Bp, T *C, int ldc, int m, int n, int k, T beta) {
  constexpr int nr = Panel<T>::nr, item = nr * Panel<T>::dup;
  if constexpr (AlignedC) QM_FIXED_ARG(m % 4 == 0 && k % 4 == 0);
  auto col_b = [Bp](int kk, int c) { return Vec<T>::group_b(Bp + static_cast<idx>(kk) * item, c); };
  all_strips<T, AlignedC, Scale, nr>(Ap, col_b, C, ldc, m, k, beta);
  if constexpr (!AlignedC)
    if (m % 4)
      one_row_group<T, Scale>(Ap + static_cast<idx>(m / 4) * 4 * k, Bp, C + m / 4 * 4, ldc, m % 4,
                              nr, k, beta);
}

template <class T, bool AlignedC, bool Scale>
void single(const T *Ap, const T *Bp, T *C, int ldc, int m, int n, int k, T beta) {
  if constexpr (AlignedC) QM_FIXED_ARG(k % 4 == 0);
  // full is idx so that full * k, the offset of the leftover rows behind the strips, is computed
  // in the wide type.
  const idx stride = Panel<T>::b_single_stride(k), full = m / 4 * 4;
  for (int j = 0; j < n; ++j, Bp += stride, C += ldc) {
    auto col_b = [Bp](int kk, int) { return Vec<T>::single_b(Bp, kk); };
    all_strips<T, AlignedC, Scale, 1>(Ap, col_b, C, ldc, m, k, beta);
    if (m % 4) one_row_single<T, Scale>(Ap + full * k, Bp, C + full, ldc, m % 4, 1, k, beta);
  }
}

template <class T, bool Scale>
void one_row_group(const T *Ap, const T *Bp, T *C, int ldc, int m, int n, int k, T beta) {
  constexpr int nr = Panel<T>::nr, item = nr * Panel<T>::dup;
  // The float path loads each row with aligned loads, so this stride has to keep every row start
  // on 16 bytes.
  const idx stride = Panel<T>::a_row_stride(k);
  for (int r = 0; r < m; ++r, Ap += stride) {
    T total[nr];
    int kk = 0;
    // Double leaves kk at 0, so the scalar loop below does all the work in plain k order.
    if constexpr (sizeof(T) == sizeof(double)) {
      for (int c = 0; c < nr; ++c) total[c] = T(0);
    } else {
      // Four partial sums per column, split by k mod 4.
      using V = Vec<T>;
      typename V::R part[nr];
      for (int c = 0; c < nr; ++c) part[c] = V::zero();
      for (; kk + 4 <= k; kk += 4) {
        const auto a = V::load(Ap + kk);
        for (int c = 0; c < nr; ++c) {
          const T *b = Bp + static_cast<idx>(kk) * item + 2 * c;
          // Gathers one column across four depths, taking the first copy of each pair: with items
          // of 8 floats, column 1 reads offsets 2, 10, 18 and 26.
          part[c] = V::add(part[c], V::mul(a, _mm_setr_ps(b[0], b[item], b[2 * item], b[3 * item])));
        }
      }
      for (int c = 0; c < nr; ++c) {
        alignas(16) T p[4];
        V::store(p, part[c]);
        total[c] = (p[0] + p[1]) + (p[2] + p[3]);
      }
    }
    // For float with k = 6, products 0 to 3 are already combined and 4 and 5 are added here one by
    // one; changing that order can change the rounding.
    for (; kk < k; ++kk)
      for (int c = 0; c < nr; ++c)
        total[c] += Ap[kk] * Bp[static_cast<idx>(kk) * item + Panel<T>::dup * c];
    for (int c = 0; c < nr; ++c) {
      T *cell = C + r + static_cast<idx>(c) * ldc;
      st(cell, finish<T, Scale>(ld(cell), beta, total[c]));
    }
  }
}

// Handles one column whatever n says; C advances by one row per pass, so ldc is unused too.
template <class T, bool Scale>
void one_row_single(const T *Ap, const T *Bp, T *C, int ldc, int m, int n, int k, T beta) {
  const idx stride = Panel<T>::a_row_stride(k);
  for (int r = 0; r < m; ++r, Ap += stride) st(C + r, finish<T, Scale>(ld(C + r), beta, dot(k, Ap, Bp)));
}

// A function type, so each instantiation below must match the template's signature exactly or fail
// to compile.
template <class T>
using BlockKernel = void(const T *, const T *, T *, int, int, int, int, T);
template BlockKernel<float> group<float, true, false>;
template BlockKernel<float> group<float, true, true>;
template BlockKernel<float> group<float, false, false>;
template BlockKernel<float> group<float, false, true>;
template BlockKernel<float> single<float, true, false>;
template BlockKernel<float> single<float, true, true>;
template BlockKernel<float> single<float, false, false>;
template BlockKernel<float> single<float, false, true>;
template BlockKernel<float> one_row_group<float, false>;
template BlockKernel<float> one_row_group<float, true>;
template BlockKernel<float> one_row_single<float, false>;
template BlockKernel<float> one_row_single<float, true>;
template BlockKernel<double> group<double, true, false>;
template BlockKernel<double> group<double, true, true>;
template BlockKernel<double> group<double, false, false>;
template BlockKernel<double> group<double, false, true>;
template BlockKernel<double> single<double, true, false>;
template BlockKernel<double> single<double, true, true>;
template BlockKernel<double> single<double, false, false>;
template BlockKernel<double> single<double, false, true>;
template BlockKernel<double> one_row_group<double, false>;
template BlockKernel<double> one_row_group<double, true>;
template BlockKernel<double> one_row_single<double, false>;
template BlockKernel<double> one_row_single<double, true>;

}  // namespace qm::sse3
