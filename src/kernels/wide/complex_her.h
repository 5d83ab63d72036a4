// The wide sets' Hermitian rank-1 and rank-2 updates of a whole stored
// triangle, full or packed, unit strides: one pass over A, four columns a
// sweep sharing each load of x (and y). Column j gets x*t1_j (+ y*t2_j) over
// its stored rows, t1_j = alpha*conj(x_j) or alpha*conj(y_j), t2_j =
// conj(alpha*x_j); each term by two fmas, the real part of its scalar
// first, x's term before y's, so an element's bits follow only its values.
// The diagonal gets the real part of the same terms and an imaginary part
// of +0, as the baseline gives it.
#pragma once

#include <type_traits>

#include "kernels/vector_contract.h"
#include "kernels/wide/complex_level2.h"
#include "kernels/wide/lanes.h"
#include "kernels/wide/level2.h"

namespace qm::wide {

template <class Isa, class C>
struct ComplexHer {
  using R = decltype(C{}.real);
  using S = simd::Simd<Isa, R>;
  using V = typename S::V;
  using Unit = View<Isa, R, 2, true, const R>;
  using Out = View<Isa, R, 2, true, R>;
  using Sx = Scalars<Isa>;
  using Real = Level2<Isa, R>;
  using Cl2 = ComplexLevel2<Isa, C>;
  static constexpr int K = 4;

  // a + v*t as the sweeps form it, for the diagonal's real part.
  static R real_term(R a, C v, C t) { return std::fma(v.imag, -t.imag, std::fma(v.real, t.real, a)); }

  // Columns a[k] (m elements) += x*t1[k] (+ y*t2[k]).
  template <int G, bool Two>
  QM_LANES_APART static void sweep(idx m, R *const *a, const C *t1, const C *t2, const R *x, const R *y) {
    V p1[G], q1[G], p2[G], q2[G];
    R *col[G];
    for (int g = 0; g < G; ++g) {
      p1[g] = S::splat(t1[g].real), q1[g] = Cl2::pairs(-t1[g].imag, t1[g].imag), col[g] = a[g];
      if constexpr (Two) p2[g] = S::splat(t2[g].real), q2[g] = Cl2::pairs(-t2[g].imag, t2[g].imag);
    }
    const Unit xv{x, 1}, yv{y, 1};
    lanes<4, Unit::E>(m, [&](int, idx i, int e) QM_LAMBDA_INLINE {
      const V xl = xv.load(i, e), xs = S::swap_pairs(xl);
      V yl{}, ys{};
      if constexpr (Two) yl = yv.load(i, e), ys = S::swap_pairs(yl);
      for (int g = 0; g < G; ++g) {
        const Out c{col[g] + 2 * i, 1};
        V v = S::fma(xs, q1[g], S::fma(xl, p1[g], c.load(0, e)));
        if constexpr (Two) v = S::fma(ys, q2[g], S::fma(yl, p2[g], v));
        c.store(0, e, v);
      }
    });
  }

  // The triangle of order n, element (i, c) at A + pos(c) + i; t(c, t1, t2)
  // gives column c's scalars.
  template <bool Lower, bool Two, class Pos, class T>
  QM_LANES_INLINE static void triangle(idx n, const Pos &pos, C *A, const C *X, const C *Y, const T &t) {
    const R *x = reinterpret_cast<const R *>(X), *y = reinterpret_cast<const R *>(Y);
    // Column c's rows r0 .. r1-1 off the diagonal, and its diagonal.
    auto rows = [&](idx c, const C &s1, const C &s2, idx r0, idx r1) QM_LAMBDA_INLINE {
      R *col = reinterpret_cast<R *>(A + pos(c) + r0);
      if (r1 > r0) sweep<1, Two>(r1 - r0, &col, &s1, &s2, x + 2 * r0, y + 2 * r0);
    };
    auto diag = [&](idx c, const C &s1, const C &s2) QM_LAMBDA_INLINE {
      C *d = A + pos(c) + c;
      const C v = Sx::get(d);
      R re = real_term(v.real, Sx::get(X + c), s1);
      if constexpr (Two) re = real_term(re, Sx::get(Y + c), s2);
      Sx::put(d, C{re, 0});
    };
    auto group = [&](auto gc, idx j) QM_LAMBDA_INLINE {
      constexpr int G = decltype(gc)::value;
      C t1[G], t2[G];
      R *col[G];
      for (int g = 0; g < G; ++g) t(j + g, t1[g], t2[g]);
      if constexpr (Lower) {
        for (int g = 0; g < G; ++g) diag(j + g, t1[g], t2[g]), rows(j + g, t1[g], t2[g], j + g + 1, j + G);
        for (int g = 0; g < G; ++g) col[g] = reinterpret_cast<R *>(A + pos(j + g) + j + G);
        if (n > j + G) sweep<G, Two>(n - j - G, col, t1, t2, x + 2 * (j + G), y + 2 * (j + G));
      } else {
        for (int g = 0; g < G; ++g) col[g] = reinterpret_cast<R *>(A + pos(j + g));
        if (j > 0) sweep<G, Two>(j, col, t1, t2, x, y);
        for (int g = 0; g < G; ++g) rows(j + g, t1[g], t2[g], j, j + g), diag(j + g, t1[g], t2[g]);
      }
    };
    idx j = 0;
    for (; j + K <= n; j += K) group(std::integral_constant<int, K>{}, j);
    for (; j < n; ++j) group(std::integral_constant<int, 1>{}, j);
  }

  // Where column c's element 0 lies (it may be outside a packed triangle).
  template <bool Packed, bool Lower>
  static auto position(idx n, int lda) {
    if constexpr (!Packed) return typename Real::FullCols{idx{lda}};
    else return typename Real::template PackedCols<!Lower>{Lower ? n : 1};
  }

  template <bool Packed, bool Lower>
  static void her(int N, R alpha, const C *X, C *A, int lda) {
    const idx n = N;
    if (n <= 0) return;
    triangle<Lower, false>(n, position<Packed, Lower>(n, lda), A, X, X, [&](idx c, C &t1, C &) QM_LAMBDA_INLINE {
      const C v = Sx::get(X + c);
      t1 = C{alpha * v.real, -(alpha * v.imag)};
    });
  }

  template <bool Packed, bool Lower>
  static void her2(int N, const C *alpha, const C *X, const C *Y, C *A, int lda) {
    const idx n = N;
    if (n <= 0) return;
    const C a = Sx::get(alpha);
    triangle<Lower, true>(n, position<Packed, Lower>(n, lda), A, X, Y, [&](idx c, C &t1, C &t2) QM_LAMBDA_INLINE {
      const C u = Sx::get(Y + c), v = Sx::get(X + c);
      // alpha*conj(y_c) and conj(alpha*x_c)
      t1 = C{a.real * u.real + a.imag * u.imag, a.imag * u.real - a.real * u.imag};
      t2 = C{a.real * v.real - a.imag * v.imag, -(a.real * v.imag + a.imag * v.real)};
    });
  }

  template <bool Packed>
  static void fill_storage(kernels::ComplexVectorKernels<C, R> &k) {
    k.her[Packed][0] = her<Packed, false>, k.her[Packed][1] = her<Packed, true>;
    k.her2[Packed][0] = her2<Packed, false>, k.her2[Packed][1] = her2<Packed, true>;
  }
  static void fill(kernels::ComplexVectorKernels<C, R> &k) { fill_storage<false>(k), fill_storage<true>(k); }
};

}  // namespace qm::wide
