// Complex general blocks of packed triangles: the quick returns, then the
// reference loops of the layout and transpose code.
#include "level2/complex_gpmv.h"

#include "level1/vector.h"
#include "level2/complex_mv_loops.h"

namespace qm::l2c {
namespace {

// Start of column j of a packed block, in 64 bits.
template <bool Lower> inline idx column(idx j, idx lda) {
  // Neighbouring columns lie lda-(j+1) elements apart for lower and lda+j for upper, since packed
  // columns shrink or grow by one. With lda 5 the columns start at 0, 4, 7 for lower and at 0, 5,
  // 11 for upper. One of j and j+1 (or j-1) is even, so the halving is exact.
  return Lower ? j * lda - j * (j + 1) / 2 : j * lda + j * (j - 1) / 2;
}

// Every column of the block holds all its rows.
template <class C, bool Lower> struct Packed {
  // A is borrowed, so the block must outlive this view. lda is the step parameter of column(), not
  // a constant distance between columns.
  const C *A;
  idx lda;
  const C *base(idx j) const { return A + column<Lower>(j, lda); }
  idx lo(idx) const { return 0; }
  idx hi(idx, idx rows) const { return rows; }
};

}  // namespace

// The layout enters only through the Packed view; the arithmetic is the shared mv_loop,
// instantiated for one side and one transpose form.
template <class C, bool Lower, Fam F>
void refgpmv_loop(int M, int N, const C *alpha, const C *A, int lda, const C *X, int incX,
                  const C *beta, C *Y, int incY) {
  mv_loop<C, F>(M, N, alpha, Packed<C, Lower>{A, lda}, X, incX, beta, Y, incY);
}

// Turns the run-time Uplo and TA into one of eight loop instantiations, which share a signature
// and so fit one function pointer. Nothing is validated: a Uplo other than CblasUpper runs as
// lower, and a TA outside the three tested runs as conjugate transpose.
template <class C>
void refgpmv(int Uplo, int TA, int M, int N, const C *alpha, const C *A, int lda, const C *X,
             int incX, const C *beta, C *Y, int incY) {
  auto pick = [TA](auto lower) {
    constexpr bool L = decltype(lower)::value;
    return TA == CblasNoTrans ? refgpmv_loop<C, L, Fam::N>
           : TA == CblasTrans ? refgpmv_loop<C, L, Fam::T>
           : TA == CblasConjNoTrans ? refgpmv_loop<C, L, Fam::Nc>
                                    : refgpmv_loop<C, L, Fam::C>;
  };
  auto loop = Uplo == CblasUpper ? pick(std::false_type{}) : pick(std::true_type{});
  loop(M, N, alpha, A, lda, X, incX, beta, Y, incY);
}

template <class C>
void gpmv(int Uplo, int TA, int M, int N, const C *alpha, const C *A, int lda, const C *X, int incX,
          const C *beta, C *Y, int incY) {
  const C a = read(alpha), b = read(beta);
  // When this returns true the call ends here and the loops never run.
  if (trivial_product(M, N, a, b, Y, incY)) return;
  refgpmv(Uplo, TA, M, N, &a, A, lda, X, incX, &b, Y, incY);
}

// Takes alpha and both strides as one, whatever is passed, and goes back through gpmv. beta is
// dereferenced only when B is neither zero nor one.
template <class C, bool Lower, Fam F, Beta B>
void gpmv_fixed(int M, int N, const C *, const C *A, int lda, const C *X, int, const C *beta, C *Y,
                int) {
  constexpr int ta = F == Fam::N ? CblasNoTrans : F == Fam::Nc ? CblasConjNoTrans
                     : F == Fam::T ? CblasTrans : CblasConjTrans;
  const C u = one<C>();
  const C b = B == Beta::zero ? zero<C>() : B == Beta::one ? u : read(beta);
  gpmv(Lower ? CblasLower : CblasUpper, ta, M, N, &u, A, lda, X, 1, &b, Y, 1);
}

template <class C, bool Lower>
void refgprc_loop(int M, int N, const C *alpha, const C *X, int incX, const C *Y, int incY, C *A,
                  int lda) {
  const C a = read(alpha);
  const idx m = M, n = N, ix = incX, iy = incY, ld = lda;
  for (idx j = 0; j < n; ++j) {
    const C y = Y[j * iy];
    // t is alpha*conj(y[j]) written out: alpha = 1+2i and y = 3+4i give 11+2i. A zero y[j] is not
    // skipped, so a NaN in x still reaches that column.
    const C t{a.real * y.real + a.imag * y.imag, a.imag * y.real - a.real * y.imag};
    C *col = A + column<Lower>(j, ld);
    for (idx i = 0; i < m; ++i) col[i] = cadd(col[i], cmul(X[i * ix], t));
  }
}

// Unlike refgpmv, a Uplo other than CblasLower runs as upper here.
template <class C>
void refgprc(int Uplo, int M, int N, const C *alpha, const C *X, int incX, const C *Y, int incY,
             C *A, int lda) {
  (Uplo == CblasLower ? refgprc_loop<C, true> : refgprc_loop<C, false>)(M, N, alpha, X, incX, Y, incY,
                                                                          A, lda);
}

template <class C>
void gprc(int Uplo, int M, int N, const C *alpha, const C *X, int incX, const C *Y, int incY, C *A,
          int lda) {
  const C a = read(alpha);
  // A zero alpha leaves A untouched, even where x or y holds NaN or infinity.
  if (M <= 0 || N <= 0 || is_zero(a)) return;
  refgprc(Uplo, M, N, &a, X, incX, Y, incY, A, lda);
}

// Alpha and x's stride are taken as one, but incY is honoured. Y[j*incY] counts from the pointer
// as given, so with a negative incY it must point at the element used for column 0.
template <class C, bool Lower>
void gpr1c(int M, int N, const C *, const C *X, int, const C *Y, int incY, C *A, int lda) {
  const C u = one<C>();
  gprc(Lower ? CblasLower : CblasUpper, M, N, &u, X, 1, Y, incY, A, lda);
}

#define QM_MV(Ty) int, int, const Ty *, const Ty *, int, const Ty *, int, const Ty *, Ty *, int
#define QM_R1(Ty) int, int, const Ty *, const Ty *, int, const Ty *, int, Ty *, int
// The template bodies live in this source file, so a combination used elsewhere needs a line here
// or it fails to link. Nc and T have only the beta-one gpmv_fixed.
#define QM_SIDE(Ty, L)                                                \
  template void refgpmv_loop<Ty, L, Fam::N>(QM_MV(Ty));               \
  template void refgpmv_loop<Ty, L, Fam::T>(QM_MV(Ty));               \
  template void refgpmv_loop<Ty, L, Fam::Nc>(QM_MV(Ty));              \
  template void refgpmv_loop<Ty, L, Fam::C>(QM_MV(Ty));               \
  template void gpmv_fixed<Ty, L, Fam::N, Beta::zero>(QM_MV(Ty));     \
  template void gpmv_fixed<Ty, L, Fam::N, Beta::one>(QM_MV(Ty));      \
  template void gpmv_fixed<Ty, L, Fam::N, Beta::any>(QM_MV(Ty));      \
  template void gpmv_fixed<Ty, L, Fam::Nc, Beta::one>(QM_MV(Ty));     \
  template void gpmv_fixed<Ty, L, Fam::T, Beta::one>(QM_MV(Ty));      \
  template void gpmv_fixed<Ty, L, Fam::C, Beta::zero>(QM_MV(Ty));     \
  template void gpmv_fixed<Ty, L, Fam::C, Beta::one>(QM_MV(Ty));      \
  template void gpmv_fixed<Ty, L, Fam::C, Beta::any>(QM_MV(Ty));      \
  template void refgprc_loop<Ty, L>(QM_R1(Ty));                       \
  template void gpr1c<Ty, L>(QM_R1(Ty));
#define QM_INST(Ty)                                   \
  template void gpmv<Ty>(int, int, QM_MV(Ty));        \
  template void refgpmv<Ty>(int, int, QM_MV(Ty));     \
  template void gprc<Ty>(int, QM_R1(Ty));             \
  template void refgprc<Ty>(int, QM_R1(Ty));          \
  QM_SIDE(Ty, false) QM_SIDE(Ty, true)
QM_INST(ccomplex)
QM_INST(zcomplex)
#undef QM_INST
#undef QM_SIDE
#undef QM_R1
#undef QM_MV

}  // namespace qm::l2c
