// Triangular inverse (?trti2_, ?TRTRI), the product of a triangular factor
// with its own conjugate transpose (?lauu2_, ?LAUUM) and from the two the
// inverse of a positive definite matrix (?POTRI).
#include "lapack/routines.h"
#include "lapack/scalar.h"

namespace qm::lapack {

namespace {

// Returns the negated position of the first bad argument as the callers take them: uplo 1, diag 2,
// n 3, lda 5. The matrix pointer holds position 4 and is not tested, so -4 does not occur. An
// empty matrix still needs lda of at least 1.
int check_trtri(const char *uplo, const char *diag, int n, int lda) {
  if (!lsame_(uplo, "U") && !lsame_(uplo, "L")) return -1;
  if (!lsame_(diag, "N") && !lsame_(diag, "U")) return -2;
  if (n < 0) return -3;
  if (lda < std::max(1, n)) return -5;
  return 0;
}


}  // namespace

template <class T>
int trti2(const char *uplo, const char *diag, const int *n_, T *a, const int *lda_, int *info) {
  using B = Blas<T>;
  const int n = *n_, lda = *lda_;
  *info = check_trtri(uplo, diag, n, lda);
  if (*info < 0) return report(Name(B::letter, "TRTI2"), *info);
  const bool nounit = lsame_(diag, "N");
  // The drivers have made sure no diagonal element is exactly zero.
  auto diagonal = [&](int j) {
    // With a unit diagonal the stored diagonal is neither read nor written; the factor is simply
    // -1.
    if (!nounit) return kMinusOne<T>;
    T &d = at(a, lda, j, j);
    d = divide(kOne<T>, d);
    return -d;
  };
  // The triangular product needs a block that is already inverted. For U that block lies to the
  // upper left, so columns ascend; for L it lies to the lower right, so they descend.
  if (lsame_(uplo, "U")) {
    for (int j = 1; j <= n; ++j) {
      const T ajj = diagonal(j);
      const int above = j - 1;
      // The product takes the column as it was, and the scaling follows. In column 1 above is 0
      // and both calls have nothing to do.
      B::trmv("Upper", "No transpose", diag, &above, a, lda_, &at(a, lda, 1, j), &kIntOne);
      B::scal(&above, &ajj, &at(a, lda, 1, j), &kIntOne);
    }
  } else {
    for (int j = n; j >= 1; --j) {
      const T ajj = diagonal(j);
      if (j < n) {
        const int below = n - j;
        B::trmv("Lower", "No transpose", diag, &below, &at(a, lda, j + 1, j + 1), lda_,
                &at(a, lda, j + 1, j), &kIntOne);
        B::scal(&below, &ajj, &at(a, lda, j + 1, j), &kIntOne);
      }
    }
  }
  return 0;
}

template <class T>
int trtri(const char *uplo, const char *diag, const int *n_, T *a, const int *lda_, int *info) {
  using B = Blas<T>;
  const int n = *n_, lda = *lda_;
  *info = check_trtri(uplo, diag, n, lda);
  if (*info < 0) return report(Name(B::letter, "TRTRI"), *info);
  if (n == 0) return 0;
  // A singular matrix is returned as it is.
  if (lsame_(diag, "N")) {
    // info itself is the loop counter, so an early return leaves the 1-based index of the first
    // zero diagonal element in it: diagonal 3, 0, 5 gives 2. The whole scan comes before any write
    // to the matrix. When it finds nothing, info ends at n + 1 and has to be reset.
    for (*info = 1; *info <= n; ++*info)
      if (is_zero(at(a, lda, *info, *info))) return 0;
    *info = 0;
  }
  // The two flags are joined into exactly two characters, such as UN, with no terminating null.
  char opts[2];
  const char *pieces[] = {uplo, diag};
  const std::int32_t lengths[] = {1, 1}, count = 2;
  s_cat(opts, pieces, lengths, &count, 2);
  const int nb = block_size(Name(B::letter, "TRTRI"), opts, n);
  // A block size of 1 or less, or one that covers the whole matrix, gains nothing from blocking,
  // so the column routine does it all.
  if (nb <= 1 || nb >= n) return trti2(uplo, diag, n_, a, lda_, info);
  if (lsame_(uplo, "U")) {
    for (int j = 1; j <= n; j += nb) {
      const int jb = std::min(nb, n - j + 1), above = j - 1;
      // The blocked form of the same step: the panel above is multiplied from the left by the
      // inverted leading block, then from the right by minus the inverse of the diagonal block.
      // That second step is a solve against the block as it was, so the block may be inverted only
      // afterwards.
      B::trmm("Left", "Upper", "No transpose", diag, &above, &jb, &kOne<T>, a, lda_,
              &at(a, lda, 1, j), lda_);
      B::trsm("Right", "Upper", "No transpose", diag, &above, &jb, &kMinusOne<T>,
              &at(a, lda, j, j), lda_, &at(a, lda, 1, j), lda_);
      trti2("Upper", diag, &jb, &at(a, lda, j, j), lda_, info);
    }
  } else {
    // First column of the last block, chosen so that only this block can be short. With n = 10 and
    // nb = 4 it is 9 / 4 * 4 + 1 = 9, and the blocks are 9..10, 5..8 and 1..4.
    const int nn = (n - 1) / nb * nb + 1;
    for (int j = nn; j >= 1; j -= nb) {
      const int jb = std::min(nb, n - j + 1);
      // The last block, which is handled first, has no rows below it.
      if (j + jb <= n) {
        const int below = n - j - jb + 1;
        B::trmm("Left", "Lower", "No transpose", diag, &below, &jb, &kOne<T>,
                &at(a, lda, j + jb, j + jb), lda_, &at(a, lda, j + jb, j), lda_);
        B::trsm("Right", "Lower", "No transpose", diag, &below, &jb, &kMinusOne<T>,
                &at(a, lda, j, j), lda_, &at(a, lda, j + jb, j), lda_);
      }
      trti2("Lower", diag, &jb, &at(a, lda, j, j), lda_, info);
    }
  }
  return 0;
}

// Forms U times its conjugate transpose, or the conjugate transpose of L times L, over the factor.
// Step i needs only factor entries from row or column i onwards, so going upwards never reads a
// value that is already part of the result.
template <class T>
int lauu2(const char *uplo, const int *n_, T *a, const int *lda_, int *info) {
  using B = Blas<T>;
  using R = real_t<T>;
  const int n = *n_, lda = *lda_;
  *info = check_triangle(uplo, n, lda);
  if (*info < 0) return report(Name(B::letter, "LAUU2"), *info);
  if (n == 0) return 0;
  const bool upper = lsame_(uplo, "U");
  for (int i = 1; i <= n; ++i) {
    T &d = at(a, lda, i, i);
    // The old diagonal is kept because d is overwritten before the rest of the column or row is
    // scaled by it. Only its real part counts.
    const R aii = std::real(d);
    // Row I right of the diagonal (U) or column I below it (L).
    T *x = upper ? &at(a, lda, i, i + 1) : &at(a, lda, i + 1, i);
    const int incx = upper ? lda : 1;
    if (i == n) {
      // Nothing lies beyond the last diagonal element, so the update shrinks to a scaling. The i
      // elements include the diagonal, which becomes aii * aii.
      if (upper) B::real_scal(&i, &aii, &at(a, lda, 1, i), &kIntOne);
      else B::real_scal(&i, &aii, &at(a, lda, i, 1), lda_);
      continue;
    }
    const int rest = n - i, before = i - 1;
    const T beta(aii);
    if constexpr (kComplex<T>) {
      d = T(aii * aii + B::dotc(&rest, x, &incx));
    } else {
      // The real dot product starts at the diagonal itself, so aii * aii is already in the sum and
      // the length is one more than rest.
      const int len = rest + 1;
      d = static_cast<R>(B::dotc(&len, &d, &incx));
    }
    if (upper) {
      // The product needs the conjugate of row i, and gemv cannot conjugate its vector. The row is
      // flipped back afterwards because later columns still need its original values.
      conjugate(rest, x, lda);
      B::gemv("No transpose", &before, &rest, &kOne<T>, &at(a, lda, 1, i + 1), lda_, x, lda_,
              &beta, &at(a, lda, 1, i), &kIntOne);
      conjugate(rest, x, lda);
    } else {
      // Here gemv yields the conjugate of the wanted row, so the row is conjugated before the
      // call, to match, and again after it. The real beta is unaffected by this.
      conjugate(before, &at(a, lda, i, 1), lda);
      B::gemv(kConjTrans<T>, &rest, &before, &kOne<T>, &at(a, lda, i + 1, 1), lda_, x, &kIntOne,
              &beta, &at(a, lda, i, 1), lda_);
      conjugate(before, &at(a, lda, i, 1), lda);
    }
  }
  return 0;
}

// The blocked form of lauu2, with the same upward order. For n = 10 and nb = 4, ib runs 4, 4, 2
// and rest runs 6, 2, 0.
template <class T>
int lauum(const char *uplo, const int *n_, T *a, const int *lda_, int *info) {
  using B = Blas<T>;
  using R = real_t<T>;
  const int n = *n_, lda = *lda_;
  *info = check_triangle(uplo, n, lda);
  if (*info < 0) return report(Name(B::letter, "LAUUM"), *info);
  if (n == 0) return 0;
  const int nb = block_size(Name(B::letter, "LAUUM"), uplo, n);
  if (nb <= 1 || nb >= n) return lauu2(uplo, n_, a, lda_, info);
  const char *ct = kConjTrans<T>;
  const bool upper = lsame_(uplo, "U");
  for (int i = 1; i <= n; i += nb) {
    const int ib = std::min(nb, n - i + 1), before = i - 1, rest = n - i - ib + 1;
    if (upper) {
      // This needs the diagonal block while it is still a factor, so it must precede the lauu2
      // call that overwrites it.
      B::trmm("Right", "Upper", ct, "Non-unit", &before, &ib, &kOne<T>, &at(a, lda, i, i), lda_,
              &at(a, lda, 1, i), lda_);
      lauu2("Upper", &ib, &at(a, lda, i, i), lda_, info);
      if (rest > 0) {
        B::gemm("No transpose", ct, &before, &ib, &rest, &kOne<T>, &at(a, lda, 1, i + ib), lda_,
                &at(a, lda, i, i + ib), lda_, &kOne<T>, &at(a, lda, 1, i), lda_);
        // Adds the share of the columns to the right to the diagonal block. It has to follow
        // lauu2, which would otherwise treat the sum as a factor.
        B::rank_k("Upper", "No transpose", &ib, &rest, &kOne<R>, &at(a, lda, i, i + ib), lda_,
                  &kOne<R>, &at(a, lda, i, i), lda_);
      }
    } else {
      B::trmm("Left", "Lower", ct, "Non-unit", &ib, &before, &kOne<T>, &at(a, lda, i, i), lda_,
              &at(a, lda, i, 1), lda_);
      lauu2("Lower", &ib, &at(a, lda, i, i), lda_, info);
      if (rest > 0) {
        B::gemm(ct, "No transpose", &ib, &before, &rest, &kOne<T>, &at(a, lda, i + ib, i), lda_,
                &at(a, lda, i + ib, 1), lda_, &kOne<T>, &at(a, lda, i, 1), lda_);
        B::rank_k("Lower", ct, &ib, &rest, &kOne<R>, &at(a, lda, i + ib, i), lda_, &kOne<R>,
                  &at(a, lda, i, i), lda_);
      }
    }
  }
  return 0;
}

// Expects the triangular factor of the positive definite matrix, not the matrix itself. The factor
// is inverted, then multiplied by its own conjugate transpose. For the 1 by 1 matrix 4 the input
// is 2, which becomes 0.5 and then 0.25.
template <class T>
int potri(const char *uplo, const int *n_, T *a, const int *lda_, int *info) {
  *info = check_triangle(uplo, *n_, *lda_);
  if (*info < 0) return report(Name(Blas<T>::letter, "POTRI"), *info);
  if (*n_ == 0) return 0;
  trtri(uplo, "Non-unit", n_, a, lda_, info);
  // A zero on the diagonal leaves its index in info and the factor unchanged, so the product must
  // not run.
  if (*info > 0) return 0;
  return lauum(uplo, n_, a, lda_, info);
}

}  // namespace qm::lapack

// The exported entries take the matrix as void pointers and cast it to the element type of their
// precision. The explicit instantiation lets other source files link to trtri.
#define QM_TRIANGULAR(p, T)                                                                   \
  template int qm::lapack::trtri<T>(const char *, const char *, const int *, T *, const int *, \
                                    int *);                                                   \
  QM_F77_VISIBLE int qm_##p##trtri_(const char *uplo, const char *diag, const int *n,         \
                                    void *a, const int *lda, int *info) {                     \
    return qm::lapack::trtri(uplo, diag, n, static_cast<T *>(a), lda, info);                  \
  }                                                                                           \
  QM_F77_VISIBLE int qm_##p##lauum_(const char *uplo, const int *n, void *a, const int *lda,  \
                                    int *info) {                                              \
    return qm::lapack::lauum(uplo, n, static_cast<T *>(a), lda, info);                        \
  }                                                                                           \
  QM_F77_VISIBLE int qm_##p##potri_(const char *uplo, const int *n, void *a, const int *lda,  \
                                    int *info) {                                              \
    return qm::lapack::potri(uplo, n, static_cast<T *>(a), lda, info);                        \
  }
QM_LAPACK_PRECISIONS(QM_TRIANGULAR)

#define QM_TRIANGULAR_PRIVATE(p, T)                                                           \
  extern "C" int p##trti2_(const char *uplo, const char *diag, const int *n, void *a,         \
                           const int *lda, int *info) {                                       \
    return qm::lapack::trti2(uplo, diag, n, static_cast<T *>(a), lda, info);                  \
  }                                                                                           \
  extern "C" int p##lauu2_(const char *uplo, const int *n, void *a, const int *lda,           \
                           int *info) {                                                       \
    return qm::lapack::lauu2(uplo, n, static_cast<T *>(a), lda, info);                        \
  }
QM_LAPACK_PRECISIONS(QM_TRIANGULAR_PRIVATE)

QM_LAPACK_EXPORT_ALL(trtri, TRTRI);
QM_LAPACK_EXPORT_ALL(lauum, LAUUM);
QM_LAPACK_EXPORT_ALL(potri, POTRI);
