/*
 * Merges a split work block into C through one shared loop, put, which gets its row range per
 * column from a callable. The whole-block and triangle entries differ only in that callable, so
 * arithmetic and addressing stay identical for every storage kind.
 */
#include "core/packed_put.h"

#include <algorithm>

#include "core/packed_kind.h"

namespace qm::core {

namespace {

// Rows lo..hi-1 of every column; the triangle's bounds come from `rows`.
template <class T, class Rows>
void put(int M, int N, const real_t<T> *W, T *C, int ldc, int ldinc, const T *alpha, const T *beta, Rows rows) {
  using R = real_t<T>;
  if (M <= 0 || N <= 0) return;
  const R ar = alpha->real, ai = alpha->imag, br = beta->real, bi = beta->imag;
  const bool b0 = br == 0 && bi == 0;
  const TVX_packkind_t kind = kind_of_ldinc(ldinc);
  // Widened before m * N, the distance in reals from the imaginary plane to the real one: 6 for a
  // 3 x 2 block.
  const idx m = M;
  const R *wim = W, *wre = W + m * N;
  for (idx c = 0; c < N; ++c) {
    const auto [lo, hi] = rows(c);
    // This addresses row 0, which PackLower may not store, so only rows from lo on are touched.
    // With ldc 4 and c = 2 the offset is 5, and row 2 lies at 7.
    T *col = C + pk_offset(kind, 0, c, ldc);
    for (idx r = lo; r < hi; ++r) {
      const R wr = wre[r + c * m], wi = wim[r + c * m];
      const R pr = ar * wr - ai * wi, pi = ai * wr + ar * wi;
      T &x = col[r];
      if (b0) {
        x.real = pr;
        x.imag = pi;
      } else {
        // Both old parts are read before either is written, since the new imaginary part needs the
        // old real one.
        const R xr = x.real, xi = x.imag;
        x.real = (br * xr - bi * xi) + pr;
        x.imag = (bi * xr + br * xi) + pi;
      }
    }
  }
}

struct Span {
  idx lo, hi;
};

}  // namespace

template <class T>
void pputblk_aX(int M, int N, const real_t<T> *W, T *C, int ldc, int ldinc, const T *alpha, const T *beta) {
  put(M, N, W, C, ldc, ldinc, alpha, beta, [M](idx) { return Span{0, M}; });
}

template <class T>
void pputblk_diag(int M, int N, const real_t<T> *W, CBLAS_UPLO UC, T *C, int ldc, int ldinc, const T *alpha,
                  const T *beta) {
  // For M = 3, column 1 covers rows 0..1 in the upper case and rows 1..2 in the lower one.
  if (UC == CblasUpper)
    put(M, N, W, C, ldc, ldinc, alpha, beta, [M](idx c) { return Span{0, std::min<idx>(c + 1, M)}; });
  else
    put(M, N, W, C, ldc, ldinc, alpha, beta, [M](idx c) { return Span{c, M}; });
}

template void pputblk_aX<ccomplex>(int, int, const float *, ccomplex *, int, int, const ccomplex *,
                                   const ccomplex *);
template void pputblk_aX<zcomplex>(int, int, const double *, zcomplex *, int, int, const zcomplex *,
                                   const zcomplex *);
template void pputblk_diag<ccomplex>(int, int, const float *, CBLAS_UPLO, ccomplex *, int, int, const ccomplex *,
                                     const ccomplex *);
template void pputblk_diag<zcomplex>(int, int, const double *, CBLAS_UPLO, zcomplex *, int, int, const zcomplex *,
                                     const zcomplex *);

}  // namespace qm::core
