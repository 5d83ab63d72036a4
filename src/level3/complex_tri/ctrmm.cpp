// Complex TRMM: the driver MRV_?trmm, its strips, the panel drivers and
// the block routines. A strip walks the triangle in diagonal blocks of the
// kernel set's trmm_panel (baseline: 64 double, 128 single complex), in the
// order that keeps every value still needed unchanged: the part of the
// strip a diagonal block feeds is packed times alpha before the block
// routine replaces it, and the off-diagonal products are added up to the
// set's nr columns per kernel call.
#include "common/thread_limits.h"
#include "kernels/sse3/complex/ctrmm_leaf.h"
#include "level3/complex/cgemm_mt.h"
#include "level3/complex_tri/cpanel_common.h"
#include "level3/complex_tri/ctri.h"
#include "matrix/ptscale.h"

namespace qm::ctri {
namespace {

// A split dimension below kSerialBelow runs as one leaf, unless the
// triangle is longer than kSerialOrderMax: then the strips' panel drivers
// run the bulk of it on the packed kernels (only rounding changes).
inline constexpr int kSerialBelow = 25, kSerialOrderMax = 128, kTrmmBlock = 16;

template <CCase C, bool Unit>
constexpr CCase with_unit() {
  return {C.left, C.upper, C.op, Unit};
}

// ?trmm_block_: diagonal blocks of 16 along the triangle; each first adds
// its rows (Left) or columns (Right), still unchanged, into the blocks
// already finished with one GEMM, then its leaf forms its own share.
template <class T, CCase C>
void trmm_block(int Diag, int M, int N, const T *alpha, const T *A, int lda, T *B, int ldb) {
  const int n = C.left ? M : N, F = C.left ? N : M;
  if (n < 1) return;
  const bool fwd = !C.lower();
  const T one{1, 0};
  const int nblocks = (n + kTrmmBlock - 1) / kTrmmBlock;
  for (int blk = 0; blk < nblocks; ++blk) {
    const auto [s, b] = block_at(fwd, n, kTrmmBlock, blk);
    const int f0 = fwd ? 0 : s + b, fn = fwd ? s : n - s - b;  // finished range
    if (fn > 0) {
      if (C.left)
        l3c::gemm_mt<T>(C.trans_a(), CblasNoTrans, fn, F, b, alpha,
                        C.trans() ? at(A, lda, s, f0) : at(A, lda, f0, s), lda, at(B, ldb, s, 0),
                        ldb, &one, at(B, ldb, f0, 0), ldb, 1);
      else
        l3c::gemm_mt<T>(CblasNoTrans, C.trans_a(), F, fn, b, alpha, at(B, ldb, 0, s), ldb,
                        C.trans() ? at(A, lda, f0, s) : at(A, lda, s, f0), lda, &one,
                        at(B, ldb, 0, f0), ldb, 1);
    }
    T *piece = C.left ? at(B, ldb, s, 0) : at(B, ldb, 0, s);
    const int m = C.left ? b : M, nn = C.left ? N : b;
    if (Diag == CblasUnit)
      ctrmm_leaf<T, with_unit<C, true>()>(m, nn, alpha, at(A, lda, s, s), lda, piece, ldb);
    else
      ctrmm_leaf<T, with_unit<C, false>()>(m, nn, alpha, at(A, lda, s, s), lda, piece, ldb);
  }
}

// A panel driver on one strip: T the triangle of order K, S the strip
// (M x N). The Left drivers pack op(A) blocks (aligned when the chooser
// allows) and alpha times the strip's rows; the Right ones pack the
// strip's columns unaligned and alpha times a piece of op(T).
template <class T, CCase C, bool Al>
void trmm_panel(int Diag, int M, int N, int K, const T *alpha, const T *A, int lda, T *S,
                int lds, R<T> *wa, R<T> *wb) {
  const kernels::ComplexKernelSet<T> &ks = kernels::active_complex_set<T>();
  const int P = ks.trmm_panel;
  const bool fwd = !C.lower();
  const int nblocks = (K + P - 1) / P;
  for (int blk = 0; blk < nblocks; ++blk) {
    const auto [i0, kb] = block_at(fwd, K, P, blk);
    const int e = i0 + kb;
    // The finished range this block feeds: before it going forward, after it backward.
    const int f0 = fwd ? 0 : e, fn = fwd ? i0 : K - e;
    if (C.left) {
      if (fn > 0) ks.pack_b[0][Al](kb, N, at(S, lds, i0, 0), lds, wb, alpha);
      trmm_block<T, C>(Diag, kb, N, alpha, at(A, lda, i0, i0), lda, at(S, lds, i0, 0), lds);
      for (int j = f0; j < f0 + fn; j += P) {
        const int mb = std::min(P, f0 + fn - j);
        const T *src = C.trans() ? at(A, lda, i0, j) : at(A, lda, j, i0);
        ks.pack_a[C.op][Al](mb, kb, src, lda, wa);
        kernel_cols(ks, wa, wb, at(S, lds, j, 0), lds, mb, N, kb, false, alpha);
      }
    } else {
      if (fn > 0) {
        const T *src = C.trans() ? at(A, lda, f0, i0) : at(A, lda, i0, f0);
        ks.pack_b[C.op][Al && fwd](kb, fn, src, lda, wb, alpha);
        for (int r = 0; r < M; r += P) {
          const int mb = std::min(P, M - r);
          ks.pack_a[0][0](mb, kb, at(S, lds, r, i0), lds, wa);
          kernel_cols(ks, wa, wb, at(S, lds, r, f0), lds, mb, fn, kb, false, alpha);
        }
      }
      trmm_block<T, C>(Diag, M, kb, alpha, at(A, lda, i0, i0), lda, at(S, lds, 0, i0), lds);
    }
  }
}

// ?trmm_{Left,Right}_{Forward,Backward}: the Aligned driver when both
// operands of the panel form sit on 16 bytes and the shape fills strips.
template <class T, CCase C>
void trmm_entry(int Diag, int M, int N, int K, const T *alpha, const T *A, int lda, T *S,
                int lds, R<T> *wa, R<T> *wb) {
  const bool al = C.left ? driver_aligned<T>(A, lda, S, lds, M, N, true)
                         : driver_aligned<T>(S, lds, A, lda, M, N, true);
  if (al)
    trmm_panel<T, C, true>(Diag, M, N, K, alpha, A, lda, S, lds, wa, wb);
  else
    trmm_panel<T, C, false>(Diag, M, N, K, alpha, A, lda, S, lds, wa, wb);
}

template <class T>
constexpr const char *kPath = sizeof(T) == 16 ? "BLAS/Tuned/Packed Level 3/ztrmm"
                                              : "BLAS/Tuned/Packed Level 3/ctrmm";

}  // namespace

template <class T>
void trmm_mt(int Side, int Uplo, int TransA, int Diag, int M, int N, const T *alpha, const T *A,
             int lda, T *B, int ldb, int nthreads) {
  if (M == 0 || N == 0) return;
  const T al = *alpha;
  if (al.real == 0 && al.imag == 0) return matrix::ptgezero<T>(M, N, B, ldb);
  const bool left = Side == CblasLeft;
  // Only CblasLower is lower and only CblasNonUnit non-unit, on every path
  // (the block routines below test for CblasUnit).
  const bool upper = Uplo != CblasLower;
  const int diag = Diag == CblasNonUnit ? CblasNonUnit : CblasUnit;
  if ((left ? N : M) < kSerialBelow && (left ? M : N) <= kSerialOrderMax) {
    with_ccase(Side, upper, TransA, diag == CblasUnit, [&]<CCase C>() {
      ctrmm_leaf<T, C>(M, N, &al, A, lda, B, ldb);
    });
    return;
  }
  const int D = left ? N : M;
  const tri::StripSplit sp = tri::strip_layout(D, usable_threads(nthreads));
  const tri::StripTask<T, const T *> task{&al, A, lda, B, ldb, left ? M : N, diag, TransA, D, sp.w};
  const kernels::ComplexKernelSet<T> &ks = kernels::active_complex_set<T>();
  const StripSpace<T> ws(ks, sp.p, left ? sp.w : N, ks.trmm_panel);
  if (!ws) return report_internal({kPath<T>, "workspace != NULL", __LINE__});
  with_ccase(Side, upper, TransA, false, [&]<CCase C>() {
    tri::run_strips(left, sp.p, task, [&](T *Bk, int width, std::size_t k) {
      const int m = left ? task.K : width, n = left ? width : task.K;
      trmm_entry<T, C>(task.Diag, m, n, task.K, task.alpha, task.A, task.lda, Bk, task.ldb,
                       ws.a(k), ws.b(k));
    });
  });
}

template void trmm_mt<ccomplex>(int, int, int, int, int, int, const ccomplex *, const ccomplex *,
                                int, ccomplex *, int, int);
template void trmm_mt<zcomplex>(int, int, int, int, int, int, const zcomplex *, const zcomplex *,
                                int, zcomplex *, int, int);

}  // namespace qm::ctri
