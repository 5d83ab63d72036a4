#include "core/copy_to_block.h"

#include <algorithm>

#include "core/partial_block.h"
#include "core/put_block.h"
#include "core/split_kernels.h"
#include "core/split_layout.h"
#include "core/work.h"
#include "matrix/gescal.h"

namespace qm::core {

namespace {

template <class T>
using R_ = real_t<T>;

template <class T>
bool is_one(const T &a) {
  return a.real == 1 && a.imag == 0;
}
template <class T>
bool is_zero(const T &a) {
  return a.real == 0 && a.imag == 0;
}

// What beta makes of the block products, decided once per call. A NaN
// part compares unequal to everything.
template <class T>
struct BetaPlan {
  gescal_fn<T> *gescal;        // complex beta: scale each C block first
  TVX_mmkern_t<R_<T>> *NBmm;   // the full-block product of the first depth block
  R_<T> b;                     // the real beta of the block products
  bool clear;                  // zero beta: clear a block whose first product reads C

  BetaPlan(gescal_fn<T> *g, TVX_mmkern_t<R_<T>> *nbmm, const T &beta)
      : gescal(g), NBmm(nbmm), b(g ? R_<T>(1) : beta.real), clear(!g && is_zero(beta)) {}
  explicit BetaPlan(const T &beta) : BetaPlan(scaling(beta), product(beta), beta) {}

  static gescal_fn<T> *scaling(const T &beta) { return beta.imag != 0 ? &matrix::gescal_bX<T> : nullptr; }
  static TVX_mmkern_t<R_<T>> *product(const T &beta) {
    using S = Split<T>;
    if (beta.imag != 0 || beta.real == 1) return S::CNB_b1;
    return beta.real == 0 ? S::CNB_b0 : S::CNB_bX;
  }
};

// One full NB x NB block of C from an NB-line panel of op(A) and one of
// op(B): the first depth block with beta's product, each further one
// adding, the K remainder last.
template <class T>
void full_block(int K, const R_<T> *pA, const R_<T> *pB, R_<T> b, bool clear, TVX_mmkern_t<R_<T>> *NBmm, T *C,
                int ldc) {
  using S = Split<T>;
  constexpr int nb = S::nb;
  R_<T> *c = reinterpret_cast<R_<T> *>(C);
  const idx nkb = K / nb, kr = K - nb * nkb;
  if (nkb == 0) {
    if (clear) matrix::gezero<T>(nb, nb, C, ldc);
    S::pKB(nb, nb, K, 1, pA, K, pB, K, b, c, ldc);
    return;
  }
  NBmm(nb, nb, nb, 1, pA, nb, pB, nb, b, c, ldc);
  for (idx q = 1; q < nkb; ++q) S::CNB_b1(nb, nb, nb, 1, pA + S::kBlock * q, nb, pB + S::kBlock * q, nb, 1, c, ldc);
  if (kr > 0)
    S::pKB(nb, nb, int(kr), 1, pA + S::kBlock * nkb, int(kr), pB + S::kBlock * nkb, int(kr), 1, c, ldc);
}

// One C block of m x n (each NB or short) from an m-line panel of op(A)
// and an n-line panel of op(B).
template <class T>
void any_block(int m, int n, int K, const R_<T> *pA, const R_<T> *pB, const BetaPlan<T> &bp, T *C, int ldc) {
  constexpr int nb = Split<T>::nb;
  if (m == nb && n == nb) full_block<T>(K, pA, pB, bp.b, bp.clear, bp.NBmm, C, ldc);
  else if (n == nb) IBNBmm<T>(m, K, pA, pB, bp.b, C, ldc);
  else if (m == nb) MBJBmm<T>(n, K, pA, pB, bp.b, C, ldc);
  else IBJBmm<T>(m, n, K, pA, pB, bp.b, C, ldc);
}

// Both block loops. The outer operand goes panel by panel: copied from X
// into buf as it goes (X given), or read from its whole copy in buf (X
// null); the inner operand is the whole copy `whole`. ColsOuter: the outer
// panels are column panels of C (op(B)), the inner ones row panels.
template <class T, bool ColsOuter>
void walk(int K, int nMb, int nNb, int mr, int nr, const T *alpha, const R_<T> *whole, const T *X, int ldx,
          R_<T> *buf, idx inc, copy_fn<T> *X2blk, const T *beta, T *C, int ldc, gescal_fn<T> *gescal,
          TVX_mmkern_t<R_<T>> *NBmm) {
  using R = R_<T>;
  constexpr int nb = Split<T>::nb;
  const BetaPlan<T> bp(gescal, NBmm, *beta);

  const int nOut = ColsOuter ? nNb : nMb, rOut = ColsOuter ? nr : mr;
  const int nIn = ColsOuter ? nMb : nNb, rIn = ColsOuter ? mr : nr;
  for (int o = 0; o < nOut + (rOut > 0); ++o) {
    const int w = o < nOut ? nb : rOut;
    const R *outer;
    if (X) {
      X2blk(K, w, X, ldx, buf, alpha);
      X = reinterpret_cast<const T *>(reinterpret_cast<const R *>(X) + inc);
      outer = buf;
    } else {
      outer = TVX_splitpanel_t<R, nb>::of_whole(buf, K, o);
    }
    for (int in = 0; in < nIn + (rIn > 0); ++in) {
      const int h = in < nIn ? nb : rIn;
      const R *inner = TVX_splitpanel_t<const R, nb>::of_whole(whole, K, in);
      const idx i = ColsOuter ? in : o, j = ColsOuter ? o : in;
      const int m = ColsOuter ? h : w, n = ColsOuter ? w : h;
      T *Cb = C + nb * i + nb * j * idx{ldc};
      if (gescal) gescal(m, n, beta, Cb, ldc);
      any_block<T>(m, n, K, ColsOuter ? inner : outer, ColsOuter ? outer : inner, bp, Cb, ldc);
    }
  }
}

// How an operand reads as K-vectors: rows of op(A) and columns of op(B)
// are stored rows (a row source) when A is not transposed or B is.
// Any code but the two named ones counts as a transpose.
struct Kvec {
  bool row, conj;
};
inline Kvec kvectors(CBLAS_TRANSPOSE t, bool is_A) {
  return {(t == CblasNoTrans) == is_A, t == CblasConjTrans};
}

template <class T>
copy_fn<T> *whole_copy_of(Kvec s, Alpha a) {
  static constexpr copy_fn<T> *table[2][2][3] = {
      {{col_whole<T, false, a1>, col_whole<T, false, aXi0>, col_whole<T, false, aX>},
       {col_whole<T, true, a1>, col_whole<T, true, aXi0>, col_whole<T, true, aX>}},
      {{row_whole<T, false, a1>, row_whole<T, false, aXi0>, row_whole<T, false, aX>},
       {row_whole<T, true, a1>, row_whole<T, true, aXi0>, row_whole<T, true, aX>}}};
  return table[s.row][s.conj][int(a)];
}

template <class T>
copy_fn<T> *panel_copy_of(Kvec s) {
  static constexpr copy_fn<T> *table[2][2] = {{col_panel<T, false, a1>, col_panel<T, true, a1>},
                                              {row_panel<T, false, a1>, row_panel<T, true, a1>}};
  return table[s.row][s.conj];
}

template <class T>
Alpha alpha_class(const T &a) {
  return a.imag != 0 ? aX : a.real == 1 ? a1 : aXi0;
}

// The general path of both algorithms. JIK copies op(A) whole and walks
// column panels of C outermost; IJK the mirror. The operand copied whole
// may go in passes of fewer panels when the whole workspace cannot be had.
template <class T, bool JIK>
int general(CBLAS_TRANSPOSE TA, CBLAS_TRANSPOSE TB, int M, int N, int K, const T &al, const T *A, int lda,
            const T *B, int ldb, const T &be, T *C, int ldc, bool may_retry) {
  using S = Split<T>;
  using R = R_<T>;
  constexpr int nb = S::nb;
  const int L = JIK ? M : N;  // K-vectors of the operand copied whole
  const idx np = L / nb + (L % nb > 0);

  // One pass: the panel buffer, then the whole copy.
  Work w;
  idx per_pass = L;
  const std::size_t all = bytes_of(S::kVecBytes * L + S::kVecBytes * nb, std::size_t(K), 32);
  if (all > S::kCap || !w.take(all - 32)) {
    if (!may_retry) return 1;
    // Passes of g = ceil(np / j) panels, j = 2, 3, ...; a size just tried
    // is not asked for again.
    idx prev = 0;
    for (idx j = 2;; ++j) {
      if (np / j < 1) return -1;
      const idx g = (np + j - 1) / j;
      if (g == prev) continue;
      prev = g;
      const std::size_t req = bytes_of(S::kVecBytes * nb * std::size_t(g + 1), std::size_t(K), 32);
      if (req <= S::kCap && w.take(req - 32)) {
        per_pass = nb * g;
        break;
      }
    }
  }

  R *buf = w.as<R>(), *copy = buf + 2 * idx{nb} * K;
  const Kvec kw = kvectors(JIK ? TA : TB, JIK), kp = kvectors(JIK ? TB : TA, !JIK);
  copy_fn<T> *wcopy = whole_copy_of<T>(kw, alpha_class(al));
  copy_fn<T> *pcopy = panel_copy_of<T>(kp);
  const T *X = JIK ? A : B;  // the operand copied whole
  const idx ldx = JIK ? lda : ldb, line = kw.row ? 1 : ldx;
  const idx inc = kp.row ? 2 * idx{nb} : 2 * idx{nb} * (JIK ? ldb : lda);
  const BetaPlan<T> bp(be);
  const int nMb = M / nb, mr = M % nb, nNb = N / nb, nr = N % nb;

  for (idx done = 0; done < L;) {
    const int cp = int(std::min<idx>(per_pass, L - done));
    if (kw.row) wcopy(cp, K, X, int(ldx), copy, &al);
    else wcopy(K, cp, X, int(ldx), copy, &al);
    if constexpr (JIK)
      walk<T, true>(K, cp / nb, nNb, cp % nb, nr, &al, copy, B, ldb, buf, inc, pcopy, &be, C + done, ldc,
                    bp.gescal, bp.NBmm);
    else
      walk<T, false>(K, nMb, cp / nb, mr, cp % nb, &al, copy, A, lda, buf, inc, pcopy, &be, C + done * ldc,
                     ldc, bp.gescal, bp.NBmm);
    X += cp * line;
    done += cp;
  }
  return 0;
}

// The product of an array with its own transpose (A = B, lda = ldb, M = N,
// op(A) and op(B) one transpose apart, no conjugate): one copy of A serves
// as both operands. Nonzero when its workspace cannot be had (the general
// path then takes over; nothing has been written).
template <class T>
int one_copy(CBLAS_TRANSPOSE TA, int M, int N, int K, const T &al, const T *A, int lda, const T &be, T *C,
             int ldc) {
  using S = Split<T>;
  using R = R_<T>;
  constexpr int nb = S::nb;
  const bool unit = is_one(al), zero = is_zero(be);
  // The cap applies to the data, without the alignment room.
  const std::size_t data = bytes_of(S::kVecBytes * M, unit || zero ? std::size_t(K) : std::size_t(K) + N);
  if (data > S::kCap) return 1;
  Work w(data);
  if (!w) return 1;
  R *P = w.as<R>();
  if (TA == CblasNoTrans) row_whole<T, false, a1>(M, K, A, lda, P, &al);
  else col_whole<T, false, a1>(K, M, A, lda, P, &al);

  const BetaPlan<T> bp(be);
  if (unit) {
    walk<T, true>(K, M / nb, N / nb, M % nb, N % nb, &al, P, nullptr, lda, P, 0, nullptr, &be, C, ldc, bp.gescal,
                  bp.NBmm);
    return 0;
  }
  // M = N <= NB: one block W = op(A)·op(B), in C itself for a zero beta,
  // scaled by alpha and put into C by beta's class.
  T *W = zero ? C : reinterpret_cast<T *>(P + 2 * idx{M} * K);
  const int ldw = zero ? ldc : M;
  matrix::gescal_b0<T>(M, N, &be, W, ldw);
  if (M == nb) full_block<T>(K, P, P, 1, false, S::CNB_b0, W, ldw);
  else IBJBmm<T>(M, M, K, P, P, 1, W, ldw);
  if (al.imag == 0) matrix::gescal_bXi0<T>(M, N, &al, W, ldw);
  else matrix::gescal_bX<T>(M, N, &al, W, ldw);
  if (zero) return 0;
  put_fn<T> *put = be.imag != 0       ? putblk<T, Put::BX>
                   : be.real == 1     ? putblk<T, Put::B1>
                   : be.real == -1    ? putblk<T, Put::Bn1>
                   : be.real == 0     ? putblk<T, Put::B0>
                                      : putblk<T, Put::BXi0>;
  put(M, N, W, C, ldc, &be);
  return 0;
}

// An empty C is left alone; an empty depth leaves beta·C.
template <class T>
bool nothing_to_multiply(int M, int N, int K, const T &be, T *C, int ldc) {
  if (M <= 0 || N <= 0) return true;
  if (K > 0) return false;
  matrix::gescal<T>(M, N, &be, C, ldc);
  return true;
}

}  // namespace

template <class T>
void mmJIK2(int K, int nMb, int nNb, int nKb, int mr, int nr, int kr, const T *alpha, const real_t<T> *pA,
            const T *B, int ldb, real_t<T> *pB, idx incB, copy_fn<T> *B2blk, const T *beta, T *C, int ldc,
            gescal_fn<T> *gescal, TVX_mmkern_t<real_t<T>> *NBmm) {
  walk<T, true>(K, nMb, nNb, mr, nr, alpha, pA, B, ldb, pB, incB, B2blk, beta, C, ldc, gescal, NBmm);
}

template <class T>
void mmIJK2(int K, int nMb, int nNb, int nKb, int mr, int nr, int kr, const T *alpha, const T *A, int lda,
            real_t<T> *pA, idx incA, copy_fn<T> *A2blk, const real_t<T> *pB, const T *beta, T *C, int ldc,
            gescal_fn<T> *gescal, TVX_mmkern_t<real_t<T>> *NBmm) {
  walk<T, false>(K, nMb, nNb, mr, nr, alpha, pB, A, lda, pA, incA, A2blk, beta, C, ldc, gescal, NBmm);
}

template <class T>
int mmJIK(CBLAS_TRANSPOSE TA, CBLAS_TRANSPOSE TB, int M, int N, int K, const T *alpha, const T *A, int lda,
          const T *B, int ldb, const T *beta, T *C, int ldc) {
  const T al = *alpha, be = *beta;
  if (nothing_to_multiply(M, N, K, be, C, ldc)) return 0;
  const bool notA = TA == CblasNoTrans, notB = TB == CblasNoTrans;
  const bool same = M == N && A == B && lda == ldb && notA != notB && TA != CblasConjTrans &&
                    TB != CblasConjTrans && (is_one(al) || M <= Split<T>::nb);
  if (same && one_copy<T>(TA, M, N, K, al, A, lda, be, C, ldc) == 0) return 0;
  return general<T, true>(TA, TB, M, N, K, al, A, lda, B, ldb, be, C, ldc, notA || notB);
}

template <class T>
int mmIJK(CBLAS_TRANSPOSE TA, CBLAS_TRANSPOSE TB, int M, int N, int K, const T *alpha, const T *A, int lda,
          const T *B, int ldb, const T *beta, T *C, int ldc) {
  const T al = *alpha, be = *beta;
  if (nothing_to_multiply(M, N, K, be, C, ldc)) return 0;
  return general<T, false>(TA, TB, M, N, K, al, A, lda, B, ldb, be, C, ldc,
                           !(TA == CblasNoTrans && TB == CblasNoTrans));
}

template TVX_mmalg_t<ccomplex> mmJIK<ccomplex>;
template TVX_mmalg_t<ccomplex> mmIJK<ccomplex>;
template TVX_mmalg_t<zcomplex> mmJIK<zcomplex>;
template TVX_mmalg_t<zcomplex> mmIJK<zcomplex>;
template void mmJIK2<ccomplex>(int, int, int, int, int, int, int, const ccomplex *, const float *,
                               const ccomplex *, int, float *, idx, copy_fn<ccomplex> *, const ccomplex *,
                               ccomplex *, int, gescal_fn<ccomplex> *, TVX_mmkern_t<float> *);
template void mmIJK2<ccomplex>(int, int, int, int, int, int, int, const ccomplex *, const ccomplex *, int,
                               float *, idx, copy_fn<ccomplex> *, const float *, const ccomplex *, ccomplex *,
                               int, gescal_fn<ccomplex> *, TVX_mmkern_t<float> *);
template void mmJIK2<zcomplex>(int, int, int, int, int, int, int, const zcomplex *, const double *,
                               const zcomplex *, int, double *, idx, copy_fn<zcomplex> *, const zcomplex *,
                               zcomplex *, int, gescal_fn<zcomplex> *, TVX_mmkern_t<double> *);
template void mmIJK2<zcomplex>(int, int, int, int, int, int, int, const zcomplex *, const zcomplex *, int,
                               double *, idx, copy_fn<zcomplex> *, const double *, const zcomplex *, zcomplex *,
                               int, gescal_fn<zcomplex> *, TVX_mmkern_t<double> *);

}  // namespace qm::core
