// The real symmetric matrix-vector products y := alpha*A*x + beta*y with one
// triangle stored: TVX_?symv (full storage) and TVX_?spmv (packed). Diagonal
// blocks of kSymvBlock; the strip beside each block goes four columns at a
// time through a transposed and a plain kernel call on the same piece, so
// each stored element serves itself and its mirror image. A wide set's
// one-pass product takes the whole call when the set has one.
#include <algorithm>

#include "kernels/vector_contract.h"
#include "level2/column_chunks.h"
#include "level2/drivers.h"
#include "common/unaligned.h"
#include "level2/kernels.h"
#include "level2/reference.h"
#include "level2/storage.h"
#include "level2/symv_frame.h"

namespace qm::l2 {
namespace {

// The kernels of a storage and triangle: T forms y := piece'*x + beta*y,
// S forms y := piece*x + beta*y; both indexed by beta_index.
// Full storage takes the kernel set's GEMV kernels.
template <class T, bool Packed, bool Upper> struct SymKernels {
  const GemvKernel<T> *t = Packed ? Kernels<T>::gpmv[Upper][1] : kernels::vector_set<T>().gemv_t;
  const GemvKernel<T> *s = Packed ? Kernels<T>::gpmv[Upper][0] : kernels::vector_set<T>().gemv_s;
};

template <class T> int ii(idx v) { return static_cast<int>(v); }

// The reference loop on an n x n symmetric block, unit strides, alpha 1.
// Elements go through ld/st: a double may lie at 4 mod 8.
template <class T, bool Packed, bool Upper>
void ref(idx n, Operand<const T> A, const T *x, T beta, T *y) {
  const T alpha = T(1);
  beta_step(n, beta, y, 1);
  auto a = [&](idx i, idx j) { return ld(element<Packed, Upper>(A, i, j)); };
  auto add = [&](idx i, T v) { st(y + i, v + ld(y + i)); };
  for (idx j = 0; j < n; ++j) {
    const T t1 = ld(x + j) * alpha;
    T t2 = T(0);
    if constexpr (Upper) {
      for (idx i = 0; i < j; ++i) {
        add(i, a(i, j) * t1);
        t2 = t2 + a(i, j) * ld(x + i);
      }
      add(j, t2 * alpha + t1 * a(j, j));
    } else {
      add(j, a(j, j) * t1);
      for (idx i = j + 1; i < n; ++i) {
        add(i, a(i, j) * t1);
        t2 = t2 + a(i, j) * ld(x + i);
      }
      add(j, t2 * alpha);
    }
  }
}

// y := block*x + beta*y on a diagonal block, in steps of four columns.
template <class T, bool Packed, bool Upper>
void diagonal_block(idx n, Operand<const T> B, const T *X, T beta, T *Y) {
  const SymKernels<T, Packed, Upper> K;
  auto at = [&](idx r, idx c) { return sub<Packed, Upper>(B, r, c); };
  const int b = beta_index(beta);
  T bk = beta;
  if constexpr (!Upper) {
    GemvKernel<T> Sk = K.s[b];
    for (idx j = 0; j < n; j += 4) {
      const idx nb = std::min<idx>(4, n - j), m = n - j - nb;
      ref<T, Packed, Upper>(nb, at(j, j), X + j, bk, Y + j);
      if (m > 0) {
        const Operand<const T> P = at(j + nb, j);
        K.t[1](ii<T>(nb), ii<T>(m), T(1), P.a, ii<T>(P.ld), X + j + nb, 1, T(1), Y + j, 1);
        Sk(ii<T>(m), ii<T>(nb), T(1), P.a, ii<T>(P.ld), X + j, 1, bk, Y + j + nb, 1);
        bk = T(1);
        Sk = K.s[1];
      }
    }
  } else {
    GemvKernel<T> Tk = K.t[b], Sk = K.s[b];
    for (idx r = n; r > 0; r -= 4) {
      const idx nb = std::min<idx>(4, r), s = r - nb;
      if (s > 0) {
        const Operand<const T> P = at(0, s);
        Tk(ii<T>(nb), ii<T>(s), T(1), P.a, ii<T>(P.ld), X, 1, bk, Y + s, 1);
        Sk(ii<T>(s), ii<T>(nb), T(1), P.a, ii<T>(P.ld), X + s, 1, bk, Y, 1);
        bk = T(1);
      }
      ref<T, Packed, Upper>(nb, at(s, s), X + s, bk, Y + s);
      bk = T(1);
      Tk = K.t[1];
      Sk = K.s[1];
    }
  }
}

// The walk over diagonal blocks; the first block's calls reach every
// element of y, so beta' is applied once.
template <class T, bool Packed, bool Upper>
void walk(idx n, Operand<const T> A, const T *xs, T *ys, T beta) {
  const SymKernels<T, Packed, Upper> K;
  constexpr idx NB = kSymvBlock<T>;
  auto at = [&](idx r, idx c) { return sub<Packed, Upper>(A, r, c); };
  GemvKernel<T> Tk = K.t[beta_index(beta)];
  T bk = beta;
  // The strip piece at column c of the block rows r .. r+NB-1.
  auto piece = [&](idx r, idx c, idx nb) {
    const Operand<const T> P = at(r, c);
    Tk(ii<T>(nb), ii<T>(NB), T(1), P.a, ii<T>(P.ld), xs + r, 1, bk, ys + c, 1);
    K.s[1](ii<T>(NB), ii<T>(nb), T(1), P.a, ii<T>(P.ld), xs + c, 1, T(1), ys + r, 1);
  };
  if constexpr (!Upper) {
    for (idx off = n - NB; off > 0; off -= NB) {
      diagonal_block<T, Packed, Upper>(NB, at(off, off), xs + off, bk, ys + off);
      for (idx c = 0; c < off; c += 4) piece(off, c, std::min<idx>(4, off - c));
      bk = T(1);
      Tk = K.t[1];
    }
    diagonal_block<T, Packed, Upper>(n - NB * ((n - 1) / NB), A, xs, bk, ys);
  } else {
    idx p = 0;
    for (; n - p - NB > 0; p += NB) {
      diagonal_block<T, Packed, Upper>(NB, at(p, p), xs + p, bk, ys + p);
      for (idx c = p + NB; c < n; c += 4) piece(p, c, std::min<idx>(4, n - c));
      bk = T(1);
      Tk = K.t[1];
    }
    diagonal_block<T, Packed, Upper>(n - p, at(p, p), xs + p, bk, ys + p);
  }
}

// y[i] += w[i], i < len: a plain loop on locals, so that it vectorizes (the
// stores through a captured pointer would reload it every element).
template <class T>
void add_run(T *__restrict y, const T *__restrict w, idx len) {
  for (idx i = 0; i < len; ++i) st(y + i, ld(y + i) + w[i]);
}
// y[i] := b*y[i] (b zero: zeros), i < len, the same way.
template <class T>
void scale_run(T *__restrict y, T b, idx len) {
  for (idx i = 0; i < len; ++i) st(y + i, b == T(0) ? T(0) : b * ld(y + i));
}

// A wide set's product of its own reads A once: whole for a small N, else
// in the column pieces of column_chunks.h.
template <class T, bool Packed>
void symv(int Uplo, int N, T alpha, const T *A, int lda, const T *X, int incX, T beta, T *Y,
          int incY, const FrameSites &site) {
  const bool upper = Uplo == CblasUpper, lower = !upper;
  const Operand<const T> op{A, Packed ? (upper ? 1 : idx{N}) : idx{lda}};
  const auto &set = kernels::vector_set<T>();
  const auto wide = Packed ? set.spmv[lower] : set.symv[lower];
  const auto columns = Packed ? set.spmv_columns[lower] : set.symv_columns[lower];
  // The pieces' workspace, taken first: refused, it is reported as a y
  // buffer and y is left as it was. One thread sums the pieces in turn in
  // one stretch.
  const ColumnPieces pieces = wide && columns && N > 0 && alpha != T(0) ? column_pieces(lower, N) : ColumnPieces{};
  const bool in_turn = split_threads() <= 1;
  platform::Aligned<T> wb;
  if (pieces.count > 1) {
    wb = platform::ws_aligned<T>(static_cast<std::size_t>(in_turn ? N : pieces.offset[pieces.count]));
    if (!wb) return report_internal(site.y);
  }
  symmetric_frame(N, alpha, X, incX, beta, Y, incY, site, [&](const T *xs, T *ys, T b) {
    if (wb) {
      T *W = wb.data;
      auto scale = [&](idx r0, idx r1) {
        if (b != T(1)) scale_run(ys + r0, b, r1 - r0);
      };
      auto piece = [&](int k, T *w) { columns(N, A, lda, xs, ii<T>(pieces.first[k]), ii<T>(pieces.first[k + 1]), w); };
      auto add = [&](idx r, idx i, idx len) { add_run(ys + r, W + i, len); };
      if (in_turn) {
        scale(0, N);
        column_pieces_in_turn(pieces, lower, N, [&](int k) { piece(k, W); }, add);
      } else {
        by_column_pieces(pieces, N, [&](int k) { piece(k, W + pieces.offset[k]); }, [&](idx r0, idx r1) {
          scale(r0, r1);
          each_piece_run(pieces, lower, N, r0, r1, add);
        });
      }
    } else if (wide) {
      wide(N, A, lda, xs, b, ys);
    } else if (upper) {
      walk<T, Packed, true>(N, op, xs, ys, b);
    } else {
      walk<T, Packed, false>(N, op, xs, ys, b);
    }
  });
  platform::ws_free(wb.raw);
}

}  // namespace
}  // namespace qm::l2

#define QM_SYMV_PATH(Prec, name) "BLAS/Tuned/Level 2/" Prec "/Intel/TVX_" name
#define QM_SYMV_DRIVERS(p, T, Prec)                                                             \
  void TVX_##p##symv(int Uplo, int N, T alpha, const T *A, int lda, const T *X, int incX,       \
                     T beta, T *Y, int incY) {                                                  \
    qm::l2::symv<T, false>(Uplo, N, alpha, A, lda, X, incX, beta, Y, incY,                      \
                           qm::l2::frame_sites(QM_SYMV_PATH(Prec, "symv"), 136, 145));          \
  }                                                                                             \
  void TVX_##p##spmv(int Uplo, int N, T alpha, const T *Ap, const T *X, int incX, T beta, T *Y, \
                     int incY) {                                                                \
    qm::l2::symv<T, true>(Uplo, N, alpha, Ap, 0, X, incX, beta, Y, incY,                        \
                          qm::l2::frame_sites(QM_SYMV_PATH(Prec, "spmv"), 131, 140));           \
  }
QM_SYMV_DRIVERS(s, float, "Single")
QM_SYMV_DRIVERS(d, double, "Double")
