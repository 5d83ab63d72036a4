// The wide sets' Right solve of one group of unknowns (X*op(A) = alpha*B)
// on rows of B packed as a GEMM A block (strips of MR rows, kb deep): per
// strip, the group's sums over the unknowns solved before it run as the
// GEMM kernel's register tile, and the group's own triangle is solved in
// those registers right after, so a diagonal block runs as one kernel
// call per strip and group instead of halving into shallow products.
//
// The group (columns j0 .. j0+c-1 of the block, c <= NR) as the driver
// packs it (level3/tri/right_solve.h): d rows of NR values -coef(k, j) for
// the solved unknowns k = f .. f+d-1, then an NR x NR square (row r: the
// group's unknown j0+r as the earlier one, -coef(j0+r, j0+cc), zero where
// r is not earlier), then NR reciprocals of the diagonal (ones for a unit
// diagonal, which is never read). Each unknown is one running sum from
// alpha*b: the coupling products in increasing k, then the group's earlier
// unknowns in solve order, all through fma; then times its reciprocal.
// Rows are lanes: a row's bits do not depend on the strip it falls in,
// the rows beside it, the strip count or the addresses. Solved values go
// back into the packed rows (the later groups and the panel's update read
// them there) and into B's m rows (pad rows are never stored; their lanes
// never reach a stored one).
#pragma once

#include "common/defs.h"
#include "kernels/contract.h"
#include "kernels/wide/lanes.h"
#include "simd/isa.h"

namespace qm::wide {

template <class Isa, class T, int MV, int NR>
struct RightSolve {
  using S = simd::Simd<Isa, T>;
  using V = typename S::V;
  static constexpr int L = S::L, MR = MV * L;
  static constexpr int kLine = 64 / static_cast<int>(sizeof(T)), kAhead = 32;

  template <bool Fwd>
  static void group(T *P, int m, int kb, int j0, int c, int f, int d, const T *g, T alpha, T *B,
                    int ldb) {
    const T *sq = g + static_cast<idx>(d) * NR, *rc = sq + NR * NR;
    const V va = S::splat(alpha);
    const idx ld = ldb;
    for (int i0 = 0; i0 < m; i0 += MR) {
      T *strip = P + static_cast<idx>(i0) * kb;
      T *pc = strip + static_cast<idx>(j0) * MR;
      const T *a = strip + static_cast<idx>(f) * MR;
      // The next strip's unknowns are read first thing there.
      if (i0 + MR < m)
        for (int l = 0; l < c * MR; l += kLine) __builtin_prefetch(pc + static_cast<idx>(MR) * kb + l);
      V acc[MV][NR];
      unrolled<NR>([&](auto j) QM_LAMBDA_INLINE {
        unrolled<MV>([&](auto v) QM_LAMBDA_INLINE {
          acc[v][j] = j < c ? S::mul(va, S::loadu(pc + j * MR + v * L)) : S::zero();
        });
      });
      const T *b = g;
#pragma GCC unroll 4
      for (int k = 0; k < d; ++k, a += MR, b += NR) {
        unrolled<(MR + kLine - 1) / kLine>(
            [&](auto l) QM_LAMBDA_INLINE { __builtin_prefetch(a + kAhead * MR + l * kLine); });
        V av[MV];
        unrolled<MV>([&](auto v) QM_LAMBDA_INLINE { av[v] = S::loadu(a + v * L); });
        unrolled<NR>([&](auto j) QM_LAMBDA_INLINE {
          const V bj = S::splat(b[j]);
          unrolled<MV>([&](auto v) QM_LAMBDA_INLINE { acc[v][j] = S::fma(av[v], bj, acc[v][j]); });
        });
      }
      const int rows = m - i0;
      // Solve order: forward from the group's first unknown, else from its
      // last; a short group's missing columns are skipped.
      unrolled<NR>([&](auto s) QM_LAMBDA_INLINE {
        constexpr int j = Fwd ? decltype(s)::value : NR - 1 - decltype(s)::value;
        if (j >= c) return;
        V x[MV];
        const V r = S::splat(rc[j]);
        unrolled<MV>([&](auto v) QM_LAMBDA_INLINE {
          x[v] = S::mul(acc[v][j], r);
          S::storeu(pc + j * MR + v * L, x[v]);
        });
        T *out = B + i0 + (j0 + j) * ld;
        if (rows >= MR) {
          unrolled<MV>([&](auto v) QM_LAMBDA_INLINE { S::storeu(out + v * L, x[v]); });
        } else {
          unrolled<MV>([&](auto v) QM_LAMBDA_INLINE {
            const int have = rows - v * L;
            if (have >= L) S::storeu(out + v * L, x[v]);
            else if (have > 0) S::storeu_n(out + v * L, x[v], have);
          });
        }
        // Into the group's later unknowns at once.
        unrolled<NR>([&](auto t) QM_LAMBDA_INLINE {
          constexpr int u = decltype(t)::value;
          if constexpr (Fwd ? u > j : u < j) {
            const V w = S::splat(sq[j * NR + u]);
            unrolled<MV>([&](auto v) QM_LAMBDA_INLINE { acc[v][u] = S::fma(x[v], w, acc[v][u]); });
          }
        });
      });
    }
  }
};

template <class Isa, class T, int MV, int NR>
kernels::KernelSet<T> with_right_solves(kernels::KernelSet<T> s) {
  s.right_solve_group[0] = RightSolve<Isa, T, MV, NR>::template group<false>;
  s.right_solve_group[1] = RightSolve<Isa, T, MV, NR>::template group<true>;
  return s;
}

}  // namespace qm::wide
