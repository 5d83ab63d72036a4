// The walk shared by the wide sets' Level 1 and 2 kernels, templated on the
// instruction set (Simd<Isa, R>) and instantiated only in that set's own
// object library.
//
// Order. n elements are taken in blocks of U whole vectors from element 0,
// vector u of a block into accumulator u; the whole vectors left go into
// accumulators 0, 1, ... in turn and a last partial vector (masked: its
// missing lanes are zeros, nothing past the operand is read or written) into
// the next one. Accumulators are then combined in a fixed tree and their
// lanes by halves. Long sums go in chunks of 64 blocks, each summed so from
// zero, the chunk sums added pairwise (see cascade): no lane adds more than
// 64 terms plus one per doubling of the length. The grouping depends only
// on n, never on an address.
//
// Operands are views in walk order: element j at p + j*step, an element W
// reals wide (1 real, 2 for complex data, its parts in consecutive lanes).
// A unit view loads whole vectors; a strided one builds a whole vector from
// its elements in registers and scatters back, so it forms the same lanes
// (only a last partial vector goes through a stack copy).
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "common/defs.h"
#include "simd/isa.h"

// Forced inlining, as in the Level 3 engine: the bodies must fold their
// constant lane counts and keep the accumulators in registers.
#define QM_LANES_INLINE __attribute__((always_inline)) inline
#define QM_LAMBDA_INLINE __attribute__((always_inline))
// A body of its own: GCC keeps the accumulator arrays of several inlined
// variants of one walk in memory, but those of one variant in registers.
#define QM_LANES_APART __attribute__((noinline))

namespace qm::wide {

// Scalar access and the offset of element 0 of a CBLAS-form vector. Every
// helper of the wide code is a member of a template on the Isa: inline
// functions shared with the baseline would be one linker symbol, and the
// linker could keep the wider copy for a baseline path.
template <class Isa>
struct Scalars {
  template <class T>
  QM_LANES_INLINE static T get(const T *p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  template <class T>
  QM_LANES_INLINE static void put(T *p, T v) {
    std::memcpy(p, &v, sizeof v);
  }
  QM_LANES_INLINE static idx first(idx n, idx inc) { return inc < 0 && n > 0 ? (n - 1) * -inc : 0; }
  // v kept in its register: where a loaded vector has two uses (two fmas,
  // or an fma and a lane exchange), the compiler would otherwise fold the
  // load into each, more loads than a pass can issue.
  template <class V>
  QM_LANES_INLINE static V reg(V v) {
    asm("" : "+v"(v));
    return v;
  }
};

template <class Isa, class R, int W, bool Unit, class P>
struct View {
  using S = simd::Simd<Isa, R>;
  using V = typename S::V;
  static constexpr int E = S::L / W;  // elements per vector
  P *p;
  idx step;

  static constexpr bool unit = Unit;
  // A strided vector of a read-only view (the sums, with a whole block of
  // vectors in flight) is addressed from its first element, hidden from the
  // compiler: seen through, the address of every lane of every vector
  // becomes an induction variable of its own, and they spill. Views also
  // stored through keep plain addresses, which schedule better beside
  // their stores.
  template <class Q>
  QM_LANES_INLINE static Q *opaque(Q *q) {
    asm("" : "+r"(q));
    return q;
  }
  // Elements j .. j+k-1 (k <= E); the other lanes zero.
  QM_LANES_INLINE V load(idx j, int k) const {
    if constexpr (Unit) {
      return k == E ? S::loadu(p + j * W) : S::loadu_n(p + j * W, k * W);
    } else if (k == E) {
      const R *q = std::is_const_v<P> ? opaque(p + j * step * W) : p + j * step * W;
      if constexpr (W == 1) return S::gather(q, step);
      else return S::gather_pairs(q, step * W);
    } else {
      alignas(64) R t[S::L] = {};
      for (int e = 0; e < k; ++e) std::memcpy(t + e * W, p + (j + e) * step * W, W * sizeof(R));
      return S::loadu(t);
    }
  }
  // Element j alone in the low lanes, the others zero, and its store.
  QM_LANES_INLINE V one(idx j) const {
    if constexpr (W == 1) return S::one(p + j * step);
    else return S::one_pair(p + j * step * W);
  }
  QM_LANES_INLINE void put_one(idx j, V v) const {
    if constexpr (W == 1) S::put_one(p + j * step, v);
    else S::put_one_pair(p + j * step * W, v);
  }
  // Elements j and j+1 of a real view in lanes 0 and 1 (the lanes above
  // not stored), for sets whose vectors give them (has_two).
  static constexpr bool has_two = W == 1 && requires(std::remove_const_t<P> *q, V v) {
    S::two(q, 1);
    S::put_two(q, 1, v);
    S::evens(q);
    S::put_evens(q, v);
    S::to_evens(v);
  };
  QM_LANES_INLINE V two(idx j) const { return S::two(p + j * step, step); }
  QM_LANES_INLINE void put_two(idx j, V v) const { S::put_two(p + j * step, step, v); }
  // Elements j .. j+E-1 of a unit or stride-2 real view in the lanes of
  // S::evens; at stride 2 it reads up to the real after element j+E-1 (the
  // caller keeps it before element j+E).
  QM_LANES_INLINE V evens(idx j) const {
    if constexpr (Unit) return S::to_evens(S::loadu(p + j));
    else return S::evens(p + 2 * j);
  }
  QM_LANES_INLINE void put_evens(idx j, V v) const {
    if constexpr (Unit) S::storeu(p + j, S::to_evens(v));
    else S::put_evens(p + 2 * j, v);
  }
  // The view from element j on.
  QM_LANES_INLINE View from(idx j) const { return {p + j * step * W, step}; }
  // Elements before the first that starts a vector boundary of the memory
  // (none when an element is not aligned to its reals).
  QM_LANES_INLINE idx to_boundary() const {
    constexpr std::uintptr_t vb = sizeof(V), eb = W * sizeof(R);
    const auto a = reinterpret_cast<std::uintptr_t>(p);
    if (!Unit || a % sizeof(R) != 0 || (a % vb) % eb != 0) return 0;
    return static_cast<idx>(((vb - a % vb) % vb) / eb);
  }
  QM_LANES_INLINE void store(idx j, int k, V v) const {
    if constexpr (Unit) {
      if (k == E) S::storeu(p + j * W, v);
      else S::storeu_n(p + j * W, v, k * W);
    } else if (k == E) {
      R *q = p + j * step * W;
      if constexpr (W == 1) S::scatter(q, step, v);
      else S::scatter_pairs(q, step * W, v);
    } else {
      alignas(64) R t[S::L];
      S::storeu(t, v);
      for (int e = 0; e < k; ++e) std::memcpy(p + (j + e) * step * W, t + e * W, W * sizeof(R));
    }
  }
};

// Floats widened into double lanes (the single-precision norms).
template <class Isa, int W, bool Unit>
struct WidenView {
  using S = simd::Simd<Isa, double>;
  using V = typename S::V;
  static constexpr int E = S::L / W;
  static constexpr bool unit = Unit;
  const float *p;
  idx step;

  QM_LANES_INLINE V load(idx j, int k) const {
    if constexpr (Unit) {
      return k == E ? S::loadu_widen(p + j * W) : S::loadu_widen_n(p + j * W, k * W);
    } else if (k == E) {
      const float *q = View<Isa, float, W, false, const float>::opaque(p + j * step * W);
      if constexpr (W == 1) return S::gather_widen(q, step);
      else return S::gather_pairs_widen(q, step * W);
    } else {
      alignas(64) float f[S::L] = {};
      for (int e = 0; e < k; ++e) std::memcpy(f + e * W, p + (j + e) * step * W, W * sizeof(float));
      return S::loadu_widen(f);
    }
  }
};

// g(0), g(1), ..., g(U-1), each index a constant (accumulators stay in
// registers).
template <int U, class G>
QM_LANES_INLINE void unrolled(G &&g) {
  [&]<int... I>(std::integer_sequence<int, I...>) QM_LAMBDA_INLINE {
    (g(std::integral_constant<int, I>{}), ...);
  }(std::make_integer_sequence<int, U>{});
}

// f(u, j, k) over elements [0, n) in the order above: u the accumulator, j
// the first element, k the element count (E but for the last partial one).
template <int U, int E, class F>
QM_LANES_INLINE void lanes(idx n, F &&f) {
  idx j = 0;
  for (; j + U * E <= n; j += U * E) unrolled<U>([&](auto u) QM_LAMBDA_INLINE { f(u(), j + u() * E, E); });
  unrolled<U>([&](auto u) QM_LAMBDA_INLINE {
    if (j + E <= n) {
      f(u(), j, E);
      j += E;
    } else if (j < n) {
      f(u(), j, static_cast<int>(n - j));
      j = n;
    }
  });
}

// f(0, j, 1) for every element in turn: the element loop of a zero stride.
template <class F>
QM_LANES_INLINE void one_by_one(idx n, F &&f) {
  for (idx j = 0; j < n; ++j) f(0, j, 1);
}

// Every a[u] := v (as constant indices: a loop would become a memset and
// put the array in memory).
template <class S, int U>
QM_LANES_INLINE void fill(typename S::V (&a)[U], typename S::V v) {
  unrolled<U>([&](auto u) QM_LAMBDA_INLINE { a[u()] = v; });
}

// a[0] after a[u] += a[u + w] for w = 1, 2, 4, ... (every index a
// constant, so the array is never spilled).
template <class S, int U, int Wd = 1>
QM_LANES_INLINE typename S::V tree(typename S::V (&a)[U]) {
  if constexpr (Wd >= U) {
    return a[0];
  } else {
    unrolled<U>([&](auto u) QM_LAMBDA_INLINE {
      if constexpr (u() % (2 * Wd) == 0 && u() + Wd < U) a[u()] = S::add(a[u()], a[u() + Wd]);
    });
    return tree<S, U, 2 * Wd>(a);
  }
}

// f(a...) as a function of its own (one per variant of the views).
template <class F, class... A>
QM_LANES_APART void apart(F &f, A... a) {
  f(a...);
}

// P sums over [0, n): f(u, j, k, a) adds elements j .. j+k-1 into a(p), the
// accumulator u of sum p. Chunks of 64 blocks are summed by lanes() into
// fresh accumulators and combined by the tree; chunk sums go into a binary
// counter (level l holds the sum of 2^l chunks, a full level is added into
// the next: c := level[l] + c), and the levels left are added from the
// lowest up. Returns the P vector sums (zero for n = 0).
template <class S, int P>
struct Sums {  // P vectors of S (a vector type as a template argument loses its attributes)
  using V = typename S::V;
  V v[P];
  QM_LANES_INLINE V &operator[](int p) { return v[p]; }
  QM_LANES_INLINE const V &operator[](int p) const { return v[p]; }
};
// The P sums of one chunk, elements j0 .. j0+len-1 (len <= 64 blocks).
template <class S, int P, int U, int E, class F>
QM_LANES_INLINE Sums<S, P> chunk_sums(idx j0, idx len, F &f) {
  using V = typename S::V;
  V acc[P][U];
  unrolled<P>([&](auto p) QM_LAMBDA_INLINE { fill<S, U>(acc[p()], S::zero()); });
  lanes<U, E>(len, [&](int u, idx j, int k) QM_LAMBDA_INLINE {
    f(u, j0 + j, k, [&](int p) QM_LAMBDA_INLINE -> V & { return acc[p][u]; });
  });
  Sums<S, P> c;
  unrolled<P>([&](auto p) QM_LAMBDA_INLINE { c[p()] = tree<S, U>(acc[p()]); });
  return c;
}
// The sums of two whole chunks, from j0 and from j1, walked side by side:
// each exactly as chunk_sums gives it. A body of its own: its two sets of
// accumulators would crowd the caller's.
template <class S, int P, int U, int E, class F>
QM_LANES_APART void chunk_pair(idx j0, idx j1, F &f, Sums<S, P> &a, Sums<S, P> &b) {
  using V = typename S::V;
  constexpr idx K = 64 * U * E;
  V acc[2][P][U];
  unrolled<2 * P>([&](auto q) QM_LAMBDA_INLINE { fill<S, U>(acc[q() / P][q() % P], S::zero()); });
  for (idx j = 0; j < K; j += U * E) {
    unrolled<U>([&](auto u) QM_LAMBDA_INLINE {
      f(u(), j0 + j + u() * E, E, [&](int p) QM_LAMBDA_INLINE -> V & { return acc[0][p][u()]; });
    });
    unrolled<U>([&](auto u) QM_LAMBDA_INLINE {
      f(u(), j1 + j + u() * E, E, [&](int p) QM_LAMBDA_INLINE -> V & { return acc[1][p][u()]; });
    });
  }
  unrolled<P>([&](auto p) QM_LAMBDA_INLINE {
    a[p()] = tree<S, U>(acc[0][p()]);
    b[p()] = tree<S, U>(acc[1][p()]);
  });
}

// With Apart > 0 and n from far on (operands past the caches), runs of
// 2*Apart whole chunks go as pairs Apart chunks apart, chunk i beside
// chunk i + Apart: a core streams from memory faster on two runs far apart
// than on one (the cache's prefetcher follows each). The chunk sums are the
// same and enter the counter in the same order, so the result does not
// change.
template <class S, int P, int U, int E, int Apart = 0, class F>
QM_LANES_INLINE Sums<S, P> cascade(idx n, F &&f, idx far = 0) {
  constexpr idx K = 64 * U * E;
  Sums<S, P> level[64], r;
  idx chunks = 0;
  auto count = [&](Sums<S, P> c) QM_LAMBDA_INLINE {
    int l = 0;
    for (idx b = chunks; b & 1; b >>= 1, ++l)
      for (int p = 0; p < P; ++p) c[p] = S::add(level[l][p], c[p]);
    level[l] = c;
    ++chunks;
  };
  idx j0 = 0;
  if constexpr (Apart > 0) {
    for (; n >= far && j0 + 2 * Apart * K <= n; j0 += 2 * Apart * K) {
      Sums<S, P> later[Apart];
      for (idx i = 0; i < Apart; ++i) {
        Sums<S, P> near;
        chunk_pair<S, P, U, E>(j0 + i * K, j0 + (i + Apart) * K, f, near, later[i]);
        count(near);
      }
      for (idx i = 0; i < Apart; ++i) count(later[i]);
    }
  }
  for (; j0 < n; j0 += K) count(chunk_sums<S, P, U, E>(j0, n - j0 < K ? n - j0 : K, f));
  bool any = false;
  for (int p = 0; p < P; ++p) r[p] = S::zero();
  for (int l = 0; chunks >> l; ++l)
    if ((chunks >> l) & 1) {
      for (int p = 0; p < P; ++p) r[p] = any ? S::add(level[l][p], r[p]) : level[l][p];
      any = true;
    }
  return r;
}

// cascade's sums, a call of one or two chunks taken straight from it: the
// same operations (two chunks join as level 0 plus the second), without the
// counter's stores and loads on the way out (a fixed cost that shows on
// short in-cache calls).
template <class S, int P, int U, int E, int Apart = 0, class F>
QM_LANES_INLINE Sums<S, P> short_or_cascade(idx n, F &&f, idx far = 0) {
  constexpr idx K = 64 * U * E;
  if (n > 0 && n <= K) return chunk_sums<S, P, U, E>(0, n, f);
  if (n > K && n <= 2 * K) {
    const Sums<S, P> a = chunk_sums<S, P, U, E>(0, K, f);
    Sums<S, P> b = chunk_sums<S, P, U, E>(K, n - K, f);
    unrolled<P>([&](auto p) QM_LAMBDA_INLINE { b[p()] = S::add(a[p()], b[p()]); });
    return b;
  }
  return cascade<S, P, U, E, Apart>(n, f, far);
}

// Two vectors of a CBLAS-form call as views, and whether a zero stride
// makes it an element loop: then element i is element i of the CBLAS form.
// Otherwise y is walked from its lowest address up and x with it (from its
// highest element when the directions differ), which pairs the same
// elements; a unit stride in the walk's direction gives a unit view.
// f(x_view, y_view, n, sequential) with sequential a std::bool_constant.
// Views<U, P> is the view type of an operand P* (U: unit stride), W the
// reals of an element.
template <class Isa, int W, template <bool, class> class Views, class PX, class PY, class F>
QM_LANES_INLINE void pair_walk(int N, PX *X, int incX, PY *Y, int incY, F &&f) {
  const idx n = N;
  using XS = Views<false, PX>;
  using YS = Views<false, PY>;
  if (incX == 0 || incY == 0) {
    apart(f, XS{X + Scalars<Isa>::first(n, incX) * W, incX},
          YS{Y + Scalars<Isa>::first(n, incY) * W, incY}, n, std::true_type{});
    return;
  }
  const idx sx = incY > 0 ? idx{incX} : -idx{incX}, sy = incY > 0 ? idx{incY} : -idx{incY};
  if (sx == 1 && sy == 1) {
    apart(f, Views<true, PX>{X, 1}, Views<true, PY>{Y, 1}, n, std::false_type{});
    return;
  }
  // One unit operand beside a strided one loads its whole vectors: the
  // same lanes as built element by element, at one load a vector.
  if (sy == 1) {
    apart(f, XS{X + Scalars<Isa>::first(n, sx) * W, sx}, Views<true, PY>{Y, 1}, n, std::false_type{});
    return;
  }
  if (sx == 1) {
    apart(f, Views<true, PX>{X, 1}, YS{Y, sy}, n, std::false_type{});
    return;
  }
  apart(f, XS{X + Scalars<Isa>::first(n, sx) * W, sx}, YS{Y, sy}, n, std::false_type{});
}
template <class Isa, class R, int W>
struct PlainViews {
  template <bool U, class P>
  using type = View<Isa, R, W, U, P>;
};
template <class Isa, class R, int W, class PX, class PY, class F>
QM_LANES_INLINE void pair_views(int N, PX *X, int incX, PY *Y, int incY, F &&f) {
  pair_walk<Isa, W, PlainViews<Isa, R, W>::template type>(N, X, incX, Y, incY, f);
}
// The same walk over float vectors widened into double lanes.
template <class Isa>
struct WidenViews {
  template <bool U, class P>
  using type = WidenView<Isa, 1, U>;
};
template <class Isa, class F>
QM_LANES_INLINE void widened_pair_views(int N, const float *X, int incX, const float *Y, int incY, F &&f) {
  pair_walk<Isa, 1, WidenViews<Isa>::template type>(N, X, incX, Y, incY, f);
}

// One vector with incX >= 1: f(view, n).
template <class Isa, class R, int W, class P, class F>
QM_LANES_INLINE void one_view(int N, P *X, int incX, F &&f) {
  if (incX == 1) apart(f, View<Isa, R, W, true, P>{X, 1}, idx{N});
  else apart(f, View<Isa, R, W, false, P>{X, idx{incX}}, idx{N});
}

// Where a triangle's columns lie, column c at col(c) and its element r at
// col(c)[r]: full storage (ld apart), or packed of order n (column c's
// stored rows one after another, from row c in a lower triangle, from row 0
// in an upper one).
template <class Isa, class T>
struct FullColumns {
  const T *a;
  idx ld;
  QM_LANES_INLINE const T *operator()(idx c) const { return a + c * ld; }
};
template <class Isa, class T, bool Lower>
struct PackedColumns {
  const T *a;
  idx n;
  QM_LANES_INLINE const T *operator()(idx c) const {
    return Lower ? a + c * (2 * n - c - 1) / 2 : a + c * (c + 1) / 2;
  }
};
template <class Isa, class T, bool Packed, bool Lower>
using TriangleColumns = std::conditional_t<Packed, PackedColumns<Isa, T, Lower>, FullColumns<Isa, T>>;

}  // namespace qm::wide
