// The parallel SYMM driver: trivial cases, one worker call for a small
// product, else the GEMM tile grid on the work queue with the caller
// computing the last tile.
#include <quelmor/frame.h>

#include "common/thread_limits.h"
#include "level3/blocking.h"
#include "level3/symm/symm_tile.h"
#include "matrix/ptscale.h"

namespace qm::l3 {

template <class T>
void symm_mt(int Side, int Uplo, int M, int N, T alpha, const T *A, int lda, const T *B, int ldb,
             T beta, T *C, int ldc, int nthreads) {
  if (M == 0 || N == 0) return;
  if (alpha == T(0)) {
    if (beta == T(1)) return;
    if (beta == T(0)) matrix::ptgezero<T>(M, N, C, ldc);
    else matrix::ptgescal<T>(M, N, beta, C, ldc);
    return;
  }
  // The workers store the product for beta = 0 without reading C.
  const SymmWorker<T> worker = symm_worker<T>(Side, Uplo);
  const bool left = Side == CblasLeft;
  const int K = left ? M : N;
  if (M <= 31 && N <= 31) {
    worker(M, N, K, 0, alpha, A, A, lda, B, ldb, beta, C, ldc);
    return;
  }
  const idx la = lda, lb = ldb, lc = ldc;
  run_tile_grid<T>(M, N, usable_threads(nthreads), [=](idx i0, idx j0, int m, int n) {
    if (left)
      worker(m, n, K, static_cast<int>(i0), alpha, A + i0, A + i0 * la, lda, B + j0 * lb, ldb,
             beta, C + i0 + j0 * lc, ldc);
    else
      worker(m, n, K, static_cast<int>(j0), alpha, A + j0 * la, A + j0, lda, B + i0, ldb, beta,
             C + i0 + j0 * lc, ldc);
  });
}

template void symm_mt<float>(int, int, int, int, float, const float *, int, const float *, int,
                             float, float *, int, int);
template void symm_mt<double>(int, int, int, int, double, const double *, int, const double *, int,
                              double, double *, int, int);

}  // namespace qm::l3

void ssymmMT(int Side, int Uplo, int M, int N, float alpha, const float *A, int lda, const float *B,
             int ldb, float beta, float *C, int ldc) {
  qm::l3::symm_mt<float>(Side, Uplo, M, N, alpha, A, lda, B, ldb, beta, C, ldc, MORVA_NTHREADS());
}
void dsymmMT(int Side, int Uplo, int M, int N, double alpha, const double *A, int lda,
             const double *B, int ldb, double beta, double *C, int ldc) {
  qm::l3::symm_mt<double>(Side, Uplo, M, N, alpha, A, lda, B, ldb, beta, C, ldc, MORVA_NTHREADS());
}
