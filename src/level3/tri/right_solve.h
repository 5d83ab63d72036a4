// A wide set's Right solve of one diagonal block by groups of nr unknowns
// (kernels/wide/right_solve.h), on the row chunks of B its panel's update
// packs anyway: each chunk is solved in its packed copy right after the
// update packs it, and the update's sweep then reads the solved rows from
// there. The block's triangle is packed once per block, a group at a time
// in natural order: the group's coefficients on the unknowns solved
// before it (times -1, by the set's B packer), its square and the
// reciprocals of its diagonal. Halving the block instead ran about a third
// of a solve's work as shallow GEMMs, each packing its rows of B again,
// and its leaves of 16 at a fraction of the kernel's speed.
//
// Only each sum's order and rounding change against the halving: every
// unknown takes the products of the same terms, so an Inf or NaN (of B,
// or a zero or non-finite diagonal through its reciprocal) reaches what it
// reached there; a unit diagonal is never read. The groups depend on the
// block's order alone, so neither strips, row chunks nor threads change a
// bit.
#pragma once

#include <algorithm>

#include "kernels/contract.h"
#include "kernels/tri_case.h"
#include "level3/tri/wide_blocks.h"

namespace qm::tri {

template <class T>
bool right_solve_groups(const kernels::KernelSet<T> &ks) {
  return wide_blocking(ks) && ks.right_solve_group[0] && ks.right_solve_group[1];
}

// The unknowns of group j0 and the solved ones it takes: columns, first k
// and count of k.
template <Case C>
struct SolveGroup {
  int cols, first, depth;
  static SolveGroup at(int nr, int kb, int j0) {
    const int cols = std::min(nr, kb - j0);
    return C.lower() ? SolveGroup{cols, 0, j0} : SolveGroup{cols, j0 + cols, kb - j0 - cols};
  }
  idx elems(int nr) const { return static_cast<idx>(depth + nr + 1) * nr; }
};

// The packed triangle of a block up to `depth` deep.
template <class T>
idx solve_triangle_elems(const kernels::KernelSet<T> &ks, int depth) {
  const idx groups = (depth + ks.nr - 1) / ks.nr;
  return groups * ks.nr * (depth + ks.nr + 1);
}

template <class T, Case C>
void pack_solve_triangle(const kernels::KernelSet<T> &ks, int Diag, int kb, const T *D, int lda,
                         T *tri) {
  const int nr = ks.nr;
  const View<T, C> v{D, lda, nullptr, 0};
  T *g = tri;
  for (int j0 = 0; j0 < kb; j0 += nr) {
    const SolveGroup<C> s = SolveGroup<C>::at(nr, kb, j0);
    if (s.depth > 0) {
      const T *src = C.trans ? at(D, lda, j0, s.first) : at(D, lda, s.first, j0);
      ks.pack_b[C.trans][b_pack_aligned(ks, C.trans, s.cols, src, lda)](s.depth, s.cols, src, lda,
                                                                       g, T(-1));
    }
    T *sq = g + static_cast<idx>(s.depth) * nr, *rc = sq + nr * nr;
    for (int r = 0; r < nr; ++r)
      for (int c = 0; c < nr; ++c) {
        const bool earlier = C.lower() ? r < c : r > c;
        sq[r * nr + c] = r < s.cols && c < s.cols && earlier ? -v.coef(j0 + c, j0 + r) : T(0);
      }
    for (int c = 0; c < nr; ++c)
      rc[c] = c >= s.cols ? T(0) : Diag == CblasUnit ? T(1) : T(1) / v.diag(j0 + c);
    g += s.elems(nr);
  }
}

// Rows [0, mb) of the block at B (its first column), packed at ap (kb
// deep), solved in place and in B, the groups in solve order.
template <class T, Case C>
void right_solve_rows(const kernels::KernelSet<T> &ks, int mb, int kb, T alpha, const T *tri,
                      T *ap, T *B, int ldb) {
  const int nr = ks.nr, groups = (kb + nr - 1) / nr;
  const auto solve = ks.right_solve_group[C.lower()];
  auto run = [&](int gi, const T *g) {
    const int j0 = gi * nr;
    const SolveGroup<C> s = SolveGroup<C>::at(nr, kb, j0);
    solve(ap, mb, kb, j0, s.cols, s.first, s.depth, g, alpha, B, ldb);
  };
  idx off = 0;
  if (C.lower()) {
    for (int gi = 0; gi < groups; ++gi) {
      run(gi, tri + off);
      off += SolveGroup<C>::at(nr, kb, gi * nr).elems(nr);
    }
    return;
  }
  for (int gi = 0; gi < groups; ++gi) off += SolveGroup<C>::at(nr, kb, gi * nr).elems(nr);
  for (int gi = groups - 1; gi >= 0; --gi) {
    off -= SolveGroup<C>::at(nr, kb, gi * nr).elems(nr);
    run(gi, tri + off);
  }
}

}  // namespace qm::tri
