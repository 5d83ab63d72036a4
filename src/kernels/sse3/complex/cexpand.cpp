/*
 * Fills the kernels' A and B panels from a matrix of which one triangle is stored, taking each
 * element of the other triangle from its mirror position. cexpand builds an A panel strip by strip
 * through strip(), cexpand_scl a scaled B panel column by column. Both use clamp_to() to find
 * where the diagonal crosses and treat the parts on either side as plain runs. The output pointer
 * passes through put_a() or put_b() for each element, so the order of the calls is the panel's
 * layout.
 */
#include "kernels/sse3/complex/cexpand.h"

#include <algorithm>

namespace qm::sse3 {
namespace {

template <class T, bool He>
inline Cx<T> mirrored(const T &e) {
  using R = real_t<T>;
  return {e.real, He ? e.imag * R(-1) : e.imag};
}
template <class T, bool He>
inline Cx<T> diagonal(const T &e) {
  using R = real_t<T>;
  return {e.real, He ? R(0) : e.imag};
}

// A diagonal that misses the block gives a position below 0 or past hi; clamping turns the run on
// that side into an empty one.
idx clamp_to(idx v, int hi) { return std::clamp<idx>(v, 0, hi); }

// H rows (r .. r+H-1 of S) of a plain block: for each k the H values
// S(r+t, c0+k), t ascending. P and Q point at the strip's first row.
template <class T, bool He, bool Upper, int H>
real_t<T> *strip(int kb, idx r, idx c0, const T *P, const T *Q, idx ld,
                           real_t<T> *out) {
  // Columns left of the strip's first row: every row lies below the
  // diagonal; right of its last row: every row lies above it.
  const idx k_below = clamp_to(r - c0, kb), k_above = clamp_to(r + H - c0, kb);
  // Left of the crossing the strip lies in the lower triangle, which is read directly only when
  // the lower one is stored. For r = 4, c0 = 2, H = 2 and kb = 8, columns 0-1 are such a run, 2-3
  // cross the diagonal and 4-7 lie above it.
  constexpr bool below_direct = !Upper;
  auto run = [&](idx k0, idx k1, bool direct) {
    for (idx k = k0; k < k1; ++k)
      for (int t = 0; t < H; ++t)
        out = put_a<T>(out, direct ? Cx<T>{P[t + k * ld].real, P[t + k * ld].imag}
                                   : mirrored<T, He>(Q[k + t * ld]));
  };
  run(0, k_below, below_direct);
  for (idx k = k_below; k < k_above; ++k)
    for (int t = 0; t < H; ++t) {
      const idx rr = r + t, cc = c0 + k;
      Cx<T> v;
      if (rr == cc) v = diagonal<T, He>(P[t + k * ld]);
      else if ((rr < cc) == Upper) v = {P[t + k * ld].real, P[t + k * ld].imag};
      else v = mirrored<T, He>(Q[k + t * ld]);
      out = put_a<T>(out, v);
    }
  run(k_above, kb, !below_direct);
  return out;
}

}  // namespace

template <class T, bool He, bool Upper, bool Aligned>
void cexpand(int mb, int kb, int r0, int c0, const T *P, const T *Q, int lda,
             real_t<T> *dst) {
  using R = real_t<T>;
  constexpr int h = CPanel<T>::mr;
  if (mb < 1 || kb < 1) return;
  const idx ld = lda, full = mb / h * h;
  for (idx i = 0; i < full; i += h)
    dst = strip<T, He, Upper, h>(kb, r0 + i, c0, P + i, Q + i * ld, ld, dst);
  if constexpr (!Aligned) {
    for (idx i = full; i < mb; ++i) {
      dst = strip<T, He, Upper, 1>(kb, r0 + i, c0, P + i, Q + i * ld, ld, dst);
      // An odd kb gets one zero pair, so that each leftover row fills c_row_elems() reals: 12 for
      // kb = 5.
      if (CPanel<T>::pad_rows && kb % 2) dst = put_a<T>(dst, {R(0), R(0)});
    }
  }
}

template <class T, bool He, bool Upper, bool Aligned>
void cexpand_scl(int kb, int n, int r0, int c0, const T *P, const T *Q, int lda,
                 real_t<T> *dst, const T *alpha) {
  if (kb < 1 || n < 1) return;
  const Cx<T> a{alpha->real, alpha->imag};
  const idx ld = lda;
  for (idx j = 0; j < n; ++j) {
    // Rows above the diagonal (k < kd), the diagonal, rows below it.
    const idx kd = c0 + j - r0;
    // With r0 = 2, c0 = 4, j = 1 and kb = 8, kd is 3: rows 0-2 lie above the diagonal and 4-7
    // below. If kd falls outside 0 .. kb-1, top equals bottom and no diagonal element is read.
    const idx top = clamp_to(kd, kb), bottom = clamp_to(kd + 1, kb);
    auto run = [&](idx k0, idx k1, bool direct) {
      for (idx k = k0; k < k1; ++k)
        dst = put_b<T>(dst, a, direct ? Cx<T>{P[k + j * ld].real, P[k + j * ld].imag}
                                      : mirrored<T, He>(Q[j + k * ld]));
    };
    run(0, top, Upper);
    if (top < bottom) dst = put_b<T>(dst, a, diagonal<T, He>(P[kd + j * ld]));
    run(bottom, kb, !Upper);
  }
}

#define QM_CEXPAND(T, He, Up, Al)                                                           \
  template void cexpand<T, He, Up, Al>(int, int, int, int, const T *, const T *, int,       \
                                       real_t<T> *);                              \
  template void cexpand_scl<T, He, Up, Al>(int, int, int, int, const T *, const T *, int,   \
                                           real_t<T> *, const T *);
#define QM_CEXPAND_ALL(T)                                                                    \
  QM_CEXPAND(T, false, false, false) QM_CEXPAND(T, false, false, true)                       \
  QM_CEXPAND(T, false, true, false) QM_CEXPAND(T, false, true, true)                         \
  QM_CEXPAND(T, true, false, false) QM_CEXPAND(T, true, false, true)                         \
  QM_CEXPAND(T, true, true, false) QM_CEXPAND(T, true, true, true)
QM_CEXPAND_ALL(zcomplex)
QM_CEXPAND_ALL(ccomplex)
#undef QM_CEXPAND_ALL
#undef QM_CEXPAND

}  // namespace qm::sse3
