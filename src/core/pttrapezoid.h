// What the trapezoid workers of the threaded core (SYRK, HERK, SYR2K,
// HER2K) share: where the operand rows of a piece lie, the order in which
// a piece's rectangles and its diagonal block are computed, and the
// one-pair GEMM of a rectangle with the plain loops behind it.
//
// A trapezoid (M, N, K) at C (ptsyrk.h): the K x K diagonal block, the
// rectangle R1 of M rows sharing its columns (above it for the upper
// triangle, below for the lower) and the rectangle R2 of N columns
// spanning all rows (to the right, or to the left).
#pragma once

#include <quelmor/types.h>

#include "common/defs.h"
#include "core/dispatch_rules.h"
#include "core/complete_slots.h"

namespace qm::core {

// Where the rows of op(A) for the rows and the columns of a trapezoid lie,
// in steps of one row of op(A) from its operand address. The address
// belongs to the first row (CblasNoTrans) or the first column (otherwise);
// the first column is d = M (upper) or -N (lower) rows past the first row.
struct TrapezoidRows {
  bool plain;
  idx d;
  idx of_row(idx i) const { return plain ? i : i - d; }
  idx of_col(idx j) const { return plain ? d + j : j; }
  idx anchor(idx i, idx j) const { return plain ? i : j; }
};
inline TrapezoidRows trapezoid_rows(bool upper, bool plain, int M, int N) {
  return {plain, upper ? idx{M} : -idx{N}};
}

// The pieces of a trapezoid in their order, each at (i, j) from its
// corner: rect(p, q, i, j) for a p x q rectangle, diag(i, j) for the
// diagonal block. Upper: R1 (when M > 0 and K > 0), the diagonal block,
// R2 (when M + K > 0 and N > 0). Lower: R2 (when N > 0 and K + M > 0), the
// diagonal block, R1 (when M > 0 and K > 0).
template <class Rect, class Diag>
void walk_trapezoid(bool upper, int M, int N, int K, Rect rect, Diag diag) {
  if (upper) {
    if (M > 0 && K > 0) rect(M, K, idx{0}, idx{0});
    diag(idx{M}, idx{0});
    if (M + K > 0 && N > 0) rect(M + K, N, idx{0}, idx{K});
  } else {
    if (N > 0 && K + M > 0) rect(K + M, N, idx{0}, idx{0});
    diag(idx{0}, idx{N});
    if (M > 0 && K > 0) rect(M, K, idx{K}, idx{N});
  }
}

}  // namespace qm::core
