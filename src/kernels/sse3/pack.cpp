/*
 * Copies blocks of A and B into contiguous panels, reading either operand as stored or transposed;
 * Tran changes only the index arithmetic, so the panel layout is the same both ways. Whole groups
 * come first, interleaved at each k, then leftover rows or columns one at a time. With Aligned
 * set, those leftovers are not packed at all. Only B is multiplied by the scale s. Both packers
 * return the position where the next panel data would go.
 */
#include "kernels/sse3/pack.h"

#include "common/unaligned.h"

namespace qm::sse3 {

template <class T, bool Tran, bool Aligned>
T *pack_a(int mb, int kb, const T *A, int lda, T *panel) {
  if (mb < 1 || kb < 1) return panel;
  const idx lda_ = lda;
  // Sources may hold elements at any 4-byte boundary.
  auto at = [&](idx i, idx k) { return ld(Tran ? A + k + i * lda_ : A + i + k * lda_); };
  T *p = panel;
  // For mb = 7, full is 4: rows 0 to 3 are interleaved, and rows 4, 5 and 6 follow singly.
  const int full = mb / 4 * 4;
  for (idx t = 0; t < full; t += 4)
    for (idx k = 0; k < kb; ++k, p += 4)
      for (int r = 0; r < 4; ++r) p[r] = at(t + r, k);
  if constexpr (!Aligned) {
    // The step comes from Panel rather than kb, so the returned pointer also counts any padding.
    const idx stride = Panel<T>::a_row_stride(kb);
    for (idx r = full; r < mb; ++r, p += stride) {
      for (idx k = 0; k < kb; ++k) p[k] = at(r, k);
      // The double pad is written as zero; the float pad slots stay as they were.
      if constexpr (sizeof(T) == sizeof(double))
        if (kb % 2) p[kb] = T(0);
    }
  }
  return p;
}

template <class T, bool Tran, bool Aligned>
T *pack_b(int kb, int n, const T *B, int ldb, T *panel, T s) {
  if (n < 1 || kb < 1) return panel;
  constexpr int nr = Panel<T>::nr, dup = Panel<T>::dup;
  const idx ldb_ = ldb;
  auto at = [&](idx k, idx j) { return ld(Tran ? B + j + k * ldb_ : B + k + j * ldb_); };
  T *p = panel;
  const int full = n / nr * nr;
  for (idx g = 0; g < full; g += nr)
    for (idx k = 0; k < kb; ++k)
      for (int c = 0; c < nr; ++c) {
        const T v = s * at(k, g + c);
        // Each scaled value fills dup neighbouring slots; dup = 2 would give v0 v0 v1 v1 for two
        // columns.
        for (int d = 0; d < dup; ++d) *p++ = v;
      }
  if constexpr (!Aligned) {
    for (idx j = full; j < n; ++j) {
      for (idx k = 0; k < kb; ++k) {
        const T v = s * at(k, j);
        for (int d = 0; d < dup; ++d) *p++ = v;
      }
      if (kb % 2) {
        // The product keeps the sign and special values of s: a negative s gives -0, an infinite
        // one NaN.
        const T pad = s * T(0);
        for (int d = 0; d < dup; ++d) *p++ = pad;
      }
    }
  }
  return p;
}

// Function types for the instantiations below; they must match the templates' signatures exactly.
template <class T>
using PackA = T *(int, int, const T *, int, T *);
template <class T>
using PackB = T *(int, int, const T *, int, T *, T);
template PackA<float> pack_a<float, false, true>;
template PackA<float> pack_a<float, true, true>;
template PackA<float> pack_a<float, false, false>;
template PackA<float> pack_a<float, true, false>;
template PackB<float> pack_b<float, false, true>;
template PackB<float> pack_b<float, true, true>;
template PackB<float> pack_b<float, false, false>;
template PackB<float> pack_b<float, true, false>;
template PackA<double> pack_a<double, false, true>;
template PackA<double> pack_a<double, true, true>;
template PackA<double> pack_a<double, false, false>;
template PackA<double> pack_a<double, true, false>;
template PackB<double> pack_b<double, false, true>;
template PackB<double> pack_b<double, true, true>;
template PackB<double> pack_b<double, false, false>;
template PackB<double> pack_b<double, true, false>;

}  // namespace qm::sse3
