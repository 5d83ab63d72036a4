// Cholesky factorization of a positive definite matrix, unblocked (?potf2_)
// and blocked (?POTRF), and the solves built on it (?POTRS, ?POSV).
#include <cmath>

#include "lapack/routines.h"

namespace qm::lapack {

namespace {

// The checks of POTRS and POSV.
int check_solve(const char *uplo, int n, int nrhs, int lda, int ldb) {
  // Each code is minus the argument's position in the POTRS and POSV lists, where a is 4 and b is
  // 6, so lda gives -5 and ldb -7.
  if (!lsame_(uplo, "U") && !lsame_(uplo, "L")) return -1;
  if (n < 0) return -2;
  if (nrhs < 0) return -3;
  // The floor of 1 rejects a leading dimension of 0 even when n is 0.
  if (lda < std::max(1, n)) return -5;
  if (ldb < std::max(1, n)) return -7;
  return 0;
}


}  // namespace

// Left-looking: step j reads the finished part of the factor, reduces the pivot by it, then
// finishes the rest of row j (U) or column j (L). For U on [4 2; 2 5], step 1 stores 2 and 2/2 =
// 1, and step 2 stores sqrt(5 - 1*1) = 2. Only the named triangle is read or written.
template <class T>
int potf2(const char *uplo, const int *n_, T *a, const int *lda_, int *info) {
  using B = Blas<T>;
  using R = real_t<T>;
  const int n = *n_, lda = *lda_;
  *info = check_triangle(uplo, n, lda);
  if (*info < 0) return report(Name(B::letter, "POTF2"), *info);
  if (n == 0) return 0;
  const bool upper = lsame_(uplo, "U");
  // Column J above the diagonal (U) or row J left of it (L).
  const int inc = upper ? 1 : lda;
  for (int j = 1; j <= n; ++j) {
    T *x = upper ? &at(a, lda, 1, j) : &at(a, lda, j, 1);
    const int len = j - 1;
    // The dot product of x with its own conjugate is the sum of squared magnitudes, so the pivot
    // is real, and an imaginary part on the diagonal is ignored.
    R ajj = std::real(at(a, lda, j, j)) - B::dotc(&len, x, &inc);
    // A NaN compares false with 0, hence the second test; without it NaN would spread through the
    // rest of the factor.
    if (ajj <= 0 || B::isnan(&ajj)) {
      // The reduced pivot is stored without its root, and the j - 1 steps before it stay in place.
      at(a, lda, j, j) = T(ajj);
      *info = j;
      // The return value is 0 here as on success; only a positive info tells the caller that the
      // factorization stopped.
      return 0;
    }
    ajj = std::sqrt(ajj);
    at(a, lda, j, j) = T(ajj);
    if (j < n) {
      const int rest = n - j;
      // For complex data the update needs the conjugate of x while gemv applies it as it stands. x
      // belongs to the finished factor, so the second call below must restore it.
      conjugate(len, x, inc);
      if (upper)
        B::gemv("Transpose", &len, &rest, &kMinusOne<T>, &at(a, lda, 1, j + 1), lda_, x, &inc,
                &kOne<T>, &at(a, lda, j, j + 1), lda_);
      else
        B::gemv("No transpose", &rest, &len, &kMinusOne<T>, &at(a, lda, j + 1, 1), lda_, x, &inc,
                &kOne<T>, &at(a, lda, j + 1, j), &kIntOne);
      conjugate(len, x, inc);
      const R r = R(1) / ajj;
      if (upper) B::real_scal(&rest, &r, &at(a, lda, j, j + 1), lda_);
      else B::real_scal(&rest, &r, &at(a, lda, j + 1, j), &kIntOne);
    }
  }
  return 0;
}

// Left-looking by blocks: the diagonal block is updated from the finished part, factored by potf2,
// and then used to solve for the panel beside it.
template <class T>
int potrf(const char *uplo, const int *n_, T *a, const int *lda_, int *info) {
  using B = Blas<T>;
  using R = real_t<T>;
  const int n = *n_, lda = *lda_;
  *info = check_triangle(uplo, n, lda);
  if (*info < 0) return report(Name(B::letter, "POTRF"), *info);
  if (n == 0) return 0;
  const int nb = block_size(Name(B::letter, "POTRF"), uplo, n);
  // A block size of 1 or less, or one covering the whole matrix, gains nothing from blocking.
  if (nb <= 1 || nb >= n) return potf2(uplo, n_, a, lda_, info);
  const bool upper = lsame_(uplo, "U");
  const char *ct = kConjTrans<T>;
  for (int j = 1; j <= n; j += nb) {
    // With n = 10 and nb = 4, j runs 1, 5, 9, giving jb = 4, 4, 2, done = 0, 4, 8 and rest = 6, 2,
    // 0.
    const int jb = std::min(nb, n - j + 1), done = j - 1, rest = n - j - jb + 1;
    if (upper) {
      B::rank_k("Upper", ct, &jb, &done, &kMinusOne<R>, &at(a, lda, 1, j), lda_, &kOne<R>,
                &at(a, lda, j, j), lda_);
    } else {
      B::rank_k("Lower", "No transpose", &jb, &done, &kMinusOne<R>, &at(a, lda, j, 1), lda_,
                &kOne<R>, &at(a, lda, j, j), lda_);
    }
    potf2(upper ? "Upper" : "Lower", &jb, &at(a, lda, j, j), lda_, info);
    // potf2 counts from the block's own first column: a failure at 2 in the block starting at j =
    // 5 becomes 6.
    if (*info != 0) {
      *info += j - 1;
      return 0;
    }
    if (rest <= 0) continue;
    if (upper) {
      // The finished blocks' contribution must leave the panel before the solve, which expects the
      // fully reduced right-hand side.
      B::gemm(ct, "No transpose", &jb, &rest, &done, &kMinusOne<T>, &at(a, lda, 1, j), lda_,
              &at(a, lda, 1, j + jb), lda_, &kOne<T>, &at(a, lda, j, j + jb), lda_);
      B::trsm("Left", "Upper", ct, "Non-unit", &jb, &rest, &kOne<T>, &at(a, lda, j, j), lda_,
              &at(a, lda, j, j + jb), lda_);
    } else {
      B::gemm("No transpose", ct, &rest, &jb, &done, &kMinusOne<T>, &at(a, lda, j + jb, 1), lda_,
              &at(a, lda, j, 1), lda_, &kOne<T>, &at(a, lda, j + jb, j), lda_);
      B::trsm("Right", "Lower", ct, "Non-unit", &rest, &jb, &kOne<T>, &at(a, lda, j, j), lda_,
              &at(a, lda, j + jb, j), lda_);
    }
  }
  return 0;
}

// Expects the factor potrf left in a and overwrites b with the solution.
template <class T>
int potrs(const char *uplo, const int *n_, const int *nrhs_, const T *a, const int *lda_, T *b,
          const int *ldb_, int *info) {
  using B = Blas<T>;
  *info = check_solve(uplo, *n_, *nrhs_, *lda_, *ldb_);
  if (*info < 0) return report(Name(B::letter, "POTRS"), *info);
  if (*n_ == 0 || *nrhs_ == 0) return 0;
  const char *ct = kConjTrans<T>;
  // A is U^H*U or L*L^H, so the outer left factor is solved first: the conjugate-transposed one
  // for U, the plain one for L.
  if (lsame_(uplo, "U")) {
    B::trsm("Left", "Upper", ct, "Non-unit", n_, nrhs_, &kOne<T>, a, lda_, b, ldb_);
    B::trsm("Left", "Upper", "No transpose", "Non-unit", n_, nrhs_, &kOne<T>, a, lda_, b, ldb_);
  } else {
    B::trsm("Left", "Lower", "No transpose", "Non-unit", n_, nrhs_, &kOne<T>, a, lda_, b, ldb_);
    B::trsm("Left", "Lower", ct, "Non-unit", n_, nrhs_, &kOne<T>, a, lda_, b, ldb_);
  }
  return 0;
}

// Arguments are checked before factoring, so a bad ldb leaves a untouched.
template <class T>
int posv(const char *uplo, const int *n_, const int *nrhs_, T *a, const int *lda_, T *b,
         const int *ldb_, int *info) {
  *info = check_solve(uplo, *n_, *nrhs_, *lda_, *ldb_);
  if (*info < 0) return report(Name(Blas<T>::letter, "POSV "), *info);
  potrf(uplo, n_, a, lda_, info);
  // After a failed pivot b keeps its right-hand sides and info keeps the failing order.
  if (*info == 0) potrs(uplo, n_, nrhs_, a, lda_, b, ldb_, info);
  return 0;
}

}  // namespace qm::lapack

#define QM_CHOLESKY(p, T)                                                                     \
  QM_F77_VISIBLE int qm_##p##potrf_(const char *uplo, const int *n, void *a, const int *lda,  \
                                    int *info) {                                              \
    return qm::lapack::potrf(uplo, n, static_cast<T *>(a), lda, info);                        \
  }                                                                                           \
  QM_F77_VISIBLE int qm_##p##potrs_(const char *uplo, const int *n, const int *nrhs,          \
                                    const void *a, const int *lda, void *b, const int *ldb,   \
                                    int *info) {                                              \
    return qm::lapack::potrs(uplo, n, nrhs, static_cast<const T *>(a), lda,                   \
                             static_cast<T *>(b), ldb, info);                                 \
  }                                                                                           \
  QM_F77_VISIBLE int qm_##p##posv_(const char *uplo, const int *n, const int *nrhs, void *a,  \
                                   const int *lda, void *b, const int *ldb, int *info) {      \
    return qm::lapack::posv(uplo, n, nrhs, static_cast<T *>(a), lda, static_cast<T *>(b),     \
                            ldb, info);                                                       \
  }
QM_LAPACK_PRECISIONS(QM_CHOLESKY)

#define QM_CHOLESKY_PRIVATE(p, T)                                                             \
  extern "C" int p##potf2_(const char *uplo, const int *n, void *a, const int *lda,           \
                           int *info) {                                                       \
    return qm::lapack::potf2(uplo, n, static_cast<T *>(a), lda, info);                        \
  }
QM_LAPACK_PRECISIONS(QM_CHOLESKY_PRIVATE)

QM_LAPACK_EXPORT_ALL(potrf, POTRF);
QM_LAPACK_EXPORT_ALL(potrs, POTRS);
QM_LAPACK_EXPORT_ALL(posv, POSV);
