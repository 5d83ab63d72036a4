// The strips of the triangular Level 3 drivers, real and complex: B is cut
// along its independent dimension (columns for Side Left, rows for Side
// Right) and each strip runs one panel driver through the work queue's
// parallel apply.
#pragma once

#include <cstddef>
#include <type_traits>

#include "common/defs.h"
#include "kernels/tri_case.h"
#include "platform/work_queue.h"

namespace qm::tri {

struct StripSplit {
  int p = 1, w = 0;  // strip count and width
};

// MT_stripSplit: 32-wide strips while fewer than T full ones fit, else T
// strips of ceil(D/T), dropping strips while the last would be empty. A
// thread count below 1 counts as 1 (one strip).
StripSplit MT_stripSplit(int D, int T);

// The strips the drivers run: MT_stripSplit's width rounded up to a
// multiple of 4 (fewer strips where that empties the last). Every strip
// but the last then holds whole pairs and fours of the free dimension,
// which the leaves, the Level 2 tails of odd widths and the baseline
// kernels' leftover rows and columns treat differently from the rest: so
// each element is computed exactly as in one strip, whatever T is.
inline constexpr int kStripQuantum = 4;
StripSplit strip_layout(int D, int T);

// trsmMT_stripTask: built on the driver's stack, read by every strip. S is
// the alpha the panel drivers take (a value, or a pointer for complex).
template <class T, class S>
struct StripTask {
  S alpha;
  const T *A;
  int lda;
  T *B;
  int ldb;
  int K, Diag, TransA, D, w;
};

// Strip k: its first index and width.
struct Strip {
  int s, width;
};
inline Strip strip_at(int D, int w, std::size_t k) {
  const idx s = static_cast<idx>(k) * w;
  return {static_cast<int>(s), static_cast<int>(s + w <= D ? w : D - s)};
}

// Runs body(B_k, width) for every strip of task t: B_k is the strip's
// first element (columns for Side Left, rows for Side Right). A body that
// takes a third argument also gets the strip's index k.
template <class T, class S, class Body>
void run_strips(bool left, int p, const StripTask<T, S> &t, Body body) {
  auto one = [&](std::size_t k) {
    const Strip st = strip_at(t.D, t.w, k);
    T *Bk = left ? t.B + static_cast<idx>(st.s) * t.ldb : t.B + st.s;
    if constexpr (std::is_invocable_v<Body &, T *, int, std::size_t>)
      body(Bk, st.width, k);
    else
      body(Bk, st.width);
  };
  platform::apply(static_cast<std::size_t>(p), one);
}

// The case a panel driver runs, from its side, walk and operation on A
// (Diag is read at run time): a solve walks forward when its coefficient
// triangle is lower, a multiply when it is upper.
constexpr Case panel_case(bool solve, bool left, bool fwd, int op) {
  const bool trans = op != kN;
  return {left, (left == fwd) == (trans == solve), trans, false, op == kC};
}

}  // namespace qm::tri
