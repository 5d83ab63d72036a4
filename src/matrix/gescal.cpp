/*
 * Zeroes or scales column-major matrices through two real loops, zero_cols and scale_cols, which
 * see a complex matrix as a real one with twice the rows. gescal classifies beta once and picks
 * the path; the general complex product needs its own loop because there the two parts mix.
 */
#include "matrix/gescal.h"

#include <cstring>

namespace qm::matrix {

template <class R>
void zero_cols(idx m, idx n, R *c, idx ldc) {
  if (m <= 0 || n <= 0) return;
  // Without a gap between columns the block is one run of m*n elements. Otherwise rows m to ldc-1
  // are not part of the matrix and must stay untouched.
  if (ldc == m) {
    std::memset(c, 0, static_cast<std::size_t>(m * n) * sizeof(R));
    return;
  }
  for (idx j = 0; j < n; ++j) std::memset(c + j * ldc, 0, static_cast<std::size_t>(m) * sizeof(R));
}

// Multiplies even when beta is zero, so a NaN in C stays NaN here; zero_cols is the way to clear
// it.
template <class R>
void scale_cols(idx m, idx n, R beta, R *c, idx ldc) {
  if (m <= 0 || n <= 0) return;
  for (idx j = 0; j < n; ++j) {
    R *col = c + j * ldc;
    for (idx i = 0; i < m; ++i) col[i] = beta * col[i];
  }
}

template <class T>
void gezero(int M, int N, T *C, int ldc) {
  // Being an idx, w widens M and ldc before the product. A complex 3 x N matrix with ldc 5 becomes
  // a real 6 x N one with ldc 10.
  constexpr idx w = is_cplx<T> ? 2 : 1;
  zero_cols(w * M, idx{N}, reals(C), w * ldc);
}

template <class T>
void gescal_bX(int M, int N, Scal<T> beta, T *C, int ldc) {
  const T b = load(beta);
  if constexpr (!is_cplx<T>) {
    scale_cols(idx{M}, idx{N}, b, C, idx{ldc});
  } else {
    if (M <= 0 || N <= 0) return;
    const auto br = b.real, bi = b.imag;
    for (idx j = 0; j < N; ++j) {
      T *col = C + j * idx{ldc};
      for (idx i = 0; i < M; ++i) {
        // Both parts are read before either is stored, since each result needs both: 1+2i times
        // 3+4i gives 3-8 = -5 and 6+4 = 10.
        const auto cr = col[i].real, ci = col[i].imag;
        col[i].real = cr * br - ci * bi;
        col[i].imag = ci * br + cr * bi;
      }
    }
  }
}

template <class T>
void gescal_bXi0(int M, int N, Scal<T> beta, T *C, int ldc) {
  const real_t<T> br = beta->real;
  scale_cols(2 * idx{M}, idx{N}, br, reals(C), 2 * idx{ldc});
}

template <class T>
void gescal_b0(int M, int N, Scal<T>, T *C, int ldc) {
  gezero(M, N, C, ldc);
}

template <class T>
void gescal(int M, int N, Scal<T> beta, T *C, int ldc) {
  const T b = load(beta);
  switch (classify(b)) {
    case Sc::Zero:
      return gezero(M, N, C, ldc);
    case Sc::One:
      return;
    case Sc::Real:
      // For beta 2+0i and an element inf+1i this gives inf+2i; the general product would add inf*0
      // and turn the imaginary part into NaN.
      if constexpr (is_cplx<T>) return gescal_bXi0<T>(M, N, &b, C, ldc);
      [[fallthrough]];
    case Sc::Gen:
      if constexpr (is_cplx<T>)
        return gescal_bX<T>(M, N, &b, C, ldc);
      else
        return gescal_bX<T>(M, N, b, C, ldc);
  }
}

template <class T>
void vzero(int N, T *X, int incX) {
  if (N <= 0) return;
  if (incX == 1) {
    std::memset(X, 0, static_cast<std::size_t>(N) * sizeof(T));
    return;
  }
  // X is the first element visited whatever the sign of incX, so a negative step walks to lower
  // addresses.
  for (idx k = 0; k < N; ++k) X[k * incX] = T{0, 0};
}

template void zero_cols<float>(idx, idx, float *, idx);
template void zero_cols<double>(idx, idx, double *, idx);
template void scale_cols<float>(idx, idx, float, float *, idx);
template void scale_cols<double>(idx, idx, double, double *, idx);

template void gezero<float>(int, int, float *, int);
template void gezero<double>(int, int, double *, int);
template void gezero<ccomplex>(int, int, ccomplex *, int);
template void gezero<zcomplex>(int, int, zcomplex *, int);

template void gescal<float>(int, int, float, float *, int);
template void gescal<double>(int, int, double, double *, int);
template void gescal<ccomplex>(int, int, const ccomplex *, ccomplex *, int);
template void gescal<zcomplex>(int, int, const zcomplex *, zcomplex *, int);

template void gescal_bX<float>(int, int, float, float *, int);
template void gescal_bX<double>(int, int, double, double *, int);
template void gescal_bX<ccomplex>(int, int, const ccomplex *, ccomplex *, int);
template void gescal_bX<zcomplex>(int, int, const zcomplex *, zcomplex *, int);

template void gescal_bXi0<ccomplex>(int, int, const ccomplex *, ccomplex *, int);
template void gescal_bXi0<zcomplex>(int, int, const zcomplex *, zcomplex *, int);
template void gescal_b0<ccomplex>(int, int, const ccomplex *, ccomplex *, int);
template void gescal_b0<zcomplex>(int, int, const zcomplex *, zcomplex *, int);

template void vzero<ccomplex>(int, ccomplex *, int);
template void vzero<zcomplex>(int, zcomplex *, int);

}  // namespace qm::matrix
