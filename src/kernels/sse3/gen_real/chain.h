// Definition of the sequential-chain template (see mmkern.h). Include only
// from the library's own sources: a test that instantiated it would compile
// kernels with the tests' flags under the library's symbol names.
#pragma once

#include <xmmintrin.h>

#include <algorithm>
#include <utility>

#include "common/fixed_args.h"
#include "kernels/sse3/gen_real/mmkern.h"
#include "kernels/sse3/gen_real/rows.h"

namespace qm::sse3 {

// Hints take integer addresses: they run past the arrays, where pointer
// arithmetic would be undefined.
inline void hint(std::uintptr_t addr) {
  _mm_prefetch(reinterpret_cast<const char *>(addr), _MM_HINT_NTA);
}

// Sanitizer builds keep a built-in K as a counted loop: the same chain in
// the same order, but code they can instrument in reasonable time.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kUnrollK = false;
#else
inline constexpr bool kUnrollK = true;
#endif

template <class T, Plan P>
struct Chain {
  static_assert(P.start != Start::First || P.k >= 2, "First needs a built-in K of 2 or more");
  // The families' hint steps divide a byte count of A by 8-byte units, so
  // in elements a float step is twice a double one.
  static constexpr idx kScale = 8 / sizeof(T);

  struct Args {
    idx M, N, K;
    const T *A;
    idx pa;  // distance of A panels
    const T *B;
    idx pb;
    T beta;
    T *C;
    idx ldc;
  };

  // Panel strides, constants when K is built in.
  static constexpr idx kUnrolledK = kUnrollK ? P.k : 0;

  static idx pa(const Args &x) {
    if constexpr (!P.ld_args && P.k > 0) return P.k;
    else return x.pa;
  }
  static idx pb(const Args &x) {
    if constexpr (!P.ld_args && P.k > 0) return P.k;
    else return x.pb;
  }

  static T start(const T *c, T beta, const T *a, const T *b) {
    if constexpr (P.start == Start::First) return a[0] * b[0] + a[1] * b[1];
    else if constexpr (P.start == Start::Zero) return T(0);
    else if constexpr (P.start == Start::C) return *c;
    else return beta * *c;
  }

  template <int R, int Q>
  [[gnu::always_inline]] static inline void add(T (&s)[R][Q], const Args &x, const T *a, const T *b,
                                                idx k) {
    for (int q = 0; q < Q; ++q)
      for (int r = 0; r < R; ++r) s[r][q] = s[r][q] + a[r * pa(x) + k] * b[q * pb(x) + k];
  }

  // A 4 x Q block with the sums of a column's four rows in 4/L vectors.
  template <int Q>
  [[gnu::always_inline]] static inline void block4(const Args &x, const T *a, const T *b, T *c) {
    using S = Rows<T>;
    using V = typename S::V;
    constexpr int L = S::L, G = 4 / L;
    const idx sa = pa(x), sb = pb(x);
    V s[G][Q];
    for (int q = 0; q < Q; ++q)
      for (int g = 0; g < G; ++g) {
        const T *ag = a + g * L * sa;
        if constexpr (P.start == Start::First) {
          V t[L];
          S::transpose(ag, sa, t);
          s[g][q] = S::add(S::mul(t[0], S::splat(b + q * sb)), S::mul(t[1], S::splat(b + q * sb + 1)));
        } else if constexpr (P.start == Start::Zero) {
          s[g][q] = S::zero();
        } else {
          const V cv = S::template load<P.cs>(c + P.cs * (g * L + q * x.ldc));
          s[g][q] = P.start == Start::C ? cv : S::mul(S::splat(x.beta), cv);
        }
      }
    // L values of k at a time from a transpose, then single ones.
    const auto chunk = [&](idx k) __attribute__((always_inline)) {
      for (int g = 0; g < G; ++g) {
        V t[L];
        S::transpose(a + g * L * sa + k, sa, t);
        for (int u = 0; u < L; ++u)
          for (int q = 0; q < Q; ++q) s[g][q] = S::add(s[g][q], S::mul(t[u], S::splat(b + q * sb + k + u)));
      }
    };
    const auto single = [&](idx k) __attribute__((always_inline)) {
      for (int g = 0; g < G; ++g) {
        const V t = S::gather(a + g * L * sa + k, sa);
        for (int q = 0; q < Q; ++q) s[g][q] = S::add(s[g][q], S::mul(t, S::splat(b + q * sb + k)));
      }
    };
    constexpr idx k0 = P.start == Start::First ? 2 : 0;
    if constexpr (kUnrolledK > 0) {
      constexpr idx chunks = (P.k - k0) / L, singles = (P.k - k0) % L;
      [&]<idx... i>(std::integer_sequence<idx, i...>) __attribute__((always_inline)) {
        (chunk(k0 + L * i), ...);
      }(std::make_integer_sequence<idx, chunks>{});
      [&]<idx... i>(std::integer_sequence<idx, i...>) __attribute__((always_inline)) {
        (single(k0 + L * chunks + i), ...);
      }(std::make_integer_sequence<idx, singles>{});
    } else {
      idx k = k0;
      for (; k + L <= x.K; k += L) chunk(k);
      for (; k < x.K; ++k) single(k);
    }
    for (int q = 0; q < Q; ++q)
      for (int g = 0; g < G; ++g) S::template store<P.cs>(c + P.cs * (g * L + q * x.ldc), s[g][q]);
  }

  // One R x Q register block: every sum started, then the products added k
  // by k, the whole K written out when it is built in.
  template <int R, int Q>
  [[gnu::always_inline]] static inline void block(const Args &x, const T *a, const T *b, T *c) {
    if constexpr (R == 4) {
      block4<Q>(x, a, b, c);
      return;
    }
    T s[R][Q];
    for (int q = 0; q < Q; ++q)
      for (int r = 0; r < R; ++r)
        s[r][q] = start(c + P.cs * (r + q * x.ldc), x.beta, a + r * pa(x), b + q * pb(x));
    constexpr idx k0 = P.start == Start::First ? 2 : 0;
    if constexpr (kUnrolledK > 0) {
      [&]<idx... k>(std::integer_sequence<idx, k...>) __attribute__((always_inline)) {
        (add<R, Q>(s, x, a, b, k0 + k), ...);
      }(std::make_integer_sequence<idx, P.k - k0>{});
    } else {
      for (idx k = k0; k < x.K; ++k) add<R, Q>(s, x, a, b, k);
    }
    for (int q = 0; q < Q; ++q)
      for (int r = 0; r < R; ++r) c[P.cs * (r + q * x.ldc)] = s[r][q];
  }

  static std::uintptr_t at(const T *p, idx elems) {
    return reinterpret_cast<std::uintptr_t>(p) + static_cast<std::uintptr_t>(elems) * sizeof(T);
  }

  // Hints before a block: A ahead, then (b0 kernels) the C column heads.
  template <int Q>
  static void hint_block(const Args &x, std::uintptr_t &p, idx step, const T *c) {
    if constexpr (P.pf == Prefetch::Blocks) {
      hint(p);
      p += static_cast<std::uintptr_t>(step) * sizeof(T);
      if constexpr (P.pf_c)
        for (int q = 0; q < Q; ++q) hint(at(c, P.cs * q * x.ldc));
    }
  }
  static void hint_pair(std::uintptr_t &p, idx lda) {
    if constexpr (P.pf == Prefetch::ColumnPairs) {
      hint(p);
      hint(p + 64);
      p += static_cast<std::uintptr_t>(lda) * sizeof(T);
    }
  }
  // Every divisor is a product of sizes that the calling pass has found
  // positive, or built in: no step divides by a size that may be 0.
  static idx step(idx num, idx den) { return std::max<idx>(1, kScale * num / den); }

  // The corner routine (TVX_?JIK...TN1x1x<K>_a1_bX): m rows by n columns,
  // one element at a time.
  static void corner(const Args &x, idx m, idx n, const T *A, const T *B, T *C) {
    std::uintptr_t p = at(A, m * (P.pf == Prefetch::ColumnPairs ? 1 : pa(x)));
    const idx s = step(x.K, 8 * n);
    for (idx j = 0; j < n; ++j) {
      hint_pair(p, pa(x));
      for (idx i = 0; i < m; ++i) {
        hint_block<1>(x, p, s, C + P.cs * (i + j * x.ldc));
        block<1, 1>(x, A + i * pa(x), B + j * pb(x), C + P.cs * (i + j * x.ldc));
      }
    }
  }

  static void run(const Args &x) {
    const idx M = x.M, N = x.N, K = x.K, M4 = M & ~idx{3}, Mr = M - M4, N2 = N & ~idx{1};
    const idx pa = Chain::pa(x), pb = Chain::pb(x), ldc = x.ldc, cs = P.cs;
    const bool pairs = P.pf == Prefetch::ColumnPairs;
    // Main pass: 4x2 blocks, column pairs outer.
    if (M4 != 0 && N2 != 0) {
      std::uintptr_t p = at(x.A, pairs ? M : M4 * pa);
      const idx s = P.pf_step ? idx{P.pf_step} : step(M4 * K, M * N);
      for (idx j = 0; j < N2; j += 2) {
        hint_pair(p, pa);
        for (idx i = 0; i < M4; i += 4) {
          T *c = x.C + cs * (i + j * ldc);
          hint_block<2>(x, p, s, c);
          block<4, 2>(x, x.A + i * pa, x.B + j * pb, c);
        }
      }
    }
    // Odd last column: 4x1 blocks, then the corner rows.
    if (N2 != N) {
      if (M4 != 0) {
        std::uintptr_t p = at(x.A, pairs ? M : M4 * pa);
        const idx s = step(M4 * K, 2 * M);
        hint_pair(p, pa);
        for (idx i = 0; i < M4; i += 4) {
          T *c = x.C + cs * (i + N2 * ldc);
          hint_block<1>(x, p, s, c);
          block<4, 1>(x, x.A + i * pa, x.B + N2 * pb, c);
        }
      }
      if (Mr != 0) corner(x, Mr, N - N2, x.A + M4 * pa, x.B + N2 * pb, x.C + cs * (M4 + N2 * ldc));
    }
    // Remainder rows: 1x2 blocks.
    if (N >= 2 && Mr != 0) {
      std::uintptr_t p = at(x.A, pairs ? M4 * pa + Mr : M * pa);
      const idx s = step(K, 4 * N2);
      for (idx j = 0; j < N2; j += 2) {
        hint_pair(p, pa);
        for (idx i = M4; i < M; ++i) {
          T *c = x.C + cs * (i + j * ldc);
          hint_block<2>(x, p, s, c);
          block<1, 2>(x, x.A + i * pa, x.B + j * pb, c);
        }
      }
    }
  }
};

template <class T, Plan P>
void chain(int M, int N, int K, T alpha, const T *A, int lda, const T *B, int ldb, T beta, T *C,
           int ldc) {
  if constexpr (P.whole) {
    QM_FIXED_ARG(P.m == 0 || M == P.m);
    QM_FIXED_ARG(P.n == 0 || N == P.n);
    QM_FIXED_ARG(P.k == 0 || K == P.k);
    QM_FIXED_ARG(P.ld_args || (lda == P.k && ldb == P.k));
  }
  using X = Chain<T, P>;
  const idx m = P.m ? P.m : M, n = P.n ? P.n : N, k = P.k ? P.k : K;
  if (m <= 0 || n <= 0) return;
  const idx pa = P.ld_args ? lda : k, pb = P.ld_args ? ldb : k;
  X::run(typename X::Args{m, n, k, A, pa, B, pb, beta, C, ldc});
}

}  // namespace qm::sse3
