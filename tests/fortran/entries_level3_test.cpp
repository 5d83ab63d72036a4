// The Fortran Level 3 entry points against their CBLAS routines.
#include <gtest/gtest.h>

#include "fortran/entry_checks.h"

namespace {

using qmtest::f77::row;

// Integers in argument order; increments of both signs and leading
// dimensions above the minimum.
const std::vector<qmtest::f77::Row> &rows() {
  static const std::vector<qmtest::f77::Row> v = {
      // GEMM: M, N, K, LDA, LDB, LDC.
      row<&sgemm_, &cblas_sgemm>("SGEMM", {4, 3, 5, 6, 7, 5}),
      row<&dgemm_, &cblas_dgemm>("DGEMM", {4, 3, 5, 6, 7, 5}),
      row<&cgemm_, &cblas_cgemm>("CGEMM", {4, 3, 5, 6, 7, 5}),
      row<&zgemm_, &cblas_zgemm>("ZGEMM", {4, 3, 5, 6, 7, 5}),
      // SYMM, HEMM: M, N, LDA, LDB, LDC.
      row<&ssymm_, &cblas_ssymm>("SSYMM", {4, 3, 5, 6, 5}),
      row<&dsymm_, &cblas_dsymm>("DSYMM", {4, 3, 5, 6, 5}),
      row<&csymm_, &cblas_csymm>("CSYMM", {4, 3, 5, 6, 5}),
      row<&zsymm_, &cblas_zsymm>("ZSYMM", {4, 3, 5, 6, 5}),
      row<&chemm_, &cblas_chemm>("CHEMM", {4, 3, 5, 6, 5}),
      row<&zhemm_, &cblas_zhemm>("ZHEMM", {4, 3, 5, 6, 5}),
      // SYRK, HERK: N, K, LDA, LDC.
      row<&ssyrk_, &cblas_ssyrk>("SSYRK", {4, 3, 6, 5}),
      row<&dsyrk_, &cblas_dsyrk>("DSYRK", {4, 3, 6, 5}),
      row<&csyrk_, &cblas_csyrk>("CSYRK", {4, 3, 6, 5}),
      row<&zsyrk_, &cblas_zsyrk>("ZSYRK", {4, 3, 6, 5}),
      row<&cherk_, &cblas_cherk>("CHERK", {4, 3, 6, 5}),
      row<&zherk_, &cblas_zherk>("ZHERK", {4, 3, 6, 5}),
      // SYR2K, HER2K: N, K, LDA, LDB, LDC.
      row<&ssyr2k_, &cblas_ssyr2k>("SSYR2K", {4, 3, 6, 5, 5}),
      row<&dsyr2k_, &cblas_dsyr2k>("DSYR2K", {4, 3, 6, 5, 5}),
      row<&csyr2k_, &cblas_csyr2k>("CSYR2K", {4, 3, 6, 5, 5}),
      row<&zsyr2k_, &cblas_zsyr2k>("ZSYR2K", {4, 3, 6, 5, 5}),
      row<&cher2k_, &cblas_cher2k>("CHER2K", {4, 3, 6, 5, 5}),
      row<&zher2k_, &cblas_zher2k>("ZHER2K", {4, 3, 6, 5, 5}),
      // TRMM, TRSM: M, N, LDA, LDB.
      row<&strmm_, &cblas_strmm>("STRMM", {4, 3, 5, 6}),
      row<&dtrmm_, &cblas_dtrmm>("DTRMM", {4, 3, 5, 6}),
      row<&ctrmm_, &cblas_ctrmm>("CTRMM", {4, 3, 5, 6}),
      row<&ztrmm_, &cblas_ztrmm>("ZTRMM", {4, 3, 5, 6}),
      row<&strsm_, &cblas_strsm>("STRSM", {4, 3, 5, 6}),
      row<&dtrsm_, &cblas_dtrsm>("DTRSM", {4, 3, 5, 6}),
      row<&ctrsm_, &cblas_ctrsm>("CTRSM", {4, 3, 5, 6}),
      row<&ztrsm_, &cblas_ztrsm>("ZTRSM", {4, 3, 5, 6}),
  };
  return v;
}

TEST(FortranLevel3, ComputeWhatTheirCblasRoutineComputes) {
  qmtest::f77::check_legal_letters(rows());
}

TEST(FortranLevel3, IllegalLetterIsReportedAtItsPositionAndEndsTheCall) {
  qmtest::f77::check_illegal_letters(rows());
}

}  // namespace
