// What is done with an LU factorization: the solve (?GETRS), factor and
// solve in one call (?GESV) and the inverse (?GETRI).
#include "lapack/routines.h"

namespace qm::lapack {

// Solves op(A) * X = B from the factors and ipiv that getrf leaves, overwriting b with X. The
// factors are only read, so one factorization can serve many calls. There is no test for a zero on
// U's diagonal: the caller must check getrf's info first, as gesv does.
template <class T>
int getrs(const char *trans, const int *n_, const int *nrhs_, const T *a, const int *lda_,
          const int *ipiv, T *b, const int *ldb_, int *info) {
  using B = Blas<T>;
  const int n = *n_, nrhs = *nrhs_, lda = *lda_, ldb = *ldb_;
  *info = 0;
  const bool notran = lsame_(trans, "N");
  // The chain stops at the first bad argument, so info names the earliest one.
  if (!notran && !lsame_(trans, "T") && !lsame_(trans, "C")) *info = -1;
  else if (n < 0) *info = -2;
  else if (nrhs < 0) *info = -3;
  else if (lda < std::max(1, n)) *info = -5;
  else if (ldb < std::max(1, n)) *info = -8;
  if (*info < 0) return report(Name(B::letter, "GETRS"), *info);
  if (n == 0 || nrhs == 0) return 0;
  if (notran) {
    // With A = P * L * U, the interchanges go onto b first, then L is solved, then U. L's unit
    // diagonal is not stored, since U occupies those positions, hence "Unit".
    laswp(nrhs_, b, ldb_, &kIntOne, n_, ipiv, &kIntOne);
    B::trsm("Left", "Lower", "No transpose", "Unit", n_, nrhs_, &kOne<T>, a, lda_, b, ldb_);
    B::trsm("Left", "Upper", "No transpose", "Non-unit", n_, nrhs_, &kOne<T>, a, lda_, b, ldb_);
  } else {
    // The complex members hand on the caller's T or C.
    const char *op = kComplex<T> ? trans : "Transpose";
    // The transpose reverses the product, so U is solved first, then L, and the interchanges come
    // last and in reverse order.
    B::trsm("Left", "Upper", op, "Non-unit", n_, nrhs_, &kOne<T>, a, lda_, b, ldb_);
    B::trsm("Left", "Lower", op, "Unit", n_, nrhs_, &kOne<T>, a, lda_, b, ldb_);
    laswp(nrhs_, b, ldb_, &kIntOne, n_, ipiv, &kIntMinusOne);
  }
  return 0;
}

// Overwrites a with its factors and b with the solution.
template <class T>
int gesv(const int *n_, const int *nrhs_, T *a, const int *lda_, int *ipiv, T *b,
         const int *ldb_, int *info) {
  const int n = *n_, nrhs = *nrhs_, lda = *lda_, ldb = *ldb_;
  *info = 0;
  if (n < 0) *info = -1;
  else if (nrhs < 0) *info = -2;
  else if (lda < std::max(1, n)) *info = -4;
  else if (ldb < std::max(1, n)) *info = -7;
  if (*info < 0) return report(Name(Blas<T>::letter, "GESV "), *info);
  getrf(n_, n_, a, lda_, ipiv, info);
  // A positive info from getrf means an exactly zero pivot. The solve is then skipped and b stays
  // as passed, while a and ipiv already hold the factorization.
  if (*info == 0) getrs("No transpose", n_, nrhs_, a, lda_, ipiv, b, ldb_, info);
  return 0;
}

// A workspace size as a number of the element type (sizes in 64 bits).
template <class T>
T as_element(std::int64_t size) {
  return T(static_cast<real_t<T>>(size));
}

// Inverts A in place from getrf's output: U is inverted first, then L is eliminated from the
// right, and finally the columns are interchanged. work must hold at least max(1, n) elements; n *
// nb lets the blocked path run at full width.
template <class T>
int getri(const int *n_, T *a, const int *lda_, const int *ipiv, T *work, const int *lwork_,
          int *info) {
  using B = Blas<T>;
  const int n = *n_, lda = *lda_, lwork = *lwork_;
  const Name name(B::letter, "GETRI");
  *info = 0;
  int nb = block_size(name, " ", n);
  // Set before the checks so that a query with lwork = -1 can return right after them with the
  // preferred size in work[0].
  work[0] = as_element<T>(static_cast<std::int64_t>(n) * nb);
  const bool lquery = lwork == -1;
  if (n < 0) *info = -1;
  else if (lda < std::max(1, n)) *info = -3;
  else if (lwork < std::max(1, n) && !lquery) *info = -6;
  if (*info < 0) return report(name, *info);
  if (lquery || n == 0) return 0;

  trtri("Upper", "Non-unit", n_, a, lda_, info);
  // U is singular, so there is no inverse; info is passed on as trtri set it.
  if (*info > 0) return 0;

  int nbmin = 2;
  const int ldwork = n;
  std::int64_t iws;
  if (nb > 1 && nb < n) {
    iws = std::max<std::int64_t>(static_cast<std::int64_t>(ldwork) * nb, 1);
    if (lwork < iws) {
      // Narrows the blocks to what fits: n = 1000 and lwork = 50000 give nb = 50. With lwork =
      // 1500, nb is 1, below nbmin, and the column-by-column path runs.
      nb = lwork / ldwork;
      const int ispec = 2;
      nbmin = std::max(2, ilaenv_(&ispec, name.text, " ", n_, &kIntMinusOne, &kIntMinusOne,
                                  &kIntMinusOne));
    }
  } else {
    iws = n;
  }

  // Solve inv(A) * L = inv(U) for inv(A), from the right.
  if (nb < nbmin || nb >= n) {
    for (int j = n; j >= 1; --j) {
      for (int i = j + 1; i <= n; ++i) {
        // L's column j moves to work and its place is zeroed, because the inverse is built over
        // the same storage.
        work[i - 1] = at(a, lda, i, j);
        at(a, lda, i, j) = T(0);
      }
      // Columns right of j are already final, so column j only needs them times L's multipliers
      // subtracted.
      if (j < n) {
        const int cols = n - j;
        B::gemv("No transpose", n_, &cols, &kMinusOne<T>, &at(a, lda, 1, j + 1), lda_, work + j,
                &kIntOne, &kOne<T>, &at(a, lda, 1, j), &kIntOne);
      }
    }
  } else {
    // First column of the last block, which may be narrower: n = 1000 and nb = 128 give nn = 897
    // and a block of 104 columns.
    const int nn = (n - 1) / nb * nb + 1;
    for (int j = nn; j >= 1; j -= nb) {
      const int jb = std::min(nb, n - j + 1);
      for (int jj = j; jj <= j + jb - 1; ++jj)
        for (int i = jj + 1; i <= n; ++i) {
          // Columns of work count from the block's start, so ldwork * nb elements are enough for
          // every block.
          work[(i - 1) + static_cast<idx>(jj - j) * ldwork] = at(a, lda, i, jj);
          at(a, lda, i, jj) = T(0);
        }
      if (j + jb <= n) {
        const int k = n - j - jb + 1;
        B::gemm("No transpose", "No transpose", n_, &jb, &k, &kMinusOne<T>,
                &at(a, lda, 1, j + jb), lda_, work + (j + jb - 1), &ldwork, &kOne<T>,
                &at(a, lda, 1, j), lda_);
      }
      // Runs after the gemm has removed the later columns' share, and solves against the unit
      // triangle of L within this block.
      B::trsm("Right", "Lower", "No transpose", "Unit", n_, &jb, &kOne<T>, work + (j - 1),
              &ldwork, &at(a, lda, 1, j), lda_);
    }
  }

  // The row interchanges, undone as column interchanges.
  for (int j = n - 1; j >= 1; --j) {
    const int jp = ipiv[j - 1];
    // Row interchanges of A become column interchanges of its inverse, applied last to first.
    if (jp != j) B::swap(n_, &at(a, lda, 1, j), &kIntOne, &at(a, lda, 1, jp), &kIntOne);
  }
  // Reports the size for the full block width, even if a short workspace forced a smaller nb.
  work[0] = as_element<T>(iws);
  return 0;
}

}  // namespace qm::lapack

// The wrappers cast the untyped matrices back to the element type, which also selects the template
// instance.
#define QM_LU_SOLVE(p, T)                                                                     \
  QM_F77_VISIBLE int qm_##p##getrs_(const char *trans, const int *n, const int *nrhs,         \
                                    const void *a, const int *lda, const int *ipiv, void *b,  \
                                    const int *ldb, int *info) {                              \
    return qm::lapack::getrs(trans, n, nrhs, static_cast<const T *>(a), lda, ipiv,            \
                             static_cast<T *>(b), ldb, info);                                 \
  }                                                                                           \
  QM_F77_VISIBLE int qm_##p##gesv_(const int *n, const int *nrhs, void *a, const int *lda,    \
                                   int *ipiv, void *b, const int *ldb, int *info) {           \
    return qm::lapack::gesv(n, nrhs, static_cast<T *>(a), lda, ipiv, static_cast<T *>(b),     \
                            ldb, info);                                                       \
  }                                                                                           \
  QM_F77_VISIBLE int qm_##p##getri_(const int *n, void *a, const int *lda, const int *ipiv,   \
                                    void *work, const int *lwork, int *info) {                \
    return qm::lapack::getri(n, static_cast<T *>(a), lda, ipiv, static_cast<T *>(work), lwork, \
                             info);                                                           \
  }
QM_LAPACK_PRECISIONS(QM_LU_SOLVE)

QM_LAPACK_EXPORT_ALL(getrs, GETRS);
QM_LAPACK_EXPORT_ALL(gesv, GESV);
QM_LAPACK_EXPORT_ALL(getri, GETRI);
