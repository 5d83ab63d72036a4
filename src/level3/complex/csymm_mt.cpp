/*
 * Settles the cases that need no product, then splits C into tiles and hands each one to a SYMM or
 * HEMM worker. The Left or Right worker is chosen once, and the order of S follows from the same
 * choice. Each tile gets its own part of C and the matching part of B, but the full depth of S.
 */
#include "level3/complex/csymm_mt.h"

#include "common/scalar_class.h"
#include "common/thread_limits.h"
#include "level3/complex/csymm_tile.h"
#include "level3/complex/tile_grid.h"
#include "matrix/ptscale.h"

namespace qm::l3c {

template <class T, bool He>
void symm_mt(int Side, int Uplo, int M, int N, const T *alpha_p, const T *A, int lda, const T *B,
             int ldb, const T *beta_p, T *C, int ldc, int nthreads) {
  if (M == 0 || N == 0) return;
  const T alpha = *alpha_p, beta = *beta_p;
  // Neither A nor B is read here. A zero beta clears C instead of multiplying it, because 0 times
  // NaN is still NaN.
  if (is_zero(alpha)) {
    if (is_one(beta)) return;
    if (is_zero(beta)) matrix::ptgezero<T>(M, N, C, ldc);
    else matrix::ptgescal<T>(M, N, &beta, C, ldc);
    return;
  }
  // A zero beta goes down as it is: the tiles store the product without
  // reading C, so no NaN or Inf of the old C survives.
  const bool left = Side == CblasLeft;
  const SymmTileWorker<T> worker = left ? symm_pack_dist<T, He, true> : symm_pack_dist<T, He, false>;
  const int order = left ? M : N;
  nthreads = usable_threads(nthreads);
  if (M <= 5 && N <= 5) {
    worker(Uplo, M, N, order, 0, &alpha, A, A, lda, B, ldb, &beta, C, ldc);
    return;
  }
  const idx la = lda, lb = ldb, lc = ldc;
  // Left with i0 = 4, j0 = 8 and lda = 10 passes A + 4 and A + 40, the elements (4, 0) and (0, 4).
  // B starts at row 0 of column 8, because a row of S meets a whole column of B.
  run_tile_grid<T>(M, N, nthreads, [=](idx i0, idx j0, int m, int n) {
    T *c = C + i0 + j0 * lc;
    if (left)
      worker(Uplo, m, n, order, static_cast<int>(i0), &alpha, A + i0, A + i0 * la, lda, B + j0 * lb,
             ldb, &beta, c, ldc);
    else
      worker(Uplo, m, n, order, static_cast<int>(j0), &alpha, A + j0 * la, A + j0, lda, B + i0,
             ldb, &beta, c, ldc);
  });
}

#define QM_SYMM_MT(T, He)                                                                     \
  template void symm_mt<T, He>(int, int, int, int, const T *, const T *, int, const T *, int, \
                               const T *, T *, int, int);
QM_SYMM_MT(ccomplex, false)
QM_SYMM_MT(ccomplex, true)
QM_SYMM_MT(zcomplex, false)
QM_SYMM_MT(zcomplex, true)
#undef QM_SYMM_MT

}  // namespace qm::l3c
