// cblas_dger: its own checks (each bad argument reported by name), then the
// update on the row-major view of A, A := A + alpha*u*v', cut into a grid of
// tiles on the work queue when it is large. Every path updates each element
// as a + (u_i*alpha)*v_j, so the split never changes a bit.
#include <algorithm>
#include <cstdint>

#include "frame/check_reports.h"
#include "common/align.h"
#include "common/partition.h"
#include "common/unaligned.h"
#include "level2/checks.h"
#include "kernels/vector_contract.h"
#include "level2/row_major_kernels.h"
#include "level2/split.h"
#include "simd/sse3.h"

namespace qm::l2 {
namespace {

using S = simd::Simd<simd::Baseline, double>;

constexpr idx kSplitElements = 65536;
constexpr int kFastColumns = 8;

// R rows of a tile from column 0, two columns per step (cols even).
template <bool Aligned, int R>
void tile_rows(idx cols, const double *u, idx incU, const double *v, double *A, idx ld,
               double alpha) {
  S::V s[R];
  double *a[R];
  for (int r = 0; r < R; ++r) {
    s[r] = S::splat(qm::ld(u + r * incU) * alpha);
    a[r] = A + r * ld;
  }
  for (idx j = 0; j < cols; j += 2) {
    const S::V vv = S::loadu(v + j);
    for (int r = 0; r < R; ++r) {
      if constexpr (Aligned) S::store(a[r] + j, S::add(S::load(a[r] + j), S::mul(s[r], vv)));
      else S::storeu(a[r] + j, S::add(S::loadu(a[r] + j), S::mul(s[r], vv)));
    }
  }
}

// Tile kernel: v unit stride, A and v 8-byte aligned, cols >= 1; u at any
// 4-byte boundary.
template <bool EvenLda>
void tile(int rows, int cols, const double *u, int incU, const double *v, double *A, int lda,
          double alpha) {
  const idx m = rows, ld = lda, iu = incU;
  idx n = cols;
  if (!aligned16(A)) {
    for (idx i = 0; i < m; ++i) A[i * ld] += (qm::ld(u + i * iu) * alpha) * v[0];
    ++A;
    ++v;
    --n;
  }
  if (n % 2 != 0) {
    --n;
    for (idx i = 0; i < m; ++i) A[i * ld + n] += (qm::ld(u + i * iu) * alpha) * v[n];
  }
  // With an even lda every row starts on a 16-byte boundary; with an odd
  // one every second row does not.
  constexpr bool kAligned = EvenLda;
  idx i = 0;
  for (; i + 4 <= m; i += 4) tile_rows<kAligned, 4>(n, u + i * iu, iu, v, A + i * ld, ld, alpha);
  if (i + 2 <= m) {
    tile_rows<kAligned, 2>(n, u + i * iu, iu, v, A + i * ld, ld, alpha);
    i += 2;
  }
  if (i < m) tile_rows<kAligned, 1>(n, u + i * iu, iu, v, A + i * ld, ld, alpha);
}

void dger_evenLDA(int rows, int cols, const double *u, int incU, const double *v, double *A,
                  int lda, double alpha) {
  tile<true>(rows, cols, u, incU, v, A, lda, alpha);
}
void dger_oddLDA(int rows, int cols, const double *u, int incU, const double *v, double *A,
                 int lda, double alpha) {
  tile<false>(rows, cols, u, incU, v, A, lda, alpha);
}


// Any stride of v, any 4-byte boundary of A, u and v: rows four at a
// time, then a pair, then one.
template <int R>
void general_rows(idx cols, const double *u, idx iu, const double *v, idx iv, double *A, idx lda,
                  double alpha) {
  double s[R];
  for (int r = 0; r < R; ++r) s[r] = qm::ld(u + r * iu) * alpha;
  for (idx j = 0; j < cols; ++j) {
    const double vj = qm::ld(v + j * iv);
    for (int r = 0; r < R; ++r) {
      double *a = A + r * lda + j;
      qm::st(a, qm::ld(a) + s[r] * vj);
    }
  }
}

}  // namespace

namespace base {
void ger_tile(int rows, int cols, const double *u, int incU, const double *v, double *A, int lda,
              double alpha) {
  if (lda % 2 == 0) dger_evenLDA(rows, cols, u, incU, v, A, lda, alpha);
  else dger_oddLDA(rows, cols, u, incU, v, A, lda, alpha);
}

void ger_rows(int rows, int cols, const double *u, int incU, const double *v, int incV, double *A,
              int lda, double alpha) {
  const idx m = rows, iu = incU, iv = incV, ld = lda;
  idx i = 0;
  for (; i + 4 <= m; i += 4) general_rows<4>(cols, u + i * iu, iu, v, iv, A + i * ld, ld, alpha);
  if (i + 2 <= m) {
    general_rows<2>(cols, u + i * iu, iu, v, iv, A + i * ld, ld, alpha);
    i += 2;
  }
  if (i < m) general_rows<1>(cols, u + i * iu, iu, v, iv, A + i * ld, ld, alpha);
}
}  // namespace base

namespace {

// Shape of the tile grid for nt threads: row parts halve and column parts
// double while the row parts would be shorter than four rows; both are
// then clamped so that no tile is empty.
struct Grid {
  idx row_parts, col_parts;
};
Grid grid_for(idx nt, idx rows, idx cols) {
  Grid g{nt, 1};
  if (4 * nt > rows && nt != 1) {
    while (4 * g.row_parts > rows && g.row_parts > 1) {
      g.row_parts /= 2;
      g.col_parts *= 2;
    }
  }
  g.row_parts = std::min(g.row_parts, rows);
  g.col_parts = std::min(g.col_parts, cols);
  return g;
}

void rowMajor(int rows, int cols, const double *u, int incU, const double *v, int incV,
              double *A, int lda, double alpha) {
  u = first_element(u, rows, incU);
  const idx ld = lda, iu = incU;
  const auto &set = kernels::vector_set<double>();
  if (cols >= kFastColumns && incV == 1 && aligned_to(A, 8) && aligned_to(v, 8)) {
    if (static_cast<idx>(rows) * cols < kSplitElements) {
      set.ger_tile(rows, cols, u, incU, v, A, lda, alpha);
      return;
    }
    const Grid g = grid_for(split_threads(), rows, cols);
    run_chunks(static_cast<int>(g.row_parts * g.col_parts), [=, tile = set.ger_tile](int t) {
      const idx r = t / g.col_parts, c = t % g.col_parts;
      const Slice rs = slice(rows, g.row_parts, r), cs = slice(cols, g.col_parts, c);
      tile(static_cast<int>(rs.len), static_cast<int>(cs.len), u + rs.first * iu, incU,
                  v + cs.first, A + rs.first * ld + cs.first, lda, alpha);
    });
    return;
  }
  set.ger_rows(rows, cols, u, incU, first_element(v, cols, incV), incV, A, lda, alpha);
}

}  // namespace
}  // namespace qm::l2

QM_API void cblas_dger(const enum CBLAS_ORDER Order, const int M, const int N, const double alpha,
                       const double *X, const int incX, const double *Y, const int incY, double *A,
                       const int lda) {
  using namespace qm::l2;
  const Args a{.order = Order, .m = M, .n = N, .lda = lda, .incx = incX, .incy = incY};
  if (!passes_named(kGer, a, "cblas_dger")) return;
  if (M == 0 || N == 0 || alpha == 0.0) return;
  if (Order == CblasRowMajor) rowMajor(M, N, X, incX, Y, incY, A, lda, alpha);
  else rowMajor(N, M, Y, incY, X, incX, A, lda, alpha);
}
