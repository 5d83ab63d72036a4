/*
 * Multiplies one tile of a complex GEMM by copying pieces of op(A) and op(B) into contiguous
 * panels and running small kernels over them. gemm_repack_dist picks the packer variant from the
 * alignment of A and B, and gemm_repack does the work. Transposition is settled while packing, so
 * the kernel calls are the same for every TransA and TransB. Both panels are overwritten as the
 * loops advance, so each must be packed before the kernel calls that read it.
 */
#include "level3/complex/ctile.h"

#include <algorithm>

#include "frame/error.h"
#include "kernels/complex_contract.h"
#include "level3/complex/cnocopy.h"
#include "level3/complex/k_blocks.h"
#include "level3/complex/ops.h"
#include "level3/complex/workspace.h"

namespace qm::l3c {
namespace {

template <class T>
constexpr const char *kPath = sizeof(T) == sizeof(zcomplex)
                                  ? "BLAS/Tuned/Packed Level 3/zgemm_repack"
                                  : "BLAS/Tuned/Packed Level 3/cgemm_repack";

}  // namespace

template <class T, bool Aligned>
void gemm_repack(int TransA, int TransB, int m, int n, int K, const T *alpha, const T *A, int lda,
                 const T *B, int ldb, const T *beta, T *C, int ldc) {
  // A depth below 1 also leaves C untouched, beta included, so a caller that wants beta*C for K =
  // 0 has to apply it itself.
  if (m < 1 || n < 1 || K < 1) return;
  const kernels::ComplexKernelSet<T> &ks = kernels::active_complex_set<T>();
  TileBuffer<T> buf(ks, m, n, K);
  if (!buf) {
    // Reported; a callback that returns still gets the product.
    report_internal({kPath<T>, "buffer != NULL", __LINE__});
    no_copy_for<T>(TransA, TransB)(m, n, K, alpha, A, lda, B, ldb, beta, C, ldc);
    return;
  }
  const int opa = op_index(TransA), opb = op_index(TransB);
  const auto pack_a = ks.pack_a[opa][Aligned];
  const auto pack_b = ks.pack_b[opb][Aligned];
  const bool c_ok = ks.c_aligned(C, ldc);
  const idx la = lda, lb = ldb, lc = ldc, b = kernels::row_block(ks);
  const KBlocks ks_k(ks, K);
  // These give the address of an element of op(A) or op(B). With lda = 10, row 2 at depth 5 is A +
  // 52 untransposed and A + 25 transposed. Conjugation changes values, not addresses, so it is
  // left to the packer chosen by opa or opb.
  auto a_at = [&](idx i, idx k) { return opa == 0 ? A + i + k * la : A + k + i * la; };
  auto b_at = [&](idx k, idx j) { return opb == 0 ? B + k + j * lb : B + j + k * lb; };

  for (idx j0 = 0; j0 < n; j0 += ks.nc) {
    const int nb = static_cast<int>(std::min<idx>(ks.nc, n - j0));
    for (idx kk = 0; kk < K; kk += ks_k.len(kk)) {
      const int kb = ks_k.len(kk);
      const idx col = ks.b_col_elems(kb);
      pack_b(kb, nb, b_at(kk, j0), ldb, buf.b, alpha);
      for (idx ii = 0; ii < m; ii += b) {
        const int mb = static_cast<int>(std::min<idx>(b, m - ii));
        // C's alignment is judged apart from that of A and B, so aligned packers can be paired
        // with unaligned kernels and the other way round.
        const bool aligned = c_ok && kb % ks.k_unroll == 0 && mb % ks.mr == 0;
        const kernels::CKernelPair<T> &kp = aligned ? ks.aligned_c : ks.unaligned_c;
        pack_a(mb, kb, a_at(ii, kk), lda, buf.a);
        T *Cc = C + ii + j0 * lc;
        for (int j = 0; j < nb; j += ks.nr, Cc += ks.nr * lc) {
          const int w = std::min(ks.nr, nb - j);
          // Later k-blocks add to what the first one stored, so the block at kk = 0 has to run
          // first within each column panel.
          if (kk == 0) kp.scale(buf.a, buf.b + j * col, Cc, ldc, mb, w, kb, beta);
          else kp.plain(buf.a, buf.b + j * col, Cc, ldc, mb, w, kb);
        }
      }
    }
  }
}

template <class T>
void gemm_repack_dist(int TransA, int TransB, int m, int n, int K, const T *alpha, const T *A,
                      int lda, const T *B, int ldb, const T *beta, T *C, int ldc) {
  if (kernels::active_complex_set<T>().gemm_tile_aligned(m, n, A, lda, B, ldb))
    gemm_repack<T, true>(TransA, TransB, m, n, K, alpha, A, lda, B, ldb, beta, C, ldc);
  else
    gemm_repack<T, false>(TransA, TransB, m, n, K, alpha, A, lda, B, ldb, beta, C, ldc);
}

#define QM_CTILE(T)                                                                           \
  template void gemm_repack<T, true>(int, int, int, int, int, const T *, const T *, int,      \
                                     const T *, int, const T *, T *, int);                    \
  template void gemm_repack<T, false>(int, int, int, int, int, const T *, const T *, int,     \
                                      const T *, int, const T *, T *, int);                   \
  template void gemm_repack_dist<T>(int, int, int, int, int, const T *, const T *, int,       \
                                    const T *, int, const T *, T *, int);
QM_CTILE(ccomplex)
QM_CTILE(zcomplex)
#undef QM_CTILE

}  // namespace qm::l3c
