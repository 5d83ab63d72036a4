// The wide sets' complex band products (TVX_?gbmv with unit strides, and
// through it the band triangular updates and TVX_?hbmv): y := alpha*op(A)*x
// + beta*y, the band stored as level2/complex_gbmv.h describes. Every column
// runs alone through the GEMV kernels' sweep (N, Nc) or dot (T, C) over
// just its stored rows, so an element of y gets, for N and Nc, its columns
// in ascending order, each by the same two fmas, and for T and C a dot
// whose order follows only its column's length: never the addresses, the
// split of a caller or the neighbouring columns.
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
      for (idx j = 0; j < cols; ++j) {
        idx lo, hi;
        const R *col = span(j, lo, hi);
        C d{};
        if (lo < hi) {
          const R *p = col + 2 * lo;
          Cl2::template dot_group<1, Cj>(hi - lo, &p, Unit{x + 2 * lo, 1}, &d, nullptr);
        }
        if (!a1) d = times(al, d);
        C *yj = Y + j;
        if (!b0) {
          const C y = Sx::get(yj);
          const C t = b1 ? y : times(b, y);
          d = {t.real + d.real, t.imag + d.imag};
        }
        Sx::put(yj, d);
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
