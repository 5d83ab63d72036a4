// The triangular framework behind TRMV, TBMV, TPMV (x := op(A)*x) and TRSV,
// TBSV, TPSV (op(A)*x = b): one template over element type, storage (full,
// band, packed), triangle, operation on A, diagonal kind and kind of work.
//
// Layers, top down:
//  - driver: stages a strided x in an aligned buffer, picks the case;
//  - blocked walk: diagonal blocks of the GEMV block size of the case, each
//    off-diagonal block one update call;
//  - recursion: halves a block until at most kLeafOf rows remain, one update
//    call per split;
//  - reference loops on the leaves, the only readers of diagonal elements.
// One flag decides the direction of every layer: `forward` work goes from
// the top-left to the bottom-right (an update reads only finished or still
// unchanged elements of x, so the order of the calls is part of the
// algorithm).
//
// Extension to complex data: Op has conjugating members (decode_op maps
// 113 and 114 to them for a complex T); the reference loops conjugate A
// through cj() and use T's arithmetic operators (complex_division.h), and
// the update calls go through Updates<T, S>, which a complex precision
// specialises with its kernels.
#pragma once

#include <algorithm>

#include "common/defs.h"
#include "common/scalar_class.h"
#include "common/unaligned.h"
#include "level2/storage.h"
#include "level2/complex_division.h"  // the complex operators of the loops

namespace qm::l2::tri {

enum class Store { full, band, packed };
// op(A): A, A', and for complex data conj(A)' (C) and conj(A) (Nc).
enum class Op { N, T, C, Nc };
enum class Work { product, solve };

constexpr bool transposed(Op o) { return o == Op::T || o == Op::C; }
constexpr bool conjugated(Op o) { return o == Op::C || o == Op::Nc; }

// Work that runs from the top-left down: TRMV LT and UN, TRSV LN and UT.
constexpr bool forward(Work w, bool upper, Op o) {
  return (w == Work::product) == (upper != transposed(o));
}

inline constexpr idx kLeaf = 16;  // recursion stops at this many rows

// A triangular operand: `a` at element (0,0) (full and packed) or at the
// first stored column (band); ld as the storage defines it; k off-diagonals.
template <class T> struct Tri {
  const T *a;
  idx ld, k;
};

// Addressing of element (i,j), diagonal blocks and the row limits of a column.
template <Store S, bool Upper> struct Addr {
  static idx at(idx ld, idx k, idx i, idx j) {
    if constexpr (S == Store::full) return i + j * ld;
    else if constexpr (S == Store::band) return Upper ? k + i - j + j * ld : i - j + j * ld;
    else return packed_at(Upper, ld, i, j);
  }
  template <class T> static Tri<T> diag(const Tri<T> &A, idx p) {
    if constexpr (S == Store::full) return {A.a + p + p * A.ld, A.ld, A.k};
    else if constexpr (S == Store::band) return {A.a + p * A.ld, A.ld, A.k};
    else return {A.a + packed_at(Upper, A.ld, p, p), packed_ld(Upper, A.ld, p), A.k};
  }
  // Rows above the diagonal start at first(j); rows below end at last(j).
  static idx first(idx j, idx k) {
    if constexpr (S == Store::band) return std::max<idx>(0, j - k);
    else return 0;
  }
  static idx last(idx j, idx n, idx k) {
    if constexpr (S == Store::band) return std::min(n - 1, j + k);
    else return n - 1;
  }
};

template <bool Conj, class T> T cj(T v) {
  static_assert(!Conj || is_complex_v<T>, "real data has no conjugate");
  if constexpr (Conj) return {v.real, -v.imag};
  else return v;
}

// Leaf order of the recursion: complex data stops at 8 rows.
template <class T> inline constexpr idx kLeafOf = is_complex_v<T> ? 8 : kLeaf;

// The reference loops: every product rounded before it is added, in the
// order written; true division. Elements go through ld/st: a double may lie
// at 4 mod 8.
template <class T, Store S, bool Upper, Op O, bool Unit, Work W>
void ref(idx n, const Tri<T> &A, T *x) {
  using Ad = Addr<S, Upper>;
  constexpr bool Cj = conjugated(O);
  auto a = [&](idx i, idx j) { return cj<Cj>(ld(A.a + Ad::at(A.ld, A.k, i, j))); };
  auto X = [&](idx i) { return ld(x + i); };
  auto set = [&](idx i, T v) { st(x + i, v); };
  const idx k = A.k;
  if constexpr (W == Work::product) {
    if constexpr (!Upper && !transposed(O)) {
      for (idx j = n - 1; j >= 0; --j) {
        const T t = X(j);
        if constexpr (!Unit) set(j, a(j, j) * t);
        for (idx i = j + 1, e = Ad::last(j, n, k); i <= e; ++i) set(i, X(i) + a(i, j) * t);
      }
    } else if constexpr (!Upper) {
      for (idx j = 0; j < n; ++j) {
        T t = Unit ? X(j) : X(j) * a(j, j);
        for (idx i = j + 1, e = Ad::last(j, n, k); i <= e; ++i) t = t + a(i, j) * X(i);
        set(j, t);
      }
    } else if constexpr (!transposed(O)) {
      for (idx j = 0; j < n; ++j) {
        const T t = X(j);
        for (idx i = Ad::first(j, k); i < j; ++i) set(i, X(i) + a(i, j) * t);
        if constexpr (!Unit) set(j, X(j) * a(j, j));
      }
    } else {
      for (idx j = n - 1; j >= 0; --j) {
        T s{};
        for (idx i = Ad::first(j, k); i < j; ++i) s = s + a(i, j) * X(i);
        if constexpr (Unit) set(j, s + X(j));
        else set(j, a(j, j) * X(j) + s);
      }
    }
  } else if constexpr (S == Store::full && !transposed(O)) {
    // The loops below by rows: each x_i takes the same products in the same
    // order and then its division, but sums in a register instead of
    // waiting on the store of the column before.
    if constexpr (!Upper) {
      for (idx i = 0; i < n; ++i) {
        T t = X(i);
        for (idx j = 0; j < i; ++j) t = t - a(i, j) * X(j);
        set(i, Unit ? t : t / a(i, i));
      }
    } else {
      for (idx i = n - 1; i >= 0; --i) {
        T t = X(i);
        for (idx j = n - 1; j > i; --j) t = t - a(i, j) * X(j);
        set(i, Unit ? t : t / a(i, i));
      }
    }
  } else {
    if constexpr (!Upper && !transposed(O)) {
      for (idx j = 0; j < n; ++j) {
        if constexpr (!Unit) set(j, X(j) / a(j, j));
        const T t = X(j);
        for (idx i = j + 1, e = Ad::last(j, n, k); i <= e; ++i) set(i, X(i) - a(i, j) * t);
      }
    } else if constexpr (!Upper) {
      for (idx j = n - 1; j >= 0; --j) {
        T t = X(j);
        for (idx i = j + 1, e = Ad::last(j, n, k); i <= e; ++i) t = t - a(i, j) * X(i);
        set(j, Unit ? t : t / a(j, j));
      }
    } else if constexpr (!transposed(O)) {
      for (idx j = n - 1; j >= 0; --j) {
        if constexpr (!Unit) set(j, X(j) / a(j, j));
        const T t = X(j);
        for (idx i = Ad::first(j, k); i < j; ++i) set(i, X(i) - a(i, j) * t);
      }
    } else {
      // Each x_j takes the products of x_0 .. x_{j-1} in that order, then
      // its division, as by columns; but by rows every later element takes
      // x_j as soon as it is known, so their sums go side by side instead
      // of each waiting on the whole of the one before (the same bits).
      for (idx j = 0; j < n; ++j) {
        const T v = Unit ? X(j) : X(j) / a(j, j);
        set(j, v);
        for (idx i = j + 1, e = Ad::last(j, n, k); i <= e; ++i) set(i, X(i) - a(j, i) * v);
      }
    }
  }
}

// An off-diagonal block of the triangle as a general operand: xr (rows
// entries) is the part of x beside its rows, xc (cols entries) the part
// beside its columns. A band piece carries its own sub/super-diagonal counts;
// a packed piece is a packed general block of the triangle's layout.
template <class T> struct Piece {
  const T *a;
  idx ld, kl, ku, rows, cols;
  T *xr, *xc;
};

// The block of the split at a + w: rows and columns a..a+w-1 on one side,
// a+w..a+w+h-1 on the other; band blocks clipped to the K off-diagonals.
template <class T, Store S, bool Upper>
Piece<T> split_piece(const Tri<T> &A, idx a, idx w, idx h, T *x) {
  const idx s = a + w;
  if constexpr (S == Store::band) {
    const idx k = A.k;
    if constexpr (Upper) {
      const idx e = std::min(w, k), c = std::min(h, k);
      const idx kl = std::max<idx>(e - 1, 0), ku = std::max<idx>(k - 1 - kl, 0);
      return {A.a + s * A.ld, A.ld, kl, ku, e, c, x + s - e, x + s};
    } else {
      const idx d = std::min(w, k), r = std::min(h, k);
      return {A.a + (s - d) * A.ld, A.ld, k - d, d, r, d, x + s, x + s - d};
    }
  } else {
    using Ad = Addr<S, Upper>;
    const idx r0 = Upper ? a : s, c0 = Upper ? s : a;
    const idx ld = S == Store::packed ? packed_ld(Upper, A.ld, c0) : A.ld;
    const T *p = A.a + Ad::at(A.ld, A.k, r0, c0);
    if constexpr (Upper) return {p, ld, 0, 0, w, h, x + a, x + s};
    else return {p, ld, 0, 0, h, w, x + s, x + a};
  }
}

// Updates<T, S>: add(op, piece) forms xr += B*xc (op N) or xc += B'*xr
// (op T); sub(op, piece, work) subtracts instead and returns false when
// the workspace it needs was missing. Defined per precision family.
template <class T, Store S> struct Updates;

// Context of one call: the workspace the solve updates may use, and
// whether the walk is to give every update long runs of its columns (the
// updates then span the whole finished or unfinished part beside a block,
// nb columns wide, instead of nb rows).
template <class T> struct Ctx {
  const void *work = nullptr;
  bool long_runs = false;
};

template <class T, Store S, bool Upper, Op O, Work W>
bool update(const Tri<T> &A, idx a, idx w, idx h, T *x, const Ctx<T> &c) {
  const Piece<T> p = split_piece<T, S, Upper>(A, a, w, h, x);
  if constexpr (W == Work::product) {
    Updates<T, S>::template add<Upper, O>(p);
    return true;
  } else {
    return Updates<T, S>::template sub<Upper, O>(p, c.work);
  }
}

// The recursive layer: halve while more than kLeaf rows remain; one half is
// a call, the other is iterated.
template <class T, Store S, bool Upper, Op O, bool Unit, Work W>
bool recursive(idx n, Tri<T> A, T *x, const Ctx<T> &c) {
  using Ad = Addr<S, Upper>;
  constexpr bool fwd = forward(W, Upper, O);
  while (n > kLeafOf<T>) {
    const idx n1 = n >> 1, n2 = n - n1;
    if constexpr (fwd) {
      if (!recursive<T, S, Upper, O, Unit, W>(n1, A, x, c)) return false;
      if (!update<T, S, Upper, O, W>(A, 0, n1, n2, x, c)) return false;
      A = Ad::diag(A, n1);
      x += n1;
      n = n2;
    } else {
      if (!recursive<T, S, Upper, O, Unit, W>(n2, Ad::diag(A, n1), x + n1, c)) return false;
      if (!update<T, S, Upper, O, W>(A, 0, n1, n2, x, c)) return false;
      n = n1;
    }
  }
  ref<T, S, Upper, O, Unit, W>(n, A, x);
  return true;
}

// The blocked walk over diagonal blocks of nb rows; the one short block is
// at the end the walk starts from.
template <class T, Store S, bool Upper, Op O, bool Unit, Work W>
bool blocked(idx n, const Tri<T> &A, T *x, idx nb, const Ctx<T> &c) {
  using Ad = Addr<S, Upper>;
  auto D = [&](idx p, idx m) {
    return recursive<T, S, Upper, O, Unit, W>(m, Ad::diag(A, p), x + p, c);
  };
  auto U = [&](idx a, idx w, idx h) { return update<T, S, Upper, O, W>(A, a, w, h, x, c); };
  if (n <= nb) return D(0, n);
  const idx r = n - nb * ((n - 1) / nb), J = n - r;
  // The first two walks update through the piece between the corner and a
  // block, the last two through the piece past it: nb rows high in a lower
  // triangle and nb columns wide in an upper one, or the other way round.
  // Long runs want nb columns.
  constexpr bool fwd = forward(W, Upper, O);
  const bool lower_walk = Upper == c.long_runs;
  if (lower_walk && fwd) {
    if (!D(0, r)) return false;
    for (idx j = r; j < n; j += nb)
      if (!U(0, j, nb) || !D(j, nb)) return false;
  } else if (lower_walk) {
    for (idx m = n - nb; m > 0; m -= nb)
      if (!D(m, nb) || !U(0, m, nb)) return false;
    if (!D(0, r)) return false;
  } else if (fwd) {
    for (idx i = 0; n - nb - i > 0; i += nb)
      if (!D(i, nb) || !U(i, nb, n - i - nb)) return false;
    if (!D(J, r)) return false;
  } else {
    if (!D(J, r)) return false;
    for (idx b = J - nb; b >= 0; b -= nb)
      if (!U(b, nb, n - b - nb) || !D(b, nb)) return false;
  }
  return true;
}

// op(A) of a Trans code as the drivers decode it: 111 plain, 114 the
// conjugate without transpose, 113 the conjugate transpose, any other value
// the transpose; real data has no conjugates (114 is plain, 113 transposed).
template <class T> constexpr Op decode_op(int trans) {
  if constexpr (is_complex_v<T>) {
    if (trans == CblasNoTrans) return Op::N;
    if (trans == CblasConjNoTrans) return Op::Nc;
    return trans == CblasConjTrans ? Op::C : Op::T;
  } else {
    return trans == CblasNoTrans || trans == CblasConjNoTrans ? Op::N : Op::T;
  }
}

// A set's kernel for a whole band case (slots tbmv and tbsv, indexed by
// the triangle and op(A) as Op counts it), null where the set has none and
// up to one leaf, where every storage keeps the leaf loops' bits.
template <class T, Work W, class Set>
auto band_kernel(const Set &set, int uplo, int trans, idx n) {
  const auto &k = W == Work::product ? set.tbmv : set.tbsv;
  if (n <= kLeafOf<T>) return decltype(k[0][0]){};
  const Op o = decode_op<T>(trans);
  return k[uplo == CblasUpper ? 1 : 0][is_complex_v<T> ? static_cast<int>(o) : transposed(o) ? 1 : 0];
}

template <class T, Store S, Work W, Op O>
bool run_op(bool upper, bool unit, idx n, const Tri<T> &A, T *x, idx nb, const Ctx<T> &c) {
  if (upper) return unit ? blocked<T, S, true, O, true, W>(n, A, x, nb, c)
                         : blocked<T, S, true, O, false, W>(n, A, x, nb, c);
  return unit ? blocked<T, S, false, O, true, W>(n, A, x, nb, c)
              : blocked<T, S, false, O, false, W>(n, A, x, nb, c);
}

// The case of an option set: Uplo 121 upper, Diag 131 non-unit, any other
// value the other way; the block size of the plain or the transposed case.
template <class T, Store S, Work W>
bool run_case(int uplo, int trans, int diag, idx n, const Tri<T> &A, T *x, idx nb_n, idx nb_t,
              const Ctx<T> &c) {
  const bool upper = uplo == CblasUpper, unit = diag != CblasNonUnit;
  const Op o = decode_op<T>(trans);
  const idx nb = transposed(o) ? nb_t : nb_n;
  if constexpr (is_complex_v<T>) {
    if (o == Op::C) return run_op<T, S, W, Op::C>(upper, unit, n, A, x, nb, c);
    if (o == Op::Nc) return run_op<T, S, W, Op::Nc>(upper, unit, n, A, x, nb, c);
  }
  if (o == Op::N) return run_op<T, S, W, Op::N>(upper, unit, n, A, x, nb, c);
  return run_op<T, S, W, Op::T>(upper, unit, n, A, x, nb, c);
}

}  // namespace qm::l2::tri
