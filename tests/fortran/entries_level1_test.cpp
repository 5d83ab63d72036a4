// The Fortran Level 1 entry points against their CBLAS routines.
#include <gtest/gtest.h>

#include "fortran/entry_checks.h"

namespace {

using qmtest::f77::row;

// Integers in argument order; increments of both signs and leading
// dimensions above the minimum.
const std::vector<qmtest::f77::Row> &rows() {
  // Each row ties a Fortran entry to the CBLAS routine it is compared with, at compile time
  // through the template arguments. The braces hold the integer arguments alone: {7, 2, -1} for
  // SAXPY means N = 7, INCX = 2, INCY = -1, and {11, 3} for DSCAL means N = 11, INCX = 3. The
  // routines that build a rotation take no integers, so their braces are empty. A new row needs as
  // many integers as its routine takes, in the same order.
  static const std::vector<qmtest::f77::Row> v = {
      row<&saxpy_, &cblas_saxpy>("SAXPY", {7, 2, -1}),
      row<&daxpy_, &cblas_daxpy>("DAXPY", {7, -2, 1}),
      row<&caxpy_, &cblas_caxpy>("CAXPY", {7, 1, 3}),
      row<&zaxpy_, &cblas_zaxpy>("ZAXPY", {7, -1, 2}),
      row<&scopy_, &cblas_scopy>("SCOPY", {6, 2, -3}),
      row<&dcopy_, &cblas_dcopy>("DCOPY", {6, 1, 1}),
      row<&ccopy_, &cblas_ccopy>("CCOPY", {6, -1, 2}),
      row<&zcopy_, &cblas_zcopy>("ZCOPY", {6, 3, 1}),
      row<&sswap_, &cblas_sswap>("SSWAP", {9, 1, -1}),
      row<&dswap_, &cblas_dswap>("DSWAP", {9, 2, 1}),
      row<&cswap_, &cblas_cswap>("CSWAP", {9, 1, 1}),
      row<&zswap_, &cblas_zswap>("ZSWAP", {9, -2, 3}),
      row<&sscal_, &cblas_sscal>("SSCAL", {11, 1}),
      row<&dscal_, &cblas_dscal>("DSCAL", {11, 3}),
      row<&cscal_, &cblas_cscal>("CSCAL", {11, 2}),
      row<&zscal_, &cblas_zscal>("ZSCAL", {11, 1}),
      row<&csscal_, &cblas_csscal>("CSSCAL", {11, 2}),
      row<&zdscal_, &cblas_zdscal>("ZDSCAL", {11, 1}),
      row<&sdot_, &cblas_sdot>("SDOT", {13, 1, -2}),
      row<&ddot_, &cblas_ddot>("DDOT", {13, 2, 1}),
      row<&sdsdot_, &cblas_sdsdot>("SDSDOT", {13, 1, 1}),
      row<&dsdot_, &cblas_dsdot>("DSDOT", {13, -1, 3}),
      row<&snrm2_, &cblas_snrm2>("SNRM2", {10, 1}),
      row<&dnrm2_, &cblas_dnrm2>("DNRM2", {10, 2}),
      row<&scnrm2_, &cblas_scnrm2>("SCNRM2", {10, 3}),
      row<&dznrm2_, &cblas_dznrm2>("DZNRM2", {10, 1}),
      row<&sasum_, &cblas_sasum>("SASUM", {10, 2}),
      row<&dasum_, &cblas_dasum>("DASUM", {10, 1}),
      row<&scasum_, &cblas_scasum>("SCASUM", {10, 1}),
      row<&dzasum_, &cblas_dzasum>("DZASUM", {10, 3}),
      row<&srot_, &cblas_srot>("SROT", {8, 1, -1}),
      row<&drot_, &cblas_drot>("DROT", {8, 2, 2}),
      row<&csrot_, &cblas_csrot>("CSROT", {8, -1, 1}),
      row<&zdrot_, &cblas_zdrot>("ZDROT", {8, 1, 3}),
      row<&srotg_, &cblas_srotg>("SROTG", {}),
      row<&drotg_, &cblas_drotg>("DROTG", {}),
      row<&crotg_, &cblas_crotg>("CROTG", {}),
      row<&zrotg_, &cblas_zrotg>("ZROTG", {}),
      row<&srotm_, &cblas_srotm>("SROTM", {8, 1, 2}),
      row<&drotm_, &cblas_drotm>("DROTM", {8, -1, 1}),
      row<&srotmg_, &cblas_srotmg>("SROTMG", {}),
      row<&drotmg_, &cblas_drotmg>("DROTMG", {}),

  };
  // The table is a function-local static, built on the first call and kept until the program ends,
  // so both tests below share one copy and the returned reference stays valid.
  return v;
}

// Level 1 routines have no option letters, so what counts here is that scalars, vectors and
// increments passed by reference give the same results as the CBLAS call.
TEST(FortranLevel1, ComputeWhatTheirCblasRoutineComputes) {
  qmtest::f77::check_legal_letters(rows());
}

TEST(FortranLevel1, IllegalLetterIsReportedAtItsPositionAndEndsTheCall) {
  qmtest::f77::check_illegal_letters(rows());
}

}  // namespace
