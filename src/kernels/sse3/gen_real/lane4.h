// Definitions of the single-precision vector orders: the four-lane template
// (mmkern.h) and the row-group copy path, a running sum per element started
// at +0, C or beta*C and computed four rows to a vector. Include only from
// the library's own sources.
#pragma once

#include <pmmintrin.h>

#include <algorithm>

#include "kernels/sse3/gen_real/chain.h"

namespace qm::sse3 {

template <Finish F>
struct Lane4 {
  struct Args {
    idx K;
    const float *A;
    idx lda;
    const float *B;
    idx ldb;
    float beta;
    float *C;
    idx ldc;
  };

  static float finish(float total, const float *c, float beta) {
    if constexpr (F == Finish::Sum) return total;
    else if constexpr (F == Finish::CPlusSum) return *c + total;
    else return beta * *c + total;
  }

  // R x Q block. Lanes run over k in fours; a K that is a multiple of 4
  // reduces a column of four rows with two levels of horizontal adds.
  template <int R, int Q>
  [[gnu::always_inline]] static inline void block(const Args &x, const float *a, const float *b,
                                                  float *c) {
    __m128 acc[R][Q];
    for (int r = 0; r < R; ++r)
      for (int q = 0; q < Q; ++q) acc[r][q] = _mm_setzero_ps();
    const idx K4 = x.K & ~idx{3};
    for (idx k = 0; k < K4; k += 4) {
      __m128 av[R], bv[Q];
      for (int r = 0; r < R; ++r) av[r] = _mm_loadu_ps(a + r * x.lda + k);
      for (int q = 0; q < Q; ++q) bv[q] = _mm_loadu_ps(b + q * x.ldb + k);
      for (int r = 0; r < R; ++r)
        for (int q = 0; q < Q; ++q) acc[r][q] = _mm_add_ps(acc[r][q], _mm_mul_ps(av[r], bv[q]));
    }
    if constexpr (R == 4) {
      if (K4 == x.K) {
        const __m128 vb = _mm_set1_ps(x.beta);
        for (int q = 0; q < Q; ++q) {
          const __m128 s = _mm_hadd_ps(_mm_hadd_ps(acc[0][q], acc[1][q]),
                                       _mm_hadd_ps(acc[2][q], acc[3][q]));
          float *cq = c + q * x.ldc;
          if constexpr (F == Finish::Sum) _mm_storeu_ps(cq, s);
          else if constexpr (F == Finish::CPlusSum) _mm_storeu_ps(cq, _mm_add_ps(_mm_loadu_ps(cq), s));
          else _mm_storeu_ps(cq, _mm_add_ps(_mm_mul_ps(vb, _mm_loadu_ps(cq)), s));
        }
        return;
      }
    }
    const idx rem = x.K - K4;
    for (int q = 0; q < Q; ++q)
      for (int r = 0; r < R; ++r) {
        alignas(16) float l[4];
        _mm_store_ps(l, acc[r][q]);
        const float *ar = a + r * x.lda, *bq = b + q * x.ldb;
        float p01 = l[0] + l[1], p23 = l[2] + l[3];
        if (rem >= 2) {
          p01 = p01 + ar[K4] * bq[K4];
          p23 = p23 + ar[K4 + 1] * bq[K4 + 1];
        }
        float total = p01 + p23;
        if (rem & 1) total = total + ar[x.K - 1] * bq[x.K - 1];
        float *cc = c + r + q * x.ldc;
        *cc = finish(total, cc, x.beta);
      }
  }

  static void run(idx M, idx N, const Args &x) {
    const idx M4 = M & ~idx{3}, N2 = N & ~idx{1};
    for (idx j = 0; j < N2; j += 2) {
      for (idx i = 0; i < M4; i += 4) block<4, 2>(x, x.A + i * x.lda, x.B + j * x.ldb, x.C + i + j * x.ldc);
      for (idx i = M4; i < M; ++i) block<1, 2>(x, x.A + i * x.lda, x.B + j * x.ldb, x.C + i + j * x.ldc);
    }
    if (N2 != N) {
      for (idx i = 0; i < M4; i += 4) block<4, 1>(x, x.A + i * x.lda, x.B + N2 * x.ldb, x.C + i + N2 * x.ldc);
      for (idx i = M4; i < M; ++i) block<1, 1>(x, x.A + i * x.lda, x.B + N2 * x.ldb, x.C + i + N2 * x.ldc);
    }
  }
};

template <Finish F>
void lane4(int M, int N, int K, float alpha, const float *A, int lda, const float *B, int ldb,
           float beta, float *C, int ldc) {
  if (M <= 0 || N <= 0) return;
  Lane4<F>::run(M, N, typename Lane4<F>::Args{std::max(K, 0), A, lda, B, ldb, beta, C, ldc});
}

// The copy path. A's rows are copied four to a group, the value of row
// 4q + r at k at position 4K*q + 4k + r, so one load gives a group's four
// rows at one k; B is broadcast. Slots past M in the last group are zero:
// their sums are never stored. The buffer lives on the stack and holds every
// block the engines pass (72 x 72); larger calls take the chain template,
// which gives the same bits without the copy.
template <Start S>
struct RowGroups {
  static constexpr idx kBuf = 72 * 72;
  static_assert(S == Start::Zero || S == Start::C || S == Start::Beta);

  static __m128 start(const float *c, idx rows, float beta) {
    if constexpr (S == Start::Zero) return _mm_setzero_ps();
    alignas(16) float v[4] = {0, 0, 0, 0};
    for (idx r = 0; r < rows; ++r) v[r] = S == Start::C ? c[r] : beta * c[r];
    return _mm_load_ps(v);
  }

  // Rows `rows` (1 to 4) of the group at g against Q columns from B.
  template <int Q>
  static void block(const float *g, idx rows, idx K, const float *b, idx ldb, float beta, float *c,
                    idx ldc) {
    __m128 acc[Q];
    for (int q = 0; q < Q; ++q) acc[q] = start(c + q * ldc, rows, beta);
    for (idx k = 0; k < K; ++k) {
      const __m128 a = _mm_load_ps(g + 4 * k);
      for (int q = 0; q < Q; ++q) acc[q] = _mm_add_ps(acc[q], _mm_mul_ps(a, _mm_set1_ps(b[q * ldb + k])));
    }
    for (int q = 0; q < Q; ++q) {
      if (rows == 4) {
        _mm_storeu_ps(c + q * ldc, acc[q]);
      } else {
        alignas(16) float v[4];
        _mm_store_ps(v, acc[q]);
        for (idx r = 0; r < rows; ++r) c[r + q * ldc] = v[r];
      }
    }
  }

  static void run(int M, int N, int K, const float *A, int lda, const float *B, int ldb, float beta,
                  float *C, int ldc) {
    if (M <= 0 || N <= 0) return;
    const idx k = std::max(K, 0), groups = (idx{M} + 3) / 4;
    if (4 * groups * k > kBuf) {
      chain<float, Plan{.start = S, .ld_args = true, .pf = Prefetch::None}>(M, N, K, 1.0f, A, lda, B,
                                                                            ldb, beta, C, ldc);
      return;
    }
    alignas(16) float buf[kBuf];
    for (idx q = 0; q < groups; ++q)
      for (idx r = 0; r < 4; ++r) {
        const idx i = 4 * q + r;
        for (idx kk = 0; kk < k; ++kk) buf[4 * k * q + 4 * kk + r] = i < M ? A[i * lda + kk] : 0.0f;
      }
    const idx N4 = N & ~idx{3};
    const auto column_group = [&]<int Q>(idx j) {
      for (idx q = 0; q < groups; ++q)
        block<Q>(buf + 4 * k * q, std::min<idx>(4, M - 4 * q), k, B + j * ldb, ldb, beta,
                 C + 4 * q + j * ldc, ldc);
    };
    for (idx j = 0; j < N4; j += 4) column_group.template operator()<4>(j);
    for (idx j = N4; j < N; ++j) column_group.template operator()<1>(j);
  }
};

}  // namespace qm::sse3
