// The real symmetric rank-1 and rank-2 updates of one stored triangle:
// TVX_?syr, TVX_?spr (A := alpha*x*x' + A) and TVX_?syr2, TVX_?spr2
// (A := alpha*x*y' + alpha*y*x' + A), full or packed storage. alpha is
// folded into a unit-stride copy of one vector; diagonal blocks of NB go to
// the diagonal-block routines, the rectangles beside them to the rank-1
// kernels (GER1 for full storage, GPR1 for packed). A wide set with unit
// strides takes the whole triangle in its fused column walk.
#include <algorithm>

#include "common/failure_site.h"
#include "common/unaligned.h"
#include "frame/error.h"
#include "kernels/vector_contract.h"
#include "level1/vector_by_type.h"
#include "level2/drivers.h"
#include "level2/kernels.h"
#include "level2/storage.h"
#include "platform/workspace.h"

namespace qm::l2 {
namespace {

// Each driver settles which vector carries alpha, stages what it must, and then picks a wide
// kernel or the blocked walk for the stored triangle. The walks alternate diagonal blocks with the
// rectangles beside them, so each stored element is updated exactly once and the other triangle is
// never touched. Operand and sub hide the storage: the same walk serves full and packed matrices
// because each sub-block brings its own ld. Staging comes before any update, so a refused buffer
// is reported with A unchanged.
template <class T> constexpr idx kBlock = sizeof(T) == 4 ? 2368 : 1360;
constexpr idx kHalveAbove = 16;

template <class T> int ii(idx v) { return static_cast<int>(v); }

// A := x*y' + A on an m x n block of the operand, x unit-stride.
template <class T, bool Packed, bool Upper>
void rank1(idx m, idx n, const T *x, const T *y, idx iy, Operand<T> B) {
  // The factor is T(1) because alpha is already in one of the vectors; passing it here would apply
  // it twice. ld, like the sizes, derives from int arguments, so the narrowing loses nothing.
  if constexpr (Packed)
    Kernels<T>::gpr1[Upper](ii<T>(m), ii<T>(n), T(1), x, 1, y, ii<T>(iy), B.a, ii<T>(B.ld));
  else
    Kernels<T>::ger1(ii<T>(m), ii<T>(n), T(1), x, 1, y, ii<T>(iy), B.a, ii<T>(B.ld));
}

// The block's triangle := XS*x' + triangle: halved while above 16 columns,
// the rectangle between the halves through the rank-1 kernel.
template <class T, bool Packed, bool Upper>
void syr_block(idx n, const T *XS, const T *X, idx ix, Operand<T> B) {
  auto at = [](Operand<T> o, idx r, idx c) { return sub<Packed, Upper>(o, r, c); };
  // The first half recurses and the loop goes on with the second. For n = 40, h = 20: a block of
  // 20, a 20 x 20 rectangle, then n = 20 splits again into 10 and 10, which the column loop below
  // finishes.
  while (n > kHalveAbove) {
    const idx h = n / 2;
    syr_block<T, Packed, Upper>(h, XS, X, ix, B);
    // XS gives the rows and X the columns, so an upper rectangle pairs the first h of XS with X
    // from h on, and a lower one the reverse.
    if constexpr (Upper) rank1<T, Packed, Upper>(h, n - h, XS, X + h * ix, ix, at(B, 0, h));
    else rank1<T, Packed, Upper>(n - h, h, XS + h, X, ix, at(B, h, 0));
    // B moves only after the rectangle, which is addressed from the old corner. sub also
    // recomputes ld, which in packed storage changes with the column. XS and X must advance by the
    // same h elements, X in steps of ix.
    B = at(B, h, h);
    XS += h;
    X += h * ix;
    n -= h;
  }
  for (idx j = 0; j < n; ++j) {
    const T t = ld(X + j * ix);
    // Both bounds are inclusive and take in the diagonal: rows 0 to j for upper, j to n - 1 for
    // lower.
    for (idx i = Upper ? 0 : j, e = Upper ? j : n - 1; i <= e; ++i) {
      T *a = element<Packed, Upper>(B, i, j);
      st(a, ld(XS + i) * t + ld(a));
    }
  }
}

template <class T, bool Packed, bool Upper>
void syr_walk(idx n, const T *XS, const T *X, idx ix, Operand<T> A) {
  constexpr idx NB = kBlock<T>;
  auto at = [&](idx r, idx c) { return sub<Packed, Upper>(A, r, c); };
  // Using n - 1 keeps mb in 1..NB, so an exact multiple gives a full block, not an empty one. For
  // float, n = 5000 gives 5000 - 2368 * 2 = 264, and n = 4736 gives 2368.
  const idx mb = n - NB * ((n - 1) / NB);
  if constexpr (!Upper) {
    syr_block<T, Packed, Upper>(mb, XS, X, ix, A);
    // The short block went first, so all later ones are full: with n = 5000 they start at 264 and
    // 2632. Each takes the NB x p rectangle to its left, then its own triangle.
    for (idx p = mb; p < n; p += NB) {
      rank1<T, Packed, Upper>(NB, p, XS + p, X, ix, at(p, 0));
      syr_block<T, Packed, Upper>(NB, XS + p, X + p * ix, ix, at(p, p));
    }
  } else {
    idx p = 0;
    // The strict test leaves the last block, full or short, to the call after the loop, so the
    // rectangle to the right always has at least one column.
    for (; n - p - NB > 0; p += NB) {
      syr_block<T, Packed, Upper>(NB, XS + p, X + p * ix, ix, at(p, p));
      rank1<T, Packed, Upper>(NB, n - p - NB, XS + p, X + (p + NB) * ix, ix, at(p, p + NB));
    }
    syr_block<T, Packed, Upper>(n - p, XS + p, X + p * ix, ix, at(p, p));
  }
}

// The diagonal element gains x[j]*y[j] + y[j]*x[j] as one sum; the
// columns below (lower) or above (upper) it two one-column updates.
template <class T, bool Packed, bool Upper>
void syr2_block(idx n, const T *X, const T *Y, Operand<T> B) {
  auto at = [&](idx r, idx c) { return sub<Packed, Upper>(B, r, c); };
  auto diag = [&](idx j) {
    T *a = element<Packed, Upper>(B, j, j);
    const T tx = ld(X + j), ty = ld(Y + j);
    st(a, ld(a) + (tx * ty + ty * tx));
  };
  if constexpr (!Upper) {
    // The last column has no rows below its diagonal, so it gets only the diagonal update.
    for (idx j = 0; j < n; ++j) {
      diag(j);
      if (j < n - 1) {
        rank1<T, Packed, Upper>(n - j - 1, 1, X + j + 1, Y + j, 1, at(j + 1, j));
        rank1<T, Packed, Upper>(n - j - 1, 1, Y + j + 1, X + j, 1, at(j + 1, j));
      }
    }
  } else {
    for (idx j = n - 1; j >= 0; --j) {
      if (j > 0) {
        rank1<T, Packed, Upper>(j, 1, X, Y + j, 1, at(0, j));
        rank1<T, Packed, Upper>(j, 1, Y, X + j, 1, at(0, j));
      }
      diag(j);
    }
  }
}

template <class T, bool Packed, bool Upper>
void syr2_walk(idx n, const T *XS, const T *YS, Operand<T> A) {
  constexpr idx NB = kBlock<T>;
  auto at = [&](idx r, idx c) { return sub<Packed, Upper>(A, r, c); };
  // Adds both products to rows p .. p+NB-1 of column j. The rows must lie wholly inside the stored
  // triangle, which holds because j stays outside the diagonal block.
  auto column = [&](idx p, idx j) {
    rank1<T, Packed, Upper>(NB, 1, XS + p, YS + j, 1, at(p, j));
    rank1<T, Packed, Upper>(NB, 1, YS + p, XS + j, 1, at(p, j));
  };
  // The same split as in syr_walk: the lower walk starts with the short block, the upper one ends
  // with it.
  const idx mb = n - NB * ((n - 1) / NB);
  if constexpr (!Upper) {
    syr2_block<T, Packed, Upper>(mb, XS, YS, A);
    for (idx p = mb; p < n; p += NB) {
      for (idx j = 0; j < p; ++j) column(p, j);
      syr2_block<T, Packed, Upper>(NB, XS + p, YS + p, at(p, p));
    }
  } else {
    idx p = 0;
    for (; n - p - NB > 0; p += NB) {
      syr2_block<T, Packed, Upper>(NB, XS + p, YS + p, at(p, p));
      for (idx j = p + NB; j < n; ++j) column(p, j);
    }
    syr2_block<T, Packed, Upper>(n - p, XS + p, YS + p, at(p, p));
  }
}

struct Sites {
  FailureSite x, y;
};

template <class T, bool Packed>
Operand<T> whole(bool upper, int N, T *A, int lda) {
  // A packed ld is the length of column 0: 1 for upper, N for lower. With N = 4, lower, element
  // (1,1) is at 1 + 4 - 1 = 4, right after the four elements of column 0. lda is ignored when
  // packed.
  return {A, Packed ? (upper ? 1 : idx{N}) : idx{lda}};
}

template <class T, bool Packed>
void syr(int Uplo, int N, T alpha, const T *X, int incX, T *A, int lda, const Sites &site) {
  if (N <= 0 || alpha == T(0)) return;
  platform::Aligned<T> xb;
  const T *XS = X;
  // Only XS takes alpha. X stays the caller's vector with its own stride, so each product
  // XS[i]*x[j] has alpha once.
  if (incX != 1 || alpha != T(1)) {
    xb = platform::ws_aligned<T>(static_cast<std::size_t>(N));
    if (!xb) {
      report_internal(site.x);
      return;
    }
    vec::cpsc(N, alpha, X, incX, xb.data, 1);
    XS = xb.data;
  }
  const bool lower = Uplo == CblasLower;
  const auto &set = kernels::vector_set<T>();
  // The test is on the caller's incX: the wide kernel gets X without a stride, and X is never
  // staged here. Any Uplo other than CblasLower selects the upper triangle.
  if (const auto wide = Packed ? set.spr[lower] : set.syr[lower]; wide && incX == 1) {
    wide(N, XS, X, A, lda);
  } else if (lower) syr_walk<T, Packed, false>(N, XS, X, incX, whole<T, Packed>(false, N, A, lda));
  else syr_walk<T, Packed, true>(N, XS, X, incX, whole<T, Packed>(true, N, A, lda));
  platform::ws_free(xb.raw);
}

template <class T, bool Packed>
void syr2(int Uplo, int N, T alpha, const T *X, int incX, const T *Y, int incY, T *A, int lda,
          const Sites &site) {
  if (N <= 0 || alpha == T(0)) return;
  const auto n = static_cast<std::size_t>(N);
  platform::Aligned<T> xb, yb;
  const T *XS = X, *YS = Y;
  if (incX != 1) {
    xb = platform::ws_aligned<T>(n);
    if (!xb) {
      report_internal(site.x);
      return;
    }
    vec::cpsc(N, alpha, X, incX, xb.data, 1);
    XS = xb.data;
  }
  // Exactly one vector may carry alpha, since both products use each vector once. A strided x has
  // taken it already, so y is then copied plain, and only if strided itself. With incX = 1, incY =
  // 1 and alpha = 2, x is read in place and y is copied doubled.
  const bool stage_y = incX != 1 ? incY != 1 : (alpha != T(1) || incY != 1);
  if (stage_y) {
    yb = platform::ws_aligned<T>(n);
    if (!yb) {
      report_internal(site.y);
      // The x buffer may already be held here, so this exit has to release it.
      platform::ws_free(xb.raw);
      return;
    }
    if (incX != 1) vec::copy(N, Y, incY, yb.data, 1);
    else vec::cpsc(N, alpha, Y, incY, yb.data, 1);
    YS = yb.data;
  }
  const bool lower = Uplo == CblasLower;
  const auto &set = kernels::vector_set<T>();
  // Both vectors are unit-stride by now, yet the caller's strides decide: a call with either one
  // strided takes the walk.
  if (const auto wide = Packed ? set.spr2[lower] : set.syr2[lower]; wide && incX == 1 && incY == 1) {
    wide(N, XS, YS, A, lda);
  } else if (lower) syr2_walk<T, Packed, false>(N, XS, YS, whole<T, Packed>(false, N, A, lda));
  else syr2_walk<T, Packed, true>(N, XS, YS, whole<T, Packed>(true, N, A, lda));
  platform::ws_free(xb.raw);
  platform::ws_free(yb.raw);
}

}  // namespace
}  // namespace qm::l2

namespace {
constexpr qm::l2::Sites sites(const char *path, int line_x, int line_y) {
  return {{path, "vx", line_x}, {path, "vy", line_y}};
}
}  // namespace

// The rank-1 updates take no y buffer.
#define QM_SYR_DRIVERS(p, T, Prec)                                                              \
  void TVX_##p##syr(int Uplo, int N, T alpha, const T *X, int incX, T *A, int lda) {            \
    qm::l2::syr<T, false>(Uplo, N, alpha, X, incX, A, lda,                                      \
                          sites("BLAS/Tuned/Level 2/" Prec "/Intel/TVX_syr", 119, 0));          \
  }                                                                                             \
  void TVX_##p##spr(int Uplo, int N, T alpha, const T *X, int incX, T *Ap) {                    \
    qm::l2::syr<T, true>(Uplo, N, alpha, X, incX, Ap, 0,                                        \
                         sites("BLAS/Tuned/Level 2/" Prec "/Intel/TVX_spr", 119, 0));           \
  }                                                                                             \
  void TVX_##p##syr2(int Uplo, int N, T alpha, const T *X, int incX, const T *Y, int incY,      \
                     T *A, int lda) {                                                           \
    qm::l2::syr2<T, false>(Uplo, N, alpha, X, incX, Y, incY, A, lda,                            \
                           sites("BLAS/Tuned/Level 2/" Prec "/Intel/TVX_syr2", 118, 127));      \
  }                                                                                             \
  void TVX_##p##spr2(int Uplo, int N, T alpha, const T *X, int incX, const T *Y, int incY,      \
                     T *Ap) {                                                                   \
    qm::l2::syr2<T, true>(Uplo, N, alpha, X, incX, Y, incY, Ap, 0,                              \
                          sites("BLAS/Tuned/Level 2/" Prec "/Intel/TVX_spr2", 117, 126));       \
  }
// Each expansion defines the four drivers of one precision. The packed ones pass 0 for lda, and a
// wide packed kernel receives that 0 too.
QM_SYR_DRIVERS(s, float, "Single")
QM_SYR_DRIVERS(d, double, "Double")
