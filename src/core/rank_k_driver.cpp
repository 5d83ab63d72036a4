/*
 * Updates one triangle of C by cutting the work until the block kernel accepts it. Control runs
 * from rank_k through prk, which settles the trivial cases and resolves offsets, to prk_rK_on,
 * which cuts K, and on to rk_rec, which cuts N, when the kernel still refuses a block. A refusal
 * leaves C as it was, and the fallbacks rely on this: the same block can be tried again with the
 * same beta. Beta must reach each element of the triangle once, so it becomes one after the first
 * K block.
 */
#include "core/rank_k_driver.h"

#include <algorithm>

#include "core/packed_gemm.h"
#include "core/packed_put.h"
#include "frame/error.h"

namespace qm::core {

namespace {

// -0 counts as zero and a NaN in either part does not, so a NaN alpha still goes through the full
// update.
template <class T>
bool is_zero(const T &a) {
  return a.real == 0 && a.imag == 0;
}

// The K blocking's guard on a block of zero width (single complex only).
template <bool Herm>
constexpr FailureSite kWidthSite{Herm ? "BLAS/Tuned/Level 3/Single Complex/Intel/TVX_hprk_rK"
                                      : "BLAS/Tuned/Level 3/Single Complex/Intel/TVX_sprk_rK",
                                 "R", 203};

// A triangle of order 1 without workspace: w = sum over k of a_k·b_k, with
// b = a (symmetric) or alpha·conj(a) (Hermitian), the four real sums kept
// apart as the block products keep them, then the diagonal put.
template <class T, bool Herm>
void order_one(TVX_packkind_t UA, CBLAS_TRANSPOSE TA, CBLAS_UPLO UC, int K, const T *alpha, const T *A, int lda,
               const T *beta, T *C) {
  using R = real_t<T>;
  const R s = alpha->real;
  R rr = 0, ii = 0, ir = 0, ri = 0;
  for (idx k = 0; k < K; ++k) {
    // Row 0 of A is stepped through by column in its own storage kind; otherwise the single row of
    // op(A) is A's first column, which is contiguous.
    const T &a = TA == CblasNoTrans ? A[pk_offset(UA, 0, k, lda)] : A[k];
    const R xr = a.real, xi = Herm && TA != CblasNoTrans ? -a.imag : a.imag;
    // Hermitian example: x = 3+4i and alpha = 2 give y = 6-8i, so rr = 18, ii = -32, ir = 24 and
    // ri = -24; W then holds the imaginary part 0 first and the real part 18 + 32 = 50 = 2·25
    // second.
    const R yr = Herm ? s * xr : xr, yi = Herm ? -s * xi : xi;
    rr += xr * yr;
    ii += xi * yi;
    ir += xi * yr;
    ri += xr * yi;
  }
  const R W[2] = {ir + ri, rr - ii};
  const T one{1, 0};
  // For the Hermitian form alpha is already inside y, so the put gets one; passing alpha again
  // would scale twice.
  pputblk_diag<T>(1, 1, W, UC, C, 1, 0, Herm ? &one : alpha, beta);
  if constexpr (Herm) C->imag = 0;
}

}  // namespace

template <class T, bool Herm, CBLAS_UPLO U, bool Tr>
int rk_rec(prk_kmm_fn<T> *kmm, TVX_packkind_t UA, CBLAS_TRANSPOSE TA, CBLAS_UPLO UC, int CP, int N, int K,
           const T *alpha, const T *A, int lda, const T *beta, T *C, int ldc) {
  if (kmm(UC, UA, TA, N, K, alpha, A, lda, beta, CP, C, ldc) == 0) return 0;
  constexpr int u = Prec<T>::nb;
  constexpr CBLAS_TRANSPOSE kT = Herm ? CblasConjTrans : CblasTrans;
  constexpr CBLAS_TRANSPOSE ta = Tr ? kT : CblasNoTrans, tb = Tr ? CblasNoTrans : kT;
  const TVX_packkind_t ck = c_kind(UC, CP);
  for (;;) {
    // Halving an order of 1 would leave an empty leading part and the
    // same trailing one for ever.
    if (N <= 1) {
      if (N == 1) order_one<T, Herm>(UA, TA, UC, K, alpha, A, lda, beta, C);
      return 0;
    }
    if (!gpmm_kinds_ok<T>(UA, PackGen, ck)) return -1;
    // N is at least 2 here, so both parts are non-empty. With NB = 80, N = 500 gives nL = 250, cut
    // to 240, and nR = 260; N = 100 stays at 50 and 50.
    int nL = N / 2;
    if (nL > u) nL -= nL % u;
    const int nR = N - nL;
    // The leading triangle, the rectangle and the trailing triangle do not overlap, so each can
    // take the caller's beta.
    if (rk_rec<T, Herm, U, Tr>(kmm, UA, TA, UC, CP, nL, K, alpha, A, lda, beta, C, ldc) != 0) return -1;
    // Row nL of op(A) is column nL of A when Tr, otherwise row nL.
    const T *A2 = A + (Tr ? idx{nL} * lda : idx{nL});
    if constexpr (U == CblasUpper)
      gpmm<T>(PackGen, ta, PackGen, tb, ck, nL, nR, K, alpha, A, 0, 0, lda, A2, 0, 0, lda, beta,
              C + pk_offset(ck, 0, nL, ldc), 0, 0, int(pk_ld_at(ck, ldc, nL)));
    else
      gpmm<T>(PackGen, ta, PackGen, tb, ck, nR, nL, K, alpha, A2, 0, 0, lda, A, 0, 0, lda, beta,
              C + pk_offset(ck, nL, 0, ldc), 0, 0, ldc);
    A = A2;
    // The step to the trailing triangle needs the old ldc, so C moves before ldc is replaced.
    C += pk_offset(ck, nL, nL, ldc);
    ldc = int(pk_ld_at(ck, ldc, nL));
    N = nR;
    // The workspace shrinks with N, so a kernel that refused the larger triangle may take this
    // one; if not, the loop splits it again.
    if (kmm(UC, UA, TA, N, K, alpha, A, lda, beta, CP, C, ldc) == 0) return 0;
  }
}

template <class T, bool Herm>
int prk_rK_on(prk_kmm_fn<T> *kmm, TVX_packkind_t UA, CBLAS_TRANSPOSE TA, CBLAS_UPLO UC, int CP, int N, int K, int R,
              const T *alpha, const T *A, int lda, const T *beta, T *C, int ldc) {
  constexpr int u = Prec<T>::nb;
  const bool tr = TA != CblasNoTrans;
  rk_rec_fn<T> *split = UC == CblasUpper ? (tr ? &rk_rec<T, Herm, CblasUpper, true> : &rk_rec<T, Herm, CblasUpper, false>)
                                            : (tr ? &rk_rec<T, Herm, CblasLower, true> : &rk_rec<T, Herm, CblasLower, false>);
  const T al = *alpha;
  T bet = *beta;
  if (R < u) R = 16 * u;
  // With K = 0 this loop would leave C unscaled, because beta is applied along with a block; prk
  // handles that case beforehand.
  for (int done = 0; done < K;) {
    const int rem = K - done;
    // With NB = 80, R = 320 and K = 900 the blocks are 320, 320 and 260: at 580 left the excess of
    // 260 is not under 160, and at 260 left R shrinks to fit. K = 470 runs as one block.
    if (rem - R < 2 * u) R = rem;
    const int kb = std::min(R, rem);
    const int r = kmm(UC, UA, TA, N, kb, &al, A, lda, &bet, CP, C, ldc);
    // Nothing has advanced yet, so the retry starts at the same column of op(A). The new R is at
    // most 8·NB, so a second refusal goes to the split. With NB = 80, R = 2000 becomes 640 and R =
    // 700 becomes 350.
    if (r != 0 && R > 8 * u) {
      R = std::min(R / 2, 8 * u);
      if constexpr (is_single<T>) {
        if (R == 0) {
          report_internal(kWidthSite<Herm>);
          return -1;
        }
      }
      continue;
    }
    if (r != 0 && split(kmm, UA, TA, UC, CP, N, kb, &al, A, lda, &bet, C, ldc) != 0) return -1;
    // Later blocks add to a C that already holds beta times its old value.
    bet = T{1, 0};
    if (tr) {
      A += kb;
    } else {
      // The offset needs the old lda, so A moves before lda is replaced.
      A += pk_offset(UA, 0, kb, lda);
      lda = int(pk_ld_at(UA, lda, kb));
    }
    done += kb;
  }
  return 0;
}

template <class T, bool Herm>
void prk_rK(TVX_packkind_t UA, CBLAS_TRANSPOSE TA, CBLAS_UPLO UC, int CP, int N, int K, int R, const T *alpha,
            const T *A, int lda, const T *beta, T *C, int ldc) {
  prk_rK_on<T, Herm>(&prk_kmm<T, Herm>, UA, TA, UC, CP, N, K, R, alpha, A, lda, beta, C, ldc);
}

template <class T, bool Herm>
void prk(TVX_packkind_t UA, CBLAS_TRANSPOSE TA, CBLAS_UPLO UC, int CP, int N, int K, rk_scalar_t<T, Herm> alpha,
         const T *A, int IA, int JA, int lda, rk_scalar_t<T, Herm> beta, T *C, int IC, int JC, int ldc) {
  if (N == 0) return;
  T al, be;
  if constexpr (Herm) {
    // Real scalars are widened to complex with a zero imaginary part, so both forms share the code
    // below.
    al = {alpha, 0};
    be = {beta, 0};
  } else {
    al = *alpha;
    be = *beta;
  }
  const TVX_packkind_t ck = c_kind(UC, CP);
  if (is_zero(al) || K == 0) {
    if (be.real == 1 && be.imag == 0) return;
    // A is not read on this path. Column c of the triangle has c + 1 elements from row IC when
    // upper and N - c from the diagonal when lower: for N = 3, lengths 1, 2, 3 or 3, 2, 1.
    const bool upper = UC == CblasUpper;
    for (idx c = 0; c < N; ++c)
      scal_run(int(upper ? c + 1 : N - c), &be, C + pk_offset(ck, upper ? IC : IC + c, JC + c, ldc));
    if (Herm && be.real != 0)
      for (idx c = 0; c < N; ++c) C[pk_offset(ck, IC + c, JC + c, ldc)].imag = 0;
    return;
  }
  // The element offsets are folded into the pointers and leading dimensions here, so the layers
  // below start at element (0, 0).
  prk_rK<T, Herm>(UA, TA, UC, CP, N, K, 4 * Prec<T>::nb, &al, A + pk_offset(UA, IA, JA, lda),
                  int(pk_ld_at(UA, lda, JA)), &be, C + pk_offset(ck, IC, JC, ldc), int(pk_ld_at(ck, ldc, JC)));
}

template <class T, bool Herm>
void rank_k(CBLAS_UPLO Uplo, CBLAS_TRANSPOSE Trans, int N, int K, rk_scalar_t<T, Herm> alpha, const T *A, int lda,
            rk_scalar_t<T, Herm> beta, T *C, int ldc) {
  prk<T, Herm>(PackGen, Trans, Uplo, 0, N, K, alpha, A, 0, 0, lda, beta, C, 0, 0, ldc);
}

// The templates are defined in this source, so each form that the header's aliases name has to be
// instantiated here for other sources to link.
template rank_k_fn<ccomplex, false> rank_k<ccomplex, false>;
template prk_fn<ccomplex, false> prk<ccomplex, false>;
template prk_rK_fn<ccomplex> prk_rK<ccomplex, false>;
template prk_rK_on_fn<ccomplex> prk_rK_on<ccomplex, false>;
template rk_rec_fn<ccomplex> rk_rec<ccomplex, false, CblasUpper, false>;
template rk_rec_fn<ccomplex> rk_rec<ccomplex, false, CblasUpper, true>;
template rk_rec_fn<ccomplex> rk_rec<ccomplex, false, CblasLower, false>;
template rk_rec_fn<ccomplex> rk_rec<ccomplex, false, CblasLower, true>;
template rank_k_fn<ccomplex, true> rank_k<ccomplex, true>;
template prk_fn<ccomplex, true> prk<ccomplex, true>;
template prk_rK_fn<ccomplex> prk_rK<ccomplex, true>;
template prk_rK_on_fn<ccomplex> prk_rK_on<ccomplex, true>;
template rk_rec_fn<ccomplex> rk_rec<ccomplex, true, CblasUpper, false>;
template rk_rec_fn<ccomplex> rk_rec<ccomplex, true, CblasUpper, true>;
template rk_rec_fn<ccomplex> rk_rec<ccomplex, true, CblasLower, false>;
template rk_rec_fn<ccomplex> rk_rec<ccomplex, true, CblasLower, true>;
template rank_k_fn<zcomplex, false> rank_k<zcomplex, false>;
template prk_fn<zcomplex, false> prk<zcomplex, false>;
template prk_rK_fn<zcomplex> prk_rK<zcomplex, false>;
template prk_rK_on_fn<zcomplex> prk_rK_on<zcomplex, false>;
template rk_rec_fn<zcomplex> rk_rec<zcomplex, false, CblasUpper, false>;
template rk_rec_fn<zcomplex> rk_rec<zcomplex, false, CblasUpper, true>;
template rk_rec_fn<zcomplex> rk_rec<zcomplex, false, CblasLower, false>;
template rk_rec_fn<zcomplex> rk_rec<zcomplex, false, CblasLower, true>;
template rank_k_fn<zcomplex, true> rank_k<zcomplex, true>;
template prk_fn<zcomplex, true> prk<zcomplex, true>;
template prk_rK_fn<zcomplex> prk_rK<zcomplex, true>;
template prk_rK_on_fn<zcomplex> prk_rK_on<zcomplex, true>;
template rk_rec_fn<zcomplex> rk_rec<zcomplex, true, CblasUpper, false>;
template rk_rec_fn<zcomplex> rk_rec<zcomplex, true, CblasUpper, true>;
template rk_rec_fn<zcomplex> rk_rec<zcomplex, true, CblasLower, false>;
template rk_rec_fn<zcomplex> rk_rec<zcomplex, true, CblasLower, true>;

}  // namespace qm::core
