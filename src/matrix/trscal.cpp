/*
 * Scales a trapezoid in place, one column at a time. for_trapezoid turns Uplo, M and N into a row
 * range per column, and trscal and hescal pass it the work to do on that range.
 */
#include "matrix/trscal.h"

#include <quelmor/types.h>

namespace qm::matrix {

namespace {

// Calls f(j, first, last, diag) for every column j holding part of the
// trapezoid: rows first..last inclusive, diag the row of its diagonal element.
template <class F>
void for_trapezoid(int uplo, idx m, idx n, F f) {
  if (uplo == CblasLower) {
    const idx cols = m < n ? m : n;
    for (idx j = 0; j < cols; ++j) f(j, j, m - 1, j);
  } else {
    for (idx j = 0; j < n; ++j) {
      // The diagonal is aligned to the bottom-right corner. For M = 2 and N = 4, d is j - 2:
      // columns 0 and 1 are skipped, column 2 holds row 0 and column 3 holds rows 0 and 1.
      const idx d = j + m - n;
      if (d >= 0) f(j, idx{0}, d, d);
    }
  }
}

template <class T>
T times(const T &b, const T &c) {
  if constexpr (is_cplx<T>)
    return T{b.real * c.real - b.imag * c.imag, c.imag * b.real + c.real * b.imag};
  else
    return b * c;
}

}  // namespace

template <class T>
void trscal(int Uplo, int M, int N, Scal<T> beta, T *C, int ldc) {
  const T b = load(beta);
  const Sc cls = classify(b);
  if (cls == Sc::One) return;
  for_trapezoid(Uplo, M, N, [&](idx j, idx first, idx last, idx) {
    T *col = C + j * idx{ldc};
    // Zero is stored, not multiplied in, so a NaN or infinity already in C does not survive.
    if (cls == Sc::Zero)
      for (idx i = first; i <= last; ++i) col[i] = T{};
    else
      for (idx i = first; i <= last; ++i) col[i] = times(b, col[i]);
  });
}

template <class T>
void hescal(int Uplo, int M, int N, real_t<T> beta, T *C, int ldc) {
  using R = real_t<T>;
  if (beta == R(1)) return;
  const bool zero = beta == R(0);
  for_trapezoid(Uplo, M, N, [&](idx j, idx first, idx last, idx diag) {
    T *col = C + j * idx{ldc};
    for (idx i = first; i <= last; ++i) {
      if (zero) {
        col[i] = T{0, 0};
      } else if (i == diag) {
        // The diagonal of a Hermitian matrix is real, so its imaginary part is set to zero and not
        // scaled.
        col[i].real = col[i].real * beta;
        col[i].imag = R(0);
      } else {
        col[i].real = col[i].real * beta;
        col[i].imag = col[i].imag * beta;
      }
    }
  });
}

template void trscal<float>(int, int, int, float, float *, int);
template void trscal<double>(int, int, int, double, double *, int);
template void trscal<ccomplex>(int, int, int, const ccomplex *, ccomplex *, int);
template void trscal<zcomplex>(int, int, int, const zcomplex *, zcomplex *, int);
template void hescal<ccomplex>(int, int, int, float, ccomplex *, int);
template void hescal<zcomplex>(int, int, int, double, zcomplex *, int);

}  // namespace qm::matrix
