/*
 * Packs a matrix into split blocks, scaling it by alpha on the way. Each dispatcher picks one
 * worker from alpha's class and calls it piece by piece: the row form cuts A in both directions
 * itself, while the column form cuts only groups of columns and leaves the depth to its worker.
 * Every call gets the piece's address together with the length parameter at its first column,
 * since the worker counts columns from zero again.
 */
#include "core/packed_copy.h"

#include <algorithm>

#include "core/packed_kind.h"
#include "frame/error.h"

namespace qm::core {

namespace {

// alpha·x (or alpha·conj(x)) of one element into its two planes.
template <class T, bool Conj, Alpha A>
class Scale {
  using R = real_t<T>;

 public:
  explicit Scale(const T *alpha) {
    if constexpr (A != Alpha::One) ar_ = alpha->real;
    if constexpr (A == Alpha::Cplx) ai_ = alpha->imag;
  }
  // Conjugation comes before scaling, so the result is alpha·conj(x), not conj(alpha·x). For alpha
  // = (2, 3) and x = (1, 4) the outputs are re = -10, im = 11; with Conj they are re = 14, im =
  // -5.
  void operator()(const T &x, R &im, R &re) const {
    const R xr = x.real, xi = Conj ? -x.imag : x.imag;
    if constexpr (A == Alpha::One) {
      re = xr;
      im = xi;
    } else if constexpr (A == Alpha::Real) {
      re = ar_ * xr;
      im = ar_ * xi;
    } else {
      re = ar_ * xr - ai_ * xi;
      im = ai_ * xr + ar_ * xi;
    }
  }

 private:
  R ar_ = 0, ai_ = 0;
};

// Element (i, j) of A as its kind places it, lda being the parameter of
// A's first column.
template <class T>
const T *at(const T *A, TVX_packkind_t k, int lda, idx i, idx j) {
  return A + pk_offset(k, i, j, lda);
}

// The panel workers' report sites: [double][conj][alpha class].
constexpr const char *kColPath[2][2][3] = {
    {{"BLAS/Tuned/Level 3/Single Complex/Intel/TVX_cpcol2blk_a1",
      "BLAS/Tuned/Level 3/Single Complex/Intel/TVX_cpcol2blk_aXi0",
      "BLAS/Tuned/Level 3/Single Complex/Intel/TVX_cpcol2blk_aX"},
     {"BLAS/Tuned/Level 3/Single Complex/Intel/TVX_cpcol2blk_a1C",
      "BLAS/Tuned/Level 3/Single Complex/Intel/TVX_cpcol2blk_aXi0C",
      "BLAS/Tuned/Level 3/Single Complex/Intel/TVX_cpcol2blk_aXC"}},
    {{"BLAS/Tuned/Level 3/Double Complex/Intel/TVX_cpcol2blk_a1",
      "BLAS/Tuned/Level 3/Double Complex/Intel/TVX_cpcol2blk_aXi0",
      "BLAS/Tuned/Level 3/Double Complex/Intel/TVX_cpcol2blk_aX"},
     {"BLAS/Tuned/Level 3/Double Complex/Intel/TVX_cpcol2blk_a1C",
      "BLAS/Tuned/Level 3/Double Complex/Intel/TVX_cpcol2blk_aXi0C",
      "BLAS/Tuned/Level 3/Double Complex/Intel/TVX_cpcol2blk_aXC"}}};

// Conj and A index the table directly, so the values of Alpha must follow the order of its last
// dimension.
template <class T, bool Conj, Alpha A>
constexpr FailureSite kColSite{kColPath[is_single<T> ? 0 : 1][Conj][int(A)], "N <= blk", Conj ? 179 : 178};

// Worker by alpha's class, as the dispatchers choose it.
template <class F>
F *by_alpha(const auto *alpha, F *one, F *real, F *cplx) {
  // The imaginary part is tested first, so (1, 2) is complex although its real part is 1. Alpha
  // zero takes the real worker and is multiplied through.
  if (alpha->imag != 0) return cplx;
  return alpha->real == 1 ? one : real;
}

}  // namespace

template <class T, Alpha A>
void prow_KB(int M, int N, const T *alpha, const T *X, int lda, int ldinc, real_t<T> *V) {
  if (M <= 0 || N <= 0) return;
  const Scale<T, false, A> val(alpha);
  const TVX_packkind_t kind = kind_of_ldinc(ldinc);
  const idx m = M, n = N;
  // The real plane follows all m·n imaginary values. For M = 2, N = 3, row 1 of column 2 goes to
  // V[5] and V[11].
  real_t<T> *im = V, *re = V + m * n;
  for (idx k = 0; k < n; ++k) {
    const T *x = at(X, kind, lda, 0, k);
    for (idx r = 0; r < m; ++r) val(x[r], im[r * n + k], re[r * n + k]);
  }
}

template <class T, bool Conj, Alpha A>
void pcol_panel(int blk, int M, int N, const T *alpha, const T *X, int lda, int ldinc, real_t<T> *V) {
  // Tested before the empty case, so too wide a panel is reported even when M is zero.
  if (N > blk) {
    report_internal(kColSite<T, Conj, A>);
    return;
  }
  if (N <= 0 || M <= 0) return;
  const Scale<T, Conj, A> val(alpha);
  const TVX_packkind_t kind = kind_of_ldinc(ldinc);
  // blk must be positive, and M > 0 then keeps kb from being zero. blk = 4, M = 10 gives f = 2
  // full blocks and kr = 2; M = 3 gives one block of 3 and an empty remainder.
  const idx m = M, n = N, kb = std::min<idx>(blk, m), f = m / kb, kr = m - f * kb;
  for (idx c = 0; c < n; ++c) {
    const T *x = at(X, kind, lda, 0, c);
    for (idx b = 0; b <= f; ++b) {
      const idx depth = b < f ? kb : kr;
      // Blocks before b are all full, so only the column step and the real plane's distance use
      // the actual depth. With kb = 4, n = 3, block 2 of depth 2 starts at 48, and its column 1
      // has im at 50 and re at 56.
      real_t<T> *im = V + 2 * kb * n * b + c * depth, *re = im + n * depth;
      for (idx k = 0; k < depth; ++k) val(x[kb * b + k], im[k], re[k]);
    }
  }
}

template <class T>
void prow2blkTF_blk(int blk, int N, int K, const T *alpha, const T *A, int lda, int ldinc, real_t<T> *V) {
  prow_KB_fn<T> *worker = by_alpha(alpha, &prow_KB<T, a1>, &prow_KB<T, aXi0>, &prow_KB<T, aX>);
  const TVX_packkind_t kind = kind_of_ldinc(ldinc);
  const idx b = blk, np = idx{N} / b, nq = idx{K} / b;
  // Panel p (h rows) starts 2·b·K·p reals in; its block q 2·h·b·q reals
  // further, the remainder block after the full ones.
  for (idx p = 0; p <= np; ++p) {
    // The extra pass p = np takes the leftover rows; it is empty when b divides N.
    const idx h = p < np ? b : N - b * np;
    if (h == 0) break;
    for (idx q = 0; q <= nq; ++q) {
      const idx kb = q < nq ? b : K - b * nq;
      if (kb == 0) break;
      // For b = 4, N = 6, K = 10, the last block (p = 1, q = 2) is 2 x 2 and starts at 80 + 32 =
      // 112; its 8 reals end at 120 = 2·N·K, so the output has no gaps.
      worker(int(h), int(kb), alpha, at(A, kind, lda, b * p, b * q), int(pk_ld_at(kind, lda, b * q)), ldinc,
             V + 2 * b * K * p + 2 * h * b * q);
    }
  }
}

template <class T, bool Conj>
void pcol2blkF_blk(int blk, int M, int N, const T *alpha, const T *A, int lda, int ldinc, real_t<T> *V) {
  pcol_panel_fn<T> *worker =
      by_alpha(alpha, &pcol_panel<T, Conj, a1>, &pcol_panel<T, Conj, aXi0>, &pcol_panel<T, Conj, aX>);
  if (N < 1) return;
  const TVX_packkind_t kind = kind_of_ldinc(ldinc);
  // The step needs a positive blk to advance. Earlier columns fill 2·M reals each, so the offset
  // holds for a narrower last group too, and the width passed never exceeds blk.
  for (idx c0 = 0; c0 < N; c0 += blk)
    worker(blk, M, int(std::min<idx>(blk, N - c0)), alpha, at(A, kind, lda, 0, c0),
           int(pk_ld_at(kind, lda, c0)), ldinc, V + 2 * idx{M} * c0);
}

template prow_KB_fn<ccomplex> prow_KB<ccomplex, a1>;
template prow_KB_fn<ccomplex> prow_KB<ccomplex, aXi0>;
template prow_KB_fn<ccomplex> prow_KB<ccomplex, aX>;
template pcol_panel_fn<ccomplex> pcol_panel<ccomplex, false, a1>;
template pcol_panel_fn<ccomplex> pcol_panel<ccomplex, false, aXi0>;
template pcol_panel_fn<ccomplex> pcol_panel<ccomplex, false, aX>;
template pcol_panel_fn<ccomplex> pcol_panel<ccomplex, true, a1>;
template pcol_panel_fn<ccomplex> pcol_panel<ccomplex, true, aXi0>;
template pcol_panel_fn<ccomplex> pcol_panel<ccomplex, true, aX>;
template pcopy_fn<ccomplex> prow2blkTF_blk<ccomplex>;
template pcopy_fn<ccomplex> pcol2blkF_blk<ccomplex, false>;
template pcopy_fn<ccomplex> pcol2blkF_blk<ccomplex, true>;
template prow_KB_fn<zcomplex> prow_KB<zcomplex, a1>;
template prow_KB_fn<zcomplex> prow_KB<zcomplex, aXi0>;
template prow_KB_fn<zcomplex> prow_KB<zcomplex, aX>;
template pcol_panel_fn<zcomplex> pcol_panel<zcomplex, false, a1>;
template pcol_panel_fn<zcomplex> pcol_panel<zcomplex, false, aXi0>;
template pcol_panel_fn<zcomplex> pcol_panel<zcomplex, false, aX>;
template pcol_panel_fn<zcomplex> pcol_panel<zcomplex, true, a1>;
template pcol_panel_fn<zcomplex> pcol_panel<zcomplex, true, aXi0>;
template pcol_panel_fn<zcomplex> pcol_panel<zcomplex, true, aX>;
template pcopy_fn<zcomplex> prow2blkTF_blk<zcomplex>;
template pcopy_fn<zcomplex> pcol2blkF_blk<zcomplex, false>;
template pcopy_fn<zcomplex> pcol2blkF_blk<zcomplex, true>;

}  // namespace qm::core
