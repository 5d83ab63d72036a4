/*
 * Computes one K block of the update by copying op(A) into split panels and forming the triangle
 * of C block by block with real matrix kernels. prk_kmm takes its workspace first and writes C
 * only through the puts and the diagonal clearing after them, so a refusal comes before C changes.
 * For each column panel it walks the row panels that meet the triangle, lets block_product fill W
 * over the whole K, and merges W into C. W and the Hermitian J are reused, so their contents last
 * for one block and one column panel.
 */
#include "core/rank_k_kernel.h"

#include <algorithm>

#include "core/packed_copy.h"
#include "core/packed_put.h"
#include "core/split_layout.h"
#include "core/work.h"
#include "kernels/sse3/gen_real/dpkbmm.h"
#include "kernels/sse3/gen_real/full_blocks.h"
#include "kernels/sse3/gen_real/mn_cleanup.h"
#include "kernels/sse3/gen_real/spkbmm.h"
#include "level1/vector.h"
#include "matrix/gescal.h"

namespace qm::core {

namespace {

// One shape class of real kernels: the variants for beta 0, 1 and any.
template <class R>
struct Trio {
  TVX_mmkern_t<R> *b0, *b1, *bX;
};

template <class R>
struct RealKernels;

// nclean, mclean and kclean each serve a block whose one short extent is N, M or K; full needs all
// three at NB.
template <>
struct RealKernels<float> {
  static constexpr Trio<float> full{&TVX_sJIK72x72x72TN72x72x0_a1_b0, &TVX_sJIK72x72x72TN72x72x0_a1_b1,
                                    &TVX_sJIK72x72x72TN72x72x0_a1_bX};
  static constexpr Trio<float> mclean{&TVX_spMBmm_b0, &TVX_spMBmm_b1, &TVX_spMBmm_bX};
  static constexpr Trio<float> nclean{&TVX_spNBmm_b0, &TVX_spNBmm_b1, &TVX_spNBmm_bX};
  static constexpr Trio<float> kclean{&TVX_spKBmm_b0, &TVX_spKBmm_b1, &TVX_spKBmm_bX};
  // One function fills all three slots and learns the case from its beta argument, so callers must
  // pass the true beta even through b0 and b1.
  static constexpr Trio<float> any{&TVX_spKBmm, &TVX_spKBmm, &TVX_spKBmm};
  static constexpr auto &cpsc = TVX_scpsc;
};

template <>
struct RealKernels<double> {
  static constexpr Trio<double> full{&TVX_dJIK60x60x60TN60x60x0_a1_b0, &TVX_dJIK60x60x60TN60x60x0_a1_b1,
                                     &TVX_dJIK60x60x60TN60x60x0_a1_bX};
  static constexpr Trio<double> mclean{&TVX_dpMBmm_b0, &TVX_dpMBmm_b1, &TVX_dpMBmm_bX};
  static constexpr Trio<double> nclean{&TVX_dpNBmm_b0, &TVX_dpNBmm_b1, &TVX_dpNBmm_bX};
  static constexpr Trio<double> kclean{&TVX_dpKBmm_b0, &TVX_dpKBmm_b1, &TVX_dpKBmm_bX};
  static constexpr Trio<double> any{&TVX_dpKBmm, &TVX_dpKBmm, &TVX_dpKBmm};
  static constexpr auto &cpsc = TVX_dcpsc;
};

template <class T>
using Panel = TVX_splitpanel_t<const real_t<T>, kPrkNB<T>>;

// The first K block of an mb x nb block into W, imaginary plane first:
// the real plane gets -Ai·Bi, then Ar·Br minus that; the imaginary plane
// Ai·Br, then plus Ar·Bi. The kernels follow the block's shape.
template <class T>
void first_block(int mb, int nb, const Panel<T> &pi, const Panel<T> &pj, real_t<T> *W) {
  using R = real_t<T>;
  using RK = RealKernels<R>;
  constexpr int NB = kPrkNB<T>;
  const Trio<R> &k = mb == NB ? (nb == NB ? RK::full : RK::nclean) : (nb == NB ? RK::mclean : RK::any);
  const auto a = pi.block(0), b = pj.block(0);
  // The planes are packed with leading dimension mb, not NB, so the real plane starts right after
  // mb·nb reals.
  R *wi = W, *wr = W + idx{mb} * nb;
  // This call stores +Ai·Bi, and the beta of -1 in the third call supplies the sign. For a = 1+2i
  // and b = 3+4i, wr goes from 8 to 3 - 8 = -5 and wi from 6 to 6 + 4 = 10.
  k.b0(mb, nb, NB, 1, a.imag(), NB, b.imag(), NB, 0, wr, mb);
  k.b0(mb, nb, NB, 1, a.imag(), NB, b.real(), NB, 0, wi, mb);
  k.bX(mb, nb, NB, 1, a.real(), NB, b.real(), NB, -1, wr, mb);
  k.b1(mb, nb, NB, 1, a.real(), NB, b.imag(), NB, 1, wi, mb);
}

// W := A_i·B_j^T for one block pair over the whole K of the call.
template <class T>
void block_product(int mb, int nb, int K, const Panel<T> &pi, const Panel<T> &pj, real_t<T> *W) {
  constexpr int NB = kPrkNB<T>;
  const bool full = mb == NB && nb == NB;
  // Smaller blocks may go to the general kernel, which reads W even for beta 0. Clearing mb·nb
  // complex elements covers both planes.
  if (!full) matrix::gezero<T>(mb, nb, reinterpret_cast<T *>(W), mb);
  const idx nq = pi.full_blocks(), kr = pi.rest();
  // With K below NB there is no first block to overwrite W, and gNBmm_b1 only adds, so a full-size
  // W has to be cleared here too.
  if (nq == 0) {
    if (full) matrix::gezero<T>(NB, NB, reinterpret_cast<T *>(W), NB);
    gNBmm_b1<T>(mb, nb, K, pi.block(0).v, K, pj.block(0).v, K, W, mb);
    return;
  }
  first_block<T>(mb, nb, pi, pj, W);
  // With NB = 72 and K = 200, first_block takes 72, this loop another 72, and the remainder call
  // 56 with its own leading dimension.
  for (idx q = 1; q < nq; ++q) gNBmm_b1<T>(mb, nb, NB, pi.block(q).v, NB, pj.block(q).v, NB, W, mb);
  if (kr > 0) gNBmm_b1<T>(mb, nb, int(kr), pi.block(nq).v, int(kr), pj.block(nq).v, int(kr), W, mb);
}

// J := alpha·conj(panel), block by block: the imaginary plane times
// -alpha, the real plane times alpha.
template <class T>
void conj_panel(const Panel<T> &p, real_t<T> ar, real_t<T> *J) {
  using RK = RealKernels<real_t<T>>;
  // J gets the same r and K as the source panel, so block q sits at the same place in both and pj
  // can simply be pointed at J.
  const TVX_splitpanel_t<real_t<T>, kPrkNB<T>> out{J, p.r, p.K};
  for (idx q = 0; q < p.full_blocks() + (p.rest() > 0); ++q) {
    const auto src = p.block(q);
    const auto dst = out.block(q);
    const int n = int(src.kb * src.r);
    RK::cpsc(n, -ar, src.imag(), 1, dst.imag(), 1);
    RK::cpsc(n, ar, src.real(), 1, dst.real(), 1);
  }
}

}  // namespace

template <class T>
void gNBmm_b1(int M, int N, int K, const real_t<T> *A, int lda, const real_t<T> *B, int ldb, real_t<T> *C,
              int ldc) {
  using R = real_t<T>;
  using RK = RealKernels<R>;
  constexpr int NB = kPrkNB<T>;
  // The fixed-size kernels allow one short extent at most; two or more fall to the general one.
  // With NB = 72, M = 72 and N = 40 take nclean at K = 72 but the general kernel at K = 56.
  const Trio<R> *k = &RK::any;
  if (M == NB && N == NB) k = K == NB ? &RK::full : &RK::kclean;
  else if (K == NB && M == NB) k = &RK::nclean;
  else if (K == NB && N == NB) k = &RK::mclean;
  // The real planes are found from K, not from lda and ldb, so A and B must be packed with leading
  // dimension K.
  const R *ai = A, *ar = A + idx{K} * M, *bi = B, *br = B + idx{K} * N;
  R *ci = C, *cr = C + idx{M} * N;
  // The real plane is negated twice. With cr = 10, a = 1+2i and b = 3+4i, this call gives 8 - 10 =
  // -2 and the third gives 3 + 2 = 5, which is 10 plus the real part -5.
  k->bX(M, N, K, 1, ai, lda, bi, ldb, -1, cr, ldc);
  k->b1(M, N, K, 1, ai, lda, br, ldb, 1, ci, ldc);
  k->bX(M, N, K, 1, ar, lda, br, ldb, -1, cr, ldc);
  k->b1(M, N, K, 1, ar, lda, bi, ldb, 1, ci, ldc);
}

template <class T, bool Herm>
std::size_t TVX_prkwork_t<T, Herm>::bytes(int N, int K) {
  return bytes_of(std::size_t(N) + (Herm ? kPrkNB<T> : 0), std::size_t(K) * sizeof(T), kW * sizeof(R) + 32);
}

template <class T, bool Herm>
bool TVX_prkwork_t<T, Herm>::refused(int N, int K) {
  // For single complex, symmetric, K = 320, the limit falls between N = 26198 and N = 26199. A K
  // of at most NB is not refused by size, so there only a failed allocation can refuse.
  return bytes(N, K) > 64 * kMiB && K > kPrkNB<T>;
}

template <class T, bool Herm>
int prk_kmm(CBLAS_UPLO UC, TVX_packkind_t UA, CBLAS_TRANSPOSE TA, int N, int K, const T *alpha, const T *A, int lda,
            const T *beta, int CP, T *C, int ldc) {
  using R = real_t<T>;
  constexpr int NB = kPrkNB<T>;
  using Ws = TVX_prkwork_t<T, Herm>;
  if (Ws::refused(N, K)) return -1;
  Work work;
  if (!work.take(Ws::bytes(N, K) - 32)) return -1;
  const Ws ws(work.as<R>(), K);
  R *const W = ws.W, *const copy = ws.copy;

  const T one{1, 0}, al = *alpha, be = *beta;
  // Both copies yield row panels of op(A), unscaled: alpha comes in later, through the put or
  // through J.
  if (TA == CblasNoTrans) prow2blkTF_blk<T>(NB, N, K, &one, A, lda, ldinc_of(UA), copy);
  else pcol2blkF_blk<T, Herm>(NB, K, N, &one, A, lda, ldinc_of(UA), copy);
  if (N < 1) return 0;

  const TVX_packkind_t ck = c_kind(UC, CP);
  const T *put_alpha = Herm ? &one : &al;
  const bool upper = UC == CblasUpper;
  for (idx j = 0; j < N; j += NB) {
    const int nb = int(std::min<idx>(NB, N - j));
    Panel<T> pj{Panel<T>::of_whole(copy, K, j / NB), nb, K};
    if constexpr (Herm) {
      // J is rebuilt for each column panel, while the row panels keep reading the plain copy, so
      // alpha and the conjugate enter the product once.
      conj_panel<T>(pj, al.real, ws.J);
      pj.v = ws.J;
    }
    // The diagonal block is last in an upper column and first in a lower one. With NB = 72 and N =
    // 200, j = 72 visits i = 0 and 72 when upper, 72 and 144 when lower.
    for (idx i = upper ? 0 : j; i < (upper ? j + 1 : idx{N}); i += NB) {
      const int mb = int(std::min<idx>(NB, N - i));
      const Panel<T> pi{Panel<T>::of_whole(copy, K, i / NB), mb, K};
      block_product<T>(mb, nb, K, pi, pj, W);
      T *Cij = C + pk_offset(ck, i, j, ldc);
      // In packed storage the leading dimension depends on the column, so it is taken at j for the
      // whole block.
      const int ldcj = int(pk_ld_at(ck, ldc, j));
      if (i != j) {
        pputblk_aX<T>(mb, nb, W, Cij, ldcj, ldinc_of(ck), put_alpha, &be);
        continue;
      }
      pputblk_diag<T>(mb, nb, W, UC, Cij, ldcj, ldinc_of(ck), put_alpha, &be);
      // This must follow the put, which can leave rounding residue or beta times an old imaginary
      // part on the diagonal.
      if constexpr (Herm)
        for (idx r = 0; r < nb; ++r) Cij[pk_offset(ck, r, r, ldcj)].imag = 0;
    }
  }
  return 0;
}

template int prk_kmm<ccomplex, false>(CBLAS_UPLO, TVX_packkind_t, CBLAS_TRANSPOSE, int, int, const ccomplex *,
                                      const ccomplex *, int, const ccomplex *, int, ccomplex *, int);
template int prk_kmm<ccomplex, true>(CBLAS_UPLO, TVX_packkind_t, CBLAS_TRANSPOSE, int, int, const ccomplex *,
                                     const ccomplex *, int, const ccomplex *, int, ccomplex *, int);
template int prk_kmm<zcomplex, false>(CBLAS_UPLO, TVX_packkind_t, CBLAS_TRANSPOSE, int, int, const zcomplex *,
                                      const zcomplex *, int, const zcomplex *, int, zcomplex *, int);
template int prk_kmm<zcomplex, true>(CBLAS_UPLO, TVX_packkind_t, CBLAS_TRANSPOSE, int, int, const zcomplex *,
                                     const zcomplex *, int, const zcomplex *, int, zcomplex *, int);
template void gNBmm_b1<ccomplex>(int, int, int, const float *, int, const float *, int, float *, int);
template void gNBmm_b1<zcomplex>(int, int, int, const double *, int, const double *, int, double *, int);
// These supply bytes and refused, which the header only declares.
template struct TVX_prkwork_t<ccomplex, false>;
template struct TVX_prkwork_t<ccomplex, true>;
template struct TVX_prkwork_t<zcomplex, false>;
template struct TVX_prkwork_t<zcomplex, true>;

}  // namespace qm::core
