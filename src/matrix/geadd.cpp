/*
 * Copies, scales and adds column-major matrices, C := alpha*A + beta*C, with a separate loop for
 * each useful pair of scalar classes. The complex entry points read and classify their scalars at
 * run time and pick the matching instantiation, sending zero scalars to routines that skip the
 * operand they do not need. Whenever both scalars are real, complex data is handled as a real
 * matrix with twice the rows.
 */
#include "matrix/geadd.h"

#include <cstring>

#include "matrix/gescal.h"

namespace qm::matrix {

using enum Sc;

namespace {

// c := [beta*]c + [alpha*]a over real columns; One drops the product.
template <class R, Sc AC, Sc BC>
void add_real(idx m, idx n, R alpha, const R *a, idx lda, R beta, R *c, idx ldc) {
  // Sizes and strides are idx because complex callers pass doubled values, which may not fit an
  // int.
  if (m <= 0 || n <= 0) return;
  for (idx j = 0; j < n; ++j) {
    const R *x = a + j * lda;
    R *y = c + j * ldc;
    for (idx i = 0; i < m; ++i) {
      // AC and BC are template constants, so the choice is settled at compile time and alpha or
      // beta is ignored under One. Any other class multiplies, even by 0: a zero beta would keep a
      // NaN already in C, which is why complex callers handle Zero before coming here.
      const R t = AC == One ? x[i] : alpha * x[i];
      y[i] = BC == One ? y[i] + t : beta * y[i] + t;
    }
  }
}

// Walks the elements of two complex matrices column by column.
template <class T, class F>
void each(idx m, idx n, const T *a, idx lda, T *c, idx ldc, F f) {
  if (m <= 0 || n <= 0) return;
  for (idx j = 0; j < n; ++j)
    for (idx i = 0; i < m; ++i) f(a[i + j * lda], c[i + j * ldc]);
}

// add_real only tells One from the rest, so Real and Gen share one instantiation there.
constexpr Sc real_view(Sc s) { return s == One ? One : Gen; }

}  // namespace

// Copies column by column because lda and ldc may differ; the rows of C between M and ldc stay
// untouched. memcpy needs the columns of A and C not to overlap.
template <class T>
void gecopy(int M, int N, const T *A, int lda, T *C, int ldc) {
  if (M <= 0 || N <= 0) return;
  for (idx j = 0; j < N; ++j)
    std::memcpy(C + j * idx{ldc}, A + j * idx{lda}, static_cast<std::size_t>(M) * sizeof(T));
}

// AC is a promise by the caller about alpha: One never dereferences it and Real ignores its
// imaginary part.
template <class T, Sc AC>
void gemove_as(int M, int N, const T *alpha, const T *A, int lda, T *C, int ldc) {
  using R = real_t<T>;
  if constexpr (AC == One) {
    gecopy(M, N, A, lda, C, ldc);
  } else if constexpr (AC == Real) {
    // Each column is 2*M reals and columns lie 2*ldc reals apart, so with M = 3 and ldc = 5 column
    // 1 fills reals 10 to 15.
    const R ar = alpha->real;
    if (M <= 0 || N <= 0) return;
    const R *a = reals(A);
    R *c = reals(C);
    for (idx j = 0; j < N; ++j)
      for (idx i = 0; i < 2 * idx{M}; ++i) c[i + 2 * j * ldc] = a[i + 2 * j * lda] * ar;
  } else {
    const R ar = alpha->real, ai = alpha->imag;
    // x and y are references and y.real is stored before x is read again, so A and C must not
    // share elements here.
    each(idx{M}, idx{N}, A, idx{lda}, C, idx{ldc}, [=](const T &x, T &y) {
      y.real = x.real * ar - x.imag * ai;
      y.imag = x.real * ai + x.imag * ar;
    });
  }
}

template <class T>
void gemove(int M, int N, const T *alpha, const T *A, int lda, T *C, int ldc) {
  // The local copy keeps alpha valid even if it lies inside C, which is about to be overwritten.
  const T a = *alpha;
  switch (classify(a)) {
    case One:
      return gecopy(M, N, A, lda, C, ldc);
    case Zero:
      // A is not read, so its Inf or NaN values do not reach C.
      return gezero(M, N, C, ldc);
    case Real:
      return gemove_as<T, Real>(M, N, &a, A, lda, C, ldc);
    case Gen:
      return gemove_as<T, Gen>(M, N, &a, A, lda, C, ldc);
  }
}

// As in gemove_as, the classes must match the scalars passed. A scalar declared One is not read,
// and Real uses only the real part.
template <class T, Sc AC, Sc BC>
void geadd_as(int M, int N, Scal<T> alpha, const T *A, int lda, Scal<T> beta, T *C, int ldc) {
  using R = real_t<T>;
  if constexpr (!is_cplx<T>) {
    // Real types know just One and Gen: a real scalar other than one is already the general case,
    // and a zero needs handling by the caller.
    static_assert(AC != Real && AC != Zero && BC != Real && BC != Zero);
    add_real<R, AC, BC>(M, N, alpha, A, lda, beta, C, ldc);
  } else if constexpr (BC == Zero) {
    // C is overwritten without being read, so it may hold anything on entry, and beta is ignored.
    gemove_as<T, AC>(M, N, alpha, A, lda, C, ldc);
  } else if constexpr (AC != Gen && BC != Gen) {
    // Real scalars: the real routine on the 2M x N view.
    const R ar = AC == One ? R(1) : alpha->real;
    const R br = BC == One ? R(1) : beta->real;
    // Scaling by a real treats both parts alike, so M = 3, lda = 5 becomes 6 rows with a stride of
    // 10 reals.
    add_real<R, real_view(AC), real_view(BC)>(2 * idx{M}, N, ar, reals(A), 2 * idx{lda}, br,
                                              reals(C), 2 * idx{ldc});
  } else {
    // At least one scalar is Gen from here on. One is replaced by 1+0i, so the mixed pairs with
    // One can share the last branch below.
    const T a = AC == One ? unit<T>() : *alpha;
    const T b = BC == One ? unit<T>() : *beta;
    const R ar = a.real, ai = a.imag, br = b.real, bi = b.imag;
    each(idx{M}, idx{N}, A, idx{lda}, C, idx{ldc}, [=](const T &x, T &y) {
      // Both elements are loaded before y is stored, since each result part needs both old parts
      // of C.
      const R xr = x.real, xi = x.imag, cr = y.real, ci = y.imag;
      // A Real scalar next to a Gen one gets its own branch, which leaves out the products with
      // its zero imaginary part.
      if constexpr (AC == Gen && BC == Real) {
        y.real = cr * br + (xr * ar - xi * ai);
        y.imag = (xr * ai + xi * ar) + ci * br;
      } else if constexpr (AC == Real && BC == Gen) {
        y.real = xr * ar + (cr * br - ci * bi);
        y.imag = (cr * bi + ci * br) + xi * ar;
      } else {
        // Serves Gen with Gen and also One with Gen in either order. With alpha = 1, beta = 1+2i,
        // x = 3+4i and y = 5+6i the product beta*y is -7+16i and the result -4+20i.
        y.real = (cr * br - ci * bi) + (xr * ar - xi * ai);
        y.imag = (cr * bi + ci * br) + (xr * ai + xi * ar);
      }
    });
  }
}

template <class T>
void geadd(int M, int N, const T *alpha, const T *A, int lda, const T *beta, T *C, int ldc) {
  const T a = *alpha, b = *beta;
  const Sc ac = classify(a), bc = classify(b);
  // Testing beta first sends the case of two zeros to gemove, which then clears C without reading
  // either matrix.
  if (bc == Zero) return gemove(M, N, &a, A, lda, C, ldc);
  // Only C is scaled and A is never touched.
  if (ac == Zero) return gescal<T>(M, N, &b, C, ldc);
  // Rows: alpha one, real, general; columns: beta one, real, general.
  static constexpr geadd_fn<T> table[3][3] = {
      {&geadd_as<T, One, One>, &geadd_as<T, One, Real>, &geadd_as<T, One, Gen>},
      {&geadd_as<T, Real, One>, &geadd_as<T, Real, Real>, &geadd_as<T, Real, Gen>},
      {&geadd_as<T, Gen, One>, &geadd_as<T, Gen, Real>, &geadd_as<T, Gen, Gen>}};
  // Zero would fall into index 2 along with Gen, so both zero tests above must come first. Alpha
  // classed Real and beta classed Gen pick table[1][2].
  auto row = [](Sc s) { return s == One ? 0 : s == Real ? 1 : 2; };
  // The locals a and b are passed rather than the caller's pointers, so writing C cannot change
  // the scalars midway.
  table[row(ac)][row(bc)](M, N, &a, A, lda, &b, C, ldc);
}

template void gecopy<ccomplex>(int, int, const ccomplex *, int, ccomplex *, int);
template void gecopy<zcomplex>(int, int, const zcomplex *, int, zcomplex *, int);
template void gemove<ccomplex>(int, int, const ccomplex *, const ccomplex *, int, ccomplex *, int);
template void gemove<zcomplex>(int, int, const zcomplex *, const zcomplex *, int, zcomplex *, int);
template void geadd<ccomplex>(int, int, const ccomplex *, const ccomplex *, int, const ccomplex *,
                              ccomplex *, int);
template void geadd<zcomplex>(int, int, const zcomplex *, const zcomplex *, int, const zcomplex *,
                              zcomplex *, int);

// Every named variant.
template decltype(gemove_as<ccomplex, One>) gemove_as<ccomplex, One>;
// decltype supplies the function type, so the parameter lists need not be repeated; a change of
// signature carries through to these lines by itself.
template decltype(gemove_as<ccomplex, Real>) gemove_as<ccomplex, Real>;
template decltype(gemove_as<ccomplex, Gen>) gemove_as<ccomplex, Gen>;
template decltype(gemove_as<zcomplex, One>) gemove_as<zcomplex, One>;
template decltype(gemove_as<zcomplex, Real>) gemove_as<zcomplex, Real>;
template decltype(gemove_as<zcomplex, Gen>) gemove_as<zcomplex, Gen>;
// The real types have four pairs, the ones the static_assert in geadd_as admits.
template decltype(geadd_as<float, One, One>) geadd_as<float, One, One>;
template decltype(geadd_as<float, One, Gen>) geadd_as<float, One, Gen>;
template decltype(geadd_as<float, Gen, One>) geadd_as<float, Gen, One>;
template decltype(geadd_as<float, Gen, Gen>) geadd_as<float, Gen, Gen>;
template decltype(geadd_as<double, One, One>) geadd_as<double, One, One>;
template decltype(geadd_as<double, One, Gen>) geadd_as<double, One, Gen>;
template decltype(geadd_as<double, Gen, One>) geadd_as<double, Gen, One>;
template decltype(geadd_as<double, Gen, Gen>) geadd_as<double, Gen, Gen>;
// The complex types have twelve pairs: alpha One, Real or Gen with each class of beta. The Zero
// beta forms are for direct callers, as geadd itself goes through gemove.
template decltype(geadd_as<ccomplex, One, Zero>) geadd_as<ccomplex, One, Zero>;
template decltype(geadd_as<ccomplex, One, One>) geadd_as<ccomplex, One, One>;
template decltype(geadd_as<ccomplex, One, Real>) geadd_as<ccomplex, One, Real>;
template decltype(geadd_as<ccomplex, One, Gen>) geadd_as<ccomplex, One, Gen>;
template decltype(geadd_as<ccomplex, Real, Zero>) geadd_as<ccomplex, Real, Zero>;
template decltype(geadd_as<ccomplex, Real, One>) geadd_as<ccomplex, Real, One>;
template decltype(geadd_as<ccomplex, Real, Real>) geadd_as<ccomplex, Real, Real>;
template decltype(geadd_as<ccomplex, Real, Gen>) geadd_as<ccomplex, Real, Gen>;
template decltype(geadd_as<ccomplex, Gen, Zero>) geadd_as<ccomplex, Gen, Zero>;
template decltype(geadd_as<ccomplex, Gen, One>) geadd_as<ccomplex, Gen, One>;
template decltype(geadd_as<ccomplex, Gen, Real>) geadd_as<ccomplex, Gen, Real>;
template decltype(geadd_as<ccomplex, Gen, Gen>) geadd_as<ccomplex, Gen, Gen>;
template decltype(geadd_as<zcomplex, One, Zero>) geadd_as<zcomplex, One, Zero>;
template decltype(geadd_as<zcomplex, One, One>) geadd_as<zcomplex, One, One>;
template decltype(geadd_as<zcomplex, One, Real>) geadd_as<zcomplex, One, Real>;
template decltype(geadd_as<zcomplex, One, Gen>) geadd_as<zcomplex, One, Gen>;
template decltype(geadd_as<zcomplex, Real, Zero>) geadd_as<zcomplex, Real, Zero>;
template decltype(geadd_as<zcomplex, Real, One>) geadd_as<zcomplex, Real, One>;
template decltype(geadd_as<zcomplex, Real, Real>) geadd_as<zcomplex, Real, Real>;
template decltype(geadd_as<zcomplex, Real, Gen>) geadd_as<zcomplex, Real, Gen>;
template decltype(geadd_as<zcomplex, Gen, Zero>) geadd_as<zcomplex, Gen, Zero>;
template decltype(geadd_as<zcomplex, Gen, One>) geadd_as<zcomplex, Gen, One>;
template decltype(geadd_as<zcomplex, Gen, Real>) geadd_as<zcomplex, Gen, Real>;
template decltype(geadd_as<zcomplex, Gen, Gen>) geadd_as<zcomplex, Gen, Gen>;

}  // namespace qm::matrix
