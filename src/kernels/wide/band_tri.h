// The wide sets' band triangular products and solves (TVX_?tbmv,
// TVX_?tbsv on a contiguous x), real and complex.
//
// Plain forms (op A or conj(A)) go by blocks of one vector of x: the
// block's elements sum the band columns that reach them in registers, a
// column one masked vector (its stored rows only), alternate columns from
// the block's first into two accumulators; a solve's block then finishes its own small triangle
// in order. A product over a wide band whose vectors hold two elements
// walks two such blocks in one pass over the columns, each summed as alone
// (the same bits). A solve whose vectors hold two complex elements keeps
// one block's values in registers for the next and divides through the
// diagonal's reciprocal where it is a normal number. Double-complex plain
// forms over a wide band walk the band in storage order instead
// (band_tri_walk.h). Transposed forms are
// one dot per band column, in two accumulators of whole vectors and one
// masked tail; a solve takes four columns at a time, their dots over the
// rows solved before them first.
// Every grouping follows the indices and K alone, never the addresses.
#pragma once

#include <algorithm>
#include <cmath>

#include "common/scalar_class.h"
#include "kernels/vector_contract.h"
#include "kernels/wide/band_tri_walk.h"
#include "kernels/wide/lanes.h"

namespace qm::wide {

template <class Isa, class T>
struct BandTri {
  static constexpr bool Cx = is_complex_v<T>;
  using R = real_t<T>;
  using S = simd::Simd<Isa, R>;
  using V = typename S::V;
  static constexpr int W = Cx ? 2 : 1;  // reals per element
  static constexpr int E = S::L / W;    // elements per vector
  using Sx = Scalars<Isa>;
  using Acc = V[2][2];  // [column parity][product with the real, imaginary part of x]
  using Elem = T;
  // Fewest diagonals for the walk in storage order (complex elements two
  // to a vector): a narrower band's solve is faster by blocks, its chain
  // from block to block in registers.
  static constexpr int kWalkBand = 8, kWalkSolveBand = 32;
  // How far a T product from the last column prefetches (over a band of
  // kWalkSolveBand or more: a narrower one stays in the cache).
  static constexpr idx kAheadColumns = 4;
  static constexpr bool kWalk = Cx && E == 2;

  // Scalar arithmetic of the elements (products formed directly; Smith's
  // division with true divisions).
  QM_LANES_INLINE static T mul(T a, T b) {
    if constexpr (Cx) return {a.real * b.real - a.imag * b.imag, a.real * b.imag + a.imag * b.real};
    else return a * b;
  }
  QM_LANES_INLINE static T sub(T a, T b) {
    if constexpr (Cx) return {a.real - b.real, a.imag - b.imag};
    else return a - b;
  }
  QM_LANES_INLINE static T add(T a, T b) {
    if constexpr (Cx) return {a.real + b.real, a.imag + b.imag};
    else return a + b;
  }
  template <bool Cj>
  QM_LANES_INLINE static T cj(T a) {
    if constexpr (Cj) return {a.real, -a.imag};
    else return a;
  }
  static T div(T t, T d) {
    if constexpr (Cx) {
      if (std::fabs(d.real) > std::fabs(d.imag)) {
        const R ratio = d.imag / d.real, den = d.imag * ratio + d.real;
        return {(t.imag * ratio + t.real) / den, (t.imag - t.real * ratio) / den};
      }
      const R ratio = d.real / d.imag, den = d.real * ratio + d.imag;
      return {(t.real * ratio + t.imag) / den, (t.imag * ratio - t.real) / den};
    } else {
      return t / d;
    }
  }

  // div(t, d) in two steps, the first on d alone and so off a solve's chain
  // through t. Where 1/den and den are both normal numbers the last step
  // multiplies by 1/den (one rounding more than dividing, far shorter in
  // latency); elsewhere it divides, so that no reciprocal's overflow or
  // underflow reaches x.
  struct Pivot {
    R ratio, den, inv;
    bool real_big, recip;
  };
  static Pivot pivot(T d) {
    const bool big = std::fabs(d.real) > std::fabs(d.imag);
    const R ratio = big ? d.imag / d.real : d.real / d.imag;
    const R den = big ? d.imag * ratio + d.real : d.real * ratio + d.imag, inv = R(1) / den;
    return {ratio, den, inv, big, std::isnormal(den) && std::isnormal(inv)};
  }
  QM_LANES_INLINE static T divide(T t, const Pivot &p) {
    // Fused: one rounding fewer, one step less in the chain.
    const R u = p.real_big ? std::fma(t.imag, p.ratio, t.real) : std::fma(t.real, p.ratio, t.imag);
    const R w = p.real_big ? std::fma(-t.real, p.ratio, t.imag) : std::fma(t.imag, p.ratio, -t.real);
    if (p.recip) return {u * p.inv, w * p.inv};
    return {u / p.den, w / p.den};
  }

  // (s, -s, s, -s, ...): the sign of the parts a complex sum flips.
  QM_LANES_INLINE static V alternate(R s) {
    alignas(64) R m[S::L];
    for (int l = 0; l < S::L; ++l) m[l] = l % 2 ? -s : s;
    return S::loadu(m);
  }
  QM_LANES_INLINE static const R *re(const T *p) { return reinterpret_cast<const R *>(p); }
  QM_LANES_INLINE static V load_n(const T *p, int k) {
    return k == E ? S::loadu(re(p)) : S::loadu_n(re(p), k * W);
  }
  QM_LANES_INLINE static void store_n(T *p, int k, V v) {
    R *q = reinterpret_cast<R *>(p);
    if (k == E) S::storeu(q, v);
    else S::storeu_n(q, v, k * W);
  }

  // Element (i, j) of the band, and where row i of column j would lie.
  template <bool Upper>
  QM_LANES_INLINE static idx at(idx ld, idx k, idx i, idx j) {
    return j * ld + (Upper ? k + i - j : i - j);
  }

  // acc += column j's rows r+lo .. r+hi-1 times x_j.
  QM_LANES_INLINE static void take(Acc &acc, int par, const T *col, int lo, int hi, T x) {
    const V a = lo == 0 && hi == E ? S::loadu(re(col)) : S::loadu_range(re(col), lo * W, hi * W);
    if constexpr (Cx) {
      acc[par][0] = S::fma(a, S::splat(x.real), acc[par][0]);
      acc[par][1] = S::fma(a, S::splat(x.imag), acc[par][1]);
    } else {
      acc[par][0] = S::fma(a, S::splat(x), acc[par][0]);
    }
  }
  // take() over whole rows with x_j's parts splatted straight from memory
  // (a copy of x_j through a general register costs three steps more), the
  // column's piece loaded once for its two products. x may sit at any
  // 4-byte boundary: its parts are read as bytes.
  QM_LANES_INLINE static void take_whole(Acc &acc, int par, const T *col, const T *xj) {
    const V a = Cx ? Sx::reg(S::loadu(re(col))) : S::loadu(re(col));
    acc[par][0] = S::fma(a, S::splat(Sx::get(re(xj))), acc[par][0]);
    if constexpr (Cx) acc[par][1] = S::fma(a, S::splat(Sx::get(re(xj) + 1)), acc[par][1]);
  }
  // The block's sums of op(a)*x_j out of the accumulators: a column times
  // x's real part, and its parts swapped times x's imaginary part.
  template <bool Cj>
  QM_LANES_INLINE static V total(Acc &acc) {
    const V p = S::add(acc[0][0], acc[1][0]);
    if constexpr (!Cx) {
      return p;
    } else {
      const V q = S::swap_pairs(S::add(acc[0][1], acc[1][1]));
      if constexpr (Cj) return S::fma(alternate(R(1)), p, q);
      else return S::fma(alternate(R(-1)), q, p);
    }
  }
  // Columns j0 .. j1-1 into the block of rows r .. r+m-1, each over the
  // rows it stores there (without its diagonal when `nodiag`).
  template <bool Upper>
  QM_LANES_INLINE static void columns(idx r, int m, idx j0, idx j1, idx k, bool nodiag,
                                      const T *A, idx ld, const T *x, Acc &acc) {
    auto one = [&](int par, idx j) QM_LAMBDA_INLINE {
      const idx lo = std::max<idx>(0, Upper ? j - k - r : j - r + (nodiag ? 1 : 0));
      const idx hi = std::min<idx>(m, Upper ? j - r + (nodiag ? 0 : 1) : j + k - r + 1);
      if (lo < hi) take(acc, par, A + at<Upper>(ld, k, r, j), static_cast<int>(lo), static_cast<int>(hi), Sx::get(x + j));
    };
    // Constant parities keep the accumulators in registers.
    idx j = j0;
    for (; j + 1 < j1; j += 2) one(0, j), one(1, j + 1);
    if (j < j1) one(0, j);
  }

  // Vectors to a block of the plain forms: two where a vector holds two
  // elements or fewer, or is a 256-bit vector of complex ones, so that each
  // column step feeds eight chains. Each vector sums its columns as a block
  // of its own would.
  static constexpr int G = E <= 2 || (Cx && sizeof(V) == 32) ? 2 : 1;
  static constexpr idx BE = G * E;
  // Rows ahead of a block prefetched, along the diagonal (as many columns
  // on): rows ahead in the same column lie in the next column over a narrow
  // band, which the block itself reads.
  static constexpr idx kAhead = 4 * BE;
  static constexpr idx kWholeRun = 8;    // fewest whole columns run apart
  static constexpr idx kGroupBand = 8;   // fewest diagonals for blocks of G vectors

  // Columns j0 .. j1-1 into the Gv vectors at rows r .. r+M-1 (vector g at
  // r+g*E), each over the rows it stores there (without its diagonal when
  // `nodiag`), alternating from column `base` into acc[g][0] and acc[g][1].
  // Columns that reach every vector whole skip the clipping.
  template <bool Upper, int Gv>
  QM_LANES_INLINE static void group_columns(idx r, idx M, idx j0, idx j1, idx base, idx k, bool nodiag,
                                            const T *A, idx ld, const T *x, Acc *acc, idx ahead) {
    const idx nd = nodiag ? 1 : 0;
    auto edge = [&](int par, idx j) QM_LAMBDA_INLINE {
      const idx lo = std::max<idx>(0, Upper ? j - k - r : j - r + nd);
      const idx hi = std::min<idx>(M, Upper ? j - r + 1 - nd : j + k - r + 1);
      const T *col = A + at<Upper>(ld, k, r, j);
      unrolled<Gv>([&](auto g) QM_LAMBDA_INLINE {
        const idx l = std::max<idx>(0, lo - g() * E), h = std::min<idx>(E, hi - g() * E);
        if (l < h) take(acc[g()], par, col + g() * E, static_cast<int>(l), static_cast<int>(h), Sx::get(x + j));
      });
    };
    auto whole = [&](int par, idx j) QM_LAMBDA_INLINE {
      const T *col = A + at<Upper>(ld, k, r, j);
      if (ahead) __builtin_prefetch(col + ahead);
      unrolled<Gv>([&](auto g) QM_LAMBDA_INLINE { take_whole(acc[g()], par, col + g() * E, x + j); });
    };
    // Constant parities keep the accumulators in registers.
    auto run = [&](idx a, idx b, auto &&step) QM_LAMBDA_INLINE {
      idx j = a;
      if (j < b && ((j - base) & 1)) step(1, j), ++j;
      for (; j + 1 < b; j += 2) step(0, j), step(1, j + 1);
      if (j < b) step(0, j);
    };
    // A short run of whole columns costs more in loops than it saves.
    idx f0 = j1, f1 = j1;
    if (M == Gv * E) {
      f0 = std::clamp<idx>(Upper ? r + M - 1 + nd : r + M - 1 - k, j0, j1);
      f1 = std::clamp<idx>(Upper ? r + k + 1 : r - nd + 1, f0, j1);
    }
    if (f1 - f0 < kWholeRun) return run(j0, j1, edge);
    run(j0, f0, edge), run(f0, f1, whole), run(f1, j1, edge);
  }
  QM_LANES_INLINE static void clear(Acc &a) { a[0][0] = a[0][1] = a[1][0] = a[1][1] = S::zero(); }
  // Rows of vector g of a block of M rows.
  static constexpr idx rows_of(idx M, int g) { return std::min<idx>(E, M - g * E); }

  // A product's block of one vector at row r: the columns that reach it,
  // then its sums stored.
  template <bool Upper, bool Cj>
  QM_LANES_INLINE static void product_one(idx n, idx k, int unit, const T *A, idx ld, T *X, idx r) {
    const int m = static_cast<int>(std::min<idx>(E, n - r));
    Acc acc = {{S::zero(), S::zero()}, {S::zero(), S::zero()}};
    const idx j0 = Upper ? r : std::max<idx>(0, r - k), j1 = Upper ? std::min<idx>(n, r + m + k) : r + m;
    columns<Upper>(r, m, j0, j1, k, unit != 0, A, ld, X, acc);
    V y = total<Cj>(acc);
    if (unit) y = S::add(y, load_n(X + r, m));
    store_n(X + r, m, y);
  }
  // The G vectors of the block at row r, each as its block of one vector
  // would sum them, in one walk over the columns.
  template <bool Upper, bool Cj>
  QM_LANES_INLINE static void product_group(idx n, idx k, int unit, const T *A, idx ld, T *X, idx r) {
    const idx M = std::min<idx>(BE, n - r);
    Acc acc[G];
    for (auto &a : acc) clear(a);
    const idx j0 = Upper ? r : std::max<idx>(0, r - k), j1 = Upper ? std::min<idx>(n, r + M + k) : r + M;
    group_columns<Upper, G>(r, M, j0, j1, j0, k, unit != 0, A, ld, X, acc, (Upper ? kAhead : -kAhead) * ld);
    unrolled<G>([&](auto g) QM_LAMBDA_INLINE {
      const idx m = rows_of(M, g());
      if (m <= 0) return;
      V y = total<Cj>(acc[g()]);
      if (unit) y = S::add(y, load_n(X + r + g() * E, static_cast<int>(m)));
      store_n(X + r + g() * E, static_cast<int>(m), y);
    });
  }
  // Whether the vectors of a lower block at row r count their columns'
  // parities from the same side (their first columns differ by an even
  // number), as one loop over the columns needs.
  static bool even_starts(idx r, idx k) {
    const idx j0 = std::max<idx>(0, r - k);
    for (int g = 1; g < G; ++g)
      if ((std::max<idx>(0, r + g * E - k) - j0) & 1) return false;
    return true;
  }

  // x := op(A)*x, op plain or conjugated. An upper triangle's blocks go
  // from the top (each reads only x at and below its rows), a lower one's
  // from the bottom.
  template <bool Upper, bool Cj>
  static void product_n(int N, int Kd, int unit, const T *A, int lda, T *X) {
    const idx n = N, k = Kd, ld = lda;
    if constexpr (kWalk)
      if (k >= kWalkBand) return BandTriWalk<BandTri>::template product<Upper, Cj>(n, k, unit, A, ld, X);
    if (G == 1 || k < kGroupBand) {
      const idx blocks = (n + E - 1) / E;
      for (idx b = 0; b < blocks; ++b) product_one<Upper, Cj>(n, k, unit, A, ld, X, (Upper ? b : blocks - 1 - b) * E);
      return;
    }
    const idx blocks = (n + BE - 1) / BE;
    for (idx b = 0; b < blocks; ++b) {
      const idx r = (Upper ? b : blocks - 1 - b) * BE;
      if (Upper || even_starts(r, k)) {
        product_group<Upper, Cj>(n, k, unit, A, ld, X, r);
        continue;
      }
      for (int g = G - 1; g >= 0; --g)
        if (const idx rg = r + g * E; rg < n) product_one<Upper, Cj>(n, k, unit, A, ld, X, rg);
    }
  }

  // t -= op(a)*v for a vector t of the block's rows and a column's piece a
  // (the rows outside it zero), v a value held in registers.
  template <bool Cj>
  QM_LANES_INLINE static V less(V t, V a, T v) {
    const V sw = S::swap_pairs(a);
    if constexpr (Cj) {
      t = S::fma(a, alternate(-v.real), t);
      return S::fma(sw, S::splat(-v.imag), t);
    } else {
      t = S::fma(a, S::splat(-v.real), t);
      return S::fma(sw, alternate(v.imag), t);
    }
  }
  QM_LANES_INLINE static T element(V v, int l) { return {v[2 * l], v[2 * l + 1]}; }

  // solve_n where a vector holds two complex elements: the chain from one
  // block to the next stays in registers. A block takes the columns solved
  // two or more blocks before it from memory (off the chain), then the
  // previous block's columns with the values just solved, then solves its
  // own two rows, nothing stored and reloaded on the way; the divisions'
  // work on the diagonal alone comes first, ahead of the chain.
  template <bool Upper, bool Cj>
  static void solve_pairs(idx n, idx k, int unit, const T *A, idx ld, T *X) {
    const idx blocks = (n + E - 1) / E;
    T prev[E] = {};  // the previous block's values, in its order of solving
    idx pr = -1;     // its first row (-1: none)
    int pm = 0;      // its rows
    for (idx b = 0; b < blocks; ++b) {
      const idx r = (Upper ? blocks - 1 - b : b) * E;
      const int m = static_cast<int>(std::min<idx>(E, n - r));
      const idx j0 = Upper ? r + m : std::max<idx>(0, r - k), j1 = Upper ? std::min<idx>(n, r + m + k) : r;
      // Columns of the previous block are left out of the memory pass.
      const idx a0 = Upper && pr >= 0 ? std::min<idx>(j1, pr + pm) : j0;
      const idx a1 = !Upper && pr >= 0 ? std::max<idx>(j0, pr) : j1;
      Pivot piv[E] = {};
      if (!unit)
        unrolled<E>([&](auto l) QM_LAMBDA_INLINE {
          if (l() < m) piv[l()] = pivot(cj<Cj>(Sx::get(A + at<Upper>(ld, k, r + l(), r + l()))));
        });
      Acc acc;
      clear(acc);
      if (a0 < a1) group_columns<Upper, 1>(r, m, a0, a1, a0, k, false, A, ld, X, &acc, (Upper ? -kAhead : kAhead) * ld);
      V t = S::sub(load_n(X + r, m), total<Cj>(acc));
      unrolled<E>([&](auto u) QM_LAMBDA_INLINE {
        if (u() >= pm) return;
        const idx j = Upper ? pr + pm - 1 - u() : pr + u();
        const idx lo = std::max<idx>(0, Upper ? j - k - r : 0), hi = std::min<idx>(m, Upper ? m : j + k - r + 1);
        if (lo < hi)
          t = less<Cj>(t, S::loadu_range(re(A + at<Upper>(ld, k, r, j)), static_cast<int>(lo) * W, static_cast<int>(hi) * W),
                       prev[u()]);
      });
      T tl[E];
      unrolled<E>([&](auto u) QM_LAMBDA_INLINE { tl[u()] = element(t, u()); });
      // The block's own triangle, its values kept in the order solved.
      unrolled<E>([&](auto s) QM_LAMBDA_INLINE {
        constexpr int l = Upper ? E - 1 - s() : s();
        if (l >= m) return;
        const idx j = r + l;
        const T v = unit ? tl[l] : divide(tl[l], piv[l]);
        Sx::put(X + j, v);
        prev[Upper ? s() - (E - m) : s()] = v;
        unrolled<E>([&](auto i) QM_LAMBDA_INLINE {
          if ((Upper ? i() < l : i() > l) && i() < m && std::abs(i() - l) <= k)
            tl[i()] = sub(tl[i()], mul(cj<Cj>(Sx::get(A + at<Upper>(ld, k, r + i(), j))), v));
        });
      });
      pr = r, pm = m;
    }
  }

  // op(A)*x = b, op plain or conjugated: an upper triangle's blocks from
  // the bottom, a lower one's from the top; a block first takes the
  // columns solved before it, then solves its own rows one by one.
  template <bool Upper, bool Cj>
  static void solve_n(int N, int Kd, int unit, const T *A, int lda, T *X) {
    if constexpr (kWalk)
      if (Kd >= kWalkSolveBand) return BandTriWalk<BandTri>::template solve<Upper, Cj>(N, Kd, unit, A, lda, X);
    if constexpr (Cx && E == 2) return solve_pairs<Upper, Cj>(N, Kd, unit, A, lda, X);
    const idx n = N, k = Kd, ld = lda, blocks = (n + E - 1) / E;
    for (idx b = 0; b < blocks; ++b) {
      const idx r = (Upper ? blocks - 1 - b : b) * E;
      const int m = static_cast<int>(std::min<idx>(E, n - r));
      Acc acc = {{S::zero(), S::zero()}, {S::zero(), S::zero()}};
      const idx j0 = Upper ? r + m : std::max<idx>(0, r - k), j1 = Upper ? std::min<idx>(n, r + m + k) : r;
      if constexpr (Cx) group_columns<Upper, 1>(r, m, j0, j1, j0, k, false, A, ld, X, &acc, (Upper ? -kAhead : kAhead) * ld);
      else columns<Upper>(r, m, j0, j1, k, false, A, ld, X, acc);
      T t[E];
      S::storeu(reinterpret_cast<R *>(t), S::sub(load_n(X + r, m), total<Cj>(acc)));
      auto solve = [&](int l) QM_LAMBDA_INLINE {
        const idx j = r + l;
        const T v = unit ? t[l] : div(t[l], cj<Cj>(Sx::get(A + at<Upper>(ld, k, j, j))));
        Sx::put(X + j, v);
        return v;
      };
      if constexpr (Upper) {
        for (int l = m - 1; l >= 0; --l) {
          const T v = solve(l);
          for (int i = std::max<int>(0, static_cast<int>(std::max<idx>(0, l - k))); i < l; ++i)
            t[i] = sub(t[i], mul(cj<Cj>(Sx::get(A + at<Upper>(ld, k, r + i, r + l))), v));
        }
      } else {
        for (int l = 0; l < m; ++l) {
          const T v = solve(l);
          for (int i = l + 1, e = static_cast<int>(std::min<idx>(m - 1, l + k)); i <= e; ++i)
            t[i] = sub(t[i], mul(cj<Cj>(Sx::get(A + at<Upper>(ld, k, r + i, r + l))), v));
        }
      }
    }
  }

  // sum over len elements of op(a_i)*x_i: whole vectors into two
  // accumulators in turn, the tail masked into the next. With `Head` the
  // partial vector comes first instead, its window ending where the whole
  // ones start: a masked load whose window covers an element just stored
  // waits for that store (the upper products store x above the dot).
  template <bool Cj, bool Head = false>
  QM_LANES_INLINE static T dot(const T *a, const T *x, idx len) {
    V p[2] = {S::zero(), S::zero()}, q[2] = {S::zero(), S::zero()};
    auto step = [&](int u, V av, V xv) QM_LAMBDA_INLINE {
      p[u] = S::fma(av, xv, p[u]);
      if constexpr (Cx) q[u] = S::fma(av, S::swap_pairs(xv), q[u]);
    };
    idx i = 0;
    if constexpr (Head) {
      if (const int h = static_cast<int>(len % E)) {
        step(1, S::loadu_range(re(a + h - E), (E - h) * W, S::L), S::loadu_range(re(x + h - E), (E - h) * W, S::L));
        a += h, x += h, len -= h;
      }
    }
    for (; i + 2 * E <= len; i += 2 * E) {
      step(0, S::loadu(re(a + i)), S::loadu(re(x + i)));
      step(1, S::loadu(re(a + i + E)), S::loadu(re(x + i + E)));
    }
    int u = 0;
    if (i + E <= len) {
      step(0, S::loadu(re(a + i)), S::loadu(re(x + i)));
      i += E, u = 1;
    }
    if (i < len) {
      const int kk = static_cast<int>(len - i) * W;
      const V av = S::loadu_n(re(a + i), kk), xv = S::loadu_n(re(x + i), kk);
      u ? step(1, av, xv) : step(0, av, xv);
    }
    const V ps = S::add(p[0], p[1]);
    if constexpr (Cx) {
      // p holds (ar*xr, ai*xi), q (ar*xi, ai*xr).
      const V qs = S::add(q[0], q[1]), flip = alternate(R(1));
      if constexpr (Cj) return {S::hsum(ps), S::hsum(S::mul(qs, flip))};
      else return {S::hsum(S::mul(ps, flip)), S::hsum(qs)};
    } else {
      return S::hsum(ps);
    }
  }

  // x := op(A)*x, op transposed (conjugated or not): an upper triangle's
  // columns from the last (each reads x at and above its own row), a lower
  // one's from the first.
  template <bool Upper, bool Cj>
  static void product_t(int N, int Kd, int unit, const T *A, int lda, T *X) {
    const idx n = N, k = Kd, ld = lda;
    for (idx s = 0; s < n; ++s) {
      const idx j = Upper ? n - 1 - s : s;
      const idx i0 = Upper ? std::max<idx>(0, j - k) : j + (unit ? 1 : 0);
      const idx i1 = Upper ? j + (unit ? 0 : 1) : std::min<idx>(n, j + k + 1);
      if constexpr (kWalk && Upper)
        if (k >= kWalkSolveBand && j >= kAheadColumns) {
          // Columns taken from the last: the cache's own prefetcher does not
          // run ahead of them.
          const char *f = reinterpret_cast<const char *>(A + (j - kAheadColumns) * ld);
          for (idx b = 0, e = ld * idx{sizeof(T)}; b < e; b += 64) __builtin_prefetch(f + b);
        }
      T d = i1 > i0 ? dot<Cj, Upper>(A + at<Upper>(ld, k, i0, j), X + i0, i1 - i0) : T{};
      if (unit) d = add(d, Sx::get(X + j));
      Sx::put(X + j, d);
    }
  }

  // op(A)*x = b, op transposed: four columns at a time in the order of
  // product_t reversed; their dots over the rows solved before the four
  // first, then the four in order.
  template <bool Upper, bool Cj>
  static void solve_t(int N, int Kd, int unit, const T *A, int lda, T *X) {
    constexpr int B = 4;
    const idx n = N, k = Kd, ld = lda, blocks = (n + B - 1) / B;
    for (idx b = 0; b < blocks; ++b) {
      const idx r = (Upper ? b : blocks - 1 - b) * B;
      const int m = static_cast<int>(std::min<idx>(B, n - r));
      T t[B];
      for (int l = 0; l < m; ++l) {
        const idx j = r + l;
        const idx i0 = Upper ? std::max<idx>(0, j - k) : r + m, i1 = Upper ? r : std::min<idx>(n, j + k + 1);
        const T xj = Sx::get(X + j);
        t[l] = i1 > i0 ? sub(xj, dot<Cj>(A + at<Upper>(ld, k, i0, j), X + i0, i1 - i0)) : xj;
      }
      auto finish = [&](int l) QM_LAMBDA_INLINE {
        const idx j = r + l;
        Sx::put(X + j, unit ? t[l] : div(t[l], cj<Cj>(Sx::get(A + at<Upper>(ld, k, j, j)))));
      };
      if constexpr (Upper) {
        for (int l = 0; l < m; ++l) {
          for (int i = static_cast<int>(std::max<idx>(0, l - k)); i < l; ++i)
            t[l] = sub(t[l], mul(cj<Cj>(Sx::get(A + at<Upper>(ld, k, r + i, r + l))), Sx::get(X + r + i)));
          finish(l);
        }
      } else {
        for (int l = m - 1; l >= 0; --l) {
          for (int i = static_cast<int>(std::min<idx>(m - 1, l + k)); i > l; --i)
            t[l] = sub(t[l], mul(cj<Cj>(Sx::get(A + at<Upper>(ld, k, r + i, r + l))), Sx::get(X + r + i)));
          finish(l);
        }
      }
    }
  }

  template <bool Upper, bool Tr, bool Cj>
  static constexpr kernels::BandTriSlot<T> product() {
    return Tr ? product_t<Upper, Cj> : product_n<Upper, Cj>;
  }
  template <bool Upper, bool Tr, bool Cj>
  static constexpr kernels::BandTriSlot<T> solve() {
    return Tr ? solve_t<Upper, Cj> : solve_n<Upper, Cj>;
  }
  template <class K>
  static void fill(K &k) {
    unrolled<2>([&](auto u) {
      constexpr bool up = u() == 1;
      if constexpr (Cx) {
        // [op: N, T, C, Nc]
        k.tbmv[u()][0] = product<up, false, false>(), k.tbsv[u()][0] = solve<up, false, false>();
        k.tbmv[u()][1] = product<up, true, false>(), k.tbsv[u()][1] = solve<up, true, false>();
        k.tbmv[u()][2] = product<up, true, true>(), k.tbsv[u()][2] = solve<up, true, true>();
        k.tbmv[u()][3] = product<up, false, true>(), k.tbsv[u()][3] = solve<up, false, true>();
      } else {
        k.tbmv[u()][0] = product<up, false, false>(), k.tbsv[u()][0] = solve<up, false, false>();
        k.tbmv[u()][1] = product<up, true, false>(), k.tbsv[u()][1] = solve<up, true, false>();
      }
    });
  }
};

}  // namespace qm::wide
