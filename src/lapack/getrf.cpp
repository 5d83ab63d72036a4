// LU factorization with partial pivoting: the row interchanges (?laswp_),
// the unblocked panel factorization (?getf2_) and the blocked right-looking
// driver (?GETRF).
#include "lapack/routines.h"
#include "lapack/scalar.h"

namespace qm::lapack {

namespace {

// The checks of GETRF and GETF2: M, N, LDA.
int check_lu(int m, int n, int lda) {
  // Each code is minus the argument's position in the GETRF and GETF2 lists. The matrix is third
  // and has no check, so lda reports -4. The max requires lda to be at least 1 even when m is 0.
  if (m < 0) return -1;
  if (n < 0) return -2;
  if (lda < std::max(1, m)) return -4;
  return 0;
}

}  // namespace

// Swaps row i with the row ipiv names for it, for i from k1 to k2, across n columns. A negative
// incx replays the swaps last to first, which undoes a forward pass; getrs relies on this for
// transposed solves. An incx of 0 does nothing, and no argument is checked.
template <class T>
int laswp(const int *n_, T *a, const int *lda_, const int *k1_, const int *k2_, const int *ipiv,
          const int *incx_) {
  const int n = *n_, lda = *lda_, k1 = *k1_, k2 = *k2_, incx = *incx_;
  int ix0, i1, i2, step;
  if (incx > 0) {
    ix0 = k1, i1 = k1, i2 = k2, step = 1;
  } else if (incx < 0) {
    // The backward walk starts at row k2, so ix0 must address that row's entry: incx = -1 and k2 =
    // 4 give 1 + (-3)(-1) = 4, and ix then runs 4, 3, 2, 1 beside i.
    ix0 = 1 + (1 - k2) * incx, i1 = k2, i2 = k1, step = -1;
  } else {
    return 0;
  }
  // The interchanges in sequence over 32 columns at a time.
  auto sweep = [&](int first, int count) {
    int ix = ix0;
    for (int i = i1; step > 0 ? i <= i2 : i >= i2; i += step, ix += incx) {
      const int ip = ipiv[ix - 1];
      if (ip == i) continue;
      for (int k = first; k < first + count; ++k) std::swap(at(a, lda, i, k), at(a, lda, ip, k));
    }
  };
  // With n = 70, n32 is 64: full sweeps start at columns 1 and 33, and a last one covers 6 columns
  // from 65.
  const int n32 = n / 32 * 32;
  for (int j = 1; j <= n32; j += 32) sweep(j, 32);
  if (n32 != n) sweep(n32 + 1, n - n32);
  return 0;
}

template <class T>
int getf2(const int *m_, const int *n_, T *a, const int *lda_, int *ipiv, int *info) {
  using B = Blas<T>;
  const int m = *m_, n = *n_, lda = *lda_;
  *info = check_lu(m, n, lda);
  if (*info < 0) return report(Name(B::letter, "GETF2"), *info);
  if (m == 0 || n == 0) return 0;
  const real_t<T> sfmin = static_cast<real_t<T>>(B::lamch("S"));
  const int mn = std::min(m, n);
  for (int j = 1; j <= mn; ++j) {
    const int below = m - j + 1;
    // iamax counts from 1 starting at row j, hence the j - 1: at j = 3 an answer of 2 means row 4.
    const int jp = j - 1 + B::iamax(&below, &at(a, lda, j, j), &kIntOne);
    ipiv[j - 1] = jp;
    // A reference to position (j, j), not a copy, so after the swap below it reads the new pivot.
    T &pivot = at(a, lda, j, j);
    if (!is_zero(at(a, lda, jp, j))) {
      if (jp != j) B::swap(&n, &at(a, lda, j, 1), &lda, &at(a, lda, jp, 1), &lda);
      if (j < m) {
        const int rows = m - j;
        // The reciprocal of a pivot below sfmin could overflow, so such a column is divided
        // element by element instead.
        if (modulus(pivot) >= sfmin) {
          const T r = divide(kOne<T>, pivot);
          B::scal(&rows, &r, &at(a, lda, j + 1, j), &kIntOne);
        } else {
          for (int i = 1; i <= rows; ++i) at(a, lda, j + i, j) = divide(at(a, lda, j + i, j), pivot);
        }
      }
    } else if (*info == 0) {
      *info = j;
    }
    if (j < mn) {
      const int rows = m - j, cols = n - j;
      // Subtracts the multipliers times the pivot row from the trailing block. For complex types
      // ger is the unconjugated GERU, as the product L * U requires.
      B::ger(&rows, &cols, &kMinusOne<T>, &at(a, lda, j + 1, j), &kIntOne, &at(a, lda, j, j + 1),
             &lda, &at(a, lda, j + 1, j + 1), &lda);
    }
  }
  return 0;
}

template <class T>
int getrf(const int *m_, const int *n_, T *a, const int *lda_, int *ipiv, int *info) {
  using B = Blas<T>;
  const int m = *m_, n = *n_, lda = *lda_;
  *info = check_lu(m, n, lda);
  if (*info < 0) return report(Name(B::letter, "GETRF"), *info);
  if (m == 0 || n == 0) return 0;
  const int mn = std::min(m, n);
  const int nb = block_size(Name(B::letter, "GETRF"), " ", m, n);
  // Blocking gains nothing when a single panel would cover the whole factorization.
  if (nb < 2 || nb >= mn) return getf2(m_, n_, a, lda_, ipiv, info);
  for (int j = 1; j <= mn; j += nb) {
    const int jb = std::min(mn - j + 1, nb);
    const int rows = m - j + 1;
    int iinfo = 0;
    getf2(&rows, &jb, &at(a, lda, j, j), lda_, ipiv + (j - 1), &iinfo);
    // Keeps the first zero pivot only, renumbered for the full matrix: iinfo = 5 in the panel at j
    // = 33 becomes 37.
    if (*info == 0 && iinfo > 0) *info = iinfo + j - 1;
    // getf2 numbered rows from the top of the panel. This shift must come before the laswp calls,
    // which index whole columns of a.
    for (int i = j; i <= std::min(m, j + jb - 1); ++i) ipiv[i - 1] += j - 1;
    const int left = j - 1, last = j + jb - 1;
    // getf2 swapped rows only inside the panel, so the columns to its left, and below those to its
    // right, still need the same interchanges.
    laswp(&left, a, lda_, &j, &last, ipiv, &kIntOne);
    if (j + jb <= n) {
      const int right = n - j - jb + 1;
      laswp(&right, &at(a, lda, 1, j + jb), lda_, &j, &last, ipiv, &kIntOne);
      B::trsm("Left", "Lower", "No transpose", "Unit", &jb, &right, &kOne<T>, &at(a, lda, j, j),
              lda_, &at(a, lda, j, j + jb), lda_);
      // When the last panel reaches row m of a wide matrix, the trsm has finished U and no rows
      // remain to update.
      if (j + jb <= m) {
        const int below = m - j - jb + 1;
        B::gemm("No transpose", "No transpose", &below, &right, &jb, &kMinusOne<T>,
                &at(a, lda, j + jb, j), lda_, &at(a, lda, j, j + jb), lda_, &kOne<T>,
                &at(a, lda, j + jb, j + jb), lda_);
      }
    }
  }
  return 0;
}

}  // namespace qm::lapack

// Instances and C names.
#define QM_LU(p, T)                                                                           \
  template int qm::lapack::laswp<T>(const int *, T *, const int *, const int *, const int *,  \
                                    const int *, const int *);                               \
  template int qm::lapack::getrf<T>(const int *, const int *, T *, const int *, int *, int *); \
  QM_F77_VISIBLE int qm_##p##getrf_(const int *m, const int *n, void *a, const int *lda,     \
                                    int *ipiv, int *info) {                                  \
    return qm::lapack::getrf(m, n, static_cast<T *>(a), lda, ipiv, info);                    \
  }
// laswp and getrf are instantiated explicitly because lu_solve.cpp calls them with only their
// declarations in view.
QM_LAPACK_PRECISIONS(QM_LU)

#define QM_LU_PRIVATE(p, T)                                                                   \
  extern "C" int p##laswp_(const int *n, void *a, const int *lda, const int *k1,             \
                           const int *k2, const int *ipiv, const int *incx) {                \
    return qm::lapack::laswp(n, static_cast<T *>(a), lda, k1, k2, ipiv, incx);               \
  }                                                                                          \
  extern "C" int p##getf2_(const int *m, const int *n, void *a, const int *lda, int *ipiv,   \
                           int *info) {                                                      \
    return qm::lapack::getf2(m, n, static_cast<T *>(a), lda, ipiv, info);                    \
  }
QM_LAPACK_PRECISIONS(QM_LU_PRIVATE)

QM_LAPACK_EXPORT_ALL(getrf, GETRF);
