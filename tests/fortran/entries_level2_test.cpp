// The Fortran Level 2 entry points against their CBLAS routines.
#include <gtest/gtest.h>

#include "fortran/entry_checks.h"

namespace {

using qmtest::f77::row;

// Integers in argument order; increments of both signs and leading
// dimensions above the minimum.
const std::vector<qmtest::f77::Row> &rows() {
  static const std::vector<qmtest::f77::Row> v = {
      // GEMV: M, N, LDA, INCX, INCY.
      row<&sgemv_, &cblas_sgemv>("SGEMV", {5, 3, 6, 1, -2}),
      row<&dgemv_, &cblas_dgemv>("DGEMV", {4, 6, 5, -1, 1}),
      row<&cgemv_, &cblas_cgemv>("CGEMV", {5, 3, 6, 1, -2}),
      row<&zgemv_, &cblas_zgemv>("ZGEMV", {4, 6, 5, -1, 1}),
      // N = 0 reaches the CBLAS routine (DGEMV returns at once instead).
      row<&sgemv_, &cblas_sgemv>("SGEMV", {3, 0, 3, 1, 1}),
      row<&cgemv_, &cblas_cgemv>("CGEMV", {3, 0, 3, -1, 2}),
      row<&zgemv_, &cblas_zgemv>("ZGEMV", {3, 0, 3, 1, -1}),
      // GBMV: M, N, KL, KU, LDA, INCX, INCY.
      row<&sgbmv_, &cblas_sgbmv>("SGBMV", {5, 4, 1, 2, 5, 1, -1}),
      row<&dgbmv_, &cblas_dgbmv>("DGBMV", {4, 6, 2, 1, 4, -2, 1}),
      row<&cgbmv_, &cblas_cgbmv>("CGBMV", {5, 4, 1, 2, 5, 1, -1}),
      row<&zgbmv_, &cblas_zgbmv>("ZGBMV", {4, 6, 2, 1, 4, -2, 1}),
      // SYMV, HEMV: N, LDA, INCX, INCY.
      row<&ssymv_, &cblas_ssymv>("SSYMV", {4, 5, 1, -2}),
      row<&dsymv_, &cblas_dsymv>("DSYMV", {4, 5, 1, -2}),
      row<&chemv_, &cblas_chemv>("CHEMV", {4, 5, 1, -2}),
      row<&zhemv_, &cblas_zhemv>("ZHEMV", {4, 5, 1, -2}),
      // SBMV, HBMV: N, K, LDA, INCX, INCY.
      row<&ssbmv_, &cblas_ssbmv>("SSBMV", {5, 2, 4, 2, 1}),
      row<&dsbmv_, &cblas_dsbmv>("DSBMV", {5, 2, 4, 2, 1}),
      row<&chbmv_, &cblas_chbmv>("CHBMV", {5, 2, 4, 2, 1}),
      row<&zhbmv_, &cblas_zhbmv>("ZHBMV", {5, 2, 4, 2, 1}),
      // SPMV, HPMV: N, INCX, INCY.
      row<&sspmv_, &cblas_sspmv>("SSPMV", {5, 1, -1}),
      row<&dspmv_, &cblas_dspmv>("DSPMV", {5, 1, -1}),
      row<&chpmv_, &cblas_chpmv>("CHPMV", {5, 1, -1}),
      row<&zhpmv_, &cblas_zhpmv>("ZHPMV", {5, 1, -1}),
      // TRMV, TRSV: N, LDA, INCX.
      row<&strmv_, &cblas_strmv>("STRMV", {4, 6, -2}),
      row<&dtrmv_, &cblas_dtrmv>("DTRMV", {4, 6, -2}),
      row<&ctrmv_, &cblas_ctrmv>("CTRMV", {4, 6, -2}),
      row<&ztrmv_, &cblas_ztrmv>("ZTRMV", {4, 6, -2}),
      // TBMV, TBSV: N, K, LDA, INCX.
      row<&stbmv_, &cblas_stbmv>("STBMV", {5, 2, 3, 1}),
      row<&dtbmv_, &cblas_dtbmv>("DTBMV", {5, 2, 3, 1}),
      row<&ctbmv_, &cblas_ctbmv>("CTBMV", {5, 2, 3, 1}),
      row<&ztbmv_, &cblas_ztbmv>("ZTBMV", {5, 2, 3, 1}),
      // TPMV, TPSV: N, INCX.
      row<&stpmv_, &cblas_stpmv>("STPMV", {4, 2}),
      row<&dtpmv_, &cblas_dtpmv>("DTPMV", {4, 2}),
      row<&ctpmv_, &cblas_ctpmv>("CTPMV", {4, 2}),
      row<&ztpmv_, &cblas_ztpmv>("ZTPMV", {4, 2}),
      row<&strsv_, &cblas_strsv>("STRSV", {4, 6, -2}),
      row<&dtrsv_, &cblas_dtrsv>("DTRSV", {4, 6, -2}),
      row<&ctrsv_, &cblas_ctrsv>("CTRSV", {4, 6, -2}),
      row<&ztrsv_, &cblas_ztrsv>("ZTRSV", {4, 6, -2}),
      row<&stbsv_, &cblas_stbsv>("STBSV", {5, 2, 3, 1}),
      row<&dtbsv_, &cblas_dtbsv>("DTBSV", {5, 2, 3, 1}),
      row<&ctbsv_, &cblas_ctbsv>("CTBSV", {5, 2, 3, 1}),
      row<&ztbsv_, &cblas_ztbsv>("ZTBSV", {5, 2, 3, 1}),
      row<&stpsv_, &cblas_stpsv>("STPSV", {4, 2}),
      row<&dtpsv_, &cblas_dtpsv>("DTPSV", {4, 2}),
      row<&ctpsv_, &cblas_ctpsv>("CTPSV", {4, 2}),
      row<&ztpsv_, &cblas_ztpsv>("ZTPSV", {4, 2}),
      // GER, GERU, GERC: M, N, INCX, INCY, LDA.
      row<&sger_, &cblas_sger>("SGER", {5, 4, 2, 1, 7}),
      row<&dger_, &cblas_dger>("DGER", {3, 6, -1, 2, 3}),
      row<&cgeru_, &cblas_cgeru>("CGERU", {5, 4, 2, 1, 7}),
      row<&zgeru_, &cblas_zgeru>("ZGERU", {5, 4, 2, 1, 7}),
      row<&cgerc_, &cblas_cgerc>("CGERC", {3, 6, -1, 2, 3}),
      row<&zgerc_, &cblas_zgerc>("ZGERC", {3, 6, -1, 2, 3}),
      // SYR, HER: N, INCX, LDA.
      row<&ssyr_, &cblas_ssyr>("SSYR", {4, -1, 5}),
      row<&dsyr_, &cblas_dsyr>("DSYR", {4, -1, 5}),
      row<&cher_, &cblas_cher>("CHER", {4, -1, 5}),
      row<&zher_, &cblas_zher>("ZHER", {4, -1, 5}),
      // SPR, HPR: N, INCX.
      row<&sspr_, &cblas_sspr>("SSPR", {5, 1}),
      row<&dspr_, &cblas_dspr>("DSPR", {5, 1}),
      row<&chpr_, &cblas_chpr>("CHPR", {5, 1}),
      row<&zhpr_, &cblas_zhpr>("ZHPR", {5, 1}),
      // SYR2, HER2: N, INCX, INCY, LDA.
      row<&ssyr2_, &cblas_ssyr2>("SSYR2", {4, 1, 2, 4}),
      row<&dsyr2_, &cblas_dsyr2>("DSYR2", {4, 1, 2, 4}),
      row<&cher2_, &cblas_cher2>("CHER2", {4, 1, 2, 4}),
      row<&zher2_, &cblas_zher2>("ZHER2", {4, 1, 2, 4}),
      // SPR2, HPR2: N, INCX, INCY.
      row<&sspr2_, &cblas_sspr2>("SSPR2", {4, -2, 1}),
      row<&dspr2_, &cblas_dspr2>("DSPR2", {4, -2, 1}),
      row<&chpr2_, &cblas_chpr2>("CHPR2", {4, -2, 1}),
      row<&zhpr2_, &cblas_zhpr2>("ZHPR2", {4, -2, 1}),
  };
  return v;
}

TEST(FortranLevel2, ComputeWhatTheirCblasRoutineComputes) {
  qmtest::f77::check_legal_letters(rows());
}

TEST(FortranLevel2, IllegalLetterIsReportedAtItsPositionAndEndsTheCall) {
  qmtest::f77::check_illegal_letters(rows());
}

}  // namespace
