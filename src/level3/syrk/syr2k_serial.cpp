// The serial method of SYR2K (see rank_update.h).
#include <algorithm>

#include "common/unaligned.h"
#include "frame/error.h"
#include "level3/gemm/gemm_mt.h"
#include "level3/syrk/rank_update.h"
#include "level3/syrk/tri_worker.h"
#include "platform/workspace.h"
#include "simd/sse3.h"

namespace qm::l3 {
namespace {

template <class T>
constexpr const char *kPath =
    sizeof(T) == sizeof(double) ? "BLAS/Tuned/Packed Level 3/dsyr2k" : "BLAS/Tuned/Packed Level 3/ssyr2k";

// Columns per block when W is formed a block at a time: the fewest
// blocks the work limit allows (each block repacks the whole of L and R),
// in multiples of kBlockCols, which is also the width tried when that
// fails. Block edges on those multiples keep every register block where
// the full W has it, so the bits are the same on every kernel set.
constexpr int kBlockCols = 256;

// L x L elements of Q (L = vector lanes), rows of q at q + l*ldq, as L
// columns at o, ldo apart: turned in registers.
template <class T>
void turn_block(const T *q, idx ldq, T *o, idx ldo) {
  using S = simd::Simd<simd::Sse3, T>;
  typename S::V r[S::L];
  for (int l = 0; l < S::L; ++l) r[l] = S::loadu(q + l * ldq);
  if constexpr (S::L == 4) {
    S::transpose(r);
  } else {
    const typename S::V lo = S::unpacklo(r[0], r[1]), hi = S::unpackhi(r[0], r[1]);
    r[0] = lo, r[1] = hi;
  }
  for (int l = 0; l < S::L; ++l) S::store(o + l * ldo, r[l]);
}

// C(i, j) = (C(i, j)*beta + W(i, j)) + W(j, i) over the triangle's elements
// of columns j0 .. j1-1; beta 0 never reads C. C may hold its elements at
// any 4-byte boundary: read and written through ld/st. W(i, j) =
// P[(i - pr) + (j - pc)*ldp] and W(j, i) = Q[(j - qr) + (i - qc)*ldq].
// Tiles of kRows x kCols, so the transposed reads of Q stay within a few
// pages; each tile of Q is first turned into a column-major block on the
// stack, a vector's square at a time in registers (element by element, the
// copy was a third of the pass in single at 600), so the element loop runs
// down contiguous columns of C, P and that block and the compiler can take
// it a vector at a time (the same operations per element). The tile's lines
// of C, which the GEMM has pushed out of the caches, are asked for before
// that turn, which then hides their wait (asking a tile or two ahead, as
// much or slower, measured).
template <class T>
void combine_columns(bool up, idx n, idx j0, idx j1, T beta, T *C, idx ldc, const T *P, idx pr,
                     idx pc, idx ldp, const T *Q, idx qr, idx qc, idx ldq) {
  constexpr idx kCols = 32, kRows = 64, U = simd::Simd<simd::Sse3, T>::L, kLine = 64 / sizeof(T);
  alignas(64) T qt[kRows * kCols];
  for (idx jb = j0; jb < j1; jb += kCols) {
    const idx je = std::min(j1, jb + kCols), w = je - jb;
    // Rows of the triangle in these columns: 0 .. je-1 (upper) or jb .. n-1 (lower).
    const idx iend = up ? je : n;
    for (idx ib = up ? 0 : jb; ib < iend; ib += kRows) {
      const idx ie = std::min(iend, ib + kRows);
      for (idx j = jb; j < je; ++j)
        for (idx r = ib; r < ie; r += kLine) __builtin_prefetch(C + r + j * ldc, 1);
      idx i = ib;
      for (; i + U <= ie; i += U) {
        const T *q = Q + (jb - qr) + (i - qc) * ldq;
        T *o = qt + (i - ib);
        idx j = 0;
        for (; j + U <= w; j += U) turn_block(q + j, ldq, o + j * kRows, kRows);
        for (; j < w; ++j)
          for (idx u = 0; u < U; ++u) o[u + j * kRows] = q[u * ldq + j];
      }
      for (; i < ie; ++i) {
        const T *q = Q + (jb - qr) + (i - qc) * ldq;
        for (idx j = 0; j < w; ++j) qt[(i - ib) + j * kRows] = q[j];
      }
      for (idx j = jb; j < je; ++j) {
        const idx lo = std::max(ib, up ? idx{0} : j), hi = std::min(ie, up ? j + 1 : n);
        T *c = C + lo + j * ldc;
        const T *p = P + (lo - pr) + (j - pc) * ldp, *t = qt + (lo - ib) + (j - jb) * kRows;
        if (beta == T(0))
          for (idx r = 0; r < hi - lo; ++r) st(c + r, p[r] + t[r]);
        else
          for (idx r = 0; r < hi - lo; ++r) st(c + r, (ld(c + r) * beta + p[r]) + t[r]);
      }
    }
  }
}

}  // namespace

template <class T>
void syr2k_serial(int Uplo, int Trans, int N, int K, T alpha, const T *A, int lda, const T *B,
                  int ldb, T beta, T *C, int ldc, int nthreads, std::size_t full_limit) {
  const bool up = Uplo == CblasUpper, tr = Trans != CblasNoTrans;
  const int ta = tr ? CblasTrans : CblasNoTrans, tb = tr ? CblasNoTrans : CblasTrans;
  const idx n = N, la = lda, lb = ldb, lc = ldc;
  // Rows (i) or columns (j) r0.. of op(A) and op(B)^T.
  auto rows_a = [&](idx r0) { return A + (tr ? r0 * la : r0); };
  auto rows_b = [&](idx r0) { return B + (tr ? r0 * lb : r0); };

  const std::size_t full = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
  if (full <= full_limit / sizeof(T)) {
    if (T *W = static_cast<T *>(platform::ws_malloc(full * sizeof(T)))) {
      gemm_mt<T>(ta, tb, N, N, K, alpha, A, lda, B, ldb, T(0), W, N, nthreads);
      combine_columns<T>(up, n, 0, n, beta, C, lc, W, 0, 0, n, W, 0, 0, n);
      platform::ws_free(W);
      return;
    }
  }
  // A block of columns j0..j1-1 of the triangle with its rows r0..r1-1:
  // P(i, j) = W(i, j) and Q(j, i) = W(j, i), each formed as W would be.
  const std::size_t per_col = 2 * static_cast<std::size_t>(n) * sizeof(T);
  const idx fit = static_cast<idx>(full_limit / per_col) / kBlockCols * kBlockCols;
  idx bw = std::min<idx>(n, std::max<idx>(kBlockCols, fit));
  T *P = static_cast<T *>(platform::ws_malloc(per_col * static_cast<std::size_t>(bw)));
  if (P == nullptr && bw > kBlockCols) {
    bw = std::min<idx>(n, kBlockCols);
    P = static_cast<T *>(platform::ws_malloc(per_col * static_cast<std::size_t>(bw)));
  }
  if (P == nullptr) {
    // Reported; the two products go straight onto the triangle instead, as
    // the parallel method's passes add them (only rounding differs).
    report_internal({kPath<T>, "work != NULL", __LINE__});
    tri_worker<T>(Uplo, Trans)(N, K, alpha, A, lda, B, ldb, beta, C, ldc);
    tri_worker<T>(Uplo, Trans)(N, K, alpha, B, ldb, A, lda, T(1), C, ldc);
    return;
  }
  T *Q = P + n * bw;
  for (idx j0 = 0; j0 < n; j0 += bw) {
    const idx j1 = std::min<idx>(n, j0 + bw), w = j1 - j0;
    const idx r0 = up ? 0 : j0, r1 = up ? j1 : n, h = r1 - r0;
    const int hi = static_cast<int>(h), wi = static_cast<int>(w);
    gemm_mt<T>(ta, tb, hi, wi, K, alpha, rows_a(r0), lda, rows_b(j0), ldb, T(0), P, hi, nthreads);
    gemm_mt<T>(ta, tb, wi, hi, K, alpha, rows_a(j0), lda, rows_b(r0), ldb, T(0), Q, wi, nthreads);
    combine_columns<T>(up, n, j0, j1, beta, C, lc, P, r0, j0, h, Q, j0, r0, w);
  }
  platform::ws_free(P);
}

template void syr2k_serial<float>(int, int, int, int, float, const float *, int, const float *, int,
                                  float, float *, int, int, std::size_t);
template void syr2k_serial<double>(int, int, int, int, double, const double *, int, const double *,
                                   int, double, double *, int, int, std::size_t);

}  // namespace qm::l3
