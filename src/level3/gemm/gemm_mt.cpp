#include "level3/gemm/gemm_mt.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include <quelmor/level3.h>

#include "common/thread_limits.h"
#include "kernels/contract.h"
#include "level3/gemm/nocopy.h"
#include "level3/gemm/shared_panel.h"
#include "level3/blocking.h"
#include "level3/gemm/tile.h"
#include "matrix/ptscale.h"
#include "platform/work_queue.h"

namespace qm::l3 {
namespace {

template <class T>
struct Split;
template <>
struct Split<double> {
  static constexpr int first = 160, floor = 63;
};
template <>
struct Split<float> {
  static constexpr int first = 144, floor = 64;
};
// The complex drivers try the thresholds 160 down to 32.
template <>
struct Split<zcomplex> {
  static constexpr int first = 160, floor = 16;
};
template <>
struct Split<ccomplex> : Split<zcomplex> {};

// MT_tileSplit's counts are powers of two: on a thread count that is not
// one, its last doubling leaves a second wave of tiles to a few threads
// while the rest wait (16 tiles on 15 threads take two tile times). Then
// the grid of at most `threads` tiles with the smallest largest tile is
// taken instead, when its tile is smaller than the waves' work. Tile edges
// stay on register-block boundaries, so the results are the same bits.
template <class T>
TileGrid balanced_grid(int M, int N, int threads) {
  const TileGrid split = MT_tileSplit<T>(M, N, threads);
  const kernels::KernelSet<T> &ks = kernels::active_set<T>();
  auto tile_area = [&](int rows, int cols) {
    return static_cast<double>(tile_edge(M, rows, ks.mr)) *
           static_cast<double>(tile_edge(N, cols, ks.nr));
  };
  const int pieces = split.rows * split.cols;
  if (pieces <= threads) return split;
  TileGrid best = split;
  double best_cost = tile_area(split.rows, split.cols) * ((pieces + threads - 1) / threads);
  for (int rows = 1; rows <= threads; ++rows) {
    const int cols = threads / rows;
    const double cost = tile_area(rows, cols);
    if (cost < best_cost) best = {rows, cols}, best_cost = cost;
  }
  return best;
}

}  // namespace

template <class T>
TileGrid queued_grid(int M, int N, int threads) {
  const TileGrid one_each = balanced_grid<T>(M, N, threads);
  // Two tiles a thread need this much room (and small products must not
  // pay for the search below).
  const idx fit = static_cast<idx>(M / kQueuedMinEdge) * (N / kQueuedMinEdge);
  if (threads < 2 || fit < 2 * static_cast<idx>(threads)) return one_each;
  const kernels::KernelSet<T> &ks = kernels::active_set<T>();
  auto edges = [&](int rows, int cols) {
    return std::pair{tile_edge(M, rows, ks.mr), tile_edge(N, cols, ks.nr)};
  };
  // The work of the busiest thread on an idle machine per unit of depth:
  // its multiply-adds and its packing of A rows and B columns.
  auto cost = [&](int rows, int cols) {
    const auto [m, n] = edges(rows, cols);
    const int waves = (rows * cols + threads - 1) / threads;
    return (static_cast<double>(m) * static_cast<double>(n) + kPackCost * static_cast<double>(m + n)) * waves;
  };
  const double limit = cost(one_each.rows, one_each.cols) * (1 + kQueuedSlack);
  for (int waves = kQueuedWaves; waves > 1; --waves) {
    const int pieces = threads * waves;
    TileGrid best{};
    double best_cost = limit;
    for (int rows = 1; rows <= pieces; ++rows) {
      const int cols = pieces / rows;
      if (rows * cols != pieces) continue;
      const auto [m, n] = edges(rows, cols);
      if (m < kQueuedMinEdge || n < kQueuedMinEdge) continue;
      if (const double c = cost(rows, cols); c <= best_cost) best = {rows, cols}, best_cost = c;
    }
    if (best.rows * best.cols == pieces) return best;
  }
  return one_each;
}

template <class T>
TileGrid MT_tileSplit(int M, int N, int nthreads) {
  TileGrid g;
  int pm = M, pn = N, pieces = 1, t = Split<T>::first;
  while (pieces < nthreads) {
    int &part = pn < pm ? pm : pn;
    int &count = pn < pm ? g.rows : g.cols;
    if (part > t) {
      part /= 2, count *= 2, pieces *= 2;
      continue;
    }
    t -= 32;
    if (t < Split<T>::floor) break;
  }
  return g;
}

template <class T>
void gemm_mt(int TransA, int TransB, int M, int N, int K, T alpha, const T *A, int lda, const T *B,
             int ldb, T beta, T *C, int ldc, int nthreads) {
  if (M == 0 || N == 0) return;
  if (K == 0 || alpha == T(0)) {
    if (beta == T(1)) return;
    if (beta == T(0)) matrix::ptgezero<T>(M, N, C, ldc);
    else matrix::ptgescal<T>(M, N, beta, C, ldc);
    return;
  }
  // Every path below stores the product for beta = 0 without reading C,
  // so no sweep of C first (NaN or Inf there cannot reach the result).
  // The no-copy routines on the baseline; a wide set's own small path,
  // which gives its packed path's bits.
  if (takes_no_copy<T>(TransA, TransB, M, N, K)) {
    kernels::active_set<T>().small_gemm[TransA != CblasNoTrans][TransB != CblasNoTrans](
        M, N, K, alpha, A, lda, B, ldb, beta, C, ldc);
    return;
  }
  const bool ta = TransA != CblasNoTrans, tb = TransB != CblasNoTrans;
  const int threads = usable_threads(nthreads);
  if (const RowChunks rows = shared_panel_rows<T>(M, threads); rows.count > 0) {
    gemm_shared_panel<T>(ta, tb, M, N, K, alpha, A, lda, B, ldb, beta, C, ldc, threads, rows);
    return;
  }
  const TileWorker<T> worker = tile_worker<T>(TransA, TransB);
  // Tile edges fall on register-block boundaries, so a row or column is a
  // leftover of the kernels (and summed in their order) for every thread
  // count alike: the bits do not depend on the grid.
  const idx la = lda, lb = ldb, lc = ldc;
  run_queued_grid<T>(M, N, queued_grid<T>(M, N, threads), threads, [&](idx r0, idx c0, int m, int n) {
    worker(m, n, K, alpha, A + (ta ? r0 * la : r0), lda, B + (tb ? c0 : c0 * lb), ldb, beta,
           C + r0 + c0 * lc, ldc);
  });
}

template TileGrid queued_grid<float>(int, int, int);
template TileGrid queued_grid<double>(int, int, int);
template TileGrid MT_tileSplit<float>(int, int, int);
template TileGrid MT_tileSplit<double>(int, int, int);
template TileGrid MT_tileSplit<ccomplex>(int, int, int);
template TileGrid MT_tileSplit<zcomplex>(int, int, int);
template void gemm_mt<float>(int, int, int, int, int, float, const float *, int, const float *, int,
                             float, float *, int, int);
template void gemm_mt<double>(int, int, int, int, int, double, const double *, int, const double *,
                              int, double, double *, int, int);

}  // namespace qm::l3

QM_API void dgemmMT(const enum CBLAS_TRANSPOSE TransA, const enum CBLAS_TRANSPOSE TransB,
                    const int M, const int N, const int K, const double alpha, const double *A,
                    const int lda, const double *B, const int ldb, const double beta, double *C,
                    const int ldc, const int nthreads) {
  qm::l3::gemm_mt<double>(TransA, TransB, M, N, K, alpha, A, lda, B, ldb, beta, C, ldc, nthreads);
}

QM_API void sgemmMT(const enum CBLAS_TRANSPOSE TransA, const enum CBLAS_TRANSPOSE TransB,
                    const int M, const int N, const int K, const float alpha, const float *A,
                    const int lda, const float *B, const int ldb, const float beta, float *C,
                    const int ldc, const int nthreads) {
  qm::l3::gemm_mt<float>(TransA, TransB, M, N, K, alpha, A, lda, B, ldb, beta, C, ldc, nthreads);
}
