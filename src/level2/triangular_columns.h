// A wide set's large untransposed triangular product (TRMV, TPMV with op N,
// and the conjugate without a transpose) by runs of whole columns: the
// columns cut into runs fixed by N alone, each run its column strips times
// x into a partial sum of its own, then every output the partials that
// reach it, in a fixed order. A thread so reads the triangle a column strip
// after another, end to end in memory; cut into bands of output rows
// instead it read one short strip a column, which streams poorly (on 15
// threads at N = 2000 the lower products were half the peer's speed).
// One thread forms the same partials and sums.
#pragma once

#include <algorithm>
#include <cstring>

#include "common/defs.h"
#include "common/unaligned.h"
#include "level2/split.h"
#include "level2/triangular.h"
#include "platform/work_queue.h"

namespace qm::l2::tri {

// Runs start at multiples of this many columns.
inline constexpr idx kColumnStep = 16;
// Runs at most: two a thread on 15 threads. Each run's partial costs a few
// passes over its rows (on one thread at N = 2000, against one run: 60
// runs up to 19% slower, 30 up to 9%, 16 up to 5%; on 15 threads 16 to 60
// measured alike on a busy machine).
inline constexpr int kColumnRuns = 30;
// Outputs one task of the summing takes: a few lines of each partial.
inline constexpr idx kSumRows = 256;
// Diagonal blocks inside a run: the strips below (lower) or above (upper)
// a block go in one update of this many columns.
// Real blocks are one leaf, as the transposed products' are.
template <class T> inline constexpr idx kColumnBlock = is_complex_v<T> ? 64 : kLeafOf<T>;

// The runs of an order: run r holds columns first[r] .. first[r+1]-1, its
// partial at `at[r]` in the workspace; `size` elements in all.
struct ColumnRuns {
  int count = 0;
  idx first[kColumnRuns + 1];
  idx at[kColumnRuns + 1];
  idx size = 0;
};

// Rows a run's partial covers: from its first column down (lower), or
// from row 0 to its last column (upper).
template <bool Upper> idx partial_rows(idx n, idx c0, idx c1) { return Upper ? c1 : n - c0; }
template <bool Upper> idx partial_row0(idx c0) { return Upper ? 0 : c0; }

// Runs of near-equal multiply-adds, none under kRunProducts; each partial
// at a 64-byte line of its own.
template <class T, bool Upper> ColumnRuns column_runs(idx n) {
  ColumnRuns c;
  const idx total = n * (n + 1) / 2, steps = (n + kColumnStep - 1) / kColumnStep;
  const idx runs = std::clamp<idx>(std::min<idx>({total / kRunProducts, steps, kColumnRuns}), 1, kColumnRuns);
  // Multiply-adds of columns 0 .. j-1.
  auto work = [&](idx j) { return Upper ? j * (j + 1) / 2 : j * n - j * (j - 1) / 2; };
  c.first[0] = 0;
  int r = 0;
  for (idx s = 1; s < steps && r + 1 < runs; ++s) {
    const idx j = s * kColumnStep;
    if (work(j) * runs >= total * (r + 1)) c.first[++r] = j;
  }
  c.count = r + 1;
  c.first[c.count] = n;
  constexpr idx line = std::max<idx>(1, 64 / static_cast<idx>(sizeof(T)));
  for (int k = 0; k < c.count; ++k) {
    c.at[k] = c.size;
    c.size += (partial_rows<Upper>(n, c.first[k], c.first[k + 1]) + line - 1) / line * line;
  }
  return c;
}

// The partial p of columns c0 .. c1-1 times x (p at its first row, or x
// itself for the one run of all the columns): each diagonal block's strips
// past its triangle times its part of x, then the triangle in place on
// that part; a lower run's blocks from its last back, an upper one's from
// its first on. In place the strips so read x before the triangle
// overwrites it, and add to outputs already formed.
template <class T, Store S, bool Upper, Op O, bool Unit>
void column_run(idx n, const Tri<T> &A, idx c0, idx c1, T *p, const T *x) {
  using U = Updates<T, S>;
  const idx nb = kColumnBlock<T>, row0 = partial_row0<Upper>(c0);
  T *src = const_cast<T *>(x);  // read only
  auto tri = [&](idx s, idx w) {
    if (p != x) std::memcpy(static_cast<void *>(p + (s - row0)), x + s, static_cast<std::size_t>(w) * sizeof(T));
    recursive<T, S, Upper, O, Unit, Work::product>(w, Addr<S, Upper>::diag(A, s), p + (s - row0), Ctx<T>{});
  };
  // Rows i0 .. i0+rows-1 of columns s .. s+w-1.
  auto add = [&](idx i0, idx rows, idx s, idx w) {
    if (rows > 0) U::template add<Upper, O, false>(rect_piece<T, S, Upper>(A, i0, rows, s, w, p + (i0 - row0), src + s));
  };
  const idx blocks = (c1 - c0 + nb - 1) / nb;
  if constexpr (Upper) {
    std::memset(static_cast<void *>(p), 0, static_cast<std::size_t>(c0) * sizeof(T));
    for (idx k = 0; k < blocks; ++k) {
      const idx s = c0 + k * nb, w = std::min(nb, c1 - s);
      add(0, s, s, w);
      tri(s, w);
    }
  } else {
    std::memset(static_cast<void *>(p + (c1 - c0)), 0, static_cast<std::size_t>(n - c1) * sizeof(T));
    for (idx k = blocks - 1; k >= 0; --k) {
      const idx s = c0 + k * nb, w = std::min(nb, c1 - s);
      add(s + w, n - s - w, s, w);
      tri(s, w);
    }
  }
}

// Outputs r0 .. r1-1 from the partials: first the run whose partial covers
// every row (the first in a lower triangle, the last in an upper one),
// then the others in turn from it.
template <class T, bool Upper> void sum_partials(idx n, const ColumnRuns &c, const T *work, T *x, idx r0, idx r1) {
  auto part = [&](int k, idx i) { return work + c.at[k] + (i - partial_row0<Upper>(c.first[k])); };
  const int whole = Upper ? c.count - 1 : 0;
  std::memcpy(static_cast<void *>(x + r0), part(whole, r0), static_cast<std::size_t>(r1 - r0) * sizeof(T));
  for (int s = 1; s < c.count; ++s) {
    const int k = Upper ? c.count - 1 - s : s;
    const idx lo = std::max(r0, partial_row0<Upper>(c.first[k]));
    const idx hi = std::min(r1, partial_row0<Upper>(c.first[k]) + partial_rows<Upper>(n, c.first[k], c.first[k + 1]));
    if (lo >= hi) continue;
    // A complex element as its two parts, so that the loop goes in
    // vectors; x through ld/st, as a double may lie at 4 mod 8.
    using R = real_t<T>;
    constexpr idx parts = sizeof(T) / sizeof(R);
    const R *q = reinterpret_cast<const R *>(part(k, lo));
    R *y = reinterpret_cast<R *>(x + lo);
    for (idx i = 0, m = (hi - lo) * parts; i < m; ++i) st(y + i, ld(y + i) + q[i]);
  }
}

// x := op(A)*x by column runs, `work` the runs' partials (c.size).
template <class T, Store S, bool Upper, Op O, bool Unit>
void column_product(idx n, const Tri<T> &A, T *x, T *work, const ColumnRuns &c, int threads) {
  auto run = [&](std::size_t r) {
    const int k = static_cast<int>(r);
    column_run<T, S, Upper, O, Unit>(n, A, c.first[k], c.first[k + 1], work + c.at[k], x);
  };
  const idx chunks = (n + kSumRows - 1) / kSumRows;
  auto sum = [&](std::size_t q) {
    const idx r0 = static_cast<idx>(q) * kSumRows;
    sum_partials<T, Upper>(n, c, work, x, r0, std::min(n, r0 + kSumRows));
  };
  // One run is the walk in place: the same sums, partial and output one.
  if (c.count <= 1) return column_run<T, S, Upper, O, Unit>(n, A, 0, n, x, x);
  if (threads <= 1) {
    for (int k = 0; k < c.count; ++k) run(static_cast<std::size_t>(k));
    for (idx q = 0; q < chunks; ++q) sum(static_cast<std::size_t>(q));
    return;
  }
  platform::apply_affine(static_cast<std::size_t>(c.count), static_cast<std::size_t>(threads), run);
  platform::apply_affine(static_cast<std::size_t>(chunks), static_cast<std::size_t>(threads), sum);
}

}  // namespace qm::l2::tri
