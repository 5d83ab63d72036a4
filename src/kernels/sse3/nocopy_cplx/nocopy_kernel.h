// The one template behind every no-copy complex kernel (see nocopy.h), over
// element type, transposes, alpha/beta variant and fixed or run-time
// extents. Included only by the files that instantiate it.
//
// Columns of C go in pairs (outer loop), rows in quads (inner loop), each
// 4x2 block holding its eight chains in registers while K runs innermost;
// a run-time M or N adds, in this order, 4x1 blocks of an odd last column,
// the corner routine for its last M mod 4 rows, and 1x2 blocks of those
// rows in the column pairs. How the area is cut changes no stored bit: each
// element is one chain, products taken in ascending k.
//
// Prefetches of A follow the generated family's stream (it runs half a
// column of A per column step, from the M argument on); the b0 full kernels
// also touch C before overwriting it. Addresses are formed as integers: they
// often lie past the operands.
#pragma once

#include <cassert>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "common/defs.h"
#include "common/fixed_args.h"
#include "common/prefetch.h"
#include "kernels/sse3/nocopy_cplx/nocopy.h"

namespace qm::sse3::nocopy {

#define QM_NC_INLINE [[gnu::always_inline]] inline

// Lines of A prefetched per column step: the double kernels with K built in
// touch four, the others two.
template <class T, int KF>
inline constexpr int kPrefetchLines = std::is_same_v<T, double> && KF != 0 ? 4 : 2;

// Unroll of a run-time K: the single-complex kernels that read a transposed
// operand go twelve terms a pass, the others one.
template <class T, bool TA, bool TB>
inline constexpr int kTailUnroll = std::is_same_v<T, float> && (TA || TB) ? 12 : 1;

enum class Start { first, old, scaled };

constexpr Start start_of(NoCopyVariant v) {
  if (v == NoCopyVariant::a1_b0 || v == NoCopyVariant::aX_b0) return Start::first;
  return v == NoCopyVariant::a1_b1 ? Start::old : Start::scaled;
}
constexpr bool ends_by_alpha(NoCopyVariant v) {
  return v == NoCopyVariant::aX_b0 || v == NoCopyVariant::aX_bX;
}

// Steps in reals: between rows of op(A), along k in op(A), between columns
// of op(B), along k in op(B), between columns of C.
struct Geo {
  idx a_row, a_k, b_col, b_k, c_col;
};

template <bool TA, bool TB>
QM_NC_INLINE Geo geo(int lda, int ldb, int ldc) {
  const idx la = 2 * idx{lda}, lb = 2 * idx{ldb};
  return {TA ? la : 2, TA ? 2 : la, TB ? 2 : lb, TB ? lb : 2, 2 * idx{ldc}};
}

// Stream of A for column step t over the rows that start at `as`, ms rows
// of them: lda·(ms + t) reals on when A is as stored, ms + lda·t when it is
// transposed.
template <class T, bool TA, int Lines>
QM_NC_INLINE void prefetch_a(const T *as, idx ms, idx t, int lda) {
  const idx off = TA ? ms + idx{lda} * t : idx{lda} * (ms + t);
  const std::uintptr_t ahead = std::uintptr_t(off) * sizeof(T);  // wraps when lda < 0
  for (int l = 0; l < Lines; ++l) prefetch_nta(as, ahead + 64 * std::uintptr_t(l));
}

template <int N, class F>
QM_NC_INLINE void unroll(F &&f) {
  [&]<int... k>(std::integer_sequence<int, k...>) {
    (f(std::integral_constant<int, k>{}), ...);
  }(std::make_integer_sequence<int, N>{});
}

// R rows of one column of a block as one value: a scalar, or four lanes
// that run four independent chains side by side (lane-wise IEEE arithmetic,
// so each lane keeps its element's order of operations to the bit). Lanes
// are gathered one value at a time: the other part lies between them.
template <class T, int R>
struct Lanes;

template <class T>
struct Lanes<T, 1> {
  using V = T;
  QM_NC_INLINE static void load(V &v, const T *p, idx) { v = p[0]; }
  QM_NC_INLINE static void store(T *p, idx, const V &v) { p[0] = v; }
};

template <class T>
struct Lanes<T, 4> {
  typedef T V __attribute__((vector_size(4 * sizeof(T))));
  // By reference: four doubles outgrow an SSE register.
  QM_NC_INLINE static void load(V &v, const T *p, idx step) {
    v = V{p[0], p[step], p[2 * step], p[3 * step]};
  }
  QM_NC_INLINE static void store(T *p, idx step, const V &v) {
    for (int r = 0; r < 4; ++r) p[r * step] = v[r];
  }
};

// One term of an R x CN block: R values of op(A), CN of op(B), each read
// once; the first term of a b0 chain starts it.
template <class T, int R, int CN, bool First>
QM_NC_INLINE void term(typename Lanes<T, R>::V (&s)[CN], const T *a, idx a_row, const T *b,
                       idx b_col) {
  typename Lanes<T, R>::V av, p;
  Lanes<T, R>::load(av, a, a_row);
  for (int c = 0; c < CN; ++c) {
    p = av * b[c * b_col];
    s[c] = First ? p : s[c] + p;
  }
}

// The R x CN block whose op(A) rows start at a, op(B) columns at b and
// first element of C at c. mult is beta (a1_bX) or r (aX_bX).
template <class T, Start S, bool ByAlpha, int R, int CN, int KF, int U>
QM_NC_INLINE void block(const T *a, const T *b, T *c, const Geo &g, int K, T mult, T alpha) {
  using L = Lanes<T, R>;
  typename L::V s[CN];
  if constexpr (S != Start::first)
    for (int j = 0; j < CN; ++j) {
      L::load(s[j], c + j * g.c_col, 2);
      if constexpr (S == Start::scaled) s[j] = s[j] * mult;
    }
  if constexpr (KF > 0) {
    unroll<KF>([&](auto k) {
      constexpr int kk = decltype(k)::value;
      term<T, R, CN, S == Start::first && kk == 0>(s, a + kk * g.a_k, g.a_row, b + kk * g.b_k,
                                                    g.b_col);
    });
  } else {
    static_assert(S != Start::first, "a run-time K has no first term to start from");
    for (idx n = K / U; n > 0; --n) {
      unroll<U>([&](auto u) {
        constexpr int uu = decltype(u)::value;
        term<T, R, CN, false>(s, a + uu * g.a_k, g.a_row, b + uu * g.b_k, g.b_col);
      });
      a += U * g.a_k;
      b += U * g.b_k;
    }
    for (idx n = K % U; n > 0; --n) {
      term<T, R, CN, false>(s, a, g.a_row, b, g.b_col);
      a += g.a_k;
      b += g.b_k;
    }
  }
  for (int j = 0; j < CN; ++j) {
    if constexpr (ByAlpha) s[j] = s[j] * alpha;
    L::store(c + j * g.c_col, 2, s[j]);
  }
}

// The corner routine of an edge or tail kernel: an m x n block one element
// at a time, forming its own quotient from the kernel's alpha and beta.
template <class T, bool TA, bool TB, int KF>
[[gnu::noinline]] void corner(idx m, idx n, int K, T alpha, T beta, const T *A, int lda,
                              const T *B, int ldb, T *C, int ldc) {
  const Geo g = geo<TA, TB>(lda, ldb, ldc);
  const T r = beta / alpha;
  for (idx t = 0; t < n; ++t) {
    prefetch_a<T, TA, kPrefetchLines<T, KF>>(A, m, t, lda);
    for (idx i = 0; i < m; ++i)
      block<T, Start::scaled, true, 1, 1, KF, kTailUnroll<T, TA, TB>>(
          A + i * g.a_row, B + t * g.b_col, C + 2 * i + t * g.c_col, g, K, r, alpha);
  }
}

// Outside the callers' contract: alpha = 0 leaves beta·C.
template <class T>
void scale_only(idx m, idx n, T beta, T *C, idx c_col) {
  for (idx j = 0; j < n; ++j)
    for (idx i = 0; i < m; ++i) C[2 * i + j * c_col] *= beta;
}

// MF, NF, KF: the extent built in, 0 for one taken from the argument.
template <class T, bool TA, bool TB, NoCopyVariant V, int MF, int NF, int KF>
QM_NC_INLINE void kernel(int M, int N, int K, T alpha, const T *A, int lda, const T *B, int ldb,
                         T beta, T *C, int ldc) {
  constexpr Start S = start_of(V);
  constexpr bool by_alpha = ends_by_alpha(V);
  constexpr int U = kTailUnroll<T, TA, TB>;
  constexpr int lines = kPrefetchLines<T, KF>;
  if constexpr (MF != 0) QM_FIXED_ARG(M == MF);
  if constexpr (NF != 0) QM_FIXED_ARG(N == NF);
  if constexpr (KF != 0) QM_FIXED_ARG(K == KF);
  const Geo g = geo<TA, TB>(lda, ldb, ldc);
  const idx m = MF != 0 ? MF : M, n = NF != 0 ? NF : N;
  T mult = beta;
  if constexpr (V == NoCopyVariant::aX_bX) {
    assert(alpha != T(0) && "no-copy kernel called with alpha = 0");
    if (alpha == T(0)) {
      scale_only(m, n, beta, C, g.c_col);
      return;
    }
    mult = beta / alpha;
  }
  if (m <= 0 || n <= 0) return;
  const idx m4 = m & ~idx{3}, mr = m - m4, n2 = n & ~idx{1};

  for (idx p = 0; p < n2 / 2; ++p) {
    prefetch_a<T, TA, lines>(A, M, p, lda);
    const T *b = B + 2 * p * g.b_col;
    T *c = C + 2 * p * g.c_col;
    for (idx i = 0; i < m4; i += 4) {
      if constexpr (S == Start::first) {
        prefetch_nta(c + 2 * i, 0);
        prefetch_nta(c + 2 * i + g.c_col, 0);
      }
      block<T, S, by_alpha, 4, 2, KF, U>(A + i * g.a_row, b, c + 2 * i, g, K, mult, alpha);
    }
  }
  if (n != n2) {
    const T *b = B + n2 * g.b_col;
    T *c = C + n2 * g.c_col;
    if (m4 > 0) {
      prefetch_a<T, TA, lines>(A, M, 0, lda);
      for (idx i = 0; i < m4; i += 4)
        block<T, S, by_alpha, 4, 1, KF, U>(A + i * g.a_row, b, c + 2 * i, g, K, mult, alpha);
    }
    if (mr > 0)
      corner<T, TA, TB, KF>(mr, 1, K, alpha, beta, A + m4 * g.a_row, lda, b, ldb, c + 2 * m4, ldc);
  }
  if (n2 > 0 && mr > 0) {
    const T *a = A + m4 * g.a_row;
    for (idx p = 0; p < n2 / 2; ++p) {
      prefetch_a<T, TA, lines>(a, mr, p, lda);
      for (idx i = 0; i < mr; ++i)
        block<T, S, by_alpha, 1, 2, KF, U>(a + i * g.a_row, B + 2 * p * g.b_col,
                                           C + 2 * (m4 + i) + 2 * p * g.c_col, g, K, mult, alpha);
    }
  }
}

#undef QM_NC_INLINE

}  // namespace qm::sse3::nocopy

namespace qm::sse3 {

// The members of a case, each the kernel template with its extents. A
// member can only be defined with its parameter list spelled out, hence the
// stamp.
#define QM_NC_MEMBER(name, V, MF, NF, KF)                                                        \
  template <class T, bool TA, bool TB>                                                           \
  void NoCopyCase<T, TA, TB>::name(int M, int N, int K, T alpha, const T *A, int lda, const T *B, \
                                   int ldb, T beta, T *C, int ldc) {                             \
    nocopy::kernel<T, TA, TB, NoCopyVariant::V, MF, NF, KF>(M, N, K, alpha, A, lda, B, ldb, beta, \
                                                            C, ldc);                             \
  }
QM_NC_MEMBER(full_a1_b0, a1_b0, kNoCopyBlock<T>, kNoCopyBlock<T>, kNoCopyBlock<T>)
QM_NC_MEMBER(full_a1_b1, a1_b1, kNoCopyBlock<T>, kNoCopyBlock<T>, kNoCopyBlock<T>)
QM_NC_MEMBER(full_a1_bX, a1_bX, kNoCopyBlock<T>, kNoCopyBlock<T>, kNoCopyBlock<T>)
QM_NC_MEMBER(full_aX_b0, aX_b0, kNoCopyBlock<T>, kNoCopyBlock<T>, kNoCopyBlock<T>)
QM_NC_MEMBER(full_aX_bX, aX_bX, kNoCopyBlock<T>, kNoCopyBlock<T>, kNoCopyBlock<T>)
QM_NC_MEMBER(edge_aX_bX, aX_bX, 0, 0, kNoCopyBlock<T>)
QM_NC_MEMBER(tail_aX_bX, aX_bX, 0, 0, 0)
#undef QM_NC_MEMBER

}  // namespace qm::sse3
