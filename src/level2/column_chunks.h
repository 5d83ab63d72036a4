// The column pieces of a wide set's one-pass symmetric or Hermitian
// product (SYMV, SPMV, HEMV, HPMV): pieces fixed by N alone, each summing
// its terms from zero into its own stretch of a workspace; the stretches
// are then added to beta*y in piece order. The threads only choose who
// computes which piece, never how a sum is formed.
#pragma once

#include <algorithm>

#include "common/defs.h"
#include "common/partition.h"
#include "level2/split.h"
#include "platform/work_queue.h"

namespace qm::l2 {

// Stored elements to a piece, about; and at most 60 pieces, which share out
// evenly over 1 to 6, 10, 12 and 15 threads.
inline constexpr idx kPieceElements = 16384;
inline constexpr int kMaxPieces = 60;

// Piece k holds columns first[k] .. first[k+1]-1 (whole groups of four)
// and its stretch of the workspace starts at offset[k]: rows first[k] ..
// N-1 in a lower triangle, 0 .. first[k+1]-1 in an upper one.
struct ColumnPieces {
  int count = 0;
  idx first[kMaxPieces + 1] = {}, offset[kMaxPieces + 1] = {};
  idx rows(bool lower, idx n, int k) const { return lower ? n - first[k] : first[k + 1]; }
};

// Pieces of near-equal numbers of stored elements; one piece (no split)
// for a small N.
inline ColumnPieces column_pieces(bool lower, idx n) {
  ColumnPieces p;
  const idx area = n * (n + 1) / 2;
  const int want = static_cast<int>(std::clamp<idx>(area / kPieceElements, 1, kMaxPieces));
  idx c = 0, sum = 0;
  for (int k = 1; k < want; ++k) {
    const idx goal = static_cast<idx>(static_cast<__int128>(area) * k / want);
    while (c < n && sum < goal) sum += lower ? n - c : c + 1, ++c;
    const idx edge = std::min(n, (c + 3) / 4 * 4);
    if (edge > p.first[p.count] && edge < n) p.first[++p.count] = edge;
  }
  p.first[++p.count] = n;
  for (int k = 0; k < p.count; ++k) p.offset[k + 1] = p.offset[k] + p.rows(lower, n, k);
  return p;
}

// add(r, i, len) for the rows r0 <= r < r1 of each piece in piece order, a
// run of len rows from row r, i the workspace index of row r in that piece.
template <class Add>
void each_piece_run(const ColumnPieces &p, bool lower, idx n, idx r0, idx r1, Add add) {
  for (int k = 0; k < p.count; ++k) {
    const idx lo = lower ? p.first[k] : 0, hi = lower ? n : p.first[k + 1];
    const idx a = std::max(r0, lo), b = std::min(r1, hi);
    if (a < b) add(a, p.offset[k] + a - lo, b - a);
  }
}

// columns(k) for every piece on the work queue, then rows(r0, r1) over the
// rows of y shared out. Piece k goes first to the thread that had it the
// call before, which finds the piece's columns of A still in its caches.
template <class Columns, class Rows>
void by_column_pieces(const ColumnPieces &p, idx n, const Columns &columns, const Rows &rows) {
  const int threads = split_threads(), tasks = std::min(p.count, threads);
  platform::apply_affine(static_cast<std::size_t>(p.count), static_cast<std::size_t>(threads),
                         [&](std::size_t t) { columns(static_cast<int>(t)); });
  run_chunks(tasks, [&](int t) {
    const Slice s = slice(n, tasks, t);
    rows(s.first, s.first + s.len);
  });
}

// One thread: the pieces in turn, columns(k) summing piece k into the one
// stretch W (N long) that add(r, i, len) then adds in, a run of len rows
// from row r, i the index of row r in W: each row gets the same sums in the
// same order as in by_column_pieces, and W stays in cache.
template <class Columns, class Add>
void column_pieces_in_turn(const ColumnPieces &p, bool lower, idx n, const Columns &columns, const Add &add) {
  for (int k = 0; k < p.count; ++k) {
    columns(k);
    add(lower ? p.first[k] : 0, idx{0}, p.rows(lower, n, k));
  }
}

}  // namespace qm::l2
