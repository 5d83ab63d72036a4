// The complex triangular drivers, members of the triangular framework:
// x := op(A)*x by TVX_?trmv (full storage), TVX_?tbmv (band), TVX_?tpmv
// (packed), and op(A)*x = b by TVX_?trsv, TVX_?tbsv, TVX_?tpsv.
#include "level2/complex_triangular.h"

using namespace qm::l2::tri;

// mv or sv: the operation's letters, its kind of work and the lines of its
// allocation reports (full, band, packed).
#define QM_CTRI_SITE(Prec, st, op, line) \
  {"BLAS/Tuned/Level 2/" Prec " Complex/Intel/TVX_" #st #op, "vx", line}
#define QM_CTRI_DRIVERS(p, T, Prec, op, W, lf, lb, lp)                                         \
  void TVX_##p##tr##op(int Uplo, int Trans, int Diag, int N, const T *A, int lda, T *X,         \
                       int incX) {                                                             \
    complex_drive<T, Store::full, W>(Uplo, Trans, Diag, N, {A, lda, 0}, X, incX,               \
                                     QM_CTRI_SITE(Prec, tr, op, lf));                          \
  }                                                                                            \
  void TVX_##p##tb##op(int Uplo, int Trans, int Diag, int N, int K, const T *A, int lda, T *X, \
                       int incX) {                                                             \
    complex_drive<T, Store::band, W>(Uplo, Trans, Diag, N, {A, lda, K}, X, incX,               \
                                     QM_CTRI_SITE(Prec, tb, op, lb));                          \
  }                                                                                            \
  void TVX_##p##tp##op(int Uplo, int Trans, int Diag, int N, const T *Ap, T *X, int incX) {    \
    const qm::idx ld = Uplo == CblasUpper ? 1 : N; /* the whole packed triangle */             \
    complex_drive<T, Store::packed, W>(Uplo, Trans, Diag, N, {Ap, ld, 0}, X, incX,             \
                                       QM_CTRI_SITE(Prec, tp, op, lp));                        \
  }
QM_CTRI_DRIVERS(c, qm::ccomplex, "Single", mv, Work::product, 106, 107, 105)
QM_CTRI_DRIVERS(z, qm::zcomplex, "Double", mv, Work::product, 106, 107, 105)
QM_CTRI_DRIVERS(c, qm::ccomplex, "Single", sv, Work::solve, 109, 110, 108)
QM_CTRI_DRIVERS(z, qm::zcomplex, "Double", sv, Work::solve, 109, 110, 108)
