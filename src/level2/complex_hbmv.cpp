// The complex Hermitian band product: the plan of HEMV, visiting only the
// columns the band reaches, each handed to the general band kernels as a
// band matrix of one column; the elements of y that the first block's band
// does not reach get beta through a separate scaling. On unit strides a
// wide set's one-pass product takes the whole call.
#include <algorithm>

#include "kernels/vector_contract.h"

#include "level2/complex_gbmv.h"
#include "level2/complex_hbmv.h"
#include "level2/complex_mv_loops.h"
#include "level2/complex_staging.h"

namespace qm::l2c {
namespace {

// NB is the order of the diagonal blocks; path goes to the staging code with each call.
template <class C> struct Site {
  static constexpr idx NB = per<C, idx>(384, 160);
  static constexpr const char *path = per<C>("BLAS/Tuned/Level 2/Single Complex/Intel/TVX_hbmv",
                                             "BLAS/Tuned/Level 2/Double Complex/Intel/TVX_hbmv");
};

// Works at unit stride only. Callers pass the number of elements the band leaves out, which can be
// 0 (i0 in the upper block routine), and the guard skips the call then.
template <class C> void scal(idx n, const C &a, C *x) {
  if (n <= 0) return;
  vscal(static_cast<int>(n), &a, x, 1);
}
// Callers must derive b from the same beta they hand to the kernel, so that the kernel's fixed
// class and the value agree.
template <Fam F, class C> GbmvKernel<C> band_kernel(Beta b) {
  return b == Beta::zero ? gbmv_fixed<C, F, Beta::zero>
         : b == Beta::one ? gbmv_fixed<C, F, Beta::one>
                          : gbmv_fixed<C, F, Beta::any>;
}

// One column c of the band as a one-column band (rows, KL, KU): y[c] gets
// its conjugated dot product with x at xs (with beta), the block of y at ys
// its axpy with x[c].
template <class C>
void band_column(int rows, int kl, int ku, const C *col, int lda, const C *xs, const C *xc,
                 const C &beta, C *yc, C *ys) {
  // Both kernels see the same column, kl and ku; only the shape turns, 1 by rows for the dot
  // product and rows by 1 for the axpy. Beta goes to y[c] alone: hbmv_block has already applied it
  // to the block of y, so the axpy is fixed at beta one.
  const C u = one<C>();
  band_kernel<Fam::C, C>(beta_class(beta))(1, rows, kl, ku, &u, col, lda, xs, 1, &beta, yc, 1);
  gbmv_fixed<C, Fam::N, Beta::one>(rows, 1, kl, ku, &u, col, lda, xc, 1, &u, ys, 1);
}

// beta comes by value because it turns to one after the first block, whose step has by then scaled
// all of y. mb1, the order of the odd block, lies in 1 .. NB: n 1000 with NB 384 gives 1000 -
// 384*2 = 232. The upper walk ends with that block, the lower walk ends with it at the top left.
template <class C, bool Lower>
void triangle(int N, int K, const C *A, int lda, const C *x, C beta, C *y) {
  const idx n = N, k = K, ld = lda, NB = Site<C>::NB, mb1 = n - NB * ((n - 1) / NB);
  const C u = one<C>();
  if constexpr (!Lower) {
    idx j0 = 0;
    for (; n - j0 - NB > 0; j0 += NB) {
      hbmv_block<C, false>(static_cast<int>(NB), K, A + j0 * ld, lda, x + j0, &beta, y + j0);
      // Only the next k columns to the right have band rows inside this block.
      const idx nc = std::min(n - j0 - NB, k);
      for (idx q = 0; q < nc; ++q) {
        // i0 is the first block row that column c reaches, and ku the place of that row in the
        // stored column. With NB 160, k 10 and q 3, i0 is 153, rows 7 and ku 0; with k 200 the
        // column covers the whole block, so i0 is 0 and ku 37.
        const idx c = j0 + NB + q, i0 = std::max<idx>(0, NB + q - k), rows = NB - i0;
        band_column(static_cast<int>(rows), static_cast<int>(rows - 1), static_cast<int>(k + i0 - NB - q),
                    A + c * ld, lda, x + j0 + i0, x + c, beta, y + c, y + j0 + i0);
      }
      // Elements past the last reached column get no dot product in this step, so their beta is
      // applied here, before it is reset to one.
      if (!is_one(beta) && nc < n - j0 - NB) scal(n - j0 - NB - nc, beta, y + j0 + NB + nc);
      beta = u;
    }
    hbmv_block<C, false>(static_cast<int>(mb1), K, A + j0 * ld, lda, x + j0, &beta, y + j0);
  } else {
    for (idx j0 = n - NB; j0 > 0; j0 -= NB) {
      hbmv_block<C, true>(static_cast<int>(NB), K, A + j0 * ld, lda, x + j0, &beta, y + j0);
      if (!is_one(beta) && j0 - k > 0) scal(j0 - k, beta, y);
      // Column c has its diagonal at stored row 0, so block row j0 sits at stored row j0 - c,
      // which is ku. With k 10 and c = j0 - 3, ku is 3, kl 7 and rows 8; the NB limit matters when
      // the band runs past the block.
      for (idx c = std::max<idx>(0, j0 - k); c < j0; ++c) {
        const idx kl = k - (j0 - c), ku = j0 - c, rows = std::min(kl + 1, NB);
        band_column(static_cast<int>(rows), static_cast<int>(kl), static_cast<int>(ku), A + c * ld, lda,
                    x + j0, x + c, beta, y + c, y + j0);
      }
      beta = u;
    }
    hbmv_block<C, true>(static_cast<int>(mb1), K, A, lda, x, &beta, y);
  }
}

}  // namespace

template <class C, bool Lower>
void refhbmv(int N, int K, const C *alpha, const C *A, int lda, const C *X, int incX, const C *beta,
             C *Y, int incY) {
  // Tells hermitian_loop where A(i, j) is stored and where a column's rows begin and end, clipped
  // to both the band and the matrix.
  struct Band {
    const C *A;
    idx ld, k;
    const C *at(idx i, idx j) const { return A + (Lower ? i - j : k + i - j) + j * ld; }
    idx below_end(idx j, idx n) const { return std::min(n, j + k + 1); }
    idx above_start(idx j) const { return std::max<idx>(0, j - k); }
  };
  hermitian_loop<C, Lower>(N, alpha, Band{A, lda, K}, X, incX, beta, Y, incY);
}

// bj carries the caller's beta through the first column visited and is one afterwards. That column
// must therefore apply it to every element of y: its own, those the band reaches, and the
// remainder through scal.
template <class C, bool Lower>
void hbmv_block(int N, int K, const C *A, int lda, const C *X, const C *beta, C *Y) {
  const C u = one<C>();
  C bj = read(beta);
  const idx n = N, k = K, ld = lda;
  // A product of order 1 handles the diagonal. K is still passed, since the upper layout finds the
  // diagonal at row K.
  auto diag = [&](idx j) { refhbmv<C, Lower>(1, K, &u, A + j * ld, lda, X + j, 1, &bj, Y + j, 1); };
  if constexpr (Lower) {
    for (idx j = 0; j < n; ++j) {
      diag(j);
      if (j == n - 1) break;
      const idx m = std::min(k, n - 1 - j);
      const int mi = static_cast<int>(m), kl = K - 1;
      // diag has already applied bj to Y[j], so this dot product adds with beta one. ku 1 steps
      // over the diagonal at stored row 0.
      gbmv_fixed<C, Fam::C, Beta::one>(1, mi, kl, 1, &u, A + j * ld, lda, X + j + 1, 1, &u, Y + j, 1);
      band_kernel<Fam::N, C>(beta_class(bj))(mi, 1, kl, 1, &u, A + j * ld, lda, X + j, 1, &bj, Y + j + 1, 1);
      if (n - 1 - j > m && !is_one(bj)) scal(n - 1 - j - k, bj, Y + j + k + 1);
      bj = u;
    }
  } else {
    for (idx j = n - 1; j >= 0; --j) {
      if (j > 0) {
        // m rows lie above the diagonal within the band, the first at stored row k - m: K 5 and j
        // 3 give m 3 and ku 2, while j 8 gives m 5 and ku 0.
        const idx i0 = std::max<idx>(0, j - k), m = j - i0;
        const int mi = static_cast<int>(m), ku = static_cast<int>(k - m);
        const Beta cls = beta_class(bj);
        band_kernel<Fam::C, C>(cls)(1, mi, mi - 1, ku, &u, A + j * ld, lda, X + i0, 1, &bj, Y + j, 1);
        band_kernel<Fam::N, C>(cls)(mi, 1, mi - 1, ku, &u, A + j * ld, lda, X + j, 1, &bj, Y + i0, 1);
        if (!is_one(bj)) {
          // With K 0 the dot product has no terms, so Y[j] gets its beta from this scaling; diag
          // then runs with beta one.
          if (k == 0) scal(1, bj, Y + j);
          scal(i0, bj, Y);
        }
        bj = u;
      }
      diag(j);
    }
  }
}

template <class C>
void hbmv(int Uplo, int N, int K, const C *alpha, const C *A, int lda, const C *X, int incX,
          const C *beta, C *Y, int incY) {
  const C a = read(alpha), b = read(beta);
  if (trivial_product(N, N, a, b, Y, incY)) return;
  // Entry 0 is the upper product and entry 1 the lower; any Uplo but CblasUpper counts as lower.
  // The entry may be null, and the blocked path then serves.
  const auto wide = kernels::vector_set<C>().hbmv[Uplo == CblasUpper ? 0 : 1];
  staged_hermitian(N, a, X, incX, b, Y, incY, Site<C>::path, 139, 148, [&](const C *x, C b1, C *y) {
    if (wide && incX == 1 && incY == 1) wide(N, K, A, lda, x, &b1, y);
    else if (Uplo == CblasUpper) triangle<C, false>(N, K, A, lda, x, b1, y);
    else triangle<C, true>(N, K, A, lda, x, b1, y);
  });
}

// The templates are defined in this source alone, so the TVX_ references in the header need these
// explicit instantiations to link.
#define QM_INST(Ty)                                                                                   \
  template void hbmv<Ty>(int, int, int, const Ty *, const Ty *, int, const Ty *, int, const Ty *, Ty *, int); \
  template void hbmv_block<Ty, true>(int, int, const Ty *, int, const Ty *, const Ty *, Ty *);        \
  template void hbmv_block<Ty, false>(int, int, const Ty *, int, const Ty *, const Ty *, Ty *);       \
  template void refhbmv<Ty, true>(int, int, const Ty *, const Ty *, int, const Ty *, int, const Ty *, Ty *, int); \
  template void refhbmv<Ty, false>(int, int, const Ty *, const Ty *, int, const Ty *, int, const Ty *, Ty *, int);
QM_INST(ccomplex)
QM_INST(zcomplex)
#undef QM_INST

}  // namespace qm::l2c
