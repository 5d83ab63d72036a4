// The wide sets' Level 1 routines, whole routines in the CBLAS form with the
// special cases the baseline routines give, on the walk of lanes.h. Products are fused
// (one rounding per multiply-add). Reductions keep U vectors of partial sums
// (U*L lanes), enough to hide the add latency and to keep long sums
// accurate. A zero stride runs the element loop, one element at a time.
#pragma once

#include <cmath>
#include <limits>

#include "kernels/vector_contract.h"
#include "kernels/wide/lanes.h"

namespace qm::wide {

template <class Isa, class R>
struct Level1 {
  using S = simd::Simd<Isa, R>;
  using V = typename S::V;
  static constexpr int L = S::L;
  static constexpr int U = 8;  // accumulators of the sums
  // Elements per chunk of the searches: the pass keeps only maxima.
  static constexpr idx kChunk = 1024;
  // Walks over two unit vectors of kFar bytes each and more go in two runs
  // far apart (a core streams from memory faster so; see cascade): sums by
  // pairs of chunks kApart apart, updates by halves. Shorter ones stay in
  // the outer caches, where the pairs' extra accumulators cost more than
  // they win.
  static constexpr idx kFar = idx{1} << 22;
  template <class XV, class YV>
  static constexpr int kApart = XV::unit && YV::unit ? 16 : 0;
  using Sx = Scalars<Isa>;
  template <class T>
  static bool zero(T a) {
    if constexpr (std::is_same_v<T, R>) return a == R(0);
    else return a.real == R(0) && a.imag == R(0);
  }

  // Vectors of (-a, a) lane pairs and of a whole complex a.
  static V alternate(R a) {
    alignas(64) R t[L];
    for (int l = 0; l < L; ++l) t[l] = l % 2 ? a : -a;
    return S::loadu(t);
  }
  static V pairs(R re, R im) {
    alignas(64) R t[L];
    for (int l = 0; l < L; ++l) t[l] = l % 2 ? im : re;
    return S::loadu(t);
  }

  // ---- real and real-lane routines (W = 2: both parts of complex data) ----

  template <int W, class T>
  static R dot(int N, const T *X, int incX, const T *Y, int incY) {
    R r = 0;
    if (N < 1) return r;
    pair_views<Isa, R, W>(N, reinterpret_cast<const R *>(X), incX, reinterpret_cast<const R *>(Y),
                          incY, [&](auto x, auto y, idx n, auto seq) QM_LAMBDA_INLINE {
                            r = view_dot<S>(x, y, n, seq, kFar / idx{sizeof(T)});
                          });
    return r;
  }

  // The dot of two walked views, summed in Sd's lanes: one accumulator
  // element by element (a zero stride), else the chunked cascade (pairs of
  // chunks from far elements on).
  template <class Sd, class XV, class YV, class Seq>
  QM_LANES_INLINE static auto view_dot(const XV &x, const YV &y, idx n, Seq, idx far) {
    using DV = typename Sd::V;
    auto add = [&](int, idx j, int k, auto a) QM_LAMBDA_INLINE { a(0) = Sd::fma(x.load(j, k), y.load(j, k), a(0)); };
    if constexpr (Seq::value) {
      DV acc = Sd::zero();
      one_by_one(n, [&](int u, idx j, int k) QM_LAMBDA_INLINE {
        add(u, j, k, [&](int) QM_LAMBDA_INLINE -> DV & { return acc; });
      });
      return Sd::hsum(acc);
    } else {
      return Sd::hsum(short_or_cascade<Sd, 1, U, XV::E, kApart<XV, YV>>(n, add, far)[0]);
    }
  }

  // y := op(x, y) elementwise over a pair of vectors; op(xv, yv) returns the
  // new y and may change xv (then stored back when WritesX). Each element
  // gets the same operations wherever it falls, so the walk may start with
  // the elements before y's first vector boundary (aligned stores after).
  // A zero stride, and strided vectors of more than two elements a vector,
  // go one element a vector (the element loop of a zero stride; building
  // and taking apart such vectors costs more than their lanes save, but
  // two halves of a vector are one load or store each). An update of y
  // (y read) goes two elements a vector where the set gives real pairs,
  // and by whole vectors at stride 2; a store of x alone gains nothing so.
  template <int W, bool ReadsX, bool ReadsY, bool WritesX, class PX, class PY, class Op>
  QM_LANES_INLINE static void map_pair(int N, PX *X, int incX, PY *Y, int incY, Op op) {
    if (N < 1) return;
    // The operation's vectors are copied in: vector types may alias the
    // stores to y, so through a reference they would be reloaded every step.
    pair_views<Isa, R, W>(N, X, incX, Y, incY, [&op](auto x, auto y, idx n, auto seq) QM_LAMBDA_INLINE {
      const Op o = op;
      using XV = decltype(x);
      using YV = decltype(y);
      if constexpr (ReadsY && !decltype(seq)::value && !YV::unit && YV::E > 2 && XV::has_two && YV::has_two) {
        return strided_pair<ReadsX, ReadsY, WritesX>(x, y, n, o);
      } else if constexpr (decltype(seq)::value || (!YV::unit && YV::E > 2)) {
        auto one = [&](idx j) QM_LAMBDA_INLINE { apply<ReadsX, ReadsY, WritesX>(One{}, x, y, j, o); };
        // Four at a time (in order): the loop's own count and jump cost as
        // much as an element.
        idx j = 0;
        for (; j + 4 <= n; j += 4) unrolled<4>([&](auto u) QM_LAMBDA_INLINE { one(j + u()); });
        for (; j < n; ++j) one(j);
        return;
      }
      auto step = [&](const auto &xs, const auto &ys, idx j, int k) QM_LAMBDA_INLINE {
        apply<ReadsX, ReadsY, WritesX>(Part{k}, xs, ys, j, o);
      };
      idx h = y.to_boundary();
      if (h > n) h = n;
      if (h > 0) step(x, y, 0, static_cast<int>(h));
      const auto xr = x.from(h);
      const auto yr = y.from(h);
      constexpr int E = XV::E;
      idx done = 0;
      if constexpr (ReadsY && !WritesX && XV::unit && YV::unit) {
        // An update of a long y goes by halves side by side, whole blocks
        // of four vectors each (the second half starts on a boundary too).
        const idx m = n - h, half = m / 2 / (4 * E) * (4 * E);
        if (m * W * idx{sizeof(R)} >= kFar) {
          for (idx j = 0; j < half; j += 4 * E) {
            unrolled<4>([&](auto u) QM_LAMBDA_INLINE { step(xr, yr, j + u() * E, E); });
            unrolled<4>([&](auto u) QM_LAMBDA_INLINE { step(xr, yr, half + j + u() * E, E); });
          }
          done = 2 * half;
        }
      }
      const auto xt = xr.from(done);
      const auto yt = yr.from(done);
      lanes<4, E>(n - h - done, [&](int, idx j, int k) QM_LAMBDA_INLINE { step(xt, yt, j, k); });
    });
  }

  // map_pair's walk of a strided y on real lanes. A y of stride 2 beside
  // an x of stride 2 or 1 goes by whole vectors in evens' lane order; the
  // loads at stride 2 read the reals between their elements, so a block
  // runs only while an element follows it; pairs and a last single after.
  // Each element gets the operation of every other path.
  template <bool ReadsX, bool ReadsY, bool WritesX, class XV, class YV, class Op>
  QM_LANES_INLINE static void strided_pair(const XV &x, const YV &y, idx n, const Op &o) {
    constexpr int E = YV::E;
    auto step = [&](auto part, idx i) QM_LAMBDA_INLINE { apply<ReadsX, ReadsY, WritesX>(part, x, y, i, o); };
    idx j = 0;
    if ((XV::unit || x.step == 2) && y.step == 2) {
      for (; j + 2 * E < n; j += 2 * E) step(Evens{}, j), step(Evens{}, j + E);
      if (j + E < n) step(Evens{}, j), j += E;
    }
    for (; j + 4 <= n; j += 4) step(Two{}, j), step(Two{}, j + 2);
    if (j + 2 <= n) step(Two{}, j), j += 2;
    if (j < n) step(One{}, j);
  }

  // How a step of map_pair reaches its elements in a view: k of them from
  // j on, element j alone, j and j+1 (two halves of a vector), or E
  // elements from j in evens' lane order.
  struct Part {
    int k;
    template <class Vw> QM_LANES_INLINE V get(const Vw &w, idx j) const { return w.load(j, k); }
    template <class Vw> QM_LANES_INLINE void put(const Vw &w, idx j, V v) const { w.store(j, k, v); }
  };
  struct One {
    template <class Vw> QM_LANES_INLINE V get(const Vw &w, idx j) const { return w.one(j); }
    template <class Vw> QM_LANES_INLINE void put(const Vw &w, idx j, V v) const { w.put_one(j, v); }
  };
  struct Two {
    template <class Vw> QM_LANES_INLINE V get(const Vw &w, idx j) const { return w.two(j); }
    template <class Vw> QM_LANES_INLINE void put(const Vw &w, idx j, V v) const { w.put_two(j, v); }
  };
  struct Evens {
    template <class Vw> QM_LANES_INLINE V get(const Vw &w, idx j) const { return w.evens(j); }
    template <class Vw> QM_LANES_INLINE void put(const Vw &w, idx j, V v) const { w.put_evens(j, v); }
  };

  // One step of map_pair's operation: y's new value from x and y, and x
  // stored back when the operation writes it.
  template <bool ReadsX, bool ReadsY, bool WritesX, class A, class XV, class YV, class Op>
  QM_LANES_INLINE static void apply(A part, const XV &x, const YV &y, idx j, const Op &o) {
    V xv = ReadsX ? part.get(x, j) : S::zero();
    const V yv = ReadsY ? part.get(y, j) : S::zero();
    const V ny = o(xv, yv);
    if constexpr (WritesX) part.put(x, j, xv);
    part.put(y, j, ny);
  }

  template <int W, class P, class Op>
  QM_LANES_INLINE static void map_one(int N, P *X, int incX, Op op) {
    if (N < 1 || incX < 1) return;
    one_view<Isa, R, W>(N, X, incX, [&op](auto x, idx n) QM_LAMBDA_INLINE {
      const Op o = op;
      if constexpr (!decltype(x)::unit && decltype(x)::E > 2) {
        idx j = 0;
        for (; j + 4 <= n; j += 4)
          unrolled<4>([&](auto u) QM_LAMBDA_INLINE { x.put_one(j + u(), o(x.one(j + u()))); });
        for (; j < n; ++j) x.put_one(j, o(x.one(j)));
        return;
      }
      idx h = x.to_boundary();
      if (h > n) h = n;
      if (h > 0) x.store(0, static_cast<int>(h), o(x.load(0, static_cast<int>(h))));
      const auto xr = x.from(h);
      lanes<4, decltype(x)::E>(n - h, [&](int, idx j, int k) QM_LAMBDA_INLINE { xr.store(j, k, o(xr.load(j, k))); });
    });
  }

  static void axpy(int N, R alpha, const R *X, int incX, R *Y, int incY) {
    if (zero(alpha)) return;
    const V a = S::splat(alpha);
    map_pair<1, true, true, false>(N, X, incX, Y, incY, [a](V &x, V y) { return S::fma(a, x, y); });
  }

  // beta 0 never reads y: alpha 1 copies, alpha 0 stores alpha, else alpha*x.
  static void axpby(int N, R alpha, const R *X, int incX, R beta, R *Y, int incY) {
    const V a = S::splat(alpha), b = S::splat(beta);
    if (!zero(beta))
      return map_pair<1, true, true, false>(N, X, incX, Y, incY,
                                            [a, b](V &x, V y) { return S::fma(a, x, S::mul(b, y)); });
    if (alpha == R(1)) return copy<1>(N, X, incX, Y, incY);
    if (zero(alpha)) return map_pair<1, false, false, false>(N, X, incX, Y, incY, [a](V &, V) { return a; });
    map_pair<1, true, false, false>(N, X, incX, Y, incY, [a](V &x, V) { return S::mul(a, x); });
  }

  template <int W, class T>
  static void copy(int N, const T *X, int incX, T *Y, int incY) {
    map_pair<W, true, false, false>(N, reinterpret_cast<const R *>(X), incX, reinterpret_cast<R *>(Y),
                                    incY, [](V &x, V) { return x; });
  }

  template <int W, class T>
  static void swap(int N, T *X, int incX, T *Y, int incY) {
    if (X == Y && incX == incY) return;
    map_pair<W, true, true, true>(N, reinterpret_cast<R *>(X), incX, reinterpret_cast<R *>(Y), incY,
                                  [](V &x, V y) {
                                    const V ny = x;
                                    x = y;
                                    return ny;
                                  });
  }

  // Both results from the old values: x := c*x + s*y, y := c*y - s*x.
  template <int W, class T>
  static void rot(int N, T *X, int incX, T *Y, int incY, R c, R s) {
    const V cv = S::splat(c), sv = S::splat(s), ms = S::splat(-s);
    map_pair<W, true, true, true>(N, reinterpret_cast<R *>(X), incX, reinterpret_cast<R *>(Y), incY,
                                  [=](V &x, V y) {
                                    const V ny = S::fma(cv, y, S::mul(ms, x));
                                    x = S::fma(cv, x, S::mul(sv, y));
                                    return ny;
                                  });
  }

  // x := alpha*x; alpha 1 leaves x, zero of either sign stores alpha.
  static void scal(int N, R alpha, R *X, int incX) {
    if (alpha == R(1)) return;
    const V a = S::splat(alpha);
    if (zero(alpha)) return map_one<1>(N, X, incX, [a](V) { return a; });
    map_one<1>(N, X, incX, [a](V x) { return S::mul(a, x); });
  }

  template <int W, class T>
  static R asum(int N, const T *X, int incX) {
    R r = 0;
    if (N < 1 || incX < 1) return r;
    one_view<Isa, R, W>(N, reinterpret_cast<const R *>(X), incX, [&](auto x, idx n) QM_LAMBDA_INLINE {
      r = S::hsum(short_or_cascade<S, 1, U, decltype(x)::E>(n, [&](int, idx j, int k, auto a) QM_LAMBDA_INLINE {
                    a(0) = S::add(S::abs(x.load(j, k)), a(0));
                  })[0]);
    });
    return r;
  }

  // ---- norms ----

  // Sum of squares and largest magnitude over a view of double lanes, each
  // element scaled by s1 and then s2 when Scaled (two powers of two: one
  // cannot reach 2^1074).
  template <bool Scaled, class View>
  QM_LANES_APART static void squares(const View &x, idx n, double s1, double s2, double &sum,
                                      double &big) {
    using D = simd::Simd<Isa, double>;
    using DV = typename D::V;
    DV top[2] = {D::zero(), D::zero()};
    const DV c1 = D::splat(s1), c2 = D::splat(s2);
    sum = D::hsum(short_or_cascade<D, 1, U, View::E>(n, [&](int u, idx j, int k, auto a) QM_LAMBDA_INLINE {
                    const DV v = x.load(j, k);
                    top[u % 2] = D::max(D::abs(v), top[u % 2]);  // a NaN element leaves the maximum
                    const DV t = Scaled ? D::mul(D::mul(v, c1), c2) : v;
                    a(0) = D::fma(t, t, a(0));
                  })[0]);
    big = D::hmax(D::max(top[0], top[1]));
  }

  // Squares of the unscaled elements cannot overflow or lose the result to
  // underflow while the largest magnitude lies in [2^-460, 2^485] (2^31
  // squares of 2^485 stay below 2^1001; beside a square of 2^-920 those that
  // underflow weigh under 2^-100 of it). Outside that range a second pass
  // scales by the power of two that brings the largest to [1, 2).
  template <class View>
  static double safe_norm(const View &x, idx n) {
    double sum, big;
    squares<false>(x, n, 1, 1, sum, big);
    if (std::isnan(sum)) return sum;
    if (big == std::numeric_limits<double>::infinity()) return big;
    if (big == 0) return 0;
    if (big >= 0x1p-460 && big <= 0x1p485) return std::sqrt(sum);
    const int e = std::ilogb(big), e1 = -e / 2;
    double ignored;
    squares<true>(x, n, std::scalbn(1.0, e1), std::scalbn(1.0, -e - e1), sum, ignored);
    return std::scalbn(std::sqrt(sum), e);
  }

  // Double data (W = 2: both parts of double complex).
  template <int W, class T>
  static double nrm2(int N, const T *X, int incX) {
    if (N < 1 || incX < 1) return 0;
    const double *x = reinterpret_cast<const double *>(X);
    if (incX == 1) return safe_norm(View<Isa, double, W, true, const double>{x, 1}, N);
    return safe_norm(View<Isa, double, W, false, const double>{x, incX}, N);
  }

  // Float data: squares of floats cannot overflow or underflow in double.
  template <int W, class T>
  static float snrm2(int N, const T *X, int incX) {
    if (N < 1 || incX < 1) return 0;
    const float *x = reinterpret_cast<const float *>(X);
    double sum, big;
    if (incX == 1) squares<false>(WidenView<Isa, W, true>{x, 1}, N, 1, 1, sum, big);
    else squares<false>(WidenView<Isa, W, false>{x, incX}, N, 1, 1, sum, big);
    return static_cast<float>(std::sqrt(sum));
  }

  // Float vectors, their products summed in double: each element widened
  // exactly, so a product is exact and only the sums round, in the order of
  // the double dot.
  static double dsdot(int N, const float *X, int incX, const float *Y, int incY) {
    double r = 0;
    if (N < 1) return r;
    widened_pair_views<Isa>(N, X, incX, Y, incY, [&](auto x, auto y, idx n, auto seq) QM_LAMBDA_INLINE {
      r = view_dot<simd::Simd<Isa, double>>(x, y, n, seq, kFar / idx{sizeof(float)});
    });
    return r;
  }

  // ---- searches ----

  // Index of the first element of largest magnitude, NaN ignored; 0 when all
  // are zero or NaN. One pass keeps only the maximum of each chunk; the best
  // changes only when it grows (an infinity ends the pass), so the winning
  // chunk holds the first occurrence, found by a scan. mag(v) turns a vector
  // of elements into their magnitudes, m(i) is the magnitude of element i.
  template <int W, class P, class Mag, class M>
  static int search(int N, const P *X, int incX, Mag mag, M m) {
    if (N < 1 || incX < 1) return 0;
    const idx n = N;
    R best = 0;
    idx win = 0;
    one_view<Isa, R, W>(N, X, incX, [&](auto x, idx) QM_LAMBDA_INLINE {
      for (idx c = 0; c < n; c += kChunk) {
        V top[4] = {S::zero(), S::zero(), S::zero(), S::zero()};
        const idx len = n - c < kChunk ? n - c : kChunk;
        lanes<4, decltype(x)::E>(len, [&](int u, idx j, int k) QM_LAMBDA_INLINE {
          top[u] = S::max(mag(x.load(c + j, k)), top[u]);
        });
        const R t = S::hmax(S::max(S::max(top[0], top[1]), S::max(top[2], top[3])));
        if (t > best) {
          best = t, win = c;
          if (t == std::numeric_limits<R>::infinity()) break;
        }
      }
    });
    if (best == 0) return 0;
    for (idx i = win; i < n; ++i)
      if (m(i * incX) == best) return static_cast<int>(i);
    return 0;  // not reached: the winning chunk holds the maximum
  }

  static int iamax(int N, const R *X, int incX) {
    return search<1>(N, X, incX, [](V v) { return S::abs(v); },
                     [X](idx off) { return std::fabs(Sx::get(X + off)); });
  }

  // ---- complex routines (C of two R) ----

  template <class C, bool Conj>
  static C cdot(int N, const C *X, int incX, const C *Y, int incY) {
    if (N <= 0) return {0, 0};
    R rr = 0, ii = 0, ri = 0, ir = 0;
    pair_views<Isa, R, 2>(N, reinterpret_cast<const R *>(X), incX, reinterpret_cast<const R *>(Y),
                          incY, [&](auto x, auto y, idx n, auto) QM_LAMBDA_INLINE {
                            // Six accumulators a sum: the two sums' fmas then
                            // outrun their latency, and the twelve still leave
                            // registers for x, y and swapped y at 16 of them.
                            constexpr int H = 6;
                            const auto pq = short_or_cascade<S, 2, H, decltype(x)::E, kApart<decltype(x), decltype(y)>>(
                                n, [&](int, idx j, int k, auto a) QM_LAMBDA_INLINE {
                                  const V xv = Sx::reg(x.load(j, k)), yv = Sx::reg(y.load(j, k));
                                  a(0) = S::fma(xv, yv, a(0));
                                  a(1) = S::fma(xv, S::swap_pairs(yv), a(1));
                                }, kFar / idx{sizeof(C)});
                            const V pp = pq[0], qq = pq[1];
                            rr = S::even_sum(pp), ii = S::odd_sum(pp);
                            ri = S::even_sum(qq), ir = S::odd_sum(qq);
                          });
    if constexpr (Conj) return {rr + ii, ri - ir};
    else return {rr - ii, ri + ir};
  }

  // alpha*x = x*ar + swap(x)*(-ai, ai); no test of alpha.
  template <class C>
  static void caxpy(int N, C alpha, const C *X, int incX, C *Y, int incY) {
    if (N <= 0) return;
    const V ar = S::splat(alpha.real), ai = alternate(alpha.imag);
    map_pair<2, true, true, false>(N, reinterpret_cast<const R *>(X), incX, reinterpret_cast<R *>(Y),
                                   incY, [=](V &x, V y) {
                                     x = Sx::reg(x);
                                     return S::fma(S::swap_pairs(x), ai, S::fma(x, ar, y));
                                   });
  }

  // alpha zero (both parts) stores alpha's own zeros without reading x.
  template <class C>
  static void cscal(int N, C alpha, C *X, int incX) {
    R *x = reinterpret_cast<R *>(X);
    if (zero(alpha)) {
      const V a = pairs(alpha.real, alpha.imag);
      return map_one<2>(N, x, incX, [a](V) { return a; });
    }
    const V ar = S::splat(alpha.real), ai = alternate(alpha.imag);
    map_one<2>(N, x, incX, [=](V v) {
      v = Sx::reg(v);
      return S::fma(S::swap_pairs(v), ai, S::mul(v, ar));
    });
  }

  // A real alpha; zero stores +0 in both parts.
  template <class C>
  static void rscal(int N, R alpha, C *X, int incX) {
    R *x = reinterpret_cast<R *>(X);
    if (alpha == 0) return map_one<2>(N, x, incX, [](V) { return S::zero(); });
    const V a = S::splat(alpha);
    map_one<2>(N, x, incX, [a](V v) { return S::mul(v, a); });
  }

  // A zero stride runs the element loop, as for the real routines.
  template <class C>
  static void ccopy(int N, const C *X, int incX, C *Y, int incY) {
    copy<2>(N, X, incX, Y, incY);
  }
  template <class C>
  static void cswap(int N, C *X, int incX, C *Y, int incY) {
    swap<2>(N, X, incX, Y, incY);
  }
  template <class C>
  static void crot(int N, C *X, int incX, C *Y, int incY, R c, R s) {
    rot<2>(N, X, incX, Y, incY, c, s);
  }

  // Magnitude |re| + |im|, the same sum in both lanes of an element.
  template <class C>
  static int ciamax(int N, const C *X, int incX) {
    const R *x = reinterpret_cast<const R *>(X);
    return search<2>(N, x, incX,
                     [](V v) {
                       const V a = S::abs(v);
                       return S::add(a, S::swap_pairs(a));
                     },
                     [x](idx off) { return std::fabs(Sx::get(x + 2 * off)) + std::fabs(Sx::get(x + 2 * off + 1)); });
  }

  // The records.
  static kernels::VectorKernels<R> real_record() {
    kernels::VectorKernels<R> k;
    k.isa = Isa::name;
    k.dot = dot<1, R>;
    k.axpy = axpy;
    k.axpby = axpby;
    k.scal = scal;
    k.copy = copy<1, R>;
    k.swap = swap<1, R>;
    k.rot = rot<1, R>;
    k.asum = asum<1, R>;
    if constexpr (std::is_same_v<R, double>) k.nrm2 = nrm2<1, R>;
    else k.nrm2 = snrm2<1, R>, k.dsdot = dsdot;
    k.iamax = iamax;
    return k;
  }
  template <class C>
  static kernels::ComplexVectorKernels<C, R> complex_record() {
    kernels::ComplexVectorKernels<C, R> k;
    k.isa = Isa::name;
    k.dot[0] = cdot<C, false>;
    k.dot[1] = cdot<C, true>;
    k.axpy = caxpy<C>;
    k.scal = cscal<C>;
    k.rscal = rscal<C>;
    k.copy = ccopy<C>;
    k.swap = cswap<C>;
    k.rot = crot<C>;
    k.asum = asum<2, C>;
    if constexpr (std::is_same_v<R, double>) k.nrm2 = nrm2<2, C>;
    else k.nrm2 = snrm2<2, C>;
    k.iamax = ciamax<C>;
    return k;
  }
};

}  // namespace qm::wide
