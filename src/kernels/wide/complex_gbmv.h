// The wide sets' complex band products (TVX_?gbmv with unit strides, and
// through it the band triangular updates and TVX_?hbmv): y := alpha*op(A)*x
// + beta*y, the band stored as level2/complex_gbmv.h describes. Every column
// runs through the GEMV kernels' sweep (N, Nc) or dot (T, C) over just its
// stored rows, so an element of y gets, for N and Nc, its columns in
// ascending order, each by the same two fmas, and for T and C a dot whose
// order follows only its column's length (columns of one length share a
// pass, each in sums of its own): never the addresses, the split of a
// caller or the neighbouring columns.
#pragma once

#include <algorithm>

#include "kernels/vector_contract.h"
#include "kernels/wide/complex_level2.h"

namespace qm::wide {

template <class Isa, class C>
struct ComplexGbmv {
  using Cl2 = ComplexLevel2<Isa, C>;
  using R = typename Cl2::R;
  using S = typename Cl2::S;
  using V = typename Cl2::V;
  using Unit = typename Cl2::Unit;
  using Out = typename Cl2::Out;
  using Sx = Scalars<Isa>;

  static bool is_zero(const C &v) { return v.real == R(0) && v.imag == R(0); }
  static bool is_one(const C &v) { return v.real == R(1) && v.imag == R(0); }
  static C times(const C &a, const C &b) {
    return {a.real * b.real - a.imag * b.imag, a.real * b.imag + a.imag * b.real};
  }

  // Columns of one length go G to a pass: one column's dot is a chain of
  // dependent fmas (a single accumulator per sum, its order set by the
  // length alone), so only several columns in flight hide their latency.
  static constexpr int G = 4;

  // d[g] := sum of op(a[g])*x[g] over n elements, each sum as
  // ComplexLevel2's dot_group gives it for one column.
  template <int P, bool Cj>
  QM_LANES_APART static void dots(idx n, const R *const *a, const R *const *x, C *d) {
    const auto sums = short_or_cascade<S, 2 * P, 1, Unit::E>(n, [&](int, idx j, int k, auto acc) QM_LAMBDA_INLINE {
      for (int g = 0; g < P; ++g) {
        const V av = Sx::reg(Unit{a[g] + 2 * j, 1}.load(0, k)), xv = Sx::reg(Unit{x[g] + 2 * j, 1}.load(0, k));
        acc(2 * g) = S::fma(av, xv, acc(2 * g));
        acc(2 * g + 1) = S::fma(av, S::swap_pairs(xv), acc(2 * g + 1));
      }
    });
    for (int g = 0; g < P; ++g) {
      const R rr = S::even_sum(sums[2 * g]), ii = S::odd_sum(sums[2 * g]);
      const R ri = S::even_sum(sums[2 * g + 1]), ir = S::odd_sum(sums[2 * g + 1]);
      d[g] = Cj ? C{rr + ii, ri - ir} : C{rr - ii, ri + ir};
    }
  }

  // rows: the stored band's rows (M for N, Nc; N for T, C); cols the others.
  template <int F>
  static void gbmv(int M, int N, int KL, int KU, const C *alpha, const C *A, int lda, const C *X,
                   const C *beta, C *Y) {
    if (M <= 0) return;
    constexpr bool Cj = F == Cl2::kNc || F == Cl2::kC;
    const C al = Sx::get(alpha), b = Sx::get(beta);
    const bool a1 = is_one(al);
    const R *a = reinterpret_cast<const R *>(A);
    const idx ld = 2 * idx{lda}, kl = KL, ku = KU;
    constexpr bool Dots = F == Cl2::kT || F == Cl2::kC;
    const idx rows = Dots ? N : M, cols = Dots ? M : N;
    // Column j's stored rows lo .. hi-1 start at col + 2*lo.
    auto span = [&](idx j, idx &lo, idx &hi) QM_LAMBDA_INLINE {
      lo = std::max<idx>(0, j - ku), hi = std::min(rows, j + kl + 1);
      return a + 2 * (ku - j) + j * ld;
    };
    if constexpr (Dots) {
      const R *x = reinterpret_cast<const R *>(X);
      const bool b0 = is_zero(b), b1 = is_one(b);
      auto put = [&](idx j, C d) QM_LAMBDA_INLINE {
        if (!a1) d = times(al, d);
        C *yj = Y + j;
        if (!b0) {
          const C y = Sx::get(yj);
          const C t = b1 ? y : times(b, y);
          d = {t.real + d.real, t.imag + d.imag};
        }
        Sx::put(yj, d);
      };
      auto length = [&](idx j) QM_LAMBDA_INLINE {
        idx lo, hi;
        span(j, lo, hi);
        return std::max<idx>(0, hi - lo);
      };
      for (idx j = 0; j < cols;) {
        const idx r = length(j);
        bool same = r > 0 && j + G <= cols;
        for (int g = 1; g < G && same; ++g) same = length(j + g) == r;
        const int k = same ? G : 1;
        const R *p[G], *xs[G];
        C d[G] = {};
        for (int g = 0; g < k; ++g) {
          idx lo, hi;
          p[g] = span(j + g, lo, hi) + 2 * lo, xs[g] = x + 2 * lo;
        }
        if (same) dots<G, Cj>(r, p, xs, d);
        else if (r > 0) dots<1, Cj>(r, p, xs, d);
        for (int g = 0; g < k; ++g) put(j + g, d[g]);
        j += k;
      }
    } else {
      const Out y{reinterpret_cast<R *>(Y), 1};
      if (!is_one(b)) {
        const bool b0 = is_zero(b);
        const V br = S::splat(b.real), bi = Cl2::pairs(-b.imag, b.imag);
        lanes<4, Out::E>(M, [&](int, idx i, int k) QM_LAMBDA_INLINE {
          if (b0) {
            y.store(i, k, S::zero());
          } else {
            const V v = y.load(i, k);
            y.store(i, k, S::fma(S::swap_pairs(v), bi, S::mul(v, br)));
          }
        });
      }
      for (idx j = 0, e = std::min(cols, rows + ku); j < e; ++j) {
        idx lo, hi;
        const R *col = span(j, lo, hi);
        if (lo >= hi) continue;
        const C xj = Sx::get(X + j), t = a1 ? xj : times(al, xj);
        const R *p = col + 2 * lo;
        Cl2::template sweep<1, Cj>(hi - lo, &p, &t, Out{reinterpret_cast<R *>(Y + lo), 1}, nullptr);
      }
    }
  }

  static void fill(kernels::ComplexVectorKernels<C, R> &k) {
    k.gbmv[Cl2::kN] = gbmv<Cl2::kN>, k.gbmv[Cl2::kNc] = gbmv<Cl2::kNc>;
    k.gbmv[Cl2::kS] = gbmv<Cl2::kN>;
    k.gbmv[Cl2::kT] = gbmv<Cl2::kT>, k.gbmv[Cl2::kC] = gbmv<Cl2::kC>;
  }
};

}  // namespace qm::wide
