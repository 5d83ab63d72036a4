// The wide sets' complex GEMV and GER kernels on the walk of lanes.h, the parts of
// each element in consecutive lanes. N, Nc (and S): beta applied first, then
// the columns swept in, two fmas per column and element: y := fma(a, m1, y),
// y := fma(swap(a), m2, y), with (m1, m2) = (xr, (-xi, xi)) or, for
// conj(a), ((xr, -xr), xi). T, C: each dot in two sums over its length,
// a*x and a*swap(x), whose lane sums give the parts; then the start value of
// beta's class is added. Every element keeps one order whatever group it
// falls in or wherever the operands lie.
#pragma once

#include <cstdint>
#include <type_traits>

#include "kernels/vector_contract.h"
#include "kernels/wide/lanes.h"
#include "kernels/wide/level2.h"

namespace qm::wide {

template <class Isa, class C>
struct ComplexLevel2 {
  using R = decltype(C{}.real);
  using S = simd::Simd<Isa, R>;
  using V = typename S::V;
  using Unit = View<Isa, R, 2, true, const R>;
  using Out = View<Isa, R, 2, true, R>;
  using Sx = Scalars<Isa>;
  using Real = Level2<Isa, R>;
  // Slot indices: the families N, Nc, S, T, C and the beta classes zero,
  // one, any, real (bXi0), as the drivers number them.
  enum { kN, kNc, kS, kT, kC };
  enum { kZero, kOne, kAny, kReal };
  // The largest N-form matrix swept in groups of six columns.
  static constexpr idx kNearBytes = idx{8} << 20;

  static V pairs(R re, R im) {
    alignas(64) R t[S::L];
    for (int l = 0; l < S::L; ++l) t[l] = l % 2 ? im : re;
    return S::loadu(t);
  }

  // y := y + sum over g of op(a[g])*s[g], in g order, over m elements.
  template <int G, bool Cj>
  QM_LANES_APART static void sweep(idx m, const R *const *a, const C *s, const Out &y,
                                   const std::uintptr_t *next) {
    V m1[G], m2[G];
    // Local copies: the stores into y may alias anything, and would make
    // every step reload the pointers (some 10% slower in cache).
    const R *ap[G];
    for (int g = 0; g < G; ++g)
      m1[g] = Cj ? pairs(s[g].real, -s[g].real) : S::splat(s[g].real),
      m2[g] = Cj ? S::splat(s[g].imag) : pairs(-s[g].imag, s[g].imag), ap[g] = a[g];
    const Out yl = y;
    // Four vectors of y go through the columns side by side: one vector's
    // 2G dependent fmas alone wait on each other, and the waiting fmas of
    // the next vectors fill the scheduler before their loads are issued.
    constexpr idx E = Out::E, U = 4;
    idx j0 = 0;
    for (; j0 + U * E <= m; j0 += U * E) {
      V acc[U];
      unrolled<U>([&](auto u) QM_LAMBDA_INLINE {
        Real::template fetch_next<G>(next, 2 * (j0 + u() * E));
        acc[u()] = yl.load(j0 + u() * E, E);
      });
      for (int g = 0; g < G; ++g)
        unrolled<U>([&](auto u) QM_LAMBDA_INLINE {
          const V av = Sx::reg(Unit{ap[g] + 2 * (j0 + u() * E), 1}.load(0, E));
          acc[u()] = S::fma(S::swap_pairs(av), m2[g], S::fma(av, m1[g], acc[u()]));
        });
      unrolled<U>([&](auto u) QM_LAMBDA_INLINE { yl.store(j0 + u() * E, E, acc[u()]); });
    }
    lanes<4, Out::E>(m - j0, [&](int, idx jr, int k) QM_LAMBDA_INLINE {
      const idx j = j0 + jr;
      Real::template fetch_next<G>(next, 2 * j);
      V acc = yl.load(j, k);
      for (int g = 0; g < G; ++g) {
        const V av = Sx::reg(Unit{ap[g] + 2 * j, 1}.load(0, k));
        acc = S::fma(S::swap_pairs(av), m2[g], S::fma(av, m1[g], acc));
      }
      yl.store(j, k, acc);
    });
  }

  // d[g] := sum of op(a[g])*x over n elements.
  template <int G, bool Cj>
  QM_LANES_APART static void dot_group(idx n, const R *const *a, const Unit &x, C *d,
                                       const std::uintptr_t *next) {
    const auto sums = short_or_cascade<S, 2 * G, 1, Unit::E>(n, [&](int, idx j, int k, auto acc) QM_LAMBDA_INLINE {
      Real::template fetch_next<G>(next, 2 * j);
      const V xv = x.load(j, k), xs = S::swap_pairs(xv);
      for (int g = 0; g < G; ++g) {
        const V av = Sx::reg(Unit{a[g] + 2 * j, 1}.load(0, k));
        acc(2 * g) = S::fma(av, xv, acc(2 * g));
        acc(2 * g + 1) = S::fma(av, xs, acc(2 * g + 1));
      }
    });
    for (int g = 0; g < G; ++g) {
      const R rr = S::even_sum(sums[2 * g]), ii = S::odd_sum(sums[2 * g]);
      const R ri = S::even_sum(sums[2 * g + 1]), ir = S::odd_sum(sums[2 * g + 1]);
      d[g] = Cj ? C{rr + ii, ri - ir} : C{rr - ii, ri + ir};
    }
  }

  // y := op(A)*x + beta*y (N, Nc: A M x N; T, C: A stored N x M), alpha one,
  // unit strides.
  template <int F, int B>
  static void gemv(int M, int N, const C *, const C *A, int lda, const C *X, int, const C *beta,
                   C *Y, int) {
    if (M <= 0) return;
    const C b = B == kOne || B == kZero ? C{} : Sx::get(beta);
    const R *a = reinterpret_cast<const R *>(A);
    const idx ld = 2 * idx{lda};
    constexpr bool Cj = F == kNc || F == kC;
    if constexpr (F == kT || F == kC) {
      const Unit x{reinterpret_cast<const R *>(X), 1};
      Real::template groups<6, 4, 1>(M, 2 * idx{N}, a, typename Real::FullCols{ld}, [&](auto g, idx c, const R *const *col, const std::uintptr_t *next) QM_LAMBDA_INLINE {
        constexpr int G = decltype(g)::value;
        C d[G];
        dot_group<G, Cj>(N, col, x, d, next);
        for (int k = 0; k < G; ++k) {
          C *yj = Y + c + k;
          C s = d[k];
          if constexpr (B != kZero) {
            const C y = Sx::get(yj);
            if constexpr (B == kOne) s = {y.real + s.real, y.imag + s.imag};
            else if constexpr (B == kReal) s = {std::fma(b.real, y.real, s.real), std::fma(b.real, y.imag, s.imag)};
            else s = {b.real * y.real - b.imag * y.imag + s.real, b.real * y.imag + b.imag * y.real + s.imag};
          }
          Sx::put(yj, s);
        }
      }, Real::product_fetch(2 * idx{N}, ld));
    } else {
      const Out y{reinterpret_cast<R *>(Y), 1};
      if constexpr (B != kOne) {
        const V br = S::splat(b.real), bi = pairs(-b.imag, b.imag);
        lanes<4, Out::E>(M, [&](int, idx j, int k) QM_LAMBDA_INLINE {
          if constexpr (B == kZero) y.store(j, k, S::zero());
          else if constexpr (B == kReal) y.store(j, k, S::mul(br, y.load(j, k)));
          else {
            const V v = y.load(j, k);
            y.store(j, k, S::fma(S::swap_pairs(v), bi, S::mul(v, br)));
          }
        });
      }
      auto run = [&](auto g, idx c, const R *const *col, const std::uintptr_t *next) QM_LAMBDA_INLINE {
        constexpr int G = decltype(g)::value;
        C s[G];
        for (int k = 0; k < G; ++k) s[k] = Sx::get(X + c + k);
        sweep<G, Cj>(M, col, s, y, next);
      };
      // Six columns a pass while the matrix is near (measured on one thread:
      // some 5-10% faster than eight at 2 to 8 MB, slower from 16 MB on). No
      // element's order follows its group.
      const idx fetch = Real::product_fetch(2 * idx{M}, ld);
      if (idx{M} * N * idx{sizeof(C)} <= kNearBytes)
        Real::template groups<6, 4, 1>(N, 2 * idx{M}, a, typename Real::FullCols{ld}, run, fetch);
      else Real::template groups<8, 4, 1>(N, 2 * idx{M}, a, typename Real::FullCols{ld}, run, fetch);
    }
  }

  // Columns a[k] (m elements) += t[k]*x, each element by two fmas, real
  // part of t first.
  template <int K>
  QM_LANES_APART static void rank1_columns(idx m, R *const *a, const C *t, const Unit &x) {
    V m1[K], m2[K];
    for (int k = 0; k < K; ++k) m1[k] = S::splat(t[k].real), m2[k] = pairs(-t[k].imag, t[k].imag);
    lanes<4, Unit::E>(m, [&](int, idx i, int e) QM_LAMBDA_INLINE {
      const V xv = x.load(i, e), xs = S::swap_pairs(xv);
      for (int k = 0; k < K; ++k) {
        const Out col{a[k] + 2 * i, 1};
        col.store(0, e, S::fma(xs, m2[k], S::fma(xv, m1[k], col.load(0, e))));
      }
    });
  }

  // The GER drivers' column kernel: column j += op(y[j])*x (alpha one, x
  // unit stride), four columns to a sweep of x. Each element's bits follow
  // only its own values.
  template <bool Cj>
  static void ger1(int M, int N, const C *, const C *X, int, const C *Y, int incY, C *A, int lda) {
    if (M <= 0) return;
    const Unit x{reinterpret_cast<const R *>(X), 1};
    R *a = reinterpret_cast<R *>(A);
    const idx ld = 2 * idx{lda}, n = N, iy = incY;
    auto group = [&](auto g, idx j) QM_LAMBDA_INLINE {
      constexpr int K = decltype(g)::value;
      R *col[K];
      C t[K];
      for (int k = 0; k < K; ++k) {
        const C yk = Sx::get(Y + (j + k) * iy);
        col[k] = a + (j + k) * ld, t[k] = Cj ? C{yk.real, -yk.imag} : yk;
      }
      rank1_columns<K>(M, col, t, x);
    };
    idx j = 0;
    for (; j + 4 <= n; j += 4) group(std::integral_constant<int, 4>{}, j);
    for (; j < n; ++j) group(std::integral_constant<int, 1>{}, j);
  }

  template <int F>
  static void fill_family(kernels::ComplexVectorKernels<C, R> &k) {
    k.gemv[F][kZero] = gemv<F, kZero>, k.gemv[F][kOne] = gemv<F, kOne>;
    k.gemv[F][kAny] = gemv<F, kAny>, k.gemv[F][kReal] = gemv<F, kReal>;
  }
  static void fill(kernels::ComplexVectorKernels<C, R> &k) {
    fill_family<kN>(k), fill_family<kNc>(k), fill_family<kT>(k), fill_family<kC>(k);
    for (int b = 0; b < 4; ++b) k.gemv[kS][b] = k.gemv[kN][b];
    k.ger1[0] = ger1<false>, k.ger1[1] = ger1<true>;
  }
};

}  // namespace qm::wide
