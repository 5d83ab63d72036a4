#include "core/small_k.h"

#include <algorithm>

#include "common/scalar_class.h"
#include "core/work.h"
#include "level1/vector.h"
#include "matrix/cvector.h"

namespace qm::core {
namespace {

template <class T>
struct SmallK;

// Pieces keep (2K + 4)·rows, the reals of op(A) and four more per row, near
// 6400 (c) or 2704 (z, 52·52): t = that / (2K + 4) rows, less 16.
template <>
struct SmallK<ccomplex> {
  static constexpr int budget = 6400;
  static constexpr idx min_t = 128;  // below it one piece
  static constexpr auto *copy = &TVX_ccopy;
  static constexpr auto *scal = &TVX_cscal;
  static constexpr auto *scal_parts = &TVX_sscal;
  static constexpr auto *cpsc = &TVX_ccpsc;
  static constexpr auto *axpy = &TVX_caxpy;
  static constexpr auto *axpby = &TVX_caxpby;
};
template <>
struct SmallK<zcomplex> {
  static constexpr int budget = 2704;
  static constexpr idx min_t = 0;
  static constexpr auto *copy = &TVX_zcopy;
  static constexpr auto *scal = &TVX_zscal;
  static constexpr auto *scal_parts = &TVX_dscal;
  static constexpr auto *cpsc = &TVX_zcpsc;
  static constexpr auto *axpy = &TVX_zaxpy;
  static constexpr auto *axpby = &TVX_zaxpby;
};

}  // namespace

template <class T>
idx small_k_rows(idx M, int K) {
  const idx t = SmallK<T>::budget / (2 * idx{K} + 4);
  if (t < SmallK<T>::min_t || t > M) return M;
  idx mb = t - 16;
  // A short last piece is spread over the others.
  const idx q = M / mb, r = M - q * mb;
  if (r > 0 && r < 32) mb += (q + r - 1) / q;
  return mb;
}

template <class T>
int mmJKI(CBLAS_TRANSPOSE TA, CBLAS_TRANSPOSE TB, int M, int N, int K, const T *alpha, const T *A,
          int lda, const T *B, int ldb, const T *beta, T *C, int ldc) {
  using V = SmallK<T>;
  const T al = *alpha, be = *beta, one{1, 0};
  const idx mb = small_k_rows<T>(M, K);
  const bool gather = TA != CblasNoTrans;
  Work w;
  if (gather && !w.take(bytes_of(std::size_t(mb) * std::size_t(K), sizeof(T)))) return -1;
  if (M < 1) return 0;
  T *W = w.as<T>();
  for (idx i0 = 0; i0 < M; i0 += mb) {
    const int m = int(std::min<idx>(mb, M - i0));
    if (!gather) {
      mm_axpy<T>(CblasNoTrans, TB, m, N, K, &al, A + i0, lda, B, ldb, &be, C + i0, ldc);
      continue;
    }
    // Column k of the buffer: row k of the stored A from column i0 on, times
    // alpha (conjugated first for the conjugate transpose).
    for (int k = 0; k < K; ++k) {
      const T *src = A + k + i0 * lda;
      T *dst = W + idx{k} * mb;
      if (TA == CblasConjTrans) {
        V::copy(m, src, lda, dst, 1);
        V::scal_parts(m, real_t<T>(-1), &reinterpret_cast<real_t<T> *>(dst)[1], 2);
        if (!is_one(al)) V::scal(m, &al, dst, 1);
      } else {
        V::cpsc(m, &al, src, lda, dst, 1);
      }
    }
    mm_axpy<T>(CblasNoTrans, TB, m, N, K, &one, W, int(mb), B, ldb, &be, C + i0, ldc);
  }
  return 0;
}

template <class T>
void mm_axpy(CBLAS_TRANSPOSE, CBLAS_TRANSPOSE TB, int M, int N, int K, const T *alpha, const T *A,
             int lda, const T *B, int ldb, const T *beta, T *C, int ldc) {
  using V = SmallK<T>;
  const T al = *alpha, be = *beta;
  const bool a1 = is_one(al), b1 = is_one(be), conj = TB == CblasConjTrans;
  if (N <= 0) return;
  for (idx j = 0; j < N; ++j) {
    T *cj = C + j * ldc;
    for (idx k = 0; k < K; ++k) {
      const T b = TB == CblasNoTrans ? B[k + j * ldb] : B[j + k * ldb];
      // The multiplier of column k: op(B)(k, j), times alpha unless it is one.
      T s;
      if (a1)
        s = conj ? T{b.real, -b.imag} : b;
      else if (conj)
        s = {al.imag * b.imag + al.real * b.real, al.imag * b.real - al.real * b.imag};
      else
        s = {al.real * b.real - al.imag * b.imag, al.real * b.imag + al.imag * b.real};
      // beta rides on the first update of the column.
      if (k == 0 && !(a1 && b1))
        V::axpby(M, &s, A, 1, &be, cj, 1);
      else
        V::axpy(M, &s, A + k * lda, 1, cj, 1);
    }
  }
}

#define QM_SMALL_K(T)                                                                             \
  template idx small_k_rows<T>(idx, int);                                                         \
  template TVX_mmalg_t<T> mmJKI<T>;                                                               \
  template void mm_axpy<T>(CBLAS_TRANSPOSE, CBLAS_TRANSPOSE, int, int, int, const T *, const T *, \
                           int, const T *, int, const T *, T *, int);
QM_SMALL_K(ccomplex)
QM_SMALL_K(zcomplex)
#undef QM_SMALL_K

}  // namespace qm::core
