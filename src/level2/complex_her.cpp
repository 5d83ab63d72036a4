// The complex Hermitian rank-1 and rank-2 updates: alpha folded into a
// unit-stride copy where needed, diagonal blocks of NB columns by the block
// routines (rank 1 halves a block while it has more than 8 columns, rank 2
// walks it a column at a time), the rest of the triangle by the conjugating
// rank-1 kernels.
#include <algorithm>
#include <type_traits>

#include "frame/error.h"
#include "kernels/vector_contract.h"
#include "level2/complex_ger.h"
#include "level2/complex_gpmv.h"
#include "level2/complex_her.h"
#include "level2/complex_mv_loops.h"
#include "level2/complex_storage.h"
#include "matrix/cvector.h"
#include "platform/workspace.h"

namespace qm::l2c {
namespace {

// Selects the storage, which turns (i, j) into an address and gives each sub-block its own leading
// dimension.
template <bool Packed, bool Lower>
using Store = std::conditional_t<Packed, PackedStore<Lower>, FullStore>;

// The two kernels share one signature, so callers need not know the storage. They take alpha and
// incX as one, which is why alpha must already be folded into a unit-stride vector.
template <class C, bool Packed, bool Lower> constexpr Ger1Kernel<C> rank1() {
  if constexpr (Packed) return gpr1c<C, Lower>;
  else return ger1<C, true>;
}

// col[i] += x[i]*t over the rows of a piece of a column.
template <class C> void add_column(C *col, const C *x, idx rows, C t) {
  // Both col and x are read at unit stride; t is the already conjugated factor of the column.
  for (idx i = 0; i < rows; ++i) col[i] = cadd(col[i], cmul(x[i], t));
}

// Order of the diagonal blocks, larger in single precision than in double.
template <class C> struct Site {
  static constexpr idx NB = per<C, idx>(1360, 336);
};
// Routine names for the report made when a workspace buffer is refused.
template <class C> struct Paths {
  static constexpr const char *her = per<C>("BLAS/Tuned/Level 2/Single Complex/Intel/TVX_her",
                                            "BLAS/Tuned/Level 2/Double Complex/Intel/TVX_her");
  static constexpr const char *her2 = per<C>("BLAS/Tuned/Level 2/Single Complex/Intel/TVX_her2",
                                             "BLAS/Tuned/Level 2/Double Complex/Intel/TVX_her2");
  static constexpr const char *hpr = per<C>("BLAS/Tuned/Level 2/Single Complex/Intel/TVX_hpr",
                                            "BLAS/Tuned/Level 2/Double Complex/Intel/TVX_hpr");
  static constexpr const char *hpr2 = per<C>("BLAS/Tuned/Level 2/Single Complex/Intel/TVX_hpr2",
                                             "BLAS/Tuned/Level 2/Double Complex/Intel/TVX_hpr2");
};

// The triangle whole, as a block of its storage.
template <class C, bool Packed, bool Lower> Blk<Store<Packed, Lower>, C *> whole(C *A, int lda, int N) {
  // A packed lower triangle needs a leading dimension that depends on N, not the 1 its drivers
  // pass. In the layout of complex_gpmv.h column j starts at j*ld - j(j+1)/2, so with order 4 and
  // ld 4 column 1 starts at 3 and its diagonal is element 4, right after the four of column 0.
  return {A, Store<Packed, Lower>::whole_ld(lda, N)};
}

// Adds x1*X^H, where x1 is alpha*x at unit stride and X the caller's vector at its own stride.
// Element i of X is read at X + i*incX, so with a negative stride X must point at element 0. Every
// stored element falls in exactly one block or rectangle and is updated once.
template <class C, bool Packed, bool Lower>
void her_triangle(int N, const C *x1, const C *X, int incX, C *A, int lda) {
  const auto w = whole<C, Packed, Lower>(A, lda, N);
  // mb1 lies in 1 .. NB: n 1000 with NB 336 gives 1000 - 336*2 = 328. The upper walk puts this odd
  // block last, the lower walk first.
  const idx n = N, ix = incX, NB = Site<C>::NB, mb1 = n - NB * ((n - 1) / NB);
  const C u = one<C>();
  auto block = [&](idx j0, idx size) {
    const auto d = w.sub(j0, j0);
    her_block<C, Packed, Lower>(static_cast<int>(size), x1 + j0, X + j0 * ix, incX, d.a, static_cast<int>(d.ld));
  };
  if constexpr (!Lower) {
    idx j0 = 0;
    for (; n - j0 - NB > 0; j0 += NB) {
      block(j0, NB);
      // The rectangle right of the block: NB rows, and all columns from j0 + NB to the end.
      const auto r = w.sub(j0, j0 + NB);
      rank1<C, Packed, Lower>()(static_cast<int>(NB), static_cast<int>(n - j0 - NB), &u, x1 + j0, 1,
                                X + (j0 + NB) * ix, incX, r.a, static_cast<int>(r.ld));
    }
    block(j0, mb1);
  } else {
    block(0, mb1);
    for (idx j0 = mb1; j0 < n; j0 += NB) {
      // The rectangle left of the block: rows j0 .. j0+NB-1 of the j0 columns before it.
      const auto r = w.sub(j0, 0);
      rank1<C, Packed, Lower>()(static_cast<int>(NB), static_cast<int>(j0), &u, x1 + j0, 1, X, incX, r.a,
                                static_cast<int>(r.ld));
      block(j0, NB);
    }
  }
}

// Both rank-1 halves of one column piece: col += x1*conj(y1[c]) + y1*conj(x1[c]).
template <class C, bool Packed, bool Lower>
void her2_column(idx rows, const C *x1, const C *y1, idx c, C *col, idx ld) {
  // c counts from the pointers x1 and y1, which callers have moved to the first row of the piece,
  // so it is negative for a column left of that row. With j0 336 and column 2, c is -334 and x1[c]
  // is element 2 of the whole vector.
  const C u = one<C>();
  const auto k = rank1<C, Packed, Lower>();
  k(static_cast<int>(rows), 1, &u, x1, 1, y1 + c, 1, col, static_cast<int>(ld));
  k(static_cast<int>(rows), 1, &u, y1, 1, x1 + c, 1, col, static_cast<int>(ld));
}

// Expects alpha to be folded into exactly one of x1 and y1. The split into blocks is that of
// her_triangle, but the rectangles go one column at a time, so both halves of the update hit a
// column in succession.
template <class C, bool Packed, bool Lower>
void her2_triangle(int N, const C *x1, const C *y1, C *A, int lda) {
  const auto w = whole<C, Packed, Lower>(A, lda, N);
  const idx n = N, NB = Site<C>::NB, mb1 = n - NB * ((n - 1) / NB);
  auto block = [&](idx j0, idx size) {
    const auto d = w.sub(j0, j0);
    her2_block<C, Packed, Lower>(static_cast<int>(size), x1 + j0, y1 + j0, d.a, static_cast<int>(d.ld));
  };
  if constexpr (!Lower) {
    idx j0 = 0;
    for (; n - j0 - NB > 0; j0 += NB) {
      block(j0, NB);
      for (idx c = j0 + NB; c < n; ++c) {
        const auto s = w.sub(j0, c);
        her2_column<C, Packed, Lower>(NB, x1 + j0, y1 + j0, c - j0, s.a, s.ld);
      }
    }
    block(j0, mb1);
  } else {
    block(0, mb1);
    for (idx j0 = mb1; j0 < n; j0 += NB) {
      for (idx c = 0; c < j0; ++c) {
        const auto s = w.sub(j0, c);
        her2_column<C, Packed, Lower>(NB, x1 + j0, y1 + j0, c - j0, s.a, s.ld);
      }
      block(j0, NB);
    }
  }
}

}  // namespace

// Above 8 columns the block splits into two triangles and the rectangle between them, which goes
// to the rank-1 kernel: order 17 gives 8 and 9, and the 9 splits again into 4 and 5. X1 holds
// alpha*x at unit stride; Y is the unscaled vector at stride incY.
template <class C, bool Packed, bool Lower>
void her_block(int N, const C *X1, const C *Y, int incY, C *A, int lda) {
  const Blk<Store<Packed, Lower>, C *> blk{A, lda};
  const idx n = N, iy = incY;
  if (n > 8) {
    const idx h = n / 2;
    const C u = one<C>();
    const int hi = static_cast<int>(h), rest = static_cast<int>(n - h);
    her_block<C, Packed, Lower>(hi, X1, Y, incY, A, lda);
    // The rectangle has rest rows and hi columns in the lower triangle, hi rows and rest columns
    // in the upper one, so the X1 and Y offsets swap roles as well.
    const auto r = Lower ? blk.sub(h, 0) : blk.sub(0, h);
    if constexpr (Lower) rank1<C, Packed, Lower>()(rest, hi, &u, X1 + h, 1, Y, incY, r.a, static_cast<int>(r.ld));
    else rank1<C, Packed, Lower>()(hi, rest, &u, X1, 1, Y + h * iy, incY, r.a, static_cast<int>(r.ld));
    // The second triangle needs the leading dimension of its own sub-block, because in packed
    // storage the column spacing changes along the triangle.
    const auto d = blk.sub(h, h);
    her_block<C, Packed, Lower>(rest, X1 + h, Y + h * iy, incY, d.a, static_cast<int>(d.ld));
    return;
  }
  for (idx j = 0; j < n; ++j) {
    // The diagonal gets only the real part of X1[j]*conj(y), and its imaginary part is set to zero
    // whatever was stored. With both values 1+2i it grows by 1 + 4 = 5.
    const C y = Y[j * iy], t = conj(y);
    C *d = blk.elem(j, j);
    if constexpr (!Lower) add_column(blk.elem(0, j), X1, j, t);
    *d = C{d->real + X1[j].real * y.real + X1[j].imag * y.imag, 0};
    if constexpr (Lower) add_column(d + 1, X1 + j + 1, n - 1 - j, t);
  }
}

// The plain double loop for any alpha and strides. her2_block calls it at order 1 for its diagonal
// elements, with alpha one because the scaling is already in X1 or Y1.
template <class C, bool Packed, bool Lower>
void refher2(int N, const C *alpha, const C *X, int incX, const C *Y, int incY, C *A, int lda) {
  const Blk<Store<Packed, Lower>, C *> blk{A, lda};
  const C a = read(alpha);
  const bool a1 = is_one(a);
  const idx n = N, ix = incX, iy = incY;
  for (idx j = 0; j < n; ++j) {
    const C xj = X[j * ix], yj = Y[j * iy];
    // t1 is alpha*conj(y[j]) and t2 is conj(alpha*x[j]), so x[i]*t1 + y[i]*t2 is the whole update
    // of element (i, j).
    const C t1 = scale_by(a, a1, conj(yj)), t2 = conj(scale_by(a, a1, xj));
    C *d = blk.elem(j, j);
    auto rows = [&](idx lo, idx hi) {
      for (idx i = lo; i < hi; ++i) {
        C *p = blk.elem(i, j);
        *p = cadd(*p, cadd(cmul(X[i * ix], t1), cmul(Y[i * iy], t2)));
      }
    };
    if constexpr (!Lower) rows(0, j);
    // The two products are conjugates of each other, so their imaginary parts cancel; only real
    // parts are computed and the stored imaginary part becomes zero. With alpha 1, x[j] = 1+2i and
    // y[j] = 3+i, p1 and p2 are both 5 and the diagonal grows by 10.
    const auto p1 = xj.real * t1.real - xj.imag * t1.imag, p2 = yj.real * t2.real - yj.imag * t2.imag;
    *d = C{d->real + p1 + p2, 0};
    if constexpr (Lower) rows(j + 1, n);
  }
}

// Takes each column as a diagonal element plus one piece below or above it. No element is touched
// by two steps, so the direction of the walk does not affect the result.
template <class C, bool Packed, bool Lower>
void her2_block(int N, const C *X1, const C *Y1, C *A, int lda) {
  const Blk<Store<Packed, Lower>, C *> blk{A, lda};
  const C u = one<C>();
  const idx n = N;
  auto diag = [&](idx j) {
    const auto d = blk.sub(j, j);
    refher2<C, Packed, Lower>(1, &u, X1 + j, 1, Y1 + j, 1, d.a, static_cast<int>(d.ld));
  };
  if constexpr (Lower) {
    for (idx j = 0; j < n; ++j) {
      diag(j);
      if (j < n - 1) {
        const auto s = blk.sub(j + 1, j);
        // The vectors start at row j+1, so the column's own element is at index -1.
        her2_column<C, Packed, Lower>(n - 1 - j, X1 + j + 1, Y1 + j + 1, -1, s.a, s.ld);
      }
    }
  } else {
    for (idx j = n - 1; j >= 0; --j) {
      if (j > 0) {
        const auto s = blk.sub(0, j);
        her2_column<C, Packed, Lower>(j, X1, Y1, j, s.a, s.ld);
      }
      diag(j);
    }
  }
}

template <class C, bool Packed>
void her(int Uplo, int N, real_t<C> alpha, const C *X, int incX, C *A, int lda) {
  // N <= 0 or a zero alpha leaves A as it is, including any imaginary parts stored on the
  // diagonal.
  if (N <= 0 || alpha == 0) return;
  // A wide set's update of its own: one pass over A, alpha not staged.
  if (const auto wide = kernels::vector_set<C>().her[Packed][Uplo == CblasLower]; wide && incX == 1)
    return wide(N, alpha, X, A, lda);
  platform::Aligned<C> xb;
  const C *x1 = X;
  // One buffer is enough: the kernels need unit stride and the scale only in the column factor x1,
  // while the conjugated factor stays the caller's X at its own stride.
  if (incX != 1 || alpha != 1) {
    xb = platform::ws_aligned<C>(static_cast<std::size_t>(N));
    // A refused buffer ends the call before any element of A has changed.
    if (!xb) return report_internal({Packed ? Paths<C>::hpr : Paths<C>::her, "vx", Packed ? 115 : 116});
    const C a{alpha, 0};
    matrix::cpsc(N, &a, X, incX, xb.data, 1);
    x1 = xb.data;
  }
  if (Uplo == CblasLower) her_triangle<C, Packed, true>(N, x1, X, incX, A, lda);
  else her_triangle<C, Packed, false>(N, x1, X, incX, A, lda);
  // Also reached when no buffer was taken, so ws_free gets the raw of a default-constructed
  // Aligned.
  platform::ws_free(xb.raw);
}

template <class C, bool Packed>
void her2(int Uplo, int N, const C *alpha, const C *X, int incX, const C *Y, int incY, C *A, int lda) {
  const C a = read(alpha);
  // As in her, a zero alpha or an empty matrix leaves A untouched.
  if (N <= 0 || is_zero(a)) return;
  if (const auto wide = kernels::vector_set<C>().her2[Packed][Uplo == CblasLower]; wide && incX == 1 && incY == 1)
    return wide(N, &a, X, Y, A, lda);
  const char *path = Packed ? Paths<C>::hpr2 : Paths<C>::her2;
  platform::Aligned<C> xb, yb;
  const C *x1 = X, *y1 = Y;
  auto take = [N](platform::Aligned<C> &b) {
    b = platform::ws_aligned<C>(static_cast<std::size_t>(N));
    return static_cast<bool>(b);
  };
  // Both vectors must end up at unit stride with alpha folded in once. If x has to be copied
  // anyway it takes alpha, and y is copied plainly only when its stride asks for it.
  if (incX != 1) {
    if (!take(xb)) return report_internal({path, "vx", Packed ? 113 : 115});
    matrix::cpsc(N, &a, X, incX, xb.data, 1);
    x1 = xb.data;
    if (incY != 1) {
      if (!take(yb)) {
        // The x buffer is already held at this point and must be given back before the early
        // return; A is still unchanged.
        platform::ws_free(xb.raw);
        return report_internal({path, "vy", Packed ? 122 : 124});
      }
      vcopy(N, Y, incY, yb.data, 1);
      y1 = yb.data;
    }
  } else if (!is_one(a) || incY != 1) {
    if (!take(yb)) return report_internal({path, "vy", Packed ? 122 : 124});
    // When y carries the scale it must be conj(alpha), because the update conjugates y1:
    // x*conj(conj(alpha)*y) is alpha*x*conj(y), and the other half becomes conj(alpha)*y*conj(x).
    const C ca = conj(a);
    matrix::cpsc(N, &ca, Y, incY, yb.data, 1);
    y1 = yb.data;
  }
  if (Uplo == CblasLower) her2_triangle<C, Packed, true>(N, x1, y1, A, lda);
  else her2_triangle<C, Packed, false>(N, x1, y1, A, lda);
  // Either buffer, or both, may never have been taken.
  platform::ws_free(xb.raw);
  platform::ws_free(yb.raw);
}

// Passes 1 as lda, the packed starting value; whole() derives the real leading dimension from the
// storage and N.
template <class C> void hpr(int Uplo, int N, real_t<C> alpha, const C *X, int incX, C *Ap) {
  her<C, true>(Uplo, N, alpha, X, incX, Ap, 1);
}
template <class C>
void hpr2(int Uplo, int N, const C *alpha, const C *X, int incX, const C *Y, int incY, C *Ap) {
  her2<C, true>(Uplo, N, alpha, X, incX, Y, incY, Ap, 1);
}

// The three macros nest: one triangle, then one storage with both triangles, then one element type
// with both storages and the packed drivers.
#define QM_SIDE(Ty, P, L)                                                                    \
  template void her_block<Ty, P, L>(int, const Ty *, const Ty *, int, Ty *, int);            \
  template void her2_block<Ty, P, L>(int, const Ty *, const Ty *, Ty *, int);                \
  template void refher2<Ty, P, L>(int, const Ty *, const Ty *, int, const Ty *, int, Ty *, int);
#define QM_STORE(Ty, P)                                                                        \
  template void her<Ty, P>(int, int, real_t<Ty>, const Ty *, int, Ty *, int);                  \
  template void her2<Ty, P>(int, int, const Ty *, const Ty *, int, const Ty *, int, Ty *, int); \
  QM_SIDE(Ty, P, true) QM_SIDE(Ty, P, false)
#define QM_INST(Ty)                                                                     \
  QM_STORE(Ty, false) QM_STORE(Ty, true)                                                \
  template void hpr<Ty>(int, int, real_t<Ty>, const Ty *, int, Ty *);                   \
  template void hpr2<Ty>(int, int, const Ty *, const Ty *, int, const Ty *, int, Ty *);
QM_INST(ccomplex)
QM_INST(zcomplex)
#undef QM_INST
#undef QM_STORE
#undef QM_SIDE

}  // namespace qm::l2c
