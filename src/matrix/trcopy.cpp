/*
 * Expands one triangle of a column-major complex matrix into a full N x N work matrix, either as a
 * triangle padded with zeros or as a symmetric matrix. A keeps its own leading dimension while W
 * is packed, so element (i, j) of W sits at i + j * N. The choices are template parameters,
 * settled at compile time, and the instantiations at the end provide the code that the names in
 * the header refer to.
 */
#include "matrix/trcopy.h"

namespace qm::matrix {

using enum Tri;

// Writes W column by column in three pieces: above the diagonal, the diagonal, below it. With Src
// L, Dst U, Conj and N = 2, column 0 gets conj(A[0]) and 0, and column 1 gets conj(A[1]) in row 0,
// read from row 1 of column 0 in A.
template <Tri Src, Tri Dst, bool Conj, bool Unit, class T>
void trcopy(int N, const T *A, int lda, T *W) {
  const idx n = N, ld = lda;
  // Element (i, j) of the destination triangle, read from the source one.
  auto src = [=](idx i, idx j) {
    T v = Src == Dst ? A[i + j * ld] : A[j + i * ld];
    // Diagonal elements pass through here too, so Conj also negates their imaginary parts.
    if constexpr (Conj) v.imag = -v.imag;
    return v;
  };
  for (idx j = 0; j < n; ++j) {
    T *w = W + j * n;
    // src is called only inside the destination triangle, which maps to the Src triangle of A. The
    // other triangle of A is therefore never read and may hold anything.
    for (idx i = 0; i < j; ++i) w[i] = Dst == U ? src(i, j) : T{0, 0};
    w[j] = Unit ? T{1, 0} : src(j, j);
    for (idx i = j + 1; i < n; ++i) w[i] = Dst == L ? src(i, j) : T{0, 0};
  }
}

// Mirrors without conjugation, so a Hermitian matrix does not come out Hermitian.
template <Tri Src, class T>
void sycopy(int N, const T *A, int lda, T *W) {
  const idx n = N, ld = lda;
  for (idx j = 0; j < n; ++j)
    for (idx i = 0; i < n; ++i) {
      // The diagonal passes either test and is read in place. For Src L and N = 2, element (0, 1)
      // fails i >= j, so W[2] is taken from A[1], the stored element (1, 0).
      const bool stored = Src == L ? i >= j : i <= j;
      W[i + j * n] = stored ? A[i + j * ld] : A[j + i * ld];
    }
}

// Every named member: the 16 flag combinations per precision.
template decltype(trcopy<L, L, false, false, ccomplex>) trcopy<L, L, false, false, ccomplex>;
// decltype supplies the function type, which saves repeating the parameter list on each line.
template decltype(trcopy<L, L, false, true, ccomplex>) trcopy<L, L, false, true, ccomplex>;
template decltype(trcopy<L, L, true, false, ccomplex>) trcopy<L, L, true, false, ccomplex>;
template decltype(trcopy<L, L, true, true, ccomplex>) trcopy<L, L, true, true, ccomplex>;
template decltype(trcopy<L, U, false, false, ccomplex>) trcopy<L, U, false, false, ccomplex>;
template decltype(trcopy<L, U, false, true, ccomplex>) trcopy<L, U, false, true, ccomplex>;
template decltype(trcopy<L, U, true, false, ccomplex>) trcopy<L, U, true, false, ccomplex>;
template decltype(trcopy<L, U, true, true, ccomplex>) trcopy<L, U, true, true, ccomplex>;
template decltype(trcopy<U, L, false, false, ccomplex>) trcopy<U, L, false, false, ccomplex>;
template decltype(trcopy<U, L, false, true, ccomplex>) trcopy<U, L, false, true, ccomplex>;
template decltype(trcopy<U, L, true, false, ccomplex>) trcopy<U, L, true, false, ccomplex>;
template decltype(trcopy<U, L, true, true, ccomplex>) trcopy<U, L, true, true, ccomplex>;
template decltype(trcopy<U, U, false, false, ccomplex>) trcopy<U, U, false, false, ccomplex>;
template decltype(trcopy<U, U, false, true, ccomplex>) trcopy<U, U, false, true, ccomplex>;
template decltype(trcopy<U, U, true, false, ccomplex>) trcopy<U, U, true, false, ccomplex>;
template decltype(trcopy<U, U, true, true, ccomplex>) trcopy<U, U, true, true, ccomplex>;
template decltype(trcopy<L, L, false, false, zcomplex>) trcopy<L, L, false, false, zcomplex>;
template decltype(trcopy<L, L, false, true, zcomplex>) trcopy<L, L, false, true, zcomplex>;
template decltype(trcopy<L, L, true, false, zcomplex>) trcopy<L, L, true, false, zcomplex>;
template decltype(trcopy<L, L, true, true, zcomplex>) trcopy<L, L, true, true, zcomplex>;
template decltype(trcopy<L, U, false, false, zcomplex>) trcopy<L, U, false, false, zcomplex>;
template decltype(trcopy<L, U, false, true, zcomplex>) trcopy<L, U, false, true, zcomplex>;
template decltype(trcopy<L, U, true, false, zcomplex>) trcopy<L, U, true, false, zcomplex>;
template decltype(trcopy<L, U, true, true, zcomplex>) trcopy<L, U, true, true, zcomplex>;
template decltype(trcopy<U, L, false, false, zcomplex>) trcopy<U, L, false, false, zcomplex>;
template decltype(trcopy<U, L, false, true, zcomplex>) trcopy<U, L, false, true, zcomplex>;
template decltype(trcopy<U, L, true, false, zcomplex>) trcopy<U, L, true, false, zcomplex>;
template decltype(trcopy<U, L, true, true, zcomplex>) trcopy<U, L, true, true, zcomplex>;
template decltype(trcopy<U, U, false, false, zcomplex>) trcopy<U, U, false, false, zcomplex>;
template decltype(trcopy<U, U, false, true, zcomplex>) trcopy<U, U, false, true, zcomplex>;
template decltype(trcopy<U, U, true, false, zcomplex>) trcopy<U, U, true, false, zcomplex>;
template decltype(trcopy<U, U, true, true, zcomplex>) trcopy<U, U, true, true, zcomplex>;

// The template bodies live here and the header only declares them, so a new type or flag
// combination needs its own instantiation to link.
template void sycopy<L, ccomplex>(int, const ccomplex *, int, ccomplex *);
template void sycopy<U, ccomplex>(int, const ccomplex *, int, ccomplex *);
template void sycopy<L, zcomplex>(int, const zcomplex *, int, zcomplex *);
template void sycopy<U, zcomplex>(int, const zcomplex *, int, zcomplex *);

}  // namespace qm::matrix
