// The real GEMV drivers TVX_sgemv and TVX_dgemv: blocking, staging of x and
// y in aligned unit-stride buffers, alpha applied once (to a staged x or in
// a final axpby), beta once (by the first kernel that writes each element).
#include <algorithm>
#include <cstdint>

#include "frame/error.h"
#include "kernels/vector_contract.h"
#include "level2/gemv.h"
#include "level2/split.h"
#include "level1/vector_by_type.h"
#include "platform/workspace.h"

namespace qm::l2 {
namespace {

template <class T> struct Driver;

template <> struct Driver<float> {
  static constexpr idx MB = 2416, NB = 800, shift_lda_multiple = 8;
  // The staging buffers of x and y, without and with transpose.
  static constexpr const char *path = "BLAS/Tuned/Level 2/Single/Intel/TVX_gemv";
  static constexpr FailureSite nx{path, "vx", 72}, ny{path, "vy", 87}, tx{path, "vx", 234},
      ty{path, "vy", 259};
};

template <> struct Driver<double> {
  static constexpr idx MB = 448, NB = 816, shift_lda_multiple = 4;
  static constexpr const char *path = "BLAS/Tuned/Level 2/Double/Intel/TVX_gemv";
  static constexpr FailureSite nx{path, "vx", 72}, ny{path, "vy", 87}, tx{path, "vx", 233},
      ty{path, "vy", 258};
};

// Index of the kernel for a beta: b0, b1 or bX.
template <class T> int beta_class(T beta) {
  const Sc c = classify(beta);
  return c == Sc::Zero ? 0 : c == Sc::One ? 1 : 2;
}

// A wide set's kernels give every element of y the same bits wherever y
// is cut, so large products share y out over the threads.
template <class T> bool splits(idx len, idx depth) {
  return kernels::vector_set<T>().split_chunks != 0 && gemv_splits(len, depth);
}

// The same sets keep one order over whole columns, and the hardware follows
// whole columns best: their products are not cut into blocks of x or y.
template <class T> bool whole_columns() { return kernels::vector_set<T>().split_chunks != 0; }

template <class T>
bool no_trans(int M, int N, T alpha, const T *A, int lda, const T *X, int incX, T beta, T *Y,
              int incY, const GemvWork<T> *work) {
  using D = Driver<T>;
  const idx m = M, mb = whole_columns<T>() ? m : std::min<idx>(m, D::MB);
  const bool split = splits<T>(m, N);
  platform::Aligned<T> xb, yb;
  const T *xs = X;
  T alpha1 = alpha;
  if (incX != 1 || (incY == 1 && alpha != T(1) && M >= N)) {
    xb = work ? work->x : platform::ws_aligned<T>(static_cast<std::size_t>(N));
    if (!xb) {
      report_internal(D::nx);
      return false;
    }
    vec::cpsc(N, alpha, X, incX, xb.data, 1);
    xs = xb.data;
    alpha1 = T(1);
  }
  const GemvKernel<T> *K = kernels::vector_set<T>().gemv_n;
  GemvKernel<T> kernel = K[0];
  T beta_k = T(0);
  if (incY == 1 && alpha1 == T(1)) {
    kernel = K[beta_class(beta)];
    beta_k = beta;
  } else {
    // Shared out, every run stages its own stretch of y.
    yb = work ? work->y : platform::ws_aligned<T>(static_cast<std::size_t>(split ? m : mb));
    if (!yb) {
      report_internal(D::ny);
      if (!work) platform::ws_free(xb.raw);
      return false;
    }
  }
  auto rows_run = [&](idx first, idx len) {
    for (idx i0 = first; i0 < first + len; i0 += mb) {
      const int rows = static_cast<int>(std::min(mb, first + len - i0));
      T *yblock = Y + i0 * incY, *stage = yb ? yb.data + (split ? i0 : 0) : yblock;
      kernel(rows, N, T(1), A + i0, lda, xs, 1, beta_k, stage, 1);
      if (yb) vec::axpby(rows, alpha1, stage, 1, beta, yblock, incY);
    }
  };
  if (split) split_lines(Y, incY, m, N, kSumRuns, rows_run);
  else rows_run(0, m);
  if (!work) {
    platform::ws_free(xb.raw);
    platform::ws_free(yb.raw);
  }
  return true;
}

template <class T>
bool trans(int TA, int M, int N, T alpha, const T *A, int lda, const T *X, int incX, T beta,
           T *Y, int incY, const GemvWork<T> *work) {
  using D = Driver<T>;
  const idx n = N, nb = whole_columns<T>() ? n : std::min<idx>(n, D::NB);
  const bool split = splits<T>(M, n);
  constexpr idx elt = sizeof(T);
  platform::Aligned<T> xb, yb;
  T *xstage = nullptr;
  T alpha1 = alpha;
  if (incX != 1 || (alpha != T(1) && incY == 1 && (M >> 2) >= N)) {
    // 32 bytes more than the usual aligned buffer leave room for the shift.
    // Shared out, x is staged whole before the runs start.
    xb = work ? work->x : platform::ws_aligned<T>(static_cast<std::size_t>((split ? n : nb) + 32 / elt));
    if (!xb) {
      report_internal(D::tx);
      return false;
    }
    xstage = xb.data;
    // Put the block of x at the same offset within 16 bytes as the columns.
    const auto a = reinterpret_cast<std::uintptr_t>(A);
    if (TA == CblasTrans && lda % D::shift_lda_multiple == 0) {  // lda*elt a multiple of 32
      const idx k = a % elt == 0 ? static_cast<idx>(a % 32) / elt : 0;
      if (k != 0) {
        const auto p = reinterpret_cast<std::uintptr_t>(xb.raw);
        const auto start = reinterpret_cast<std::uintptr_t>(xb.data);
        const idx d = static_cast<idx>(start - p) / elt;
        xstage = reinterpret_cast<T *>(k <= d ? p + k * elt : start + k * elt);
      }
    }
    alpha1 = T(1);
  }
  const bool direct = incY == 1 && alpha1 == T(1);
  if (!direct) {
    yb = work ? work->y : platform::ws_aligned<T>(static_cast<std::size_t>(M));
    if (!yb) {
      report_internal(D::ty);
      if (!work) platform::ws_free(xb.raw);
      return false;
    }
  }
  T *ys = direct ? Y : yb.data;
  const GemvKernel<T> *K = kernels::vector_set<T>().gemv_t;
  if (split && xstage) vec::cpsc(N, alpha, X, incX, xstage, 1);
  // Columns [first, first + len) of y through every block of x in turn.
  auto columns_run = [&](idx first, idx len) {
    GemvKernel<T> kernel = direct ? K[beta_class(beta)] : K[0];
    T beta_k = direct ? beta : T(0);
    for (idx r0 = 0; r0 < n; r0 += nb) {
      const int rows = static_cast<int>(std::min(nb, n - r0));
      const T *xs = X + r0 * incX;
      if (xstage && split) {
        xs = xstage + r0;
      } else if (xstage) {
        vec::cpsc(rows, alpha, xs, incX, xstage, 1);
        xs = xstage;
      }
      kernel(static_cast<int>(len), rows, T(1), A + first * lda + r0, lda, xs, 1, beta_k, ys + first, 1);
      kernel = K[1];
      beta_k = T(1);
    }
    if (yb) vec::axpby(static_cast<int>(len), alpha1, yb.data + first, 1, beta, Y + first * incY, incY);
  };
  if (split) split_lines(Y, incY, M, n, kDotRuns, columns_run);
  else columns_run(0, M);
  if (!work) platform::ws_free(xb.raw);
  if (yb && !work) platform::ws_free(yb.raw);
  return true;
}

template <class T>
bool gemv(int TA, int M, int N, T alpha, const T *A, int lda, const T *X, int incX, T beta, T *Y,
          int incY, const GemvWork<T> *work) {
  if (M == 0 || N == 0) return true;
  if (alpha == T(0)) {
    if (beta != T(1)) vec::scal(M, beta, Y, incY);
    return true;
  }
  if (TA == CblasNoTrans || TA == CblasConjNoTrans)
    return no_trans(M, N, alpha, A, lda, X, incX, beta, Y, incY, work);
  return trans(TA, M, N, alpha, A, lda, X, incX, beta, Y, incY, work);
}

}  // namespace

bool gemv_status(int TA, int M, int N, float alpha, const float *A, int lda, const float *X,
                 int incX, float beta, float *Y, int incY, const GemvWork<float> *work) {
  return gemv(TA, M, N, alpha, A, lda, X, incX, beta, Y, incY, work);
}
bool gemv_status(int TA, int M, int N, double alpha, const double *A, int lda, const double *X,
                 int incX, double beta, double *Y, int incY, const GemvWork<double> *work) {
  return gemv(TA, M, N, alpha, A, lda, X, incX, beta, Y, incY, work);
}

}  // namespace qm::l2

void TVX_sgemv(int TA, int M, int N, float alpha, const float *A, int lda, const float *X,
               int incX, float beta, float *Y, int incY) {
  qm::l2::gemv_status(TA, M, N, alpha, A, lda, X, incX, beta, Y, incY, nullptr);
}
void TVX_dgemv(int TA, int M, int N, double alpha, const double *A, int lda, const double *X,
               int incX, double beta, double *Y, int incY) {
  qm::l2::gemv_status(TA, M, N, alpha, A, lda, X, incX, beta, Y, incY, nullptr);
}
