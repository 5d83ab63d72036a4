// The wide sets' products with a general block of a packed triangle (the
// updates of TVX_?tpmv and TVX_?tpsv): y := y + op(A)*x or y - op(A)*x,
// A in the layout of level2/complex_gpmv.h, unit strides; and the same
// subtraction on full storage (the updates of TVX_?trsv). The columns go
// through the complex GEMV kernels' sweeps and dots, only their starts
// follow the packed layout, so each element of y gets the order the GEMV
// kernel of its family gives it; a subtraction sweeps -x[j] (N, Nc) or
// takes the dot from y (T, C).
#pragma once

#include <cstdint>
#include <type_traits>

#include "kernels/vector_contract.h"
#include "kernels/wide/complex_level2.h"

namespace qm::wide {

template <class Isa, class C>
struct ComplexGpmv {
  using Cl2 = ComplexLevel2<Isa, C>;
  using R = typename Cl2::R;
  using Unit = typename Cl2::Unit;
  using Out = typename Cl2::Out;
  using Sx = Scalars<Isa>;
  using Real = typename Cl2::Real;

  // Where the columns start: a block of a packed triangle's upper or lower
  // layout, or full storage (its columns lda apart).
  enum Layout { kUpper, kLower, kFull };
  // Real::groups over the columns (R pointers; next those 2G columns on
  // when runs are up to short_run long).
  template <int Lay, int... Gs, class Run>
  QM_LANES_INLINE static void groups(idx count, idx len, const C *A, idx lda, Run run, idx short_run) {
    const R *a = reinterpret_cast<const R *>(A);
    if constexpr (Lay == kFull) {
      Real::template groups<Gs...>(count, len, a, [lda](idx c) { return 2 * c * lda; }, run, short_run);
    } else {
      const typename Real::template PackedCols<Lay == kUpper> cols{lda};
      Real::template groups<Gs...>(count, len, a, [cols](idx c) { return 2 * cols(c); }, run, short_run);
    }
  }

  // M the length of y, N that of x (block M x N for N, Nc; N x M for T, C).
  template <int Lay, int F, bool Neg, idx ShortRun>
  static void gpmv(int M, int N, const C *A, int lda, const C *X, C *Y) {
    if (M <= 0) return;
    constexpr bool Cj = F == Cl2::kNc || F == Cl2::kC;
    const idx ld = lda;
    if constexpr (F == Cl2::kT || F == Cl2::kC) {
      const Unit x{reinterpret_cast<const R *>(X), 1};
      groups<Lay, 6, 4, 1>(M, 2 * idx{N}, A, ld, [&](auto g, idx c, const R *const *col, const std::uintptr_t *next) QM_LAMBDA_INLINE {
        constexpr int G = decltype(g)::value;
        C d[G];
        Cl2::template dot_group<G, Cj>(N, col, x, d, next);
        for (int k = 0; k < G; ++k) {
          const C y = Sx::get(Y + c + k);
          Sx::put(Y + c + k, Neg ? C{y.real - d[k].real, y.imag - d[k].imag} : C{y.real + d[k].real, y.imag + d[k].imag});
        }
      }, ShortRun);
    } else {
      const Out y{reinterpret_cast<R *>(Y), 1};
      groups<Lay, 8, 4, 1>(N, 2 * idx{M}, A, ld, [&](auto g, idx c, const R *const *col, const std::uintptr_t *next) QM_LAMBDA_INLINE {
        constexpr int G = decltype(g)::value;
        C s[G];
        for (int k = 0; k < G; ++k) {
          const C v = Sx::get(X + c + k);
          s[k] = Neg ? C{-v.real, -v.imag} : v;
        }
        Cl2::template sweep<G, Cj>(M, col, s, y, next);
      }, ShortRun);
    }
  }

  // A packed triangle's columns follow each other in memory, one stream the
  // hardware follows from L3, so no run is fetched by group (measured at
  // n = 500 on one thread: ctpmv and ctpsv 10-25% faster without, every
  // form).
  template <bool Lower, int F>
  static void fill_family(kernels::ComplexVectorKernels<C, R> &k) {
    constexpr int Lay = Lower ? kLower : kUpper;
    k.gpmv[Lower][F][0] = gpmv<Lay, F, false, Real::kWalkShortRun>, k.gpmv[Lower][F][1] = gpmv<Lay, F, true, Real::kWalkShortRun>;
  }
  template <bool Lower>
  static void fill_layout(kernels::ComplexVectorKernels<C, R> &k) {
    fill_family<Lower, Cl2::kN>(k), fill_family<Lower, Cl2::kNc>(k);
    fill_family<Lower, Cl2::kT>(k), fill_family<Lower, Cl2::kC>(k);
    for (int s = 0; s < 2; ++s) k.gpmv[Lower][Cl2::kS][s] = k.gpmv[Lower][Cl2::kN][s];
  }
  // The full-storage solves' updates fetch no run by group, as the real
  // walks' (Real::kWalkShortRun).
  template <int F>
  static void fill_sub(kernels::ComplexVectorKernels<C, R> &k) {
    k.gemv_sub[F] = gpmv<kFull, F, true, Real::kWalkShortRun>;
  }
  static void fill(kernels::ComplexVectorKernels<C, R> &k) {
    fill_layout<false>(k), fill_layout<true>(k);
    fill_sub<Cl2::kN>(k), fill_sub<Cl2::kNc>(k), fill_sub<Cl2::kT>(k), fill_sub<Cl2::kC>(k);
    k.gemv_sub[Cl2::kS] = k.gemv_sub[Cl2::kN];
  }
};

}  // namespace qm::wide
