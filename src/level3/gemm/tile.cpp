/*
 * Computes one tile of a GEMM product by copying the operands block by block into packed buffers
 * and running the kernels on the copies. tile_worker hands out a repack_dist, which tests the
 * operands once for the whole tile and passes on to the matching repack. There three nested loops
 * go over column panels, depth blocks and row blocks, reusing one pair of buffers throughout.
 */
#include "level3/gemm/tile.h"

#include <algorithm>

#include "common/unaligned.h"
#include "frame/error.h"
#include "kernels/contract.h"
#include "level3/blocking.h"
#include "level3/product_without_workspace.h"

namespace qm::l3 {
template <class T, bool TransA, bool TransB, bool Aligned>
void repack(int m, int n, int K, T alpha, const T *A, int lda, const T *B, int ldb, T beta, T *C,
            int ldc) {
  // K <= 0 returns here too, and C then stays as it is, without beta applied.
  if (m <= 0 || n <= 0 || K <= 0) return;
  const kernels::KernelSet<T> &ks = kernels::active_set<T>();
  PanelBuffer<T> buf(ks, m, K, n, {kGemmPath<T>, "buffer != NULL", __LINE__});
  if (!buf) {
    // Reported; the tile is still computed, only its rounding may differ.
    const idx la = lda, lb = ldb;
    product_without_workspace<T>(
        ks.kc, n, K, alpha, [&](idx i, idx k) { return ld(op_at(TransA, A, la, i, k)); },
        [&](idx k, idx j) { return ld(op_at(TransB, B, lb, k, j)); }, beta, C, ldc, all_rows(m));
    return;
  }
  // Tested once on the tile's origin; the loops add each block's own depth and height conditions.
  const bool c_ok = ks.c_aligned(C, ldc);
  const auto pack_a = ks.pack_a[TransA][Aligned];
  const auto pack_b = ks.pack_b[TransB][Aligned];
  const idx ldcx = ldc;

  for (idx j0 = 0; j0 < n; j0 += ks.nc) {
    const int nb = static_cast<int>(std::min<idx>(ks.nc, n - j0));
    for (idx k0 = 0; k0 < K; k0 += ks.kc) {
      const int kb = static_cast<int>(std::min<idx>(ks.kc, K - k0));
      // Packed once per depth block and read by every A block of the loop below. Alpha goes in
      // here, so the kernels are passed beta only.
      pack_b(kb, nb, op_at(TransB, B, ldb, k0, j0), ldb, buf.B, alpha);
      for (idx i0 = 0; i0 < m; i0 += ks.mc) {
        const int mb = static_cast<int>(std::min<idx>(ks.mc, m - i0));
        // With an mr of 8, say, a last block of 20 rows fails the height test (20 % 8 = 4) and
        // takes the unaligned_c kernels.
        const bool aligned_c = c_ok && kb % ks.k_unroll == 0 && mb % ks.mr == 0;
        pack_a(mb, kb, op_at(TransA, A, lda, i0, k0), lda, buf.A);
        // Later depth blocks add to what the k0 == 0 block left in C, so that block has to come
        // first.
        block_times_panel<T>(ks, aligned_c ? ks.aligned_c : ks.unaligned_c, k0 == 0, buf.A, buf.B,
                             C + i0 + j0 * ldcx, ldc, mb, nb, kb, beta);
      }
    }
  }
}

template <class T, bool TransA, bool TransB>
void repack_dist(int m, int n, int K, T alpha, const T *A, int lda, const T *B, int ldb, T beta,
                 T *C, int ldc) {
  if (kernels::active_set<T>().tile_aligned(TransA, TransB, m, n, A, lda, B, ldb))
    repack<T, TransA, TransB, true>(m, n, K, alpha, A, lda, B, ldb, beta, C, ldc);
  else
    repack<T, TransA, TransB, false>(m, n, K, alpha, A, lda, B, ldb, beta, C, ldc);
}

template <class T>
TileWorker<T> tile_worker(int TransA, int TransB) {
  static constexpr TileWorker<T> table[2][2] = {
      {repack_dist<T, false, false>, repack_dist<T, false, true>},
      {repack_dist<T, true, false>, repack_dist<T, true, true>}};
  // CblasConjTrans also selects the transposed entry, which is the same operation for real
  // elements.
  return table[TransA != CblasNoTrans][TransB != CblasNoTrans];
}

// The template bodies are in this source file, so the combinations other sources link to are
// instantiated here.
#define QM_TILE(T, TA, TB)                                                                    \
  template void repack<T, TA, TB, true>(int, int, int, T, const T *, int, const T *, int, T,  \
                                        T *, int);                                           \
  template void repack<T, TA, TB, false>(int, int, int, T, const T *, int, const T *, int, T, \
                                         T *, int);                                          \
  template void repack_dist<T, TA, TB>(int, int, int, T, const T *, int, const T *, int, T, T *, \
                                       int);
QM_TILE(float, false, false)
QM_TILE(float, false, true)
QM_TILE(float, true, false)
QM_TILE(float, true, true)
QM_TILE(double, false, false)
QM_TILE(double, false, true)
QM_TILE(double, true, false)
QM_TILE(double, true, true)
#undef QM_TILE
template TileWorker<float> tile_worker<float>(int, int);
template TileWorker<double> tile_worker<double>(int, int);

}  // namespace qm::l3
