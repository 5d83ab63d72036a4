// The wide kernel sets' one design, templated on the instruction set (so
// each set's copy is a distinct symbol) and instantiated only in that set's
// own object library: an MR x NR register block of MV vectors by NR
// broadcast columns, its panels, packers and block-panel kernels.
//
// Panels. A block: ceil(mb/MR) strips of MR rows, strip t at t*MR*kb, each
// kb groups of MR values op(A)(t*MR .. t*MR+MR-1, k); the last strip's
// missing rows are zeros. B panel, scaled: ceil(n/NR) groups of NR columns,
// group g at g*NR*kb, each kb rows of NR values s*op(B)(k, g*NR ..); the
// last group's missing columns are zeros. So the "single columns" are one
// zero-padded group right after the full ones. Pads are read into lanes
// that are never stored, so NaN or Inf beside them cannot reach C.
//
// Order. Each element of a tile is one running sum of its k products,
// fma(a, b, sum) in increasing k from zero, then added to C once:
// C + sum (plain), fma(beta, C, sum) (Scale), sum alone for beta = 0.
// Full tiles store from the vectors, edge tiles through a small buffer with
// the same scalar operations, so the bits do not depend on where a tile
// falls. The small products the driver does not pack run the same packers
// and kernels on panels in the stack: an element's bits are those of any
// larger product that contains it.
#pragma once

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <utility>

#include "common/defs.h"
#include "kernels/contract.h"
#include "kernels/sse3/set.h"
#include "kernels/wide/sympack.h"
#include "simd/isa.h"

// Forced inlining for the unrolled bodies below (GCC would otherwise keep
// some lambdas out of line, and the accumulators in memory).
#define QM_WIDE_INLINE __attribute__((always_inline))

namespace qm::wide {

template <class Isa, class T, int MV, int NR>
struct Engine {
  using S = simd::Simd<Isa, T>;
  using V = typename S::V;
  static constexpr int L = S::L, MR = MV * L;
  // Prefetch distances in k steps (measured): the A strip streams from
  // L2, the B group from L3 on its first strip, C is merged at the end.
  static constexpr int kLine = 64 / sizeof(T), kAhead = 32, kAheadB = 16, kAheadC = 32;
  static constexpr idx kShareLines = 8;
  // The most multiply-adds a small product runs without panels.
  static constexpr int kDirectMax = 300;
  // k per pass of the transposing packers (measured).
  static constexpr int kTranK = 32, kTranB = 16;
  // Depths per pass of the plain A packer across its strips.
  static constexpr int kDownK = 8;

  // Scalars of the caller's arrays, which may sit off their own alignment.
  static T get(const T *p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  static void put(T *p, T v) { std::memcpy(p, &v, sizeof v); }

  static constexpr bool kTransposes = requires(V *r) { S::transpose(r); };

  static idx a_panel_elems(int mb, int kb) { return static_cast<idx>((mb + MR - 1) / MR) * MR * kb; }
  static idx b_group_elems(int kb) { return static_cast<idx>(NR) * kb; }
  static idx b_panel_elems(int kb, int n) { return static_cast<idx>((n + NR - 1) / NR) * NR * kb; }

  template <bool Tran>
  static T *pack_a(int mb, int kb, const T *A, int lda, T *p) {
    const idx ld = lda;
    int first = 0;
    if (!Tran) {  // the whole strips a few depths at a time across all of them:
                  // each column of A is read as one run (a strip at a time,
                  // every load is in another page)
      first = mb / MR * MR;
      for (int k0 = 0; k0 < kb; k0 += kDownK) {
        const int kn = std::min(kDownK, kb - k0);
        for (int i0 = 0; i0 < first; i0 += MR) {
          T *q = p + static_cast<idx>(i0) * kb + static_cast<idx>(k0) * MR;
          for (int k = 0; k < kn; ++k) {
            const T *a = A + i0 + (k0 + k) * ld;
            each<MV>([&](auto v) QM_WIDE_INLINE {
              S::storeu(q + static_cast<idx>(k) * MR + v * L, S::loadu(a + v * L));
            });
          }
        }
      }
      p += static_cast<idx>(first) * kb;
    }
    for (int i0 = first; i0 < mb; i0 += MR, p += static_cast<idx>(MR) * kb) {
      const int r = std::min(MR, mb - i0);
      if (Tran) {  // row i of op(A) is contiguous in k; a few k at a time, so
                   // the part of the strip being written stays in L1
        if (r < MR)  // the pads first, as whole vectors (a short fill per k
                     // would become a string store of a few elements)
          for (int k = 0; k < kb; ++k)
            each<MV>([&](auto v) QM_WIDE_INLINE {
              if (v >= r / L) S::storeu(p + static_cast<idx>(k) * MR + v * L, S::zero());
            });
        // A full strip in L x L squares where the set transposes them (a
        // row's L depths in one load, a depth's L rows in one store); the
        // depths past the last square as below.
        int kv = 0;
        if constexpr (kTransposes)
          if (r == MR) {
            kv = kb - kb % L;
            for (int k0 = 0; k0 < kv; k0 += L)
              each<MV>([&](auto v) QM_WIDE_INLINE {
                V t[L];
                for (int i = 0; i < L; ++i) t[i] = S::loadu(A + (i0 + v * L + i) * ld + k0);
                S::transpose(t);
                for (int i = 0; i < L; ++i) S::storeu(p + static_cast<idx>(k0 + i) * MR + v * L, t[i]);
              });
          }
        for (int k0 = kv; k0 < kb; k0 += kTranK) {
          const int kn = std::min(kTranK, kb - k0);
          for (int i = 0; i < r; ++i) {
            const T *a = A + (i0 + i) * ld + k0;
            T *q = p + static_cast<idx>(k0) * MR + i;
            for (int k = 0; k < kn; ++k) q[static_cast<idx>(k) * MR] = get(a + k);
          }
        }
      } else {  // the short strip's whole vectors, its partial one masked (no
                // read past its rows), then zero vectors
        for (int k = 0; k < kb; ++k) {
          const T *a = A + i0 + k * ld;
          T *q = p + static_cast<idx>(k) * MR;
          each<MV>([&](auto v) QM_WIDE_INLINE {
            const int have = r - v * L;
            S::storeu(q + v * L, have >= L ? S::loadu(a + v * L) : have > 0 ? S::loadu_n(a + v * L, have) : S::zero());
          });
        }
      }
    }
    return p;
  }

  template <bool Tran>
  static T *pack_b(int kb, int n, const T *B, int ldb, T *p, T s) {
    const idx ld = ldb;
    const int full = n / NR * NR;
    if (Tran) {  // rows of op(B) are contiguous: a few at a time across every full group
      for (int k0 = 0; k0 < kb; k0 += kTranB) {
        const int kn = std::min(kTranB, kb - k0);
        T *q = p + static_cast<idx>(k0) * NR;
        for (int j0 = 0; j0 < full; j0 += NR, q += b_group_elems(kb))
          for (int k = 0; k < kn; ++k) {
            const T *b = B + (k0 + k) * ld + j0;
            T *row = q + static_cast<idx>(k) * NR;
#pragma GCC unroll 16
            for (int j = 0; j < NR; ++j) row[j] = s * get(b + j);
          }
      }
      if (full == n) return p + b_panel_elems(kb, n);
      B += full, p += static_cast<idx>(full) * kb, n -= full;
    }
    for (int j0 = 0; j0 < n; j0 += NR, p += static_cast<idx>(NR) * kb) {
      const int c = std::min(NR, n - j0);
      if (Tran) {
        for (int k = 0; k < kb; ++k) {
          const T *b = B + j0 + k * ld;
          for (int j = 0; j < c; ++j) p[static_cast<idx>(k) * NR + j] = s * get(b + j);
        }
      } else if (c == NR) {  // NR column streams, each row of the group written whole
        const T *b = B + j0 * ld;
        int k = 0;
        if constexpr (kTransposes && NR <= L) {
          // L depths of the NR columns (zero lanes beside them) as one
          // square: a row per vector. The lanes past the group fall on the
          // next row, written after it; the group's last row is masked.
          const V vs = S::splat(s);
          for (; k + L <= kb; k += L) {
            V t[L];
            for (int j = 0; j < L; ++j) t[j] = j < NR ? S::loadu(b + k + j * ld) : S::zero();
            S::transpose(t);
            for (int i = 0; i < L; ++i) {
              T *row = p + static_cast<idx>(k + i) * NR;
              if (NR == L || k + i + 1 < kb) S::storeu(row, S::mul(vs, t[i]));
              else S::storeu_n(row, S::mul(vs, t[i]), NR);
            }
          }
        }
        for (; k < kb; ++k) {
          T *row = p + static_cast<idx>(k) * NR;
#pragma GCC unroll 16
          for (int j = 0; j < NR; ++j) row[j] = s * get(b + k + j * ld);
        }
      } else {
        for (int j = 0; j < c; ++j) {
          const T *b = B + (j0 + j) * ld;
          for (int k = 0; k < kb; ++k) p[static_cast<idx>(k) * NR + j] = s * get(b + k);
        }
      }
      if (c < NR)  // a fixed count per row: no string store of a few elements
        for (int k = 0; k < kb; ++k)
#pragma GCC unroll 16
          for (int j = 1; j < NR; ++j)
            if (j >= c) p[static_cast<idx>(k) * NR + j] = T(0);
    }
    return p;
  }

  template <bool Scale>
  static T merge(T c, T sum, T beta) {
    if (!Scale) return c + sum;
    return beta == T(0) ? sum : std::fma(beta, c, sum);
  }
  template <bool Scale>
  static V merge(const T *c, V sum, T beta) {
    if (!Scale) return S::add(S::loadu(c), sum);
    return beta == T(0) ? sum : S::fma(S::splat(beta), S::loadu(c), sum);
  }

  // f(integral_constant<int, I>) for I = 0 .. N-1, unrolled before the
  // optimiser sees a loop, so the accumulators stay registers.
  template <int N, class F>
  [[gnu::always_inline]] static void each(F &&f) {
    [&]<int... I>(std::integer_sequence<int, I...>) QM_WIDE_INLINE {
      (f(std::integral_constant<int, I>{}), ...);
    }(std::make_integer_sequence<int, N>{});
  }

  // One tile of m <= U*L rows by n <= NR columns, from one strip (rows at
  // stride MR per k) and one group: U vectors of the strip, so a short last
  // strip does not pay for the rows it lacks. A body of its own: inlined
  // beside its other variants, GCC spills the sums of the k loop.
  template <bool Scale, int U, bool Ahead = true>
  [[gnu::noinline]] static void tile(const T *a, const T *b, T *C, idx ldc, int m, int n, int k, T beta) {
    V acc[U][NR];
    each<NR>([&](auto j) QM_WIDE_INLINE {
      each<U>([&](auto v) QM_WIDE_INLINE { acc[v][j] = S::zero(); });
    });
    auto step = [&](int kn) QM_WIDE_INLINE {
#pragma GCC unroll 4
      for (int kk = 0; kk < kn; ++kk, a += MR, b += NR) {
        if constexpr (Ahead) {
          each<(U * L + kLine - 1) / kLine>(
              [&](auto l) QM_WIDE_INLINE { __builtin_prefetch(a + kAhead * MR + l * kLine); });
          __builtin_prefetch(b + kAheadB * NR);
        }
        V av[U];
        each<U>([&](auto v) QM_WIDE_INLINE { av[v] = S::loadu(a + v * L); });
        each<NR>([&](auto j) QM_WIDE_INLINE {
          const V bj = S::splat(b[j]);
          each<U>([&](auto v) QM_WIDE_INLINE { acc[v][j] = S::fma(av[v], bj, acc[v][j]); });
        });
      }
    };
    // The C tile is merged after the k loop: its lines are asked into L2
    // now and into L1 a few steps before the end, late enough that the
    // streaming A strip does not evict them first.
    auto ask_c = [&](auto level) QM_WIDE_INLINE {
      constexpr int near = decltype(level)::value;
      for (int j = 0; j < n; ++j) {
        const T *c = C + j * ldc;
        for (int i = 0; i < m; i += kLine) __builtin_prefetch(c + i, 1, near);
        __builtin_prefetch(c + m - 1, 1, near);
      }
    };
    if constexpr (Ahead) {
      const int early = std::max(0, k - kAheadC);
      ask_c(std::integral_constant<int, 2>{});
      step(early);
      ask_c(std::integral_constant<int, 3>{});
      step(k - early);
    } else {
      step(k);
    }
    if (m == U * L && n == NR) {
      each<NR>([&](auto j) QM_WIDE_INLINE {
        each<U>([&](auto v) QM_WIDE_INLINE {
          T *c = C + j * ldc + v * L;
          S::storeu(c, merge<Scale>(c, acc[v][j], beta));
        });
      });
      return;
    }
    alignas(64) T buf[NR][U * L];
    each<NR>([&](auto j) QM_WIDE_INLINE {
      each<U>([&](auto v) QM_WIDE_INLINE { S::storeu(&buf[j][v * L], acc[v][j]); });
    });
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < m; ++i) {
        T *c = C + i + j * ldc;
        put(c, merge<Scale>(get(c), buf[j][i], beta));
      }
  }
  // The tile with the fewest vectors that cover m rows.
  template <bool Scale, bool Ahead = true, int U = MV>
  static void tile_rows(const T *a, const T *b, T *C, idx ldc, int m, int n, int k, T beta) {
    if constexpr (U > 1)
      if (m <= (U - 1) * L) return tile_rows<Scale, Ahead, U - 1>(a, b, C, ldc, m, n, k, beta);
    tile<Scale, U, Ahead>(a, b, C, ldc, m, n, k, beta);
  }

  // Every strip of the block against one group of n <= NR columns; a k of
  // 0 leaves C (plain) or scales it.
  template <bool Scale>
  static void strips(const T *Ap, const T *Bg, T *C, idx ldc, int m, int n, int k, T beta) {
    if (k <= 0) {
      if (Scale)
        for (int j = 0; j < n; ++j)
          for (int i = 0; i < m; ++i) {
            T *c = C + i + j * ldc;
            put(c, beta == T(0) ? T(0) : beta * get(c));
          }
      return;
    }
    // The next group of the panel (in L3 otherwise) is fetched a share per
    // strip while this one runs.
    const T *next = Bg + b_group_elems(k);
    const int strips = (m + MR - 1) / MR;
    // A block of one strip fetches only a few lines: it would otherwise
    // stop for a burst of a whole group (a Left multiply's diagonal strips
    // run one each, their groups already in L1).
    const idx lines = (b_group_elems(k) / kLine + strips - 1) / strips;
    const idx share = (strips > 1 ? lines : std::min(lines, kShareLines)) * kLine;
    for (int i0 = 0; i0 < m; i0 += MR, next += share) {
      for (idx l = 0; l < share; l += kLine) __builtin_prefetch(next + l);
      tile_rows<Scale>(Ap + static_cast<idx>(i0) * k, Bg, C + i0, ldc, std::min(MR, m - i0), n, k, beta);
    }
  }

  template <bool Scale>
  static void group(const T *Ap, const T *Bp, T *C, int ldc, int m, int, int k, T beta) {
    strips<Scale>(Ap, Bp, C, ldc, m, NR, k, beta);
  }
  // Any count of single columns, taken as zero-padded groups.
  template <bool Scale>
  static void single(const T *Ap, const T *Bp, T *C, int ldc, int m, int n, int k, T beta) {
    const idx ld = ldc;
    for (int c0 = 0; c0 < n; c0 += NR)
      strips<Scale>(Ap, Bp + static_cast<idx>(c0) * std::max(k, 0), C + c0 * ld, ld, m,
                    std::min(NR, n - c0), k, beta);
  }
  template <void (*K)(const T *, const T *, T *, int, int, int, int, T)>
  static void plain(const T *Ap, const T *Bp, T *C, int ldc, int m, int n, int k) {
    K(Ap, Bp, C, ldc, m, n, k, T(1));
  }

  // Blocks of up to 4 rows by 2 columns, their sums in registers (the
  // rows and columns past the edge run on zeros and are not stored).
  template <bool TA, bool TB>
  static void direct(int M, int N, int K, T alpha, const T *A, int lda, const T *B, int ldb, T beta,
                     T *C, int ldc) {
    constexpr int R = 4, W = 2;
    const idx la = lda, lb = ldb, lc = ldc;
    for (int j0 = 0; j0 < N; j0 += W) {
      const int w = std::min(W, N - j0);
      for (int i0 = 0; i0 < M; i0 += R) {
        const int r = std::min(R, M - i0);
        T acc[W][R] = {};
        for (int k = 0; k < K; ++k) {
          T a[R], b[W];
#pragma GCC unroll 4
          for (int i = 0; i < R; ++i) a[i] = i < r ? get(TA ? A + k + (i0 + i) * la : A + i0 + i + k * la) : T(0);
#pragma GCC unroll 2
          for (int j = 0; j < W; ++j) b[j] = j < w ? alpha * get(TB ? B + j0 + j + k * lb : B + k + (j0 + j) * lb) : T(0);
#pragma GCC unroll 2
          for (int j = 0; j < W; ++j)
#pragma GCC unroll 4
            for (int i = 0; i < R; ++i) acc[j][i] = std::fma(a[i], b[j], acc[j][i]);
        }
        for (int j = 0; j < w; ++j)
          for (int i = 0; i < r; ++i) {
            T *c = C + i0 + i + (j0 + j) * lc;
            put(c, merge<true>(get(c), acc[j][i], beta));
          }
      }
    }
  }

  // A product with no dimension above kSmall: one k-block (every set's kc
  // is larger), so the first block's Scale kernels over the groups are the
  // whole of what a tile worker would run, and the order of the tiles and
  // the rows each takes change no bits. The tiniest ones skip the panels:
  // per element the same fma chain over s*op(B)(k, j) from zero and the
  // same merge, so the same bits. (Measured: the panels pay from about
  // 7 x 7 x 7 up.) The others scale B into a panel on the stack and pack A
  // a strip at a time, the strip kept in L1 across the groups; no
  // prefetches (everything is in L1 or L2 already).
  static constexpr int kSmall = 64;
  // Rows of the next strip when `rest` are left: MR, but a last MR + r
  // rows with r <= L go as two strips of about half (U = MV - 1 or so
  // vectors each keep more sums in flight than MV and one).
  static int strip_rows(int rest) {
    if (MV < 3 || rest <= MR || rest > MR + L) return std::min(rest, MR);
    return (rest / 2 + L - 1) / L * L;
  }
  template <bool TA, bool TB>
  static void small(int M, int N, int K, T alpha, const T *A, int lda, const T *B, int ldb, T beta,
                    T *C, int ldc) {
    assert(M <= kSmall && N <= kSmall && K <= kSmall);
    const idx ld = ldc, la = lda;
    if (M * N * K <= kDirectMax) {
      direct<TA, TB>(M, N, K, alpha, A, lda, B, ldb, beta, C, ldc);
      return;
    }
    alignas(64) T ap[MR * kSmall];
    alignas(64) T bp[(kSmall + NR - 1) / NR * NR * kSmall];
    pack_b<TB>(K, N, B, ldb, bp, alpha);
    for (int i0 = 0, r; i0 < M; i0 += r) {
      r = strip_rows(M - i0);
      pack_a<TA>(r, K, TA ? A + i0 * la : A + i0, lda, ap);
      for (int j0 = 0; j0 < N; j0 += NR)
        tile_rows<true, false>(ap, bp + static_cast<idx>(j0) * K, C + i0 + j0 * ld, ld, r,
                               std::min(NR, N - j0), K, beta);
    }
  }
  static bool never(bool, bool, int, int, const T *, int, const T *, int) { return false; }
  static bool any_c(const T *, int) { return true; }

  // The full record: every slot depends on the register block, so the
  // overlay replaces the whole baseline.
  static kernels::KernelSet<T> make(int mc, int kc, int nc) {
    using Sym = SymPack<Engine, T, NR>;
    kernels::KernelSet<T> s;
    s.isa = Isa::name;
    s.mr = MR, s.nr = NR;
    s.mc = mc, s.kc = kc, s.nc = nc;
    s.k_unroll = 1;
    s.align = 64;
    s.a_panel_elems = a_panel_elems, s.b_panel_elems = b_panel_elems, s.b_group_elems = b_group_elems;
    for (int al = 0; al < 2; ++al) {
      s.pack_a[0][al] = pack_a<false>, s.pack_a[1][al] = pack_a<true>;
      s.pack_b[0][al] = pack_b<false>, s.pack_b[1][al] = pack_b<true>;
      s.pack_sym_a[0][al] = Sym::template pack_sym_a<false>, s.pack_sym_a[1][al] = Sym::template pack_sym_a<true>;
      s.pack_sym_b[0][al] = Sym::template pack_sym_b<false>, s.pack_sym_b[1][al] = Sym::template pack_sym_b<true>;
    }
    s.b_from_a = Sym::b_from_a;
    s.unaligned_c = {plain<group<false>>, group<true>, plain<single<false>>, single<true>};
    s.aligned_c = s.unaligned_c;  // the kernels take any C, m and k
    s.small_gemm[0][0] = small<false, false>, s.small_gemm[0][1] = small<false, true>;
    s.small_gemm[1][0] = small<true, false>, s.small_gemm[1][1] = small<true, true>;
    s.small_max = kSmall;
    assert(kc >= kSmall);
    s.c_aligned = any_c;
    s.tile_aligned = never;  // one packer form
    return kernels::overlay(sse3::baseline<T>(), s);
  }
};

}  // namespace qm::wide

#undef QM_WIDE_INLINE
