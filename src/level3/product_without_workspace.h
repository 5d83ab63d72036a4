// The way out of the real packed tile workers (GEMM, SYMM, the triangles
// of SYRK and SYR2K) when their work buffer is refused: the same update of
// their block of C, element by element from the caller's arrays, with no
// workspace at all, so a reported failure still leaves the right result.
//
// It follows the packed arithmetic as far as a scalar loop can: alpha
// times op(B) rounded first (the packers fold it into the B panel), the
// depth in the kernel set's k-blocks, each block's products summed from
// zero in increasing k and added to C once, beta applied with the first
// block (beta 0 never reads C). Kernels that fuse their multiply-adds or
// split their sums round differently, so the result agrees with the
// packed one within rounding (exactly on small-integer data).
#pragma once

#include <algorithm>
#include <utility>

#include "common/defs.h"
#include "common/unaligned.h"

namespace qm::l3 {

// For every column j < n and every row i in rows(j) = [first, last):
//   C(i, j) = beta*C(i, j) + sum over k < K of l(i, k) * (alpha*r(k, j)),
// in k-blocks of kc. l and r read the operands (through ld(): elements may
// sit at any 4-byte boundary); C is read and written the same way.
template <class T, class L, class R, class Rows>
void product_without_workspace(int kc, int n, int K, T alpha, L l, R r, T beta, T *C, idx ldc,
                               Rows rows) {
  constexpr idx kChunk = 64;  // rows summed side by side
  T sum[kChunk];
  for (idx j = 0; j < n; ++j) {
    const auto [first, last] = rows(j);
    for (idx i0 = first; i0 < last; i0 += kChunk) {
      const idx i1 = std::min<idx>(last, i0 + kChunk);
      for (idx k0 = 0; k0 < K; k0 += kc) {
        const idx k1 = std::min<idx>(K, k0 + kc);
        std::fill(sum, sum + (i1 - i0), T(0));
        for (idx k = k0; k < k1; ++k) {
          const T b = alpha * r(k, j);
          for (idx i = i0; i < i1; ++i) sum[i - i0] += l(i, k) * b;
        }
        for (idx i = i0; i < i1; ++i) {
          T *c = C + i + j * ldc;
          const T s = sum[i - i0];
          if (k0 > 0) st(c, ld(c) + s);
          else st(c, beta == T(0) ? s : beta * ld(c) + s);
        }
      }
    }
  }
}

// Every row of an m-row block.
inline auto all_rows(idx m) {
  return [m](idx) { return std::pair<idx, idx>{0, m}; };
}

}  // namespace qm::l3
