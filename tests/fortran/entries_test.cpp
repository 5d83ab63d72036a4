// Every entry point against its CBLAS routine: each legal combination of
// option letters, in both cases, computes exactly what the CBLAS routine
// computes; an illegal letter at any position gives the XERBLA line and
// reads nothing else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fortran/harness.h"
#include "support/recorder.h"

namespace {

using qmtest::f77::Row;
using qmtest::f77::row;

// Integers in argument order; increments of both signs and leading
// dimensions above the minimum.
const std::vector<Row> &rows() {
  static const std::vector<Row> v = {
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
      // TBMV, TBSV: N, K, LDA, INCX.
      row<&stbmv_, &cblas_stbmv>("STBMV", {5, 2, 3, 1}),
      row<&dtbmv_, &cblas_dtbmv>("DTBMV", {5, 2, 3, 1}),
      // TPMV, TPSV: N, INCX.
      row<&stpmv_, &cblas_stpmv>("STPMV", {4, 2}),
      row<&dtpmv_, &cblas_dtpmv>("DTPMV", {4, 2}),
      row<&strsv_, &cblas_strsv>("STRSV", {4, 6, -2}),
      row<&dtrsv_, &cblas_dtrsv>("DTRSV", {4, 6, -2}),
      row<&stbsv_, &cblas_stbsv>("STBSV", {5, 2, 3, 1}),
      row<&dtbsv_, &cblas_dtbsv>("DTBSV", {5, 2, 3, 1}),
      row<&stpsv_, &cblas_stpsv>("STPSV", {4, 2}),
      row<&dtpsv_, &cblas_dtpsv>("DTPSV", {4, 2}),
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
      row<&strsm_, &cblas_strsm>("STRSM", {4, 3, 5, 6}),
      row<&dtrsm_, &cblas_dtrsm>("DTRSM", {4, 3, 5, 6}),
  };
  return v;
}

std::string lower(std::string s) {
  for (char &c : s) c = static_cast<char>(c | 0x20);
  return s;
}

// Every combination of legal letters, upper and lower case.
std::vector<std::string> legal_combinations(const Row &r) {
  std::vector<std::string> out = {""};
  for (std::size_t k = 0; k < r.options; ++k) {
    std::vector<std::string> next;
    for (const std::string &prefix : out)
      for (char c : r.legal(k)) next.push_back(prefix + c);
    out = next;
  }
  const std::size_t upper = out.size();
  for (std::size_t i = 0; i < upper; ++i) out.push_back(lower(out[i]));
  return out;
}

TEST(FortranEntries, ComputeWhatTheirCblasRoutineComputes) {
  for (const Row &r : rows()) {
    const std::vector<std::string> all = legal_combinations(r);
    const std::size_t before = r.rejected();
    for (const std::string &letters : all) EXPECT_TRUE(r.agrees(letters));
    // Only letters the operation does not allow (T for HERK) are rejected.
    EXPECT_LT(r.rejected() - before, all.size()) << r.name << ": its integers do not fit";
  }
}

// Illegal letters: a blank, a digit, a NUL, bytes that differ from a legal
// letter only in bit 0x20 or 0x80, and every letter of the other kinds in
// both cases (L for a transpose, N for a triangle ...).
std::string illegal_letters(const std::string &legal) {
  std::string candidates = std::string(" 0\0@`\xce\xee", 7) + "NTCULRntculr";
  std::string out;
  for (char c : candidates) {
    const char up = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    if (legal.find(up) == std::string::npos) out += c;
  }
  return out;
}

TEST(FortranEntries, IllegalLetterIsReportedAtItsPositionAndEndsTheCall) {
  qmtest::ErrorRecorder recorder;
  for (const Row &r : rows()) {
    std::string padded = r.name;
    padded.resize(6, ' ');
    for (std::size_t pos = 0; pos < r.options; ++pos) {
      std::string letters;
      for (std::size_t k = 0; k < r.options; ++k) letters += r.legal(k)[k % 2];
      std::string expected;
      ::testing::internal::CaptureStdout();
      for (char bad : illegal_letters(r.legal(pos))) {
        letters[pos] = bad;
        // Later options, if read, would be read through null.
        r.call_reading_only(letters, pos + 1);
        expected += qmtest::f77::xerbla_line(padded, static_cast<int>(pos + 1));
      }
      EXPECT_EQ(::testing::internal::GetCapturedStdout(), expected) << r.name << " position " << pos + 1;
    }
  }
  EXPECT_TRUE(recorder.calls().empty());
}

}  // namespace
