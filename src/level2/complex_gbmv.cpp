// The complex band general product: the driver's quick returns, then a wide
// set's kernel of the transpose code for unit strides, else the reference
// loop. The fixed-scalar entry points and gbmv_plain keep to the loop: the
// band triangular updates and HBMV call them for blocks of a few elements,
// where the kernel's call costs more than it saves (measured).
#include "level2/complex_gbmv.h"

#include "kernels/vector_contract.h"
#include "level1/vector.h"
#include "level2/complex_mv_loops.h"

namespace qm::l2c {
namespace {

// Column j of the stored band: rows max(0, j-KU) .. min(rows-1, j+KL).
template <class C> struct Band {
  // Start of the band array; ku is the row of that array which holds the main diagonal.
  const C *A;
  idx lda, kl, ku;
  // Biased so that base(j)[i] is element (i, j) with i the true row. For ku = 1, lda = 4 and j = 2
  // it is A + 7, and row 1 falls on A + 8, the top of stored column 2.
  const C *base(idx j) const { return A + ku - j + j * lda; }
  idx lo(idx j) const { return std::max<idx>(0, j - ku); }
  // One past the last row, so the range is half-open. With rows = 3, kl = 0 and ku = 1, column 6
  // gives lo = 5 and hi = 3: an empty range may have lo above hi, and a loop must test i < hi, not
  // i != hi.
  idx hi(idx j, idx rows) const { return std::min(rows, j + kl + 1); }
};

}  // namespace

// Band gives mv_loop the addresses and row limits of the storage, so the loop itself need not know
// the band layout. No quick return is taken at this level.
template <class C, Fam F>
void refgbmv_loop(int M, int N, int KL, int KU, const C *alpha, const C *A, int lda, const C *X,
                  int incX, const C *beta, C *Y, int incY) {
  mv_loop<C, F>(M, N, alpha, Band<C>{A, lda, KL, KU}, X, incX, beta, Y, incY);
}

template <class C>
void refgbmv(int TA, int M, int N, int KL, int KU, const C *alpha, const C *A, int lda, const C *X,
             int incX, const C *beta, C *Y, int incY) {
  // The four loops share one signature, which lets one pointer hold the choice. A TA other than
  // the three codes tested selects the conjugate transpose.
  auto loop = TA == CblasNoTrans ? refgbmv_loop<C, Fam::N>
              : TA == CblasTrans ? refgbmv_loop<C, Fam::T>
              : TA == CblasConjNoTrans ? refgbmv_loop<C, Fam::Nc>
                                       : refgbmv_loop<C, Fam::C>;
  loop(M, N, KL, KU, alpha, A, lda, X, incX, beta, Y, incY);
}

template <class C>
void gbmv_plain(int TA, int M, int N, int KL, int KU, const C *alpha, const C *A, int lda, const C *X,
                int incX, const C *beta, C *Y, int incY) {
  const C a = read(alpha), b = read(beta);
  // A true result means the call is finished, with nothing left for the loop to do.
  if (trivial_product(M, N, a, b, Y, incY)) return;
  refgbmv(TA, M, N, KL, KU, &a, A, lda, X, incX, &b, Y, incY);
}

template <class C>
void gbmv(int TA, int M, int N, int KL, int KU, const C *alpha, const C *A, int lda, const C *X,
          int incX, const C *beta, C *Y, int incY) {
  const C a = read(alpha), b = read(beta);
  if (trivial_product(M, N, a, b, Y, incY)) return;
  // The kernel takes no increments, so a call with another stride must go to the loop.
  if (incX == 1 && incY == 1) {
    // The value of Fam is the slot number in the kernel table, so renumbering Fam would pick a
    // wrong kernel.
    const int f = static_cast<int>(TA == CblasNoTrans ? Fam::N : TA == CblasTrans ? Fam::T
                                   : TA == CblasConjNoTrans ? Fam::Nc : Fam::C);
    // An empty slot falls through to the reference loop.
    if (const auto k = kernels::vector_set<C>().gbmv[f]) return k(M, N, KL, KU, &a, A, lda, X, &b, Y);
  }
  refgbmv(TA, M, N, KL, KU, &a, A, lda, X, incX, &b, Y, incY);
}

// alpha and both increments are unnamed because they are ignored: the call runs with one and unit
// strides whatever is passed. They keep the signature equal to that of the general loops.
template <class C, Fam F, Beta B>
void gbmv_fixed(int M, int N, int KL, int KU, const C *, const C *A, int lda, const C *X, int,
                const C *beta, C *Y, int) {
  constexpr int ta = F == Fam::N ? CblasNoTrans : F == Fam::Nc ? CblasConjNoTrans
                     : F == Fam::T ? CblasTrans : CblasConjTrans;
  const C u = one<C>();
  // beta is not dereferenced for Beta::zero and Beta::one, where the constant stands in for it.
  const C b = B == Beta::zero ? zero<C>() : B == Beta::one ? u : read(beta);
  gbmv_plain(ta, M, N, KL, KU, &u, A, lda, X, 1, &b, Y, 1);
}

// The parameter list after TA, shared by the instances below. The gbmv_fixed combinations must
// match those the header names.
#define QM_ARGS(Ty) int, int, int, int, const Ty *, const Ty *, int, const Ty *, int, const Ty *, Ty *, int
#define QM_INST(Ty)                                                     \
  template void gbmv<Ty>(int, QM_ARGS(Ty));                             \
  template void gbmv_plain<Ty>(int, QM_ARGS(Ty));                       \
  template void refgbmv<Ty>(int, QM_ARGS(Ty));                          \
  template void refgbmv_loop<Ty, Fam::N>(QM_ARGS(Ty));                  \
  template void refgbmv_loop<Ty, Fam::T>(QM_ARGS(Ty));                  \
  template void refgbmv_loop<Ty, Fam::Nc>(QM_ARGS(Ty));                 \
  template void refgbmv_loop<Ty, Fam::C>(QM_ARGS(Ty));                  \
  template void gbmv_fixed<Ty, Fam::N, Beta::zero>(QM_ARGS(Ty));        \
  template void gbmv_fixed<Ty, Fam::N, Beta::one>(QM_ARGS(Ty));         \
  template void gbmv_fixed<Ty, Fam::N, Beta::any>(QM_ARGS(Ty));         \
  template void gbmv_fixed<Ty, Fam::Nc, Beta::one>(QM_ARGS(Ty));        \
  template void gbmv_fixed<Ty, Fam::T, Beta::one>(QM_ARGS(Ty));         \
  template void gbmv_fixed<Ty, Fam::C, Beta::zero>(QM_ARGS(Ty));        \
  template void gbmv_fixed<Ty, Fam::C, Beta::one>(QM_ARGS(Ty));         \
  template void gbmv_fixed<Ty, Fam::C, Beta::any>(QM_ARGS(Ty));
QM_INST(ccomplex)
QM_INST(zcomplex)
#undef QM_INST
#undef QM_ARGS

}  // namespace qm::l2c
