// Row sums (y := y + alpha*A'*x on the row-major view of A, each row of A
// a vector swept into y) in fixed chunks of rows, for a kernel set whose
// sweeps give every element of y the same bits wherever y is cut.
//
// The rows are taken in chunks fixed by the sizes alone: chunk 0 goes
// straight into y, every later chunk c into its own partial vector p_c
// (from zero), and then y := (((y + p_1) + p_2) + ...) element by element.
// The bits so depend on the sizes only, never on the thread count, the
// cuts of y or the operands' addresses.
//
// The threads share the work as one line of (chunk, line of y) units,
// chunk by chunk, cut into near-equal runs: each thread reads whole rows
// of A one after another (long runs of memory, few pages) instead of a
// short piece of every row, as a cut of y alone would have it.
#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>

#include "common/defs.h"
#include "kernels/vector_contract.h"
#include "level1/vector.h"
#include "level2/split.h"
#include "platform/workspace.h"

namespace qm::l2 {

// Rows a chunk takes: at least kChunkRows, and at most kMostChunks chunks.
inline constexpr idx kChunkRows = 256;
inline constexpr idx kMostChunks = 16;
// Partial vectors held at once (in elements); a longer y goes in segments.
inline constexpr idx kPartialElements = idx{1} << 20;
// Elements of y in a block of the workspace-free path (on the stack).
inline constexpr idx kStackBlock = 512;
// Runs a thread of the units: a thread that starts late (woken from sleep,
// or sharing its core) leaves part of its share to the others (measured:
// one run a thread was slower on a loaded machine).
inline constexpr int kUnitRuns = 4;

// Rows in each chunk of `rows`; the chunks are the rows / that, rounded up.
constexpr idx chunk_rows(idx rows) { return std::max(kChunkRows, (rows + kMostChunks - 1) / kMostChunks); }

struct RowSumOperands {
  idx rows, cols;
  const double *A;
  idx lda;
  const double *X;
  idx incX;
  double *Y;  // element 0
  idx incY;
  double alpha;
};

// Chunk c's rows swept into `len` elements of a target from element e on.
inline void sweep_chunk(const RowSumOperands &o, idx c, idx e, idx len, double *target, idx inc) {
  const idx k = chunk_rows(o.rows), r0 = c * k, r1 = std::min(o.rows, r0 + k);
  kernels::vector_set<double>().row_sums(static_cast<int>(r1 - r0), static_cast<int>(len), o.A + r0 * o.lda + e,
                                         static_cast<int>(o.lda), o.X + r0 * o.incX, static_cast<int>(o.incX),
                                         target, static_cast<int>(inc), o.alpha);
}

// Elements [e, e + len) of y through every chunk, partials on the stack.
inline void chunks_on_stack(const RowSumOperands &o, idx chunks, idx e, idx len) {
  double p[kStackBlock];
  for (idx b = e; b < e + len; b += kStackBlock) {
    const idx n = std::min(kStackBlock, e + len - b);
    double *y = o.Y + b * o.incY;
    sweep_chunk(o, 0, b, n, y, o.incY);
    for (idx c = 1; c < chunks; ++c) {
      std::fill_n(p, n, 0.0);
      sweep_chunk(o, c, b, n, p, 1);
      TVX_daxpy(static_cast<int>(n), 1.0, p, 1, y, static_cast<int>(o.incY));
    }
  }
}

// Every chunk on the calling thread, the partials on the stack: for calls
// too small to share, with no workspace to ask for.
inline void row_sums_in_chunks_here(const RowSumOperands &o) {
  const idx k = chunk_rows(o.rows);
  chunks_on_stack(o, (o.rows + k - 1) / k, 0, o.cols);
}

// Elements [s, s + len) of y, the partials in p (chunks - 1 of len each).
inline void chunks_in_segment(const RowSumOperands &o, idx chunks, idx s, idx len, double *p) {
  // Units of `unit` elements, few enough to count in an int.
  idx unit = 8;
  while (chunks * ((len + unit - 1) / unit) > INT_MAX / 2) unit *= 2;
  const idx lines = (len + unit - 1) / unit;
  const long long most = static_cast<long long>(len * o.rows / kRunProducts);
  share_chunk_runs(static_cast<int>(chunks * lines), kUnitRuns, most, [&](int u0, int u1) {
    for (idx c = u0 / lines; c * lines < u1; ++c) {
      const idx e0 = std::max<idx>(u0 - c * lines, 0) * unit;
      const idx e1 = std::min(std::min<idx>(u1 - c * lines, lines) * unit, len);
      if (c == 0) {
        sweep_chunk(o, 0, s + e0, e1 - e0, o.Y + (s + e0) * o.incY, o.incY);
      } else {
        double *q = p + (c - 1) * len + e0;
        std::fill_n(q, e1 - e0, 0.0);
        sweep_chunk(o, c, s + e0, e1 - e0, q, 1);
      }
    }
  });
  share_chunk_runs(static_cast<int>(lines), 1, static_cast<long long>(len * chunks * 8 / kRunProducts),
                   [&](int l0, int l1) {
                     const idx e0 = l0 * unit, n = std::min(l1 * unit, len) - e0;
                     for (idx c = 1; c < chunks; ++c)
                       TVX_daxpy(static_cast<int>(n), 1.0, p + (c - 1) * len + e0, 1, o.Y + (s + e0) * o.incY,
                                 static_cast<int>(o.incY));
                   });
}

// The rows of o in their chunks. Without workspace the threads take
// blocks of y, each through every chunk with its partials on the stack:
// the same bits. `partials`: the most elements of partial vectors held at
// once (tests make it small).
inline void row_sums_in_chunks(const RowSumOperands &o, idx partials = kPartialElements) {
  const idx k = chunk_rows(o.rows), chunks = (o.rows + k - 1) / k;
  const idx segment = std::min(o.cols, std::max<idx>(8, partials / std::max<idx>(chunks - 1, 1) / 8 * 8));
  auto w = platform::ws_aligned<double>(static_cast<std::size_t>(segment * (chunks - 1)), 64);
  if (!w) {
    const idx blocks = (o.cols + kStackBlock - 1) / kStackBlock;
    share_chunk_runs(static_cast<int>(blocks), 1, static_cast<long long>(o.cols * o.rows / kRunProducts),
                     [&](int b0, int b1) {
                       const idx e = b0 * kStackBlock;
                       chunks_on_stack(o, chunks, e, std::min(b1 * kStackBlock, o.cols) - e);
                     });
    return;
  }
  for (idx s = 0; s < o.cols; s += segment) chunks_in_segment(o, chunks, s, std::min(segment, o.cols - s), w.data);
  platform::ws_free(w.raw);
}

}  // namespace qm::l2
