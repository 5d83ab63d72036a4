// The complex Hermitian products HEMV and HPMV: x and y staged where needed,
// diagonal blocks of NB columns by the block routines, and the rectangle
// between a block and the rest of the triangle by two kernels per column,
// a conjugate-transposed dot product into y[c] and an axpy into the block
// of y. Columns of a rectangle go to the kernels four at a time: each y[c]
// is still one dot product and the axpys still run in column order, so the
// result is that of one column per call, with the four columns in cache.
//
// A wide set's large product (full or packed) goes in the column pieces of
// column_chunks.h: bits fixed by N alone, whatever the thread count.
#include <algorithm>
#include <type_traits>

#include "kernels/vector_contract.h"
#include "level2/column_chunks.h"
#include "level2/complex_gemv.h"
#include "level2/complex_gpmv.h"
#include "level2/complex_hemv.h"
#include "level2/complex_mv_loops.h"
#include "level2/complex_staging.h"
#include "level2/complex_storage.h"
#include "platform/workspace.h"

namespace qm::l2c {
namespace {

template <bool Packed, bool Lower>
using Store = std::conditional_t<Packed, PackedStore<Lower>, FullStore>;

// The conjugate-transposed and the plain kernel of a storage, by beta.
template <class C, bool Packed, bool Lower> struct Kernels {
  template <Beta B> static GemvKernel<C> conj_t() {
    if constexpr (Packed) return gpmv_fixed<C, Lower, Fam::C, B>;
    else return gemv_kernel<C, Fam::C, B>;
  }
  template <Beta B> static GemvKernel<C> plain() {
    if constexpr (Packed) return gpmv_fixed<C, Lower, Fam::N, B>;
    else return gemv_kernel<C, Fam::S, B>;
  }
  static GemvKernel<C> conj_t(Beta b) {
    return b == Beta::zero ? conj_t<Beta::zero>() : b == Beta::one ? conj_t<Beta::one>() : conj_t<Beta::any>();
  }
  static GemvKernel<C> plain(Beta b) {
    return b == Beta::zero ? plain<Beta::zero>() : b == Beta::one ? plain<Beta::one>() : plain<Beta::any>();
  }
};

template <class C> struct Site {
  static constexpr idx NB = per<C, idx>(384, 160);
  static constexpr const char *hemv = per<C>("BLAS/Tuned/Level 2/Single Complex/Intel/TVX_hemv",
                                             "BLAS/Tuned/Level 2/Double Complex/Intel/TVX_hemv");
  static constexpr const char *hpmv = per<C>("BLAS/Tuned/Level 2/Single Complex/Intel/TVX_hpmv",
                                             "BLAS/Tuned/Level 2/Double Complex/Intel/TVX_hpmv");
};

// Columns c0 .. c1-1 of the rectangle whose rows are the block rows r0 ..
// r0+nb-1: y[c] := beta*y[c] + (A^H x)[c], then y[r0 ..] += A(:, c)*x[c].
template <class C, bool Packed, bool Lower, class B>
void rectangle(const B &whole, idx r0, idx nb, idx c0, idx c1, const C *x, C *y, const C &beta) {
  using K = Kernels<C, Packed, Lower>;
  const GemvKernel<C> dot = K::conj_t(beta_class(beta)), axpy = K::template plain<Beta::one>();
  const C u = one<C>();
  for (idx c = c0; c < c1; c += 4) {
    const int g = static_cast<int>(std::min<idx>(4, c1 - c));
    const auto s = whole.sub(r0, c);
    const int ld = static_cast<int>(s.ld);
    dot(g, static_cast<int>(nb), &u, s.a, ld, x + r0, 1, &beta, y + c, 1);
    axpy(static_cast<int>(nb), g, &u, s.a, ld, x + c, 1, &u, y + r0, 1);
  }
}

using Pieces = qm::l2::ColumnPieces;

// y := beta*y + the pieces' stretches, row by row in piece order, on rows
// r0 .. r1-1.
template <class C>
void add_pieces(const Pieces &p, bool lower, idx n, const C *W, const C &beta, C *y, idx r0, idx r1) {
  const Beta b = beta_class(beta);
  if (b != Beta::one)
    for (idx r = r0; r < r1; ++r) put(y + r, b == Beta::zero ? zero<C>() : cmul(beta, read(y + r)));
  qm::l2::each_piece_run(p, lower, n, r0, r1, [&](idx r, idx i, idx len) {
    for (idx e = 0; e < len; ++e) put(y + r + e, cadd(read(y + r + e), W[i + e]));
  });
}

// The pieces on the work queue, then their sum into y, rows shared out.
template <class C, class Columns>
void by_pieces(const Pieces &p, bool lower, int N, const C *A, int lda, const C *x, const C &beta,
               C *y, C *W, Columns columns) {
  qm::l2::by_column_pieces(
      p, N,
      [&](int k) { columns(N, A, lda, x, static_cast<int>(p.first[k]), static_cast<int>(p.first[k + 1]), W + p.offset[k]); },
      [&](idx r0, idx r1) { add_pieces(p, lower, N, W, beta, y, r0, r1); });
}

template <class C, bool Packed, bool Lower>
void triangle(int N, const C *A, int lda, const C *x, C beta, C *y) {
  using S = Store<Packed, Lower>;
  const Blk<S, const C *> whole{A, S::whole_ld(lda, N)};
  const idx n = N, NB = Site<C>::NB, mb1 = n - NB * ((n - 1) / NB);
  const C u = one<C>();
  auto block = [&](idx j0, idx size) {
    const auto d = whole.sub(j0, j0);
    hemv_block<C, Packed, Lower>(static_cast<int>(size), d.a, static_cast<int>(d.ld), x + j0, &beta, y + j0);
  };
  if constexpr (!Lower) {
    idx j0 = 0;
    for (; n - j0 - NB > 0; j0 += NB) {
      block(j0, NB);
      rectangle<C, Packed, Lower>(whole, j0, NB, j0 + NB, n, x, y, beta);
      beta = u;
    }
    block(j0, mb1);
  } else {
    for (idx j0 = n - NB; j0 > 0; j0 -= NB) {
      block(j0, NB);
      rectangle<C, Packed, Lower>(whole, j0, NB, 0, j0, x, y, beta);
      beta = u;
    }
    block(0, mb1);
  }
}

}  // namespace

template <class C, bool Packed, bool Lower>
void refhemv(int N, const C *alpha, const C *A, int lda, const C *X, int incX, const C *beta, C *Y,
             int incY) {
  // Every stored element of a column: rows j+1 .. N-1 below, 0 .. j-1 above.
  struct Dense {
    Blk<Store<Packed, Lower>, const C *> blk;
    const C *at(idx i, idx j) const { return blk.elem(i, j); }
    idx below_end(idx, idx n) const { return n; }
    idx above_start(idx) const { return 0; }
  };
  hermitian_loop<C, Lower>(N, alpha, Dense{{A, lda}}, X, incX, beta, Y, incY);
}

template <class C, bool Packed, bool Lower>
void hemv_block(int N, const C *A, int lda, const C *X, const C *beta, C *Y) {
  using S = Store<Packed, Lower>;
  using K = Kernels<C, Packed, Lower>;
  const Blk<S, const C *> blk{A, lda};
  const C u = one<C>();
  C bj = read(beta);
  const idx n = N;
  auto diag = [&](idx j) {
    const auto d = blk.sub(j, j);
    refhemv<C, Packed, Lower>(1, &u, d.a, static_cast<int>(d.ld), X + j, 1, &bj, Y + j, 1);
  };
  if constexpr (Lower) {
    for (idx j = 0; j < n; ++j) {
      diag(j);
      if (j < n - 1) {
        const int r = static_cast<int>(n - 1 - j);
        const auto s = blk.sub(j + 1, j);
        const int ld = static_cast<int>(s.ld);
        K::template conj_t<Beta::one>()(1, r, &u, s.a, ld, X + j + 1, 1, &u, Y + j, 1);
        K::plain(beta_class(bj))(r, 1, &u, s.a, ld, X + j, 1, &bj, Y + j + 1, 1);
        bj = u;
      }
    }
  } else {
    for (idx j = n - 1; j >= 0; --j) {
      if (j > 0) {
        const auto s = blk.sub(0, j);
        const int ld = static_cast<int>(s.ld), r = static_cast<int>(j);
        const Beta cls = beta_class(bj);
        K::conj_t(cls)(1, r, &u, s.a, ld, X, 1, &bj, Y + j, 1);
        K::plain(cls)(r, 1, &u, s.a, ld, X + j, 1, &bj, Y, 1);
        bj = u;
      }
      diag(j);
    }
  }
}

template <class C, bool Packed>
void hemv(int Uplo, int N, const C *alpha, const C *A, int lda, const C *X, int incX, const C *beta,
          C *Y, int incY) {
  const C a = read(alpha), b = read(beta);
  if (trivial_product(N, N, a, b, Y, incY)) return;
  const char *path = Packed ? Site<C>::hpmv : Site<C>::hemv;
  // A wide set's product of its own: one pass over A.
  const bool lower = Uplo != CblasUpper;
  const auto &set = kernels::vector_set<C>();
  const auto wide = Packed ? set.hpmv[lower] : set.hemv[lower];
  const auto columns = Packed ? set.hpmv_columns[lower] : set.hemv_columns[lower];
  const int line_x = Packed ? 131 : 136, line_y = Packed ? 140 : 145;
  // The pieces' workspace, taken first: refused, it is reported as a y
  // buffer and y is left as it was.
  const Pieces pieces = wide && columns ? qm::l2::column_pieces(lower, N) : Pieces{};
  platform::Aligned<C> wb;
  if (pieces.count > 1) {
    wb = platform::ws_aligned<C>(static_cast<std::size_t>(pieces.offset[pieces.count]));
    if (!wb) return report_internal({path, "vy", line_y});
  }
  staged_hermitian(N, a, X, incX, b, Y, incY, path, line_x, line_y,
                   [&](const C *x, C b1, C *y) {
                     if (wb) by_pieces(pieces, lower, N, A, lda, x, b1, y, wb.data, columns);
                     else if (wide) wide(N, A, lda, x, &b1, y);
                     else if (Uplo == CblasUpper) triangle<C, Packed, false>(N, A, lda, x, b1, y);
                     else triangle<C, Packed, true>(N, A, lda, x, b1, y);
                   });
  platform::ws_free(wb.raw);
}

template <class C>
void hpmv(int Uplo, int N, const C *alpha, const C *Ap, const C *X, int incX, const C *beta, C *Y,
          int incY) {
  hemv<C, true>(Uplo, N, alpha, Ap, 1, X, incX, beta, Y, incY);
}

#define QM_MV(Ty) int, const Ty *, const Ty *, int, const Ty *, int, const Ty *, Ty *, int
#define QM_BLK(Ty) int, const Ty *, int, const Ty *, const Ty *, Ty *
#define QM_SIDES(Ty, P)                                     \
  template void hemv<Ty, P>(int, QM_MV(Ty));                \
  template void hemv_block<Ty, P, true>(QM_BLK(Ty));        \
  template void hemv_block<Ty, P, false>(QM_BLK(Ty));       \
  template void refhemv<Ty, P, true>(QM_MV(Ty));            \
  template void refhemv<Ty, P, false>(QM_MV(Ty));
#define QM_INST(Ty)                                                                         \
  QM_SIDES(Ty, false) QM_SIDES(Ty, true)                                                    \
  template void hpmv<Ty>(int, int, const Ty *, const Ty *, const Ty *, int, const Ty *, Ty *, int);
QM_INST(ccomplex)
QM_INST(zcomplex)
#undef QM_INST
#undef QM_SIDES
#undef QM_BLK
#undef QM_MV

}  // namespace qm::l2c
