// Complex TRSM: the driver MRV_?trsm, its strips, the panel drivers and
// the block routines. A strip is solved in panels of the kernel set's
// trsm_panel (baseline: 64 double, 128 single complex) along the triangle;
// each panel's diagonal block goes to the block routine, then the solved values
// packed times -1 update the unsolved rest of the strip, up to the set's nr
// columns per kernel call. Alpha enters through the first panel only: its
// block routine and the Scale kernels of its update (beta = alpha).
#include "level3/complex_tri/ctri.h"

#include "common/thread_limits.h"
#include "kernels/sse3/complex/ctrsm_small.h"
#include "level3/complex/cgemm_mt.h"
#include "level3/complex_tri/cpanel_common.h"
#include "matrix/ptscale.h"

namespace qm::ctri {
namespace {

inline constexpr int kSmallMax = 15;

template <CCase C, bool Unit>
constexpr CCase with_unit() {
  return {C.left, C.upper, C.op, Unit};
}

// ?trsm_block_: blocks of 16 along the triangle (RLN: 4), chunks of 32 of
// the free dimension (RLN: 4). Each chunk after the first block takes the
// solved part in with one GEMM that also applies alpha, then its solver
// runs with 1.
template <class T, CCase C>
void trsm_block(int Diag, int M, int N, const T *alpha, const T *A, int lda, T *B, int ldb) {
  if (M < 1 || N < 1) return;
  constexpr bool rln = !C.left && !C.upper && C.op == kN;
  constexpr int BS = rln ? 4 : 16, CH = rln ? 4 : 32;
  const int n = C.left ? M : N, F = C.left ? N : M;
  const bool fwd = C.lower();
  const T m1{-1, 0}, one{1, 0};
  const int nblocks = (n + BS - 1) / BS;
  for (int blk = 0; blk < nblocks; ++blk) {
    const auto [s, b] = block_at(fwd, n, BS, blk);
    const int s0 = fwd ? 0 : s + b, ns = fwd ? s : n - s - b;
    for (int o0 = 0; o0 < F; o0 += CH) {
      const int oc = std::min(CH, F - o0);
      T c = *alpha;
      if (C.left) {
        T *piece = at(B, ldb, s, o0);
        if (blk > 0) {
          l3c::gemm_mt<T>(C.trans_a(), CblasNoTrans, b, oc, ns, &m1,
                          C.trans() ? at(A, lda, s0, s) : at(A, lda, s, s0), lda,
                          at(B, ldb, s0, o0), ldb, &c, piece, ldb, 1);
          c = one;
        }
        if (Diag == CblasUnit)
          ctrsm_small<T, with_unit<C, true>()>(b, oc, &c, at(A, lda, s, s), lda, piece, ldb);
        else
          ctrsm_small<T, with_unit<C, false>()>(b, oc, &c, at(A, lda, s, s), lda, piece, ldb);
      } else {
        T *piece = at(B, ldb, o0, s);
        if (blk > 0) {
          l3c::gemm_mt<T>(CblasNoTrans, C.trans_a(), oc, b, ns, &m1, at(B, ldb, o0, s0), ldb,
                          C.trans() ? at(A, lda, s, s0) : at(A, lda, s0, s), lda, &c, piece, ldb,
                          1);
          c = one;
        }
        if (Diag == CblasUnit)
          ctrsm_small<T, with_unit<C, true>()>(oc, b, &c, at(A, lda, s, s), lda, piece, ldb);
        else
          ctrsm_small<T, with_unit<C, false>()>(oc, b, &c, at(A, lda, s, s), lda, piece, ldb);
      }
    }
  }
}

// A panel driver on one strip (A the triangle of order K, B the strip,
// M x N), with its share of the strips' workspace. Aligned drivers take
// the aligned packers where their chooser made them safe (Left Forward
// reads A with the unaligned ones).
template <class T, CCase C, bool Al>
void trsm_panel(int Diag, int M, int N, int K, const T *A, int lda, T *B, int ldb,
                const T *alpha, R<T> *wa, R<T> *wb) {
  const kernels::ComplexKernelSet<T> &ks = kernels::active_complex_set<T>();
  const int P = ks.trsm_panel;
  const bool fwd = C.lower();
  const T m1{-1, 0};
  T a = *alpha;
  const int npanels = (K + P - 1) / P;
  for (int p = 0; p < npanels; ++p, a = T{1, 0}) {
    const auto [k0, h] = block_at(fwd, K, P, p);
    const bool first = p == 0;
    if (C.left) {
      trsm_block<T, C>(Diag, h, N, &a, at(A, lda, k0, k0), lda, at(B, ldb, k0, 0), ldb);
      const int lo = fwd ? k0 + h : 0, hi = fwd ? M : k0;  // rows still to update
      if (lo >= hi) continue;
      ks.pack_b[0][Al](h, N, at(B, ldb, k0, 0), ldb, wb, &m1);
      const int nrow = (hi - lo + P - 1) / P;
      for (int r = 0; r < nrow; ++r) {
        // Forward from lo down; backward in blocks ending at hi, hi - P, ...
        const Span rb = fwd ? Span{lo + r * P, std::min(P, hi - lo - r * P)} : block_at(false, hi, P, r);
        const T *blk = C.trans() ? at(A, lda, k0, rb.s) : at(A, lda, rb.s, k0);
        ks.pack_a[C.op][Al && !fwd](rb.b, h, blk, lda, wa);
        kernel_cols(ks, wa, wb, at(B, ldb, rb.s, 0), ldb, rb.b, N, h, first, &a);
      }
    } else {
      trsm_block<T, C>(Diag, M, h, &a, at(A, lda, k0, k0), lda, at(B, ldb, 0, k0), ldb);
      const int j0 = fwd ? k0 + h : 0, cnt = fwd ? N - j0 : k0;  // columns still to update
      if (cnt <= 0) continue;
      const T *op = C.trans() ? at(A, lda, j0, k0) : at(A, lda, k0, j0);
      ks.pack_b[C.op][Al](h, cnt, op, lda, wb, &m1);
      for (int i0 = 0; i0 < M; i0 += P) {
        const int g = std::min(P, M - i0);
        ks.pack_a[0][Al](g, h, at(B, ldb, i0, k0), ldb, wa);
        kernel_cols(ks, wa, wb, at(B, ldb, i0, j0), ldb, g, cnt, h, first, &a);
      }
    }
  }
}

// ?trsm_{Left,Right}_{Forward,Backward}_dist: the Aligned driver when
// both operands sit on 16 bytes and the rows fill whole strips.
template <class T, CCase C>
void trsm_dist(int Diag, int M, int N, int K, const T *A, int lda, T *B, int ldb, const T *alpha,
               R<T> *wa, R<T> *wb) {
  const bool al = C.left ? driver_aligned(A, lda, B, ldb, M, N, false)
                         : driver_aligned(B, ldb, A, lda, M, N, false);
  if (al)
    trsm_panel<T, C, true>(Diag, M, N, K, A, lda, B, ldb, alpha, wa, wb);
  else
    trsm_panel<T, C, false>(Diag, M, N, K, A, lda, B, ldb, alpha, wa, wb);
}

template <class T>
constexpr const char *kPath = sizeof(T) == 16 ? "BLAS/Tuned/Packed Level 3/ztrsm"
                                              : "BLAS/Tuned/Packed Level 3/ctrsm";

}  // namespace

template <class T>
void trsm_mt(int Side, int Uplo, int TransA, int Diag, int M, int N, const T *alpha, const T *A,
             int lda, T *B, int ldb, int nthreads) {
  if (M == 0 || N == 0) return;
  const T al = *alpha;
  if (al.real == 0 && al.imag == 0) return matrix::ptgezero<T>(M, N, B, ldb);
  // Only CblasUpper is upper, only CblasUnit unit, on every path.
  const bool upper = Uplo == CblasUpper;
  if (M <= kSmallMax && N <= kSmallMax) {
    with_ccase(Side, upper, TransA, Diag == CblasUnit, [&]<CCase C>() {
      ctrsm_small<T, C>(M, N, &al, A, lda, B, ldb);
    });
    return;
  }
  const bool left = Side == CblasLeft;
  const int D = left ? N : M;
  const tri::StripSplit sp = tri::strip_layout(D, usable_threads(nthreads));
  const tri::StripTask<T, const T *> task{&al, A, lda, B, ldb, left ? M : N, Diag, TransA, D, sp.w};
  const kernels::ComplexKernelSet<T> &ks = kernels::active_complex_set<T>();
  const StripSpace<T> ws(ks, sp.p, left ? sp.w : N, ks.trsm_panel);
  if (!ws) return report_internal({kPath<T>, "workspace != NULL", __LINE__});
  // The unit flag plays no part in a strip body (Diag travels in the task).
  with_ccase(Side, upper, TransA, false, [&]<CCase C>() {
    tri::run_strips(left, sp.p, task, [&](T *Bk, int width, std::size_t k) {
      const int m = left ? task.K : width, n = left ? width : task.K;
      trsm_dist<T, C>(task.Diag, m, n, task.K, task.A, task.lda, Bk, task.ldb, task.alpha,
                      ws.a(k), ws.b(k));
    });
  });
}

template void trsm_mt<ccomplex>(int, int, int, int, int, int, const ccomplex *, const ccomplex *,
                                int, ccomplex *, int, int);
template void trsm_mt<zcomplex>(int, int, int, int, int, int, const zcomplex *, const zcomplex *,
                                int, zcomplex *, int, int);

}  // namespace qm::ctri
