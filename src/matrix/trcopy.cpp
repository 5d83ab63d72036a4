#include "matrix/trcopy.h"

namespace qm::matrix {

using enum Tri;

template <Tri Src, Tri Dst, bool Conj, bool Unit, class T>
void trcopy(int N, const T *A, int lda, T *W) {
  const idx n = N, ld = lda;
  // Element (i, j) of the destination triangle, read from the source one.
  auto src = [=](idx i, idx j) {
    T v = Src == Dst ? A[i + j * ld] : A[j + i * ld];
    if constexpr (Conj) v.imag = -v.imag;
    return v;
  };
  for (idx j = 0; j < n; ++j) {
    T *w = W + j * n;
    for (idx i = 0; i < j; ++i) w[i] = Dst == U ? src(i, j) : T{0, 0};
    w[j] = Unit ? T{1, 0} : src(j, j);
    for (idx i = j + 1; i < n; ++i) w[i] = Dst == L ? src(i, j) : T{0, 0};
  }
}

template <Tri Src, class T>
void sycopy(int N, const T *A, int lda, T *W) {
  const idx n = N, ld = lda;
  for (idx j = 0; j < n; ++j)
    for (idx i = 0; i < n; ++i) {
      const bool stored = Src == L ? i >= j : i <= j;
      W[i + j * n] = stored ? A[i + j * ld] : A[j + i * ld];
    }
}

// Every named member: the 16 flag combinations per precision.
template <class T, Tri Src, Tri Dst>
struct TrcopyQuad {
  static constexpr void (*fns[])(int, const T *, int, T *) = {
      &trcopy<Src, Dst, false, false, T>, &trcopy<Src, Dst, false, true, T>,
      &trcopy<Src, Dst, true, false, T>, &trcopy<Src, Dst, true, true, T>};
};
template struct TrcopyQuad<ccomplex, L, L>;
template struct TrcopyQuad<ccomplex, L, U>;
template struct TrcopyQuad<ccomplex, U, L>;
template struct TrcopyQuad<ccomplex, U, U>;
template struct TrcopyQuad<zcomplex, L, L>;
template struct TrcopyQuad<zcomplex, L, U>;
template struct TrcopyQuad<zcomplex, U, L>;
template struct TrcopyQuad<zcomplex, U, U>;

template void sycopy<L, ccomplex>(int, const ccomplex *, int, ccomplex *);
template void sycopy<U, ccomplex>(int, const ccomplex *, int, ccomplex *);
template void sycopy<L, zcomplex>(int, const zcomplex *, int, zcomplex *);
template void sycopy<U, zcomplex>(int, const zcomplex *, int, zcomplex *);

}  // namespace qm::matrix
