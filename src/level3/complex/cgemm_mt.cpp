#include "level3/complex/cgemm_mt.h"

#include "common/scalar_class.h"
#include "common/thread_limits.h"
#include "kernels/complex_contract.h"
#include "level3/complex/ops.h"
#include "level3/complex/ctile.h"
#include "level3/complex/tile_grid.h"
#include "matrix/ptscale.h"

namespace qm::l3c {

template <class T>
void gemm_mt(int TransA, int TransB, int M, int N, int K, const T *alpha_p, const T *A, int lda,
             const T *B, int ldb, const T *beta_p, T *C, int ldc, int nthreads) {
  if (M == 0 || N == 0) return;
  const T alpha = *alpha_p, beta = *beta_p;
  if (is_zero(alpha) || K == 0) {
    if (is_one(beta)) return;
    if (is_zero(beta)) matrix::ptgezero<T>(M, N, C, ldc);
    else matrix::ptgescal<T>(M, N, &beta, C, ldc);
    return;
  }
  // A zero beta goes down as it is: the kernels and the small products
  // then store the product without reading C, so whatever C held (NaN
  // included) does not reach the result.
  // The no-copy loops on the baseline; a wide set's own small path, which
  // gives its tile workers' bits.
  constexpr int small = kernels::kComplexSmallMax;
  if (M <= small && N <= small && K <= small) {
    kernels::active_complex_set<T>().small_gemm[op_index(TransA)][op_index(TransB)](
        M, N, K, &alpha, A, lda, B, ldb, &beta, C, ldc);
    return;
  }
  const bool ta = TransA != CblasNoTrans, tb = TransB != CblasNoTrans;
  const idx la = lda, lb = ldb, lc = ldc;
  run_tile_grid<T>(M, N, usable_threads(nthreads), [=](idx i0, idx j0, int m, int n) {
    gemm_repack_dist<T>(TransA, TransB, m, n, K, &alpha, ta ? A + i0 * la : A + i0, lda,
                        tb ? B + j0 : B + j0 * lb, ldb, &beta, C + i0 + j0 * lc, ldc);
  });
}

template void gemm_mt<ccomplex>(int, int, int, int, int, const ccomplex *, const ccomplex *, int,
                                const ccomplex *, int, const ccomplex *, ccomplex *, int, int);
template void gemm_mt<zcomplex>(int, int, int, int, int, const zcomplex *, const zcomplex *, int,
                                const zcomplex *, int, const zcomplex *, zcomplex *, int, int);

}  // namespace qm::l3c
