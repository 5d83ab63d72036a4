/*
 * Multiplies split panels into the short edge and corner blocks of C by walking the depth K in
 * steps of nb. The two edge entries share one routine, which picks kernels by the side that is
 * short, while the corner uses the K cleanup kernel throughout. In each walk beta goes to the
 * first kernel call only and later calls pass 1, so the old C is scaled once.
 */
#include "core/partial_block.h"

#include "core/split_kernels.h"
#include "matrix/gescal.h"

namespace qm::core {

namespace {

// The bottom and right-hand blocks differ only in which operand is the
// short panel: Short (mr or nr) K-vectors on the A side (IBNBmm) or on the
// B side (MBJBmm).
template <class T, bool ShortA>
void edge(int s, int K, const real_t<T> *pA, const real_t<T> *pB, real_t<T> beta, T *C, int ldc) {
  using S = Split<T>;
  using R = real_t<T>;
  constexpr int nb = S::nb;
  const int m = ShortA ? s : nb, n = ShortA ? nb : s;
  R *c = reinterpret_cast<R *>(C);
  if (K <= 0) return;
  // With no full depth block the remainder kernel is also the first one, so it must carry beta
  // itself.
  if (K < nb) {
    if (beta == 0) matrix::gezero<T>(m, n, C, ldc);
    S::pKB(m, n, K, 1, pA, K, pB, K, beta, c, ldc);
    return;
  }
  // For nb = 80 and K = 200 this gives two full blocks and a remainder of 40. A full block of a
  // 5-line panel then takes 2·80·5 = 800 reals, both planes included.
  const idx nkb = K / nb, kr = K - nb * nkb;
  // Depth block q of an m-line and an n-line panel.
  const idx stepA = 2 * idx{nb} * m, stepB = 2 * idx{nb} * n;
  TVX_mmkern_t<R> *first, *more;
  if constexpr (ShortA) {
    first = beta == 1 ? S::pMB_b1 : beta == 0 ? S::pMB_b0 : S::pMB_bX;
    more = S::pMB_b1;
  } else {
    first = beta == 1 ? S::pNB_b1 : beta == 0 ? S::pNB_b0 : S::pNB_bX;
    more = S::pNB_b1;
  }
  first(m, n, nb, 1, pA, nb, pB, nb, beta, c, ldc);
  for (idx q = 1; q < nkb; ++q) more(m, n, nb, 1, pA + stepA * q, nb, pB + stepB * q, nb, 1, c, ldc);
  // The last depth block is packed at its own depth, so kr replaces nb as the panels' leading
  // dimension.
  if (kr > 0) S::pKB(m, n, int(kr), 1, pA + stepA * nkb, int(kr), pB + stepB * nkb, int(kr), 1, c, ldc);
}

}  // namespace

template <class T>
void IBNBmm(int mr, int K, const real_t<T> *pA, const real_t<T> *pB, real_t<T> beta, T *C, int ldc) {
  edge<T, true>(mr, K, pA, pB, beta, C, ldc);
}

template <class T>
void MBJBmm(int nr, int K, const real_t<T> *pA, const real_t<T> *pB, real_t<T> beta, T *C, int ldc) {
  edge<T, false>(nr, K, pA, pB, beta, C, ldc);
}

template <class T>
void IBJBmm(int mr, int nr, int K, const real_t<T> *pA, const real_t<T> *pB, real_t<T> beta, T *C, int ldc) {
  using S = Split<T>;
  using R = real_t<T>;
  constexpr int nb = S::nb;
  R *c = reinterpret_cast<R *>(C);
  if (beta == 0) matrix::gezero<T>(mr, nr, C, ldc);
  if (K <= 0) return;
  const idx nkb = K / nb, kr = K - nb * nkb;
  const idx stepA = 2 * idx{nb} * mr, stepB = 2 * idx{nb} * nr;
  for (idx q = 0; q < nkb; ++q)
    S::pKB(mr, nr, nb, 1, pA + stepA * q, nb, pB + stepB * q, nb, q == 0 ? beta : R(1), c, ldc);
  // When K < nb the loop above did not run, and beta has to be applied here instead.
  if (kr > 0)
    S::pKB(mr, nr, int(kr), 1, pA + stepA * nkb, int(kr), pB + stepB * nkb, int(kr), nkb == 0 ? beta : R(1),
           c, ldc);
}

template void IBNBmm<ccomplex>(int, int, const float *, const float *, float, ccomplex *, int);
template void MBJBmm<ccomplex>(int, int, const float *, const float *, float, ccomplex *, int);
template void IBJBmm<ccomplex>(int, int, int, const float *, const float *, float, ccomplex *, int);
template void IBNBmm<zcomplex>(int, int, const double *, const double *, double, zcomplex *, int);
template void MBJBmm<zcomplex>(int, int, const double *, const double *, double, zcomplex *, int);
template void IBJBmm<zcomplex>(int, int, int, const double *, const double *, double, zcomplex *, int);

}  // namespace qm::core
