// cblas_dgemv: its own checks (each bad argument reported by name), then
// the product on the row-major view of A, split into chunks on the work
// queue when it is large.
#include <algorithm>
#include <cstdint>

#include "frame/check_reports.h"
#include "common/align.h"
#include "common/partition.h"
#include "level1/vector.h"
#include "level2/checks.h"
#include "kernels/vector_contract.h"
#include "level2/dgemv_rows.h"
#include "level2/row_major_kernels.h"
#include "level2/row_sum_chunks.h"
#include "level2/split.h"

namespace qm::l2 {
namespace {

constexpr int kRowChunks = 32, kColumnChunks = 16;

// Chunks k0 .. k1-1 of `parts` slices of len, as one slice. A run of
// chunks that one task computes goes in one kernel call: every element of
// y is formed as in its own chunk, while the rows of A stream on without
// breaking at every chunk (with one thread, a column chunk of 1/16 of y
// would cut every row of A into 16 short pieces).
Slice chunks(idx len, idx parts, idx k0, idx k1) {
  const Slice a = slice(len, parts, k0), b = slice(len, parts, k1 - 1);
  return {a.first, b.first + b.len - a.first};
}

// A split of `len` elements of y, each worth `depth` multiply-adds:
// run(first, count) over runs of it. The baseline keeps its fixed chunks,
// one run a thread; a set whose row kernels give every element the same
// bits wherever a cut falls cuts at lines of y.
template <class Run>
void split_y(const double *y, int incy, idx len, idx depth, int fixed_chunks, int per_thread, const Run &run) {
  if (kernels::vector_set<double>().split_chunks == 0) {
    run_chunk_runs(fixed_chunks, [&](int k0, int k1) {
      const Slice p = chunks(len, fixed_chunks, k0, k1);
      run(p.first, p.len);
    });
    return;
  }
  split_lines(y, incy, len, depth, per_thread, run);
}

}  // namespace

namespace base {
void row_dots(int rows, int cols, const double *A, int lda, const double *X, int incX, double *Y,
              int incY, double alpha, double beta) {
  if (incX != 1) dgemv_N_xyStrided(rows, cols, A, lda, X, incX, Y, incY, alpha, beta);
  else if (!aligned16(A) || lda % 2 != 0) dgemv_N_yStrided(rows, cols, A, lda, X, Y, incY, alpha, beta);
  else dgemv_N_yStrided_aAligned(rows, cols, A, lda, X, Y, incY, alpha, beta);
}

void row_sums(int rows, int cols, const double *A, int lda, const double *X, int incX, double *Y,
              int incY, double alpha) {
  if (incY != 1) dgemv_T_xyStrided(rows, cols, A, lda, X, incX, Y, incY, alpha);
  else if (!aligned16(Y)) dgemv_T_xStrided(rows, cols, A, lda, X, incX, Y, alpha);
  else if (!aligned16(A) || lda % 2 != 0) dgemv_T_xStrided_yAligned(rows, cols, A, lda, X, incX, Y, alpha);
  else dgemv_T_xStrided_yaAligned(rows, cols, A, lda, X, incX, Y, alpha);
}
}  // namespace base

namespace {

// y (rows) := alpha*A*x + beta*y, x of length cols.
void rowMajorNoTranspose(int rows, int cols, const double *A, int lda, const double *X, int incX,
                         double *Y, int incY, double alpha, double beta) {
  X = first_element(X, cols, incX);
  Y = first_element(Y, rows, incY);
  const auto row_dots = kernels::vector_set<double>().row_dots;
  if (static_cast<idx>(rows) * cols < kGemvSplitProducts || rows < kGemvSplitOutputs) {
    row_dots(rows, cols, A, lda, X, incX, Y, incY, alpha, beta);
    return;
  }
  split_y(Y, incY, rows, cols, kRowChunks, kDotRuns, [=](idx first, idx len) {
    row_dots(static_cast<int>(len), cols, A + first * lda, lda, X, incX, Y + first * incY, incY, alpha, beta);
  });
}

// y (cols) := alpha*A'*x + beta*y, x of length rows.
void rowMajorTranspose(int rows, int cols, const double *A, int lda, const double *X, int incX,
                       double *Y, int incY, double alpha, double beta) {
  Y = first_element(Y, cols, incY);
  if (beta != 1.0) TVX_dscal(cols, beta, Y, incY);
  X = first_element(X, rows, incX);
  const auto row_sums = kernels::vector_set<double>().row_sums;
  const bool unsplit = static_cast<idx>(cols) * rows < kGemvSplitProducts || cols < kGemvSplitOutputs;
  // The chunks follow the sums' length alone, so that no element's bits
  // depend on y's length: small calls take them too, on this thread.
  if (kernels::vector_set<double>().split_chunks != 0 && rows > kChunkRows) {
    const RowSumOperands o{rows, cols, A, lda, X, incX, Y, incY, alpha};
    unsplit ? row_sums_in_chunks_here(o) : row_sums_in_chunks(o);
    return;
  }
  if (unsplit) {
    row_sums(rows, cols, A, lda, X, incX, Y, incY, alpha);
    return;
  }
  split_y(Y, incY, cols, rows, kColumnChunks, kSumRuns, [=](idx first, idx len) {
    row_sums(rows, static_cast<int>(len), A + first, lda, X, incX, Y + first * incY, incY, alpha);
  });
}

}  // namespace
}  // namespace qm::l2

QM_API void cblas_dgemv(const enum CBLAS_ORDER Order, const enum CBLAS_TRANSPOSE TransA,
                        const int M, const int N, const double alpha, const double *A,
                        const int lda, const double *X, const int incX, const double beta,
                        double *Y, const int incY) {
  using namespace qm::l2;
  const Args a{.order = Order, .trans_a = TransA, .m = M, .n = N, .lda = lda, .incx = incX,
               .incy = incY};
  if (!passes_named(kGemv, a, "cblas_dgemv")) return;
  const bool plain = TransA == CblasNoTrans;
  const int leny = plain ? M : N, lenx = plain ? N : M;
  if (leny == 0) return;
  // The internal vector routines take y from its first element; a stride
  // of INT_MIN (which has no int magnitude) is one of theirs too.
  double *y0 = qm::first_element(Y, leny, incY);
  if (lenx == 0 || alpha == 0.0) {
    if (beta != 0.0) TVX_dscal(leny, beta, y0, incY);
    else TVX_dset(leny, 0.0, y0, incY);
    return;
  }
  if (beta == 0.0) TVX_dset(leny, 0.0, y0, incY);
  if ((Order == CblasRowMajor) == plain)
    rowMajorNoTranspose(leny, lenx, A, lda, X, incX, Y, incY, alpha, beta);
  else
    rowMajorTranspose(lenx, leny, A, lda, X, incX, Y, incY, alpha, beta);
}
