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

// Calls f.template operator()<Case>() for the run-time options (the
// drivers' reading: anything but Left is Right, but Upper is Lower, but
// NoTrans is a transpose, but Unit is non-unit).
template <class F>
decltype(auto) with_case(int Side, int Uplo, int TransA, int Diag, F &&f) {
  const bool l = Side == CblasLeft, u = Uplo == CblasUpper, t = TransA != CblasNoTrans,
             d = Diag == CblasUnit;
  const int code = l << 3 | u << 2 | t << 1 | d;
#define QM_TRI_CASE(n) \
  case n: return f.template operator()<Case{bool(n & 8), bool(n & 4), bool(n & 2), bool(n & 1)}>()
  switch (code) {
    QM_TRI_CASE(0); QM_TRI_CASE(1); QM_TRI_CASE(2); QM_TRI_CASE(3);
    QM_TRI_CASE(4); QM_TRI_CASE(5); QM_TRI_CASE(6); QM_TRI_CASE(7);
    QM_TRI_CASE(8); QM_TRI_CASE(9); QM_TRI_CASE(10); QM_TRI_CASE(11);
    QM_TRI_CASE(12); QM_TRI_CASE(13); QM_TRI_CASE(14);
    default: QM_TRI_CASE(15);
  }
#undef QM_TRI_CASE
}

}  // namespace qm::tri
