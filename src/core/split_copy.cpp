#include "core/split_copy.h"

#include "core/split_layout.h"

namespace qm::core {

namespace {

// The value rule of one kind of copy; alpha is read once, and only by the
// classes that use it.
template <class T, bool Conj, Alpha A>
struct Value {
  using R = real_t<T>;
  R ar = 0, ai = 0;

  explicit Value(const T *alpha) {
    if constexpr (A != Alpha::One) ar = alpha->real;
    if constexpr (A == Alpha::Cplx) ai = alpha->imag;
  }
  void operator()(const T &x, R &re, R &im) const {
    const R xr = x.real, xi = x.imag;
    if constexpr (A == Alpha::One) {
      re = xr;
      im = Conj ? -xi : xi;
    } else if constexpr (A == Alpha::Real) {
      re = xr * ar;
      im = Conj ? xi * -ar : xi * ar;
    } else if constexpr (Conj) {
      re = ar * xr + ai * xi;
      im = xr * ai - xi * ar;
    } else {
      re = ar * xr - ai * xi;
      im = xr * ai + xi * ar;
    }
  }
};

// The row-source block workers, one pair per kind (the a1 panel copy
// shares its whole copy's pair). A full NB x NB source block moves two
// source columns per pass, so every pass fills two adjacent positions of
// each destination row.
template <class T, int NB, bool Conj, Alpha A>
void row2blkT_NB(const T *X, idx ldx, real_t<T> *re, real_t<T> *im, const T *alpha) {
  const Value<T, Conj, A> val(alpha);
  for (idx t = 0; t < NB; t += 2) {
    const T *x0 = X + t * ldx, *x1 = x0 + ldx;
    for (idx i = 0; i < NB; ++i) {
      val(x0[i], re[NB * i + t], im[NB * i + t]);
      val(x1[i], re[NB * i + t + 1], im[NB * i + t + 1]);
    }
  }
}

// An r x kb source block, column by column.
template <class T, int NB, bool Conj, Alpha A>
void row2blkT_KB(idx r, idx kb, const T *X, idx ldx, real_t<T> *re, real_t<T> *im, const T *alpha) {
  if (r <= 0 || kb <= 0) return;
  const Value<T, Conj, A> val(alpha);
  for (idx c = 0; c < kb; ++c)
    for (idx i = 0; i < r; ++i) val(X[i + c * ldx], re[kb * i + c], im[kb * i + c]);
}

}  // namespace

template <class T, int NB, Src S, bool Conj, Alpha A>
void SplitCopy<T, NB, S, Conj, A>::panel(int K, int r, const T *X, int ldx, real_t<T> *V, const T *alpha) {
  using R = real_t<T>;
  if (r <= 0 || K <= 0) return;
  const TVX_splitpanel_t<R, NB> P{V, r, K};
  const idx nkb = P.full_blocks();
  if constexpr (S == Src::Col) {
    // Each source column once, top to bottom: one row of every block.
    const Value<T, Conj, A> val(alpha);
    for (idx v = 0; v < r; ++v) {
      const T *x = X + v * idx{ldx};
      for (idx q = 0; q <= nkb; ++q) {
        const TVX_splitblk_t<R, NB> b = P.block(q);
        R *im = b.imag() + b.kb * v, *re = b.real() + b.kb * v;
        for (idx c = 0; c < b.kb; ++c) val(x[NB * q + c], re[c], im[c]);
      }
    }
  } else {
    for (idx q = 0; q <= nkb; ++q) {
      const TVX_splitblk_t<R, NB> b = P.block(q);
      const T *x = X + NB * q * idx{ldx};
      if (r == NB && b.kb == NB)
        row2blkT_NB<T, NB, Conj, A>(x, ldx, b.real(), b.imag(), alpha);
      else
        row2blkT_KB<T, NB, Conj, A>(r, b.kb, x, ldx, b.real(), b.imag(), alpha);
    }
  }
}

template <class T, int NB, Src S, bool Conj, Alpha A>
void SplitCopy<T, NB, S, Conj, A>::whole(int e1, int e2, const T *X, int ldx, real_t<T> *V,
                                         const T *alpha) {
  using R = real_t<T>;
  const idx L = S == Src::Row ? e1 : e2, K = S == Src::Row ? e2 : e1;
  if (L <= 0 || K <= 0) return;
  const idx np = L / NB, rest = L - NB * np;
  if constexpr (S == Src::Col) {
    for (idx p = 0; p < np; ++p)
      panel(int(K), NB, X + NB * p * ldx, ldx, TVX_splitpanel_t<R, NB>::of_whole(V, K, p), alpha);
    if (rest > 0)
      panel(int(K), int(rest), X + NB * np * ldx, ldx, TVX_splitpanel_t<R, NB>::of_whole(V, K, np), alpha);
  } else {
    // Strips of NB source columns, each row block by row block: the full
    // strips first, then the remainder strip.
    const idx nkb = K / NB;
    for (idx q = 0; q <= nkb; ++q) {
      const T *x = X + NB * q * idx{ldx};
      for (idx p = 0; p <= np; ++p) {
        const idx r = p < np ? NB : rest;
        const TVX_splitblk_t<R, NB> b =
            TVX_splitpanel_t<R, NB>{TVX_splitpanel_t<R, NB>::of_whole(V, K, p), r, K}.block(q);
        if (r == NB && b.kb == NB)
          row2blkT_NB<T, NB, Conj, A>(x + NB * p, ldx, b.real(), b.imag(), alpha);
        else
          row2blkT_KB<T, NB, Conj, A>(r, b.kb, x + NB * p, ldx, b.real(), b.imag(), alpha);
      }
    }
  }
}

// Every kind at the engine's block edges; the listed names are members of
// these (split_copy.h).
template struct SplitCopy<ccomplex, 80, Src::Row, false, a1>;
template struct SplitCopy<ccomplex, 80, Src::Row, false, aXi0>;
template struct SplitCopy<ccomplex, 80, Src::Row, false, aX>;
template struct SplitCopy<ccomplex, 80, Src::Row, true, a1>;
template struct SplitCopy<ccomplex, 80, Src::Row, true, aXi0>;
template struct SplitCopy<ccomplex, 80, Src::Row, true, aX>;
template struct SplitCopy<ccomplex, 80, Src::Col, false, a1>;
template struct SplitCopy<ccomplex, 80, Src::Col, false, aXi0>;
template struct SplitCopy<ccomplex, 80, Src::Col, false, aX>;
template struct SplitCopy<ccomplex, 80, Src::Col, true, a1>;
template struct SplitCopy<ccomplex, 80, Src::Col, true, aXi0>;
template struct SplitCopy<ccomplex, 80, Src::Col, true, aX>;
template struct SplitCopy<zcomplex, 52, Src::Row, false, a1>;
template struct SplitCopy<zcomplex, 52, Src::Row, false, aXi0>;
template struct SplitCopy<zcomplex, 52, Src::Row, false, aX>;
template struct SplitCopy<zcomplex, 52, Src::Row, true, a1>;
template struct SplitCopy<zcomplex, 52, Src::Row, true, aXi0>;
template struct SplitCopy<zcomplex, 52, Src::Row, true, aX>;
template struct SplitCopy<zcomplex, 52, Src::Col, false, a1>;
template struct SplitCopy<zcomplex, 52, Src::Col, false, aXi0>;
template struct SplitCopy<zcomplex, 52, Src::Col, false, aX>;
template struct SplitCopy<zcomplex, 52, Src::Col, true, a1>;
template struct SplitCopy<zcomplex, 52, Src::Col, true, aXi0>;
template struct SplitCopy<zcomplex, 52, Src::Col, true, aX>;

}  // namespace qm::core
