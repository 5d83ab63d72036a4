#include "level3/syrk/rank_update.h"

#include <quelmor/frame.h>

#include "common/thread_limits.h"
#include "level3/gemm/gemm_mt.h"
#include "level3/rank_split.h"
#include "level3/syrk/tri_worker.h"
#include "matrix/ptscale.h"
#include "platform/work_queue.h"

namespace qm::l3 {
namespace {

int uplo_of(int Uplo) { return Uplo == CblasUpper ? CblasUpper : CblasLower; }

// The recursion's cuts fall on multiples of this (the baseline's register
// rows; its column groups are 2 or 4).
constexpr int kCut = 4;

// beta on the triangle when the product is empty; true when nothing is left.
template <class T>
bool scale_only(int Uplo, int N, int K, T alpha, T beta, T *C, int ldc) {
  // Otherwise the leaves, the GEMM blocks and the syr2k passes store the
  // product for beta = 0 without reading the triangle.
  if (K != 0 && alpha != T(0)) return false;
  if (beta != T(1)) matrix::pttrscal<T>(uplo_of(Uplo), N, N, beta, C, ldc);
  return true;
}

}  // namespace

template <class T>
void rank_update_r(int Uplo, int Trans, int N, int K, T alpha, const T *X, int ldX, const T *Y,
                   int ldY, T beta, T *C, int ldc, int nthreads, platform::TaskGroup *group) {
  const TriWorker<T> leaf = tri_worker<T>(Uplo, Trans);
  if (N < 64 || one_thread_leaf(N, nthreads)) {
    leaf(N, K, alpha, X, ldX, Y, ldY, beta, C, ldc);
    return;
  }
  // Every element gets the same arithmetic whichever piece computes it
  // (GEMM tiles and triangle workers run the same kernels over the same
  // k-blocks), so the thread split decides only speed. Halving the count
  // for the joining block and quartering it for the halves, with the
  // halves run inline at 2 or 3 threads, left one thread with both big
  // leaves of a level while the 1-thread block of the same size ran beside
  // it: a critical path near twice the even share. Here each joining block
  // takes the level's whole count and each half half of it, always as
  // tasks, so the queue gets pieces small enough to keep every worker busy.
  //
  // The cut N1 (the first half's order) is a multiple of kCut, so every
  // piece starts on the register rows and columns of the whole triangle
  // and its edge rows and single columns are the triangle's own. The
  // baseline set sums those in another order than full strips; with a cut
  // at N/2 and a square joining block (taking the middle row for odd N) an
  // element's bits there depended on the thread count.
  const int N1 = N / 2 / kCut * kCut, N2 = N - N1, h = nthreads;
  const bool up = Uplo == CblasUpper, tr = Trans != CblasNoTrans;
  const idx lx = ldX, ly = ldY, lc = ldc;

  // The rectangle joining the halves: rows 0..N1-1 x columns N1.. (upper)
  // or rows N1.. x columns 0..N1-1 (lower).
  const T *x2 = X + (tr ? N1 * lx : N1), *y2 = Y + (tr ? N1 * ly : N1);
  const int rows = up ? N1 : N2, cols = up ? N2 : N1;
  const T *sx = up ? X : x2, *sy = up ? y2 : Y;
  T *sc = up ? C + N1 * lc : C + N1;
  const int ta = tr ? CblasTrans : CblasNoTrans, tb = tr ? CblasNoTrans : CblasTrans;
  platform::group_async(group, [=] {
    gemm_mt<T>(ta, tb, rows, cols, K, alpha, sx, ldX, sy, ldY, beta, sc, ldc, h);
  });

  T *c2 = C + N1 * (lc + 1);
  const int t = half_threads(nthreads);
  platform::group_async(group, [=] {
    rank_update_r<T>(Uplo, Trans, N1, K, alpha, X, ldX, Y, ldY, beta, C, ldc, t, group);
  });
  platform::group_async(group, [=] {
    rank_update_r<T>(Uplo, Trans, N2, K, alpha, x2, ldX, y2, ldY, beta, c2, ldc, t, group);
  });
}

template <class T>
void syrk_mt(int Uplo, int Trans, int N, int K, T alpha, const T *A, int lda, T beta, T *C,
             int ldc, int nthreads) {
  if (N == 0 || scale_only(Uplo, N, K, alpha, beta, C, ldc)) return;
  nthreads = usable_threads(nthreads);
  if (nthreads >= 2 && (K >= 32 || N >= 32)) {
    platform::TaskGroup *group = platform::group_create();
    rank_update_r<T>(Uplo, Trans, N, K, alpha, A, lda, A, lda, beta, C, ldc, nthreads, group);
    platform::group_wait(group);
    platform::group_release(group);
    return;
  }
  tri_worker<T>(Uplo, Trans)(N, K, alpha, A, lda, A, lda, beta, C, ldc);
}

template <class T>
void syr2k_mt(int Uplo, int Trans, int N, int K, T alpha, const T *A, int lda, const T *B, int ldb,
              T beta, T *C, int ldc, int nthreads) {
  if (N == 0 || scale_only(Uplo, N, K, alpha, beta, C, ldc)) return;
  nthreads = usable_threads(nthreads);
  if (nthreads >= 2 && (K > 64 || N >= 65)) {
    platform::TaskGroup *group = platform::group_create();
    rank_update_r<T>(Uplo, Trans, N, K, alpha, A, lda, B, ldb, beta, C, ldc, nthreads, group);
    platform::group_wait(group);
    // The second pass writes the elements of the first: only after the wait.
    rank_update_r<T>(Uplo, Trans, N, K, alpha, B, ldb, A, lda, T(1), C, ldc, nthreads, group);
    platform::group_wait(group);
    platform::group_release(group);
    return;
  }
  syr2k_serial<T>(Uplo, Trans, N, K, alpha, A, lda, B, ldb, beta, C, ldc, nthreads);
}

template <class T>
using RankUpdate = void(int, int, int, int, T, const T *, int, const T *, int, T, T *, int, int,
                        platform::TaskGroup *);
template <class T>
using Syrk = void(int, int, int, int, T, const T *, int, T, T *, int, int);
template <class T>
using Syr2k = void(int, int, int, int, T, const T *, int, const T *, int, T, T *, int, int);
template RankUpdate<float> rank_update_r<float>;
template RankUpdate<double> rank_update_r<double>;
template Syrk<float> syrk_mt<float>;
template Syrk<double> syrk_mt<double>;
template Syr2k<float> syr2k_mt<float>;
template Syr2k<double> syr2k_mt<double>;

}  // namespace qm::l3

void ssyrkMT(int Uplo, int Trans, int N, int K, float alpha, const float *A, int lda, float beta,
             float *C, int ldc) {
  qm::l3::syrk_mt<float>(Uplo, Trans, N, K, alpha, A, lda, beta, C, ldc, MORVA_NTHREADS());
}
void dsyrkMT(int Uplo, int Trans, int N, int K, double alpha, const double *A, int lda,
             double beta, double *C, int ldc) {
  qm::l3::syrk_mt<double>(Uplo, Trans, N, K, alpha, A, lda, beta, C, ldc, MORVA_NTHREADS());
}
void ssyr2kMT(int Uplo, int Trans, int N, int K, float alpha, const float *A, int lda,
              const float *B, int ldb, float beta, float *C, int ldc) {
  qm::l3::syr2k_mt<float>(Uplo, Trans, N, K, alpha, A, lda, B, ldb, beta, C, ldc,
                          MORVA_NTHREADS());
}
void dsyr2kMT(int Uplo, int Trans, int N, int K, double alpha, const double *A, int lda,
              const double *B, int ldb, double beta, double *C, int ldc) {
  qm::l3::syr2k_mt<double>(Uplo, Trans, N, K, alpha, A, lda, B, ldb, beta, C, ldc,
                           MORVA_NTHREADS());
}
