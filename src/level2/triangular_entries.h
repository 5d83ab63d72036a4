// The six drivers of a precision, TVX_?tr?v (full storage), TVX_?tb?v
// (band), TVX_?tp?v (packed), as thin wrappers over the framework's drive():
// mv or sv, its kind of work and the lines of its allocation reports (full,
// band, packed). Prec names the precision in the report's path.
#pragma once

#define QM_TRI_SITE(Prec, st, op, line) \
  {"BLAS/Tuned/Level 2/" Prec "/Intel/TVX_" #st #op, "vx", line}
#define QM_TRI_DRIVERS(p, T, Prec, op, W, lf, lb, lp)                                          \
  void TVX_##p##tr##op(int Uplo, int Trans, int Diag, int N, const T *A, int lda, T *X,         \
                       int incX) {                                                             \
    drive<T, Store::full, W>(Uplo, Trans, Diag, N, {A, lda, 0}, X, incX,                       \
                             QM_TRI_SITE(Prec, tr, op, lf));                                    \
  }                                                                                            \
  void TVX_##p##tb##op(int Uplo, int Trans, int Diag, int N, int K, const T *A, int lda, T *X, \
                       int incX) {                                                             \
    drive<T, Store::band, W>(Uplo, Trans, Diag, N, {A, lda, K}, X, incX,                       \
                             QM_TRI_SITE(Prec, tb, op, lb));                                    \
  }                                                                                            \
  void TVX_##p##tp##op(int Uplo, int Trans, int Diag, int N, const T *Ap, T *X, int incX) {    \
    const qm::idx ld = Uplo == CblasUpper ? 1 : N; /* the whole packed triangle */             \
    drive<T, Store::packed, W>(Uplo, Trans, Diag, N, {Ap, ld, 0}, X, incX,                     \
                               QM_TRI_SITE(Prec, tp, op, lp));                                  \
  }
