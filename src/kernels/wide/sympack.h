// The wide sets' packers for the symmetric and rank-K engines, on the
// panel layouts of Engine E (engine.h, NR its group width): the symmetric packers, which expand
// one stored triangle into the A block or the B panel, and the B groups of
// a rank-K update made from its own packed A block.
//
// Each element is a copy (A block) or s times the element (B panel), as in
// pack_a / pack_b, so the panels are the same bits whichever packer wrote
// them. Only the order in which memory is read differs: every run of a
// strip or group that lies on one side of the diagonal is copied in the
// direction that side is contiguous in, and only the few runs that cross
// the diagonal go element by element.
#pragma once

#include <algorithm>

#include "common/defs.h"

namespace qm::wide {

template <class E, class T, int NR>
struct SymPack {
  using S = typename E::S;
  static constexpr int MR = E::MR, L = E::L, MV = MR / L;
  // Depths copied per pass when a strip is transposed: its rows stay in L1.
  static constexpr int kChunk = 64;

  static int clamp(idx v, int kb) { return static_cast<int>(std::clamp<idx>(v, 0, kb)); }

  // The A block, strip by strip: S(i0 + i, k0 + k) is D[i + k*ld] on the
  // stored side, Tr[k + i*ld] on the other.
  template <bool Upper>
  static T *pack_sym_a(int mb, int kb, int i0, int k0, const T *D, const T *Tr, int lda, T *p) {
    const idx ld = lda;
    for (int s0 = 0; s0 < mb; s0 += MR, p += static_cast<idx>(MR) * kb) {
      const int r = std::min(MR, mb - s0);
      // Row i of the strip is stored at depth k when Upper ? g + i <= k : g + i >= k.
      const idx g = static_cast<idx>(i0) + s0 - k0;
      const int k1 = clamp(Upper ? g : g + 1, kb), k2 = clamp(Upper ? g + r - 1 : g + r, kb);
      const T *d = D + s0, *t = Tr + s0 * ld;
      if (Upper) {
        strip_mirrored(t, ld, r, 0, k1, p);
        strip_mixed<Upper>(d, t, ld, r, g, k1, k2, p);
        strip_direct(d, ld, r, k2, kb, p);
      } else {
        strip_direct(d, ld, r, 0, k1, p);
        strip_mixed<Upper>(d, t, ld, r, g, k1, k2, p);
        strip_mirrored(t, ld, r, k2, kb, p);
      }
    }
    return p;
  }

  // The B panel, group by group: s*S(k0 + k, c0 + j) is s*D[k + j*ld] on
  // the stored side, s*Tr[j + k*ld] on the other.
  template <bool Upper>
  static T *pack_sym_b(int kb, int n, int k0, int c0, const T *D, const T *Tr, int lda, T *p, T s) {
    const idx ld = lda;
    for (int j0 = 0; j0 < n; j0 += NR, p += static_cast<idx>(NR) * kb) {
      const int c = std::min(NR, n - j0);
      // Column j of the group is stored at depth k when Upper ? g + k <= j : g + k >= j.
      const idx g = static_cast<idx>(k0) - c0 - j0;
      const int k1 = clamp(Upper ? 1 - g : -g, kb), k2 = clamp(Upper ? c - g : c - 1 - g, kb);
      const T *d = D + j0 * ld, *t = Tr + j0;
      if (Upper) {
        group_direct(d, ld, c, 0, k1, p, s);
        group_mixed<Upper>(d, t, ld, c, g, k1, k2, p, s);
        group_mirrored(t, ld, c, k2, kb, p, s);
      } else {
        group_mirrored(t, ld, c, 0, k1, p, s);
        group_mixed<Upper>(d, t, ld, c, g, k1, k2, p, s);
        group_direct(d, ld, c, k2, kb, p, s);
      }
    }
    return p;
  }

  // Rows r0 .. r0+n-1 of a packed A block of depth kb as B groups, times
  // s: what pack_b writes from the same rows of op(A).
  static T *b_from_a(const T *Ap, int kb, int r0, int n, T *p, T s) {
    for (int j0 = 0; j0 < n; j0 += NR, p += static_cast<idx>(NR) * kb)
      group_from_a(Ap, kb, r0 + j0, std::min(NR, n - j0), p, s);
    return p;
  }

 private:
  // The group of c columns made from rows r .. r+c-1: each depth read as
  // one run down its strip (two strips for a group that runs on into the
  // next one), which the prefetchers follow.
  static void group_from_a(const T *Ap, int kb, int r, int c, T *p, T s) {
    const int off = r % MR;
    const T *a = Ap + static_cast<idx>(r / MR) * MR * kb + off;
    if constexpr (NR <= L && L <= 2 * NR) {
      if (c == NR) {
        // A vector per depth: the lanes past the group fall on the next
        // depth's first values, written after them (the block's last depth
        // goes by elements, so nothing lands past the group). A group that
        // runs on into the next strip takes its first n0 lanes from this
        // strip and the rest from that one (loads within the block).
        const int n0 = MR - off, kv = std::max(kb - 1, 0);
        const typename S::V vs = S::splat(s);
        if (n0 >= NR) {
          for (int k = 0; k < kv; ++k)
            S::storeu(p + static_cast<idx>(k) * NR, S::mul(vs, S::loadu(a + static_cast<idx>(k) * MR)));
        } else {
          const T *b = a - off + static_cast<idx>(MR) * kb - n0;
          const auto head = S::window(0, n0);
          for (int k = 0; k < kv; ++k) {
            const idx o = static_cast<idx>(k) * MR;
            S::storeu(p + static_cast<idx>(k) * NR, S::mul(vs, S::select(head, S::loadu(a + o), S::loadu(b + o))));
          }
        }
        elements(Ap, kb, r, c, kv, kb, p, s);
        return;
      }
    }
    elements(Ap, kb, r, c, 0, kb, p, s);
  }
  // The same element by element, the pads zero.
  static void elements(const T *Ap, int kb, int r, int c, int k0, int k1, T *p, T s) {
    for (int k = k0; k < k1; ++k)
#pragma GCC unroll 16
      for (int j = 0; j < NR; ++j) {
        const int row = r + j;
        p[static_cast<idx>(k) * NR + j] =
            j < c ? s * Ap[static_cast<idx>(row / MR) * MR * kb + row % MR + static_cast<idx>(k) * MR] : T(0);
      }
  }

  // Depths [ka, kz) of a strip of r rows read down the columns of D.
  static void strip_direct(const T *d, idx ld, int r, int ka, int kz, T *p) {
    for (int k = ka; k < kz; ++k) {
      const T *a = d + k * ld;
      T *q = p + static_cast<idx>(k) * MR;
      if (r == MR) {
        for (int v = 0; v < MV; ++v) S::storeu(q + v * L, S::loadu(a + v * L));
      } else {
        for (int i = 0; i < r; ++i) q[i] = E::get(a + i);
        for (int i = r; i < MR; ++i) q[i] = T(0);
      }
    }
  }
  // Depths [ka, kz) of a strip read along the rows of Tr (its columns
  // mirrored), a chunk of depths at a time.
  static void strip_mirrored(const T *t, idx ld, int r, int ka, int kz, T *p) {
    for (int c0 = ka; c0 < kz; c0 += kChunk) {
      const int c1 = std::min(kz, c0 + kChunk);
      for (int i = 0; i < r; ++i) {
        const T *a = t + i * ld;
        for (int k = c0; k < c1; ++k) p[static_cast<idx>(k) * MR + i] = E::get(a + k);
      }
      for (int k = c0; k < c1; ++k)
        for (int i = r; i < MR; ++i) p[static_cast<idx>(k) * MR + i] = T(0);
    }
  }
  template <bool Upper>
  static void strip_mixed(const T *d, const T *t, idx ld, int r, idx g, int ka, int kz, T *p) {
    for (int k = ka; k < kz; ++k)
      for (int i = 0; i < MR; ++i) {
        const bool stored = Upper ? g + i <= k : g + i >= k;
        p[static_cast<idx>(k) * MR + i] =
            i >= r ? T(0) : stored ? E::get(d + i + k * ld) : E::get(t + k + i * ld);
      }
  }

  // Depths [ka, kz) of a group of c columns read down the columns of D:
  // NR column streams, each row of the group written whole.
  static void group_direct(const T *d, idx ld, int c, int ka, int kz, T *p, T s) {
    if (c == NR) {
      for (int k = ka; k < kz; ++k) {
        T *row = p + static_cast<idx>(k) * NR;
#pragma GCC unroll 16
        for (int j = 0; j < NR; ++j) row[j] = s * E::get(d + k + j * ld);
      }
      return;
    }
    for (int k = ka; k < kz; ++k)
      for (int j = 0; j < NR; ++j) p[static_cast<idx>(k) * NR + j] = j < c ? s * E::get(d + k + j * ld) : T(0);
  }
  // Depths [ka, kz) of a group read along the rows of Tr.
  static void group_mirrored(const T *t, idx ld, int c, int ka, int kz, T *p, T s) {
    for (int k = ka; k < kz; ++k) {
      const T *b = t + k * ld;
      T *row = p + static_cast<idx>(k) * NR;
      if (c == NR) {
#pragma GCC unroll 16
        for (int j = 0; j < NR; ++j) row[j] = s * E::get(b + j);
      } else {
        for (int j = 0; j < NR; ++j) row[j] = j < c ? s * E::get(b + j) : T(0);
      }
    }
  }
  template <bool Upper>
  static void group_mixed(const T *d, const T *t, idx ld, int c, idx g, int ka, int kz, T *p, T s) {
    for (int k = ka; k < kz; ++k)
      for (int j = 0; j < NR; ++j) {
        const bool stored = Upper ? g + k <= j : g + k >= j;
        p[static_cast<idx>(k) * NR + j] =
            j >= c ? T(0) : s * (stored ? E::get(d + k + j * ld) : E::get(t + j + k * ld));
      }
  }
};

}  // namespace qm::wide
