// What the complex TRSM and TRMM panel drivers share: the strips' one
// workspace (per strip an A area for a kRightRows*kb x kb block and a B
// area of kb values per column, taken before any strip starts so a refusal
// leaves B untouched), the Aligned-driver test of the choosers and the kernel
// calls of up to the set's nr columns with their Aligned / Unaligned
// choice.
#pragma once

#include <algorithm>

#include "common/align.h"
#include "frame/error.h"
#include "kernels/complex_contract.h"
#include "level3/tri/scalar.h"
#include "level3/tri/strip.h"
#include "platform/workspace.h"

namespace qm::ctri {

template <class T>
using R = real_t<T>;

// A Right update's rows per chunk, in panels: a strip of up to this many
// reads its row of op(A) once per panel (order 2048 on 15 threads, strips
// of 140 rows: ztrsm and ztrmm Right 5-10% faster than with one panel).
// The rows of a chunk take the same kernel calls in any chunk.
inline constexpr int kRightRows = 2;

template <class T>
struct StripSpace {
  const kernels::ComplexKernelSet<T> &ks;
  idx a_span = 0, per = 0;
  platform::Aligned<R<T>> mem;
  // p strips whose panels (of order P at most) have n columns (the
  // strip's, or A's order).
  StripSpace(const kernels::ComplexKernelSet<T> &set, int p, int n, int P) : ks(set) {
    constexpr idx q = 16 / sizeof(R<T>);
    a_span = (ks.a_panel_elems(kRightRows * P, P) + q - 1) / q * q;
    per = a_span + (ks.b_col_elems(P) * n + q - 1) / q * q;
    // One strip's space in large pages (ztrmm at 600 and 1024 on one
    // thread a few percent faster); many strips' not: each large page is
    // zeroed whole at its first touch, also where a strip leaves its B
    // area unused, and the strips' threads wait on the pages they share
    // (ztrmm Right at 1024 on 15 threads took half as long again, measured).
    const std::size_t n_elems = static_cast<std::size_t>(per) * static_cast<std::size_t>(p);
    mem = p == 1 ? platform::ws_aligned_large<R<T>>(n_elems, 16)
                 : platform::ws_aligned<R<T>>(n_elems, 16);
  }
  ~StripSpace() { platform::ws_free(mem.raw); }
  StripSpace(const StripSpace &) = delete;
  StripSpace &operator=(const StripSpace &) = delete;
  explicit operator bool() const { return bool(mem); }
  R<T> *a(std::size_t k) const { return mem.data + static_cast<idx>(k) * per; }
  R<T> *b(std::size_t k) const { return a(k) + a_span; }
};

// The choosers' test for the Aligned driver; single complex also needs
// even leading dimensions, rows in fours and (TRMM) an even N.
template <class T>
bool driver_aligned(const T *X, int ldx, const T *Y, int ldy, int M, int N, bool need_even_n) {
  if (!aligned16(X) || !aligned16(Y)) return false;
  if constexpr (sizeof(T) == 16) return M % 2 == 0;
  else return ldx % 2 == 0 && ldy % 2 == 0 && M % 4 == 0 && (!need_even_n || N % 2 == 0);
}

// C(0:m, 0:n) += Apanel * B, or beta*C + ... with scale, for the n packed
// columns of B from Bc, in calls of at most the set's nr columns; the
// aligned kernel wherever C, m and the depth allow it (both give the same
// bits).
template <class T>
void kernel_cols(const kernels::ComplexKernelSet<T> &ks, const R<T> *Ap, const R<T> *Bc, T *C,
                 int ldc, int m, int n, int k, bool scale, const T *beta) {
  const bool al = ks.c_aligned(C, ldc) && k % ks.k_unroll == 0 && m % ks.mr == 0;
  const kernels::CKernelPair<T> &kp = al ? ks.aligned_c : ks.unaligned_c;
  const idx ce = ks.b_col_elems(k);
  for (int j = 0; j < n; j += ks.nr) {
    const int w = std::min(ks.nr, n - j);
    T *c = C + static_cast<idx>(j) * ldc;
    if (scale)
      kp.scale(Ap, Bc + j * ce, c, ldc, m, w, k, beta);
    else
      kp.plain(Ap, Bc + j * ce, c, ldc, m, w, k);
  }
}

using tri::at;
using tri::PanelAt;
using tri::panel_at;

}  // namespace qm::ctri
