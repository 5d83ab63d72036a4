// The real symmetric band product y := alpha*A*x + beta*y, one triangle of
// K diagonals stored: TVX_?sbmv. The walk of the symmetric products, with
// every strip and off-diagonal piece cut down to what the band reaches and
// handed to the general band kernels with that piece's diagonal counts; the
// elements of y no kernel call of the first block reaches get their beta
// from a scale. On unit strides a wide set's one-pass product takes the
// whole call.
#include <algorithm>

#include "level2/drivers.h"
#include "common/unaligned.h"
#include "kernels/vector_contract.h"
#include "level2/kernels.h"
#include "level2/reference.h"
#include "level2/symv_frame.h"

namespace qm::l2 {
namespace {

template <class T> int ii(idx v) { return static_cast<int>(v); }

template <class T> void scale(idx n, T beta, T *y) { vec::scal(ii<T>(n), beta, y, 1); }

// A general band piece, [0] y := A*x + beta*y, [1] y := A'*x + beta*y: a
// wide set's band kernels when it has both, else the baseline's kernel of
// beta's class.
template <class T, int Tr>
void band(int M, int N, int KL, int KU, T alpha, const T *A, int lda, const T *X, int, T beta, T *Y, int) {
  const auto &set = kernels::vector_set<T>();
  if (set.gbmv[0] && set.gbmv[1]) return set.gbmv[Tr](M, N, KL, KU, alpha, A, lda, X, beta, Y);
  (Tr ? Kernels<T>::gbmvT : Kernels<T>::gbmvN)[beta_index(beta)](M, N, KL, KU, alpha, A, lda, X, 1, beta, Y, 1);
}

// The reference loop on an n x n band block, unit strides, alpha 1.
// Elements go through ld/st: a double may lie at 4 mod 8.
template <class T, bool Upper>
void ref(idx n, idx K, const T *A, idx lda, const T *x, T beta, T *y) {
  const T alpha = T(1);
  beta_step(n, beta, y, 1);
  auto add = [&](idx i, T v) { st(y + i, v + ld(y + i)); };
  for (idx j = 0; j < n; ++j) {
    const T t1 = ld(x + j) * alpha;
    T t2 = T(0);
    const T *col = A + j * lda;
    if constexpr (Upper) {
      for (idx i = std::max<idx>(0, j - K); i < j; ++i) {
        const T a = ld(col + K + i - j);
        add(i, a * t1);
        t2 = t2 + a * ld(x + i);
      }
      add(j, t2 * alpha + t1 * ld(col + K));
    } else {
      add(j, ld(col) * t1);
      for (idx i = j + 1, e = std::min(n - 1, j + K); i <= e; ++i) {
        const T a = ld(col + i - j);
        add(i, a * t1);
        t2 = t2 + a * ld(x + i);
      }
      add(j, t2 * alpha);
    }
  }
}

// y := block*x + beta*y on a diagonal block of n columns from A.
template <class T, bool Upper>
void diagonal_block(idx n, idx K, const T *A, idx ld, const T *X, T beta, T *Y) {
  T bk = beta;
  if constexpr (!Upper) {
    for (idx j = 0; j < n; j += 4) {
      const idx nb = std::min<idx>(4, n - j), m = n - j - nb;
      ref<T, false>(nb, K, A + j * ld, ld, X + j, bk, Y + j);
      if (m > 0) {
        const idx w = std::min(nb, K), c0 = j + nb - w, r = std::min(m, K);
        const T *P = A + c0 * ld;
        band<T, 1>(ii<T>(w), ii<T>(r), ii<T>(K - w), ii<T>(w), T(1), P, ii<T>(ld), X + j + nb, 1,
                   T(1), Y + c0, 1);
        band<T, 0>(ii<T>(r), ii<T>(w), ii<T>(K - w), ii<T>(w), T(1), P, ii<T>(ld), X + c0, 1, bk,
                   Y + j + nb, 1);
        if (r < m && bk != T(1)) scale(m - r, bk, Y + j + nb + r);
        bk = T(1);
      }
    }
  } else {
    const idx j0 = 4 * ((n - 1) / 4);
    for (idx j = j0; j >= 0; j -= 4) {
      const idx nb = j == j0 ? n - j0 : 4;
      const T *P = A + j * ld;
      if (j > 0) {
        const idx w = std::min(nb, K), r0 = std::max<idx>(j - K, 0), r = j - r0;
        const idx kl = std::max<idx>(r - 1, 0), ku = K - r;
        band<T, 1>(ii<T>(w), ii<T>(r), ii<T>(kl), ii<T>(ku), T(1), P, ii<T>(ld), X + r0, 1, bk, Y + j, 1);
        band<T, 0>(ii<T>(r), ii<T>(w), ii<T>(kl), ii<T>(ku), T(1), P, ii<T>(ld), X + j, 1, bk, Y + r0, 1);
        if (bk != T(1)) {
          if (nb > w) scale(nb - w, bk, Y + j + w);
          if (r0 > 0) scale(r0, bk, Y);
        }
        bk = T(1);
      }
      ref<T, true>(nb, K, P, ld, X + j, bk, Y + j);
      bk = T(1);
    }
  }
}

template <class T, bool Upper>
void walk(idx n, idx K, const T *A, idx ld, const T *xs, T *ys, T beta) {
  constexpr idx NB = kSymvBlock<T>;
  T bk = beta;
  // One strip piece: nb columns from c0, R rows from r, the piece's counts.
  auto piece = [&](idx r, idx c0, idx nb, idx R, idx kl, idx ku) {
    const T *P = A + c0 * ld;
    band<T, 1>(ii<T>(nb), ii<T>(R), ii<T>(kl), ii<T>(ku), T(1), P, ii<T>(ld), xs + r, 1, bk, ys + c0, 1);
    band<T, 0>(ii<T>(R), ii<T>(nb), ii<T>(kl), ii<T>(ku), T(1), P, ii<T>(ld), xs + c0, 1, T(1),
               ys + r, 1);
  };
  if constexpr (!Upper) {
    for (idx off = n - NB; off > 0; off -= NB) {
      diagonal_block<T, false>(NB, K, A + off * ld, ld, xs + off, bk, ys + off);
      const idx c0s = std::max<idx>(off - K, 0);
      if (bk != T(1) && c0s > 0) scale(c0s, bk, ys);
      for (idx c0 = c0s; c0 < off; c0 += 4) {
        const idx nb = std::min<idx>(4, off - c0), ku = off - c0, kl = K - ku;
        piece(off, c0, nb, std::min(NB, kl + nb), kl, ku);
      }
      bk = T(1);
    }
    diagonal_block<T, false>(n - NB * ((n - 1) / NB), K, A, ld, xs, bk, ys);
  } else {
    idx p = 0;
    for (idx rem; (rem = n - p - NB) > 0; p += NB) {
      diagonal_block<T, true>(NB, K, A + p * ld, ld, xs + p, bk, ys + p);
      const idx w = std::min(rem, K);
      for (idx c = 0; c < w; c += 4) {
        const idx s = std::max<idx>(NB - K + c, 0), R = NB - s;
        piece(p + s, p + NB + c, std::min<idx>(4, w - c), R, R - 1, K + s - NB - c);
      }
      if (bk != T(1) && rem > w) scale(rem - w, bk, ys + p + NB + w);
      bk = T(1);
    }
    diagonal_block<T, true>(n - p, K, A + p * ld, ld, xs + p, bk, ys + p);
  }
}

template <class T>
void sbmv(int Uplo, int N, int K, T alpha, const T *A, int lda, const T *X, int incX, T beta,
          T *Y, int incY, const FrameSites &site) {
  const auto wide = kernels::vector_set<T>().sbmv[Uplo == CblasUpper ? 0 : 1];
  symmetric_frame(N, alpha, X, incX, beta, Y, incY, site, [&](const T *xs, T *ys, T b) {
    if (wide && incX == 1 && incY == 1) wide(N, K, A, lda, xs, b, ys);
    else if (Uplo == CblasUpper) walk<T, true>(N, K, A, lda, xs, ys, b);
    else walk<T, false>(N, K, A, lda, xs, ys, b);
  });
}

}  // namespace
}  // namespace qm::l2

void TVX_ssbmv(int Uplo, int N, int K, float alpha, const float *A, int lda, const float *X,
               int incX, float beta, float *Y, int incY) {
  qm::l2::sbmv(Uplo, N, K, alpha, A, lda, X, incX, beta, Y, incY,
               qm::l2::frame_sites("BLAS/Tuned/Level 2/Single/Intel/TVX_sbmv", 139, 148));
}
void TVX_dsbmv(int Uplo, int N, int K, double alpha, const double *A, int lda, const double *X,
               int incX, double beta, double *Y, int incY) {
  qm::l2::sbmv(Uplo, N, K, alpha, A, lda, X, incX, beta, Y, incY,
               qm::l2::frame_sites("BLAS/Tuned/Level 2/Double/Intel/TVX_sbmv", 139, 148));
}
