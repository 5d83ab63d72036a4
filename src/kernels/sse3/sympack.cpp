#include "kernels/sse3/sympack.h"

#include <algorithm>

#include "common/unaligned.h"

namespace qm::sse3 {
namespace {

// S(r0 + r, c0 + c) of a block whose corner is d = c0 - r0 off the diagonal.
template <class T, bool Upper>
struct Source {
  const T *D, *Tr;
  idx lda, d;
  bool stored(idx r, idx c) const { return Upper ? r <= c + d : r >= c + d; }
  T direct(idx r, idx c) const { return ld(D + r + c * lda); }
  T mirrored(idx r, idx c) const { return ld(Tr + c + r * lda); }
  T at(idx r, idx c) const { return stored(r, c) ? direct(r, c) : mirrored(r, c); }
};

// Runs of the depth index (0 .. len) against `w` lines starting at line p:
// [0, e1) reads all lines from one side, [e1, e2) mixes, [e2, len) reads
// all from the other. `first_direct` tells which side the first run takes.
// For an A strip the lines are rows and the depth runs along columns; for
// a B group the lines are columns and the depth runs along rows.
struct Runs {
  idx e1, e2;
  bool first_direct;
};

template <bool Upper, bool LinesAreRows>
Runs runs(idx p, idx w, idx d, idx len) {
  auto clamp = [&](idx v, idx lo) { return std::clamp(v, lo, len); };
  // A strip (rows p.., column k): Upper stored when p + q <= k + d.
  // A group (row k, columns p..): Upper stored when k <= p + q + d.
  if constexpr (LinesAreRows) {
    if constexpr (Upper) {
      const idx e1 = clamp(p - d, 0);
      return {e1, clamp(p + w - 1 - d, e1), false};
    } else {
      const idx e1 = clamp(p - d + 1, 0);
      return {e1, clamp(p + w - d, e1), true};
    }
  } else {
    if constexpr (Upper) {
      const idx e1 = clamp(p + d + 1, 0);
      return {e1, clamp(p + w + d, e1), true};
    } else {
      const idx e1 = clamp(p + d, 0);
      return {e1, clamp(p + w - 1 + d, e1), false};
    }
  }
}

}  // namespace

template <class T, bool Upper, bool Aligned>
T *sy_pack_a(int mb, int kb, int i0, int k0, const T *D, const T *Tr, int lda, T *panel) {
  if (mb < 1 || kb < 1) return panel;
  const Source<T, Upper> S{D, Tr, lda, static_cast<idx>(k0) - i0};
  T *p = panel;
  const int full = mb / 4 * 4;
  for (idx t = 0; t < full; t += 4) {
    const Runs r = runs<Upper, true>(t, 4, S.d, kb);
    for (idx k = 0; k < kb; ++k, p += 4) {
      if (k >= r.e1 && k < r.e2) {
        for (int q = 0; q < 4; ++q) p[q] = S.at(t + q, k);
      } else if ((k < r.e1) == r.first_direct) {
        for (int q = 0; q < 4; ++q) p[q] = S.direct(t + q, k);
      } else {
        for (int q = 0; q < 4; ++q) p[q] = S.mirrored(t + q, k);
      }
    }
  }
  if constexpr (!Aligned) {
    const idx stride = Panel<T>::a_row_stride(kb);
    for (idx i = full; i < mb; ++i, p += stride) {
      for (idx k = 0; k < kb; ++k) p[k] = S.at(i, k);
      if constexpr (sizeof(T) == sizeof(double))
        if (kb % 2) p[kb] = T(0);
    }
  }
  return p;
}

template <class T, bool Upper, bool Aligned>
T *sy_pack_b(int kb, int n, int k0, int c0, const T *D, const T *Tr, int lda, T *panel, T s) {
  if (n < 1 || kb < 1) return panel;
  constexpr int nr = Panel<T>::nr, dup = Panel<T>::dup;
  const Source<T, Upper> S{D, Tr, lda, static_cast<idx>(c0) - k0};
  T *p = panel;
  auto put = [&](T v) {
    v = s * v;
    for (int e = 0; e < dup; ++e) *p++ = v;
  };
  const int full = n / nr * nr;
  for (idx g = 0; g < full; g += nr) {
    const Runs r = runs<Upper, false>(g, nr, S.d, kb);
    for (idx k = 0; k < kb; ++k) {
      if (k >= r.e1 && k < r.e2) {
        for (int q = 0; q < nr; ++q) put(S.at(k, g + q));
      } else if ((k < r.e1) == r.first_direct) {
        for (int q = 0; q < nr; ++q) put(S.direct(k, g + q));
      } else {
        for (int q = 0; q < nr; ++q) put(S.mirrored(k, g + q));
      }
    }
  }
  if constexpr (!Aligned) {
    for (idx j = full; j < n; ++j) {
      for (idx k = 0; k < kb; ++k) put(S.at(k, j));
      if (kb % 2) put(T(0));
    }
  }
  return p;
}

template <class T>
using SyPackA = T *(int, int, int, int, const T *, const T *, int, T *);
template <class T>
using SyPackB = T *(int, int, int, int, const T *, const T *, int, T *, T);
template SyPackA<float> sy_pack_a<float, true, true>;
template SyPackA<float> sy_pack_a<float, true, false>;
template SyPackB<float> sy_pack_b<float, true, true>;
template SyPackB<float> sy_pack_b<float, true, false>;
template SyPackA<float> sy_pack_a<float, false, true>;
template SyPackA<float> sy_pack_a<float, false, false>;
template SyPackB<float> sy_pack_b<float, false, true>;
template SyPackB<float> sy_pack_b<float, false, false>;
template SyPackA<double> sy_pack_a<double, true, true>;
template SyPackA<double> sy_pack_a<double, true, false>;
template SyPackB<double> sy_pack_b<double, true, true>;
template SyPackB<double> sy_pack_b<double, true, false>;
template SyPackA<double> sy_pack_a<double, false, true>;
template SyPackA<double> sy_pack_a<double, false, false>;
template SyPackB<double> sy_pack_b<double, false, true>;
template SyPackB<double> sy_pack_b<double, false, false>;

}  // namespace qm::sse3
