// The Right triangular drivers' coefficients packed once for every strip.
// A Right strip is a band of B's rows; each walks the whole triangle, and
// every panel's update packs the panel's row of op(A) as its B panel, read
// by no more than a chunk or two of the strip's rows. Packed strip by
// strip that cost a strip of 140 rows 6-17% of its time, so with several
// strips all threads first pack every panel's row of op(A) into one shared
// area and the strips read it from there. The panels are the ones a strip
// would pack, by the same packers into the same layout, and every kernel
// call is the same: the bits do not change. The area holds the whole
// triangle's panels (a strip cannot wait for the others between panels),
// so a triangle above the budget, or a refused area, leaves each strip
// packing its own. (A Left strip's A blocks stay in its own L2 across its
// columns, so sharing them saved nothing measurable.)
#pragma once

#include <algorithm>
#include <cstddef>

#include "kernels/complex_contract.h"
#include "kernels/contract.h"
#include "level3/tri/panel_kernels.h"
#include "level3/tri/scalar.h"
#include "platform/work_queue.h"
#include "platform/workspace.h"

namespace qm::tri {

inline constexpr std::size_t kSharedPackBytes = std::size_t{96} << 20;

// A Right driver's walk: panels of depth P along a triangle of order K;
// op is the packers' operation on A.
struct TriWalk {
  bool solve, fwd;
  int op, K, P;
  int panels() const { return K > 0 ? (K + P - 1) / P : 0; }
};

// The columns of op(A) the panel [k0, k0 + kb) updates: a solve the
// unsolved side of its walk, a multiply the finished one.
struct Reach {
  int lo, hi;
};
inline Reach panel_reach(const TriWalk &w, int k0, int kb) {
  return w.solve == w.fwd ? Reach{k0 + kb, w.K} : Reach{0, k0};
}

// Where each engine's packers put a B panel, and how it is packed in
// ranges of columns that give the same panel as one call.
template <class Set>
struct SharedLayout;

template <class T>
struct SharedLayout<kernels::KernelSet<T>> {
  using E = T;
  static idx elems(const kernels::KernelSet<T> &ks, int kb, int n) {
    const idx al = static_cast<idx>(ks.align / sizeof(T));
    return (ks.b_panel_elems(kb, n) + al - 1) / al * al;
  }
  static int quantum(const kernels::KernelSet<T> &ks) { return ks.nr; }  // whole groups
  static idx offset(const kernels::KernelSet<T> &ks, int kb, int c) {
    return c / ks.nr * ks.b_group_elems(kb);
  }
  static void pack(const kernels::KernelSet<T> &ks, int op, int kb, int n, const T *A, int lda,
                   T *dst, T s) {
    ks.pack_b[op][b_pack_aligned(ks, op != 0, n, A, lda)](kb, n, A, lda, dst, s);
  }
};

template <class T>
struct SharedLayout<kernels::ComplexKernelSet<T>> {
  using E = real_t<T>;
  static idx elems(const kernels::ComplexKernelSet<T> &ks, int kb, int n) {
    constexpr idx q = 16 / sizeof(E);  // as the strips' own areas: 16 bytes
    return (ks.b_col_elems(kb) * n + q - 1) / q * q;
  }
  static int quantum(const kernels::ComplexKernelSet<T> &) { return 1; }
  static idx offset(const kernels::ComplexKernelSet<T> &ks, int kb, int c) {
    return ks.b_col_elems(kb) * c;
  }
  static void pack(const kernels::ComplexKernelSet<T> &ks, int op, int kb, int n, const T *A,
                   int lda, E *dst, T s) {
    ks.pack_b[op][0](kb, n, A, lda, dst, &s);
  }
};

// The elements panel p takes in the shared area (a driver keeps its place
// in the area by adding them up as it walks).
template <class Set>
idx panel_elems(const Set &ks, const TriWalk &w, int p) {
  const PanelAt at = panel_at(w.fwd, w.K, w.P, p);
  const Reach u = panel_reach(w, at.start, at.len);
  return u.lo < u.hi ? SharedLayout<Set>::elems(ks, at.len, u.hi - u.lo) : 0;
}

// Panel p's place in the shared area (null without one), moving `cursor`
// on to the next panel.
template <class Set, class E>
const E *next_panel(const Set &ks, const TriWalk &w, int p, const E *&cursor) {
  const E *here = cursor;
  if (cursor) cursor += panel_elems(ks, w, p);
  return here;
}

template <class E>
struct SharedPack {
  platform::Aligned<E> block;
  const E *data() const { return block.data; }
  SharedPack() = default;
  SharedPack(const SharedPack &) = delete;
  SharedPack &operator=(const SharedPack &) = delete;
  ~SharedPack() { platform::ws_free(block.raw); }
};

// Packs every panel of walk w (A of element type T; s the factor folded
// in: -1 for a solve, alpha for a multiply) on up to `threads` threads,
// in ranges of about 256 columns dealt out in turn.
template <class Set, class T>
void pack_shared(const Set &ks, const TriWalk &w, const T *A, int lda, T s,
                 SharedPack<typename SharedLayout<Set>::E> &out, int threads) {
  using L = SharedLayout<Set>;
  using E = typename L::E;
  const int np = w.panels();
  idx total = 0;
  for (int p = 0; p < np; ++p) total += panel_elems(ks, w, p);
  if (total == 0 || static_cast<std::size_t>(total) * sizeof(E) > kSharedPackBytes) return;
  out.block = platform::ws_aligned<E>(static_cast<std::size_t>(total), 64);
  if (!out.block) return;
  const idx la = lda;
  const int g = L::quantum(ks), q = std::max(g, 256 / g * g);
  const std::size_t jobs = static_cast<std::size_t>(std::max(1, threads));
  platform::apply(jobs, [&](std::size_t t) {
    std::size_t job = 0;
    E *dst = out.block.data;
    for (int p = 0; p < np; ++p) {
      const PanelAt at = panel_at(w.fwd, w.K, w.P, p);
      const int k0 = at.start, kb = at.len;
      const Reach u = panel_reach(w, k0, kb);
      for (int c = 0; u.lo + c < u.hi; c += q, ++job) {
        if (job % jobs != t) continue;
        const int j = u.lo + c, n = std::min(q, u.hi - j);
        const T *src = w.op == 0 ? A + k0 + j * la : A + j + k0 * la;
        L::pack(ks, w.op, kb, n, src, lda, dst + L::offset(ks, kb, c), s);
      }
      dst += panel_elems(ks, w, p);
    }
  });
}

}  // namespace qm::tri
