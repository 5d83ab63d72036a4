// The parallel SYMM driver: trivial cases, one worker call for a small
// product, else the GEMM tile grid on the work queue with the caller
// computing the last tile.
#include <algorithm>

#include <quelmor/frame.h>

#include "common/thread_limits.h"
#include "kernels/contract.h"
#include "level3/gemm/gemm_mt.h"
#include "level3/symm/symm_tile.h"
#include "matrix/ptscale.h"
#include "platform/work_queue.h"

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
  // Whatever C held (NaN included) must not reach the result.
  if (beta == T(0)) matrix::ptgezero<T>(M, N, C, ldc);
  const SymmWorker<T> worker = symm_worker<T>(Side, Uplo);
  const bool left = Side == CblasLeft;
  const int K = left ? M : N;
  if (M <= 31 && N <= 31) {
    worker(M, N, K, 0, alpha, A, A, lda, B, ldb, beta, C, ldc);
    return;
  }
  const TileGrid grid = MT_tileSplit<T>(M, N, usable_threads(nthreads));
  // Tile edges on register-block boundaries, as in GEMM: the bits do not
  // depend on the grid.
  const kernels::KernelSet<T> &ks = kernels::active_set<T>();
  auto edge = [](idx len, int parts, int block) {
    const idx even = (len + parts - 1) / parts;
    return (even + block - 1) / block * block;
  };
  const idx cm = edge(M, grid.rows, ks.mr), cn = edge(N, grid.cols, ks.nr);
  const idx la = lda, lb = ldb, lc = ldc;

  struct Tile {
    int m, n, off;
    const T *dir, *tr, *b;
    T *c;
  };
  auto tile = [&](int i, int j) {
    const idx i0 = i * cm, j0 = j * cn;
    const int m = static_cast<int>(std::max<idx>(0, std::min(cm, M - i0)));
    const int n = static_cast<int>(std::max<idx>(0, std::min(cn, N - j0)));
    if (left) return Tile{m, n, static_cast<int>(i0), A + i0, A + i0 * la, B + j0 * lb, C + i0 + j0 * lc};
    return Tile{m, n, static_cast<int>(j0), A + j0 * la, A + j0, B + i0, C + i0 + j0 * lc};
  };
  auto run = [=](const Tile &t) {
    worker(t.m, t.n, K, t.off, alpha, t.dir, t.tr, lda, t.b, ldb, beta, t.c, ldc);
  };
  int last_i = -1, last_j = -1;
  for (int j = 0; j < grid.cols; ++j)
    for (int i = 0; i < grid.rows; ++i) {
      const Tile t = tile(i, j);
      if (t.m > 0 && t.n > 0) last_i = i, last_j = j;
    }
  platform::TaskGroup *group = platform::group_create();
  for (int j = 0; j < grid.cols; ++j)
    for (int i = 0; i < grid.rows; ++i) {
      const Tile t = tile(i, j);
      if (t.m <= 0 || t.n <= 0 || (i == last_i && j == last_j)) continue;
      platform::group_async(group, [=] { run(t); });
    }
  if (last_i >= 0) run(tile(last_i, last_j));
  platform::group_wait(group);
  platform::group_release(group);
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
