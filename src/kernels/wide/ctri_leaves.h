// The wide sets' complex triangular leaves: the baseline's small solver
// and multiply leaf (kernels/sse3/complex/) with NV vectors of free
// positions per pass. Each element takes the baseline's operations in the
// baseline's order, none fused (the build contracts nothing; the products
// feed addsub), so every element gets the baseline's bits and the choice
// of set changes nothing above the leaves. Every group of free positions
// runs through a copy with the free index contiguous; a multiply's odd
// last position is the baseline's (its vector routines round differently
// from a pair).
#pragma once

#include <algorithm>
#include <cmath>
#include <utility>

#include "kernels/complex_contract.h"
#include "kernels/ctri_leaves.h"
#include "kernels/sse3/complex/cset.h"
#include "simd/isa.h"

namespace qm::wide {

template <class Isa, class T>
struct ComplexTriLeaves {
  using R = real_t<T>;
  using S = simd::Simd<Isa, R>;
  using X = simd::Cx<Isa, R>;
  using V = typename S::V;
  using Case = tri::Case;
  struct Cv {
    R re, im;
  };
  static constexpr int CL = S::L / 2;  // complex elements of a vector
  static constexpr int NV = 4;
  static constexpr int G = NV * CL;  // free positions of a pass
  // The longest triangle a copied group takes (the drivers' leaves are 16
  // long, their one-leaf problems at most 128); longer ones go whole to
  // the baseline's leaf.
  static constexpr int kMaxN = 128;
  static constexpr int kLineElems = 64 / static_cast<int>(sizeof(T));

  // The baseline leaves' view of A and B (kernels/sse3/complex/ctri_view.h),
  // kept here so no baseline code is compiled with this set's flags.
  template <Case C>
  struct View {
    const T *A;
    idx lda;
    T *B;
    idx ldb;
    Cv coef(int u, int k) const {
      const T &e = C.direct() ? A[u + k * lda] : A[k + u * lda];
      return {e.real, e.imag};
    }
    Cv diag(int u) const { return {A[u + u * lda].real, A[u + u * lda].imag}; }
    T *at(int u, int f) const { return C.left ? B + u + f * ldb : B + f + u * ldb; }
  };
  // The coefficients of a short triangle copied once per call, row u's
  // k-th at t[u * kTab + k]: read in place, the triangle's columns lda
  // apart share a few L1 sets, and every pass fetched them again
  // (measured: the Left leaves a sixth faster).
  static constexpr int kTab = 16;
  struct Table {
    Cv t[kTab * kTab];
    template <Case C>
    void fill(const View<C> &v, int n) {
      for (int u = 0; u < n; ++u)
        for (int k = C.lower() ? 0 : u; k <= (C.lower() ? u : n - 1); ++k)
          t[u * kTab + k] = v.coef(u, k);
    }
    Cv coef(int u, int k) const { return t[u * kTab + k]; }
    Cv diag(int u) const { return t[u * kTab + u]; }
  };
  template <Case C, bool Solve>
  static kernels::CTriLeaf<T> baseline() {
    const auto &b = sse3::complex_baseline<T>();
    return (Solve ? b.trsm_leaf : b.trmm_leaf)[kernels::ctri_code(C)];
  }

  static V load(const T *p) { return S::loadu(reinterpret_cast<const R *>(p)); }
  static void store(T *p, V v) { S::storeu(reinterpret_cast<R *>(p), v); }
  // (re, im) times (s, s) and (t, t): s*x -/+ t*swap(x) per element.
  static V cmul(V x, V s, V t) { return X::addsub(S::mul(s, x), S::mul(t, X::swap(x))); }
  static V alternate(R even, R odd) {
    alignas(64) R v[S::L];
    for (int l = 0; l < S::L; l += 2) v[l] = even, v[l + 1] = odd;
    return S::loadu(v);
  }

  // One pass of the solver on G free positions: x(k, q) at P[k*ls + q].
  template <Case C, class Vw>
  static void solve_pass(const Vw &v, int n, T *P, idx ls, Cv al) {
    const V alr = S::splat(al.re), ali = S::splat(al.im);
    for (int s = 0; s < n; ++s) {
      const int u = C.lower() ? s : n - 1 - s, step = C.lower() ? 1 : -1;
      V acc[NV];
      for (int w = 0; w < NV; ++w) acc[w] = S::zero();
      for (int k = C.lower() ? 0 : n - 1; k != u; k += step) {
        const Cv a = v.coef(u, k);
        const V ar = S::splat(a.re), ai = S::splat(C.conj ? -a.im : a.im);
        const T *x = P + k * ls;
        for (int w = 0; w < NV; ++w) acc[w] = S::add(acc[w], cmul(load(x + w * CL), ar, ai));
      }
      T *b = P + u * ls;
      V t[NV];
      for (int w = 0; w < NV; ++w) t[w] = S::sub(cmul(load(b + w * CL), alr, ali), acc[w]);
      if constexpr (!C.unit) {
        Cv d = v.diag(u);
        if constexpr (C.conj) d.im = -d.im;
        // Smith's method as the baseline's smith(), one branch for the row.
        const bool re_big = std::fabs(d.re) > std::fabs(d.im);
        R r = re_big ? d.im / d.re : d.re / d.im;
        R rr = (re_big ? d.im : d.re) * r;
        __asm__("" : "+x"(rr));  // rounded alone, as in the baseline
        const V den = S::splat((re_big ? d.re : d.im) + rr);
        const V m = re_big ? alternate(r, -r) : S::splat(r), sign = alternate(1, -1);
        for (int w = 0; w < NV; ++w) {
          const V sw = X::swap(t[w]);
          const V num = re_big ? S::add(t[w], S::mul(sw, m)) : S::add(S::mul(t[w], m), S::mul(sw, sign));
          t[w] = S::div(num, den);
        }
      }
      for (int w = 0; w < NV; ++w) store(b + w * CL, t[w]);
    }
  }

  // One pass of the multiply leaf on G free positions.
  template <Case C, class Vw>
  static void product_pass(const Vw &v, int n, T *P, idx ls, Cv al) {
    const V alr = S::splat(al.re), ali = S::splat(al.im);
    for (int s = 0; s < n; ++s) {
      const int u = C.lower() ? n - 1 - s : s;
      const int k0 = C.lower() ? 0 : u, k1 = C.lower() ? u : n - 1;
      V acc[NV];
      for (int w = 0; w < NV; ++w) acc[w] = S::zero();
      for (int k = k0; k <= k1; ++k) {
        const T *x = P + k * ls;
        if (k == u && C.unit) {
          for (int w = 0; w < NV; ++w) acc[w] = S::add(acc[w], load(x + w * CL));
          continue;
        }
        const Cv a = v.coef(u, k);
        const V ar = S::splat(a.re), ai = S::splat(C.conj ? -a.im : a.im);
        for (int w = 0; w < NV; ++w) acc[w] = S::add(acc[w], cmul(load(x + w * CL), ar, ai));
      }
      for (int w = 0; w < NV; ++w) store(P + u * ls + w * CL, cmul(acc[w], alr, ali));
    }
  }

  // The fused multiply pass: each product's real and imaginary halves
  // summed by fma in two accumulators, combined once per row (one rounding
  // per term where the pass above takes two, and half its operations).
  template <Case C, class Vw>
  static void fused_pass(const Vw &v, int n, T *P, idx ls, Cv al) {
    const V alr = S::splat(al.re), ali = S::splat(al.im);
    for (int s = 0; s < n; ++s) {
      const int u = C.lower() ? n - 1 - s : s;
      const int k0 = C.lower() ? 0 : u, k1 = C.lower() ? u : n - 1;
      V re[NV], im[NV];
      for (int w = 0; w < NV; ++w) re[w] = S::zero(), im[w] = S::zero();
      for (int k = k0; k <= k1; ++k) {
        const T *x = P + k * ls;
        if (k == u && C.unit) {
          for (int w = 0; w < NV; ++w) re[w] = S::add(re[w], load(x + w * CL));
          continue;
        }
        const Cv a = v.coef(u, k);
        const V ar = S::splat(a.re), ai = S::splat(C.conj ? -a.im : a.im);
        for (int w = 0; w < NV; ++w) {
          const V xv = load(x + w * CL);
          re[w] = S::fma(ar, xv, re[w]), im[w] = S::fma(ai, xv, im[w]);
        }
      }
      for (int w = 0; w < NV; ++w)
        store(P + u * ls + w * CL, cmul(X::addsub(re[w], X::swap(im[w])), alr, ali));
    }
  }

  template <Case C, bool Solve, bool Fused = false>
  static void leaf(int M, int N, const T *alpha, const T *A, int lda, T *B, int ldb) {
    const int n = C.left ? M : N, F = C.left ? N : M;
    if (n < 1 || F < 1) return;
    if (n > kMaxN) return baseline<C, Solve>()(M, N, alpha, A, lda, B, ldb);
    const View<C> v{A, lda, B, ldb};
    const Cv al{alpha->real, alpha->imag};
    // The fused pass rounds a pair as any other positions, so its odd last
    // position rides in a zero-padded group.
    const int Fv = Solve || Fused ? F : F & ~1;
    alignas(64) T buf[kMaxN * G];
    alignas(64) Table tab;
    if (n <= kTab) tab.fill(v, n);
    // Every group goes through the copy, read and written along B's
    // columns (a Right group worked in place touches n columns ldb apart
    // at every step, which at a power-of-two ldb share a few L1 sets);
    // whole rows of a Right group move in vectors (element loops became
    // string moves, a fifth of the leaf's time, measured).
    for (int f0 = 0; f0 < Fv; f0 += G) {
      const int g = std::min(G, Fv - f0);
      auto slot = [&](int k, int q) -> T & { return buf[k * G + q]; };
      if constexpr (C.left) {
        for (int q = 0; q < G; ++q)
          for (int k = 0; k < n; ++k) slot(k, q) = q < g ? *v.at(k, f0 + q) : T{0, 0};
      } else if (g == G) {
        for (int k = 0; k < n; ++k)
          for (int w = 0; w < NV; ++w) store(&slot(k, w * CL), load(v.at(k, f0 + w * CL)));
      } else {
        for (int k = 0; k < n; ++k)
          for (int q = 0; q < G; ++q) slot(k, q) = q < g ? *v.at(k, f0 + q) : T{0, 0};
      }
      // The next group's lines are asked for while this one is worked.
      if (f0 + G < Fv) {
        const int gn = std::min(G, Fv - f0 - G);
        for (int q = 0; q < (C.left ? gn : 1); ++q)
          for (int k = 0; k < n; k += (C.left ? kLineElems : 1))
            for (int o = 0; o < (C.left ? 1 : gn); o += kLineElems)
              __builtin_prefetch(v.at(k, f0 + G + q + o));
      }
      if (n <= kTab) {
        if constexpr (Solve) solve_pass<C>(tab, n, buf, G, al);
        else if constexpr (Fused) fused_pass<C>(tab, n, buf, G, al);
        else product_pass<C>(tab, n, buf, G, al);
      } else {
        if constexpr (Solve) solve_pass<C>(v, n, buf, G, al);
        else if constexpr (Fused) fused_pass<C>(v, n, buf, G, al);
        else product_pass<C>(v, n, buf, G, al);
      }
      if constexpr (C.left) {
        for (int q = 0; q < g; ++q)
          for (int k = 0; k < n; ++k) *v.at(k, f0 + q) = slot(k, q);
      } else if (g == G) {
        for (int k = 0; k < n; ++k)
          for (int w = 0; w < NV; ++w) store(v.at(k, f0 + w * CL), load(&slot(k, w * CL)));
      } else {
        for (int k = 0; k < n; ++k)
          for (int q = 0; q < g; ++q) *v.at(k, f0 + q) = slot(k, q);
      }
    }
    if constexpr (!Solve && !Fused)
      if (F % 2) {
        T *last = v.at(0, F - 1);
        baseline<C, false>()(C.left ? M : 1, C.left ? 1 : N, alpha, A, lda, last, ldb);
      }
  }

  template <std::size_t... I>
  static void fill(kernels::ComplexKernelSet<T> &s, std::index_sequence<I...>) {
    ((s.trsm_leaf[I] = leaf<kernels::ctri_case(I), true>,
      s.trmm_leaf[I] = leaf<kernels::ctri_case(I), false>,
      s.trmm_fused_leaf[I] = leaf<kernels::ctri_case(I), false, true>),
     ...);
  }
  static void fill(kernels::ComplexKernelSet<T> &s) {
    fill(s, std::make_index_sequence<kernels::kCTriCodes>());
  }
};

}  // namespace qm::wide
