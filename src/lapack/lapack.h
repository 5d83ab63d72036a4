// What the legacy LAPACK routines share: the BLAS entry points of each
// precision (the library's own Fortran entries, bound inside the library),
// the scalars they pass, element access and the argument report.
//
// Each exported routine is defined under an internal name (qm_dgetrf_) and
// exported only as DGETRF, DGETRF_, dgetrf and dgetrf_ under the
// non-default node kLegacyNode (names.h, QM_F77_VERSIONED): programs built
// against the older releases bind to them, a new link does not find them.
// The library's own callers use the internal names.
#pragma once

#include <algorithm>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "fortran/names.h"
#include "lapack/libf2c.h"
#include <quelmor/fortran.h>

#define QM_LAPACK_NODE "QUELMOR_LAPACK_LEGACY_1.0"
#define QM_LAPACK_EXPORT(lower, UPPER) \
  QM_F77_VERSIONED(QM_LAPACK_NODE, qm_##lower##_, lower, UPPER)
// The four precisions of one routine, named without their letter.
#define QM_LAPACK_EXPORT_ALL(lower, UPPER) \
  QM_LAPACK_EXPORT(s##lower, S##UPPER);    \
  QM_LAPACK_EXPORT(d##lower, D##UPPER);    \
  QM_LAPACK_EXPORT(c##lower, C##UPPER);    \
  QM_LAPACK_EXPORT(z##lower, Z##UPPER)

// The private routines of the subset, under their one lower-case name.
extern "C" {
int ilaenv_(const int *ispec, const char *name, const char *opts, const int *n1, const int *n2,
            const int *n3, const int *n4);
int ilaenv_safe(const int *ispec, const char *name, const char *opts, const int *n1,
                const int *n2, const int *n3, const int *n4);
int iparmq_(const int *ispec, const char *name, const char *opts, const int *n, const int *ilo,
            const int *ihi, const int *lwork);
int ieeeck_(const int *ispec, const float *zero, const float *one);
double slamch_(const char *cmach);
double dlamch_(const char *cmach);
int slaisnan_(const float *a, const float *b);
int dlaisnan_(const double *a, const double *b);
int sisnan_(const float *x);
int disnan_(const double *x);
int clacgv_(const int *n, void *x, const int *incx);
int zlacgv_(const int *n, void *x, const int *incx);
}

namespace qm::lapack {

using idx = std::ptrdiff_t;

template <class T>
struct RealOf {
  using type = T;
};
template <class R>
struct RealOf<std::complex<R>> {
  using type = R;
};
template <class T>
using real_t = typename RealOf<T>::type;
template <class T>
inline constexpr bool kComplex = !std::is_same_v<T, real_t<T>>;

// Scalars handed to the BLAS by address; never written.
inline constexpr int kIntOne = 1;
inline constexpr int kIntMinusOne = -1;
template <class T>
inline const T kOne = T(1);
template <class T>
inline const T kMinusOne = [] {
  if constexpr (kComplex<T>) return T(-1, -0.0);
  else return T(-1);
}();

// The BLAS entry points and names of one precision.
template <class T>
struct Blas;

// The real members.
template <class R, char Letter, auto Gemm, auto Trsm, auto Trmm, auto Syrk, auto Gemv, auto Ger,
          auto Trmv, auto Swap, auto Scal, auto Iamax, auto Lamch, auto Isnan, auto Dot>
struct RealBlas {
  static constexpr char letter = Letter;
  static constexpr auto gemm = Gemm;
  static constexpr auto trsm = Trsm;
  static constexpr auto trmm = Trmm;
  static constexpr auto rank_k = Syrk;
  static constexpr auto gemv = Gemv;
  static constexpr auto ger = Ger;
  static constexpr auto trmv = Trmv;
  static constexpr auto swap = Swap;
  static constexpr auto scal = Scal;
  static constexpr auto real_scal = Scal;
  static constexpr auto iamax = Iamax;
  static constexpr auto lamch = Lamch;
  static constexpr auto isnan = Isnan;
  // x^T x, in the working precision (SDOT's double holds a float).
  static R dotc(const int *n, const R *x, const int *incx) {
    return static_cast<R>(Dot(n, x, incx, x, incx));
  }
};
template <>
struct Blas<float> : RealBlas<float, 'S', &sgemm_, &strsm_, &strmm_, &ssyrk_, &sgemv_, &sger_,
                              &strmv_, &sswap_, &sscal_, &isamax_, &slamch_, &sisnan_, &sdot_> {};
template <>
struct Blas<double> : RealBlas<double, 'D', &dgemm_, &dtrsm_, &dtrmm_, &dsyrk_, &dgemv_, &dger_,
                               &dtrmv_, &dswap_, &dscal_, &idamax_, &dlamch_, &disnan_, &ddot_> {};

// The complex members; the rank-K update is HERK, with real alpha and beta,
// and the scaling by a real number CSSCAL or ZDSCAL.
template <class R, char Letter, auto Gemm, auto Trsm, auto Trmm, auto Herk, auto Gemv, auto Geru,
          auto Trmv, auto Swap, auto Scal, auto RealScal, auto Iamax, auto Lamch, auto Isnan,
          auto Dotc>
struct ComplexBlas {
  static constexpr char letter = Letter;
  static constexpr auto gemm = Gemm;
  static constexpr auto trsm = Trsm;
  static constexpr auto trmm = Trmm;
  static constexpr auto rank_k = Herk;
  static constexpr auto gemv = Gemv;
  static constexpr auto ger = Geru;
  static constexpr auto trmv = Trmv;
  static constexpr auto swap = Swap;
  static constexpr auto scal = Scal;
  static constexpr auto real_scal = RealScal;
  static constexpr auto iamax = Iamax;
  static constexpr auto lamch = Lamch;
  static constexpr auto isnan = Isnan;
  // Re conj(x)^T x, the squared norm.
  static R dotc(const int *n, const std::complex<R> *x, const int *incx) {
    std::complex<R> d;
    Dotc(&d, n, x, incx, x, incx);
    return d.real();
  }
};
template <>
struct Blas<std::complex<float>>
    : ComplexBlas<float, 'C', &cgemm_, &ctrsm_, &ctrmm_, &cherk_, &cgemv_, &cgeru_, &ctrmv_,
                  &cswap_, &cscal_, &csscal_, &icamax_, &slamch_, &sisnan_, &cdotc_> {};
template <>
struct Blas<std::complex<double>>
    : ComplexBlas<double, 'Z', &zgemm_, &ztrsm_, &ztrmm_, &zherk_, &zgemv_, &zgeru_, &ztrmv_,
                  &zswap_, &zscal_, &zdscal_, &izamax_, &dlamch_, &disnan_, &zdotc_> {};

// Conjugates x in place; nothing for the real members.
template <class T>
void conjugate(int n, T *x, int incx) {
  if constexpr (std::is_same_v<T, std::complex<float>>) clacgv_(&n, x, &incx);
  else if constexpr (std::is_same_v<T, std::complex<double>>) zlacgv_(&n, x, &incx);
}

// The word that makes TRSM, TRMM and GEMM read op(A) = A^H.
template <class T>
constexpr const char *kConjTrans = kComplex<T> ? "Conjugate transpose" : "Transpose";

// Element (i, j) of a column-major matrix, counted from 1.
template <class T>
inline T &at(T *a, int lda, int i, int j) {
  return a[(i - 1) + static_cast<idx>(j - 1) * lda];
}

// "DGETRF" from the precision letter and "GETRF": the name the routine
// reports under and asks the block-size inquiry about.
struct Name {
  char text[8];
  Name(char letter, const char *rest) {
    text[0] = letter;
    std::strncpy(text + 1, rest, sizeof text - 1);
    text[sizeof text - 1] = '\0';
  }
};

// XERBLA with the name (padded to six) and the position; returns 0.
inline int report(const Name &name, int info) {
  const int position = -info;
  xerbla_(name.text, &position, 6);
  return 0;
}

// The block size for the routine `name` of precision T; N1 = n1, N2 = n2.
inline int block_size(const Name &name, const char *opts, int n1, int n2 = -1) {
  const int ispec = 1;
  return ilaenv_(&ispec, name.text, opts, &n1, &n2, &kIntMinusOne, &kIntMinusOne);
}

// The checks of POTRF, POTF2, LAUUM, LAUU2 and POTRI: UPLO, N, LDA.
inline int check_triangle(const char *uplo, int n, int lda) {
  if (!lsame_(uplo, "U") && !lsame_(uplo, "L")) return -1;
  if (n < 0) return -2;
  if (lda < std::max(1, n)) return -4;
  return 0;
}

}  // namespace qm::lapack
