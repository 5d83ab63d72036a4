// The routines of the subset: one template per algorithm over the four
// precisions (float, double, std::complex<float>, std::complex<double>),
// and their C names. The exported drivers go by their internal names here
// (qm_dgetrf_); the unblocked routines and ?laswp_ are private.
#pragma once

#include "lapack/lapack.h"

namespace qm::lapack {

// ipiv holds row numbers counted from 1, and k1 and k2 are inclusive. Rows outside that range move
// only if an entry names them.
template <class T>
int laswp(const int *n, T *a, const int *lda, const int *k1, const int *k2, const int *ipiv,
          const int *incx);
// Same arguments and results as getrf, one column at a time. getrf uses it for its panels, and for
// the whole matrix when blocking does not pay.
template <class T>
int getf2(const int *m, const int *n, T *a, const int *lda, int *ipiv, int *info);
// On return a holds U on and above the diagonal and L's multipliers below it, and ipiv has min(m,
// n) entries. A positive info is the first zero pivot; the factorization is still completed.
template <class T>
int getrf(const int *m, const int *n, T *a, const int *lda, int *ipiv, int *info);
// Expects a and ipiv exactly as getrf left them; b has nrhs columns and is overwritten.
template <class T>
int getrs(const char *trans, const int *n, const int *nrhs, const T *a, const int *lda,
          const int *ipiv, T *b, const int *ldb, int *info);
// Factors a and solves in one call. Keep a and ipiv to solve again through getrs without factoring
// twice.
template <class T>
int gesv(const int *n, const int *nrhs, T *a, const int *lda, int *ipiv, T *b, const int *ldb,
         int *info);
// Takes getrf's output, not the original matrix. lwork = -1 only asks for the workspace size,
// returned in work[0].
template <class T>
int getri(const int *n, T *a, const int *lda, const int *ipiv, T *work, const int *lwork,
          int *info);
// uplo, n and lda stand at positions 1, 2 and 4, which are the codes check_triangle returns;
// reordering the parameters would make those reports wrong.
template <class T>
int potf2(const char *uplo, const int *n, T *a, const int *lda, int *info);
// ilaenv_ has a POTRF entry: 32, 64 or 128 for real types, growing with n, and 64 for complex
// ones.
template <class T>
int potrf(const char *uplo, const int *n, T *a, const int *lda, int *info);
// nrhs pushes lda to position 5, so check_triangle's -4 would not fit here.
template <class T>
int potrs(const char *uplo, const int *n, const int *nrhs, const T *a, const int *lda, T *b,
          const int *ldb, int *info);
// Unlike in potrs, a is not const, since this call also factors it.
template <class T>
int posv(const char *uplo, const int *n, const int *nrhs, T *a, const int *lda, T *b,
         const int *ldb, int *info);
// diag shifts n to position 3 and lda to 5, so the numbering differs from the potf2 family.
template <class T>
int trti2(const char *uplo, const char *diag, const int *n, T *a, const int *lda, int *info);
// getri calls this with "Upper" and "Non-unit" to replace U by its inverse in place, and gives up
// when info comes back positive.
template <class T>
int trtri(const char *uplo, const char *diag, const int *n, T *a, const int *lda, int *info);
// Shares the argument order of potf2, and so the same error positions.
template <class T>
int lauu2(const char *uplo, const int *n, T *a, const int *lda, int *info);
// Its block size in ilaenv_ is 24 for real types and 64 for complex ones, whatever n is.
template <class T>
int lauum(const char *uplo, const int *n, T *a, const int *lda, int *info);
// Has no entry of its own in the block-size table; asking ilaenv_ for POTRI would give 1.
template <class T>
int potri(const char *uplo, const int *n, T *a, const int *lda, int *info);

}  // namespace qm::lapack

// The precisions of the subset, letter and element type.
#define QM_LAPACK_PRECISIONS(X) \
  X(s, float)                   \
  X(d, double)                  \
  X(c, std::complex<float>)     \
  X(z, std::complex<double>)

// The C names, matrices as void * in every precision.
#define QM_LAPACK_DECLARE_PRIVATE(p, T)                                                        \
  extern "C" {                                                                                 \
  int p##laswp_(const int *n, void *a, const int *lda, const int *k1, const int *k2,           \
                const int *ipiv, const int *incx);                                             \
  int p##getf2_(const int *m, const int *n, void *a, const int *lda, int *ipiv, int *info);    \
  int p##potf2_(const char *uplo, const int *n, void *a, const int *lda, int *info);           \
  int p##trti2_(const char *uplo, const char *diag, const int *n, void *a, const int *lda,     \
                int *info);                                                                    \
  int p##lauu2_(const char *uplo, const int *n, void *a, const int *lda, int *info);           \
  }
// Names with C linkage cannot be overloaded, so each definition must repeat its parameter list
// here exactly, including the void * matrices.
QM_LAPACK_PRECISIONS(QM_LAPACK_DECLARE_PRIVATE)

#define QM_LAPACK_DECLARE(p, T)                                                                \
  extern "C" {                                                                                 \
  int qm_##p##getrf_(const int *m, const int *n, void *a, const int *lda, int *ipiv,           \
                     int *info);                                                               \
  int qm_##p##getrs_(const char *trans, const int *n, const int *nrhs, const void *a,          \
                     const int *lda, const int *ipiv, void *b, const int *ldb, int *info);     \
  int qm_##p##gesv_(const int *n, const int *nrhs, void *a, const int *lda, int *ipiv,         \
                    void *b, const int *ldb, int *info);                                       \
  int qm_##p##getri_(const int *n, void *a, const int *lda, const int *ipiv, void *work,       \
                     const int *lwork, int *info);                                             \
  int qm_##p##potrf_(const char *uplo, const int *n, void *a, const int *lda, int *info);      \
  int qm_##p##potrs_(const char *uplo, const int *n, const int *nrhs, const void *a,           \
                     const int *lda, void *b, const int *ldb, int *info);                      \
  int qm_##p##posv_(const char *uplo, const int *n, const int *nrhs, void *a, const int *lda,  \
                    void *b, const int *ldb, int *info);                                       \
  int qm_##p##trtri_(const char *uplo, const char *diag, const int *n, void *a,                \
                     const int *lda, int *info);                                               \
  int qm_##p##lauum_(const char *uplo, const int *n, void *a, const int *lda, int *info);      \
  int qm_##p##potri_(const char *uplo, const int *n, void *a, const int *lda, int *info);      \
  }
QM_LAPACK_PRECISIONS(QM_LAPACK_DECLARE)
