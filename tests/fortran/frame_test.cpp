// XERBLA, xerbla_array__, lsame_ and DCABS1.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "fortran/harness.h"
#include "support/recorder.h"

// Checks the small helpers behind the Fortran entry points by calling them directly and comparing
// captured stdout or return values with fixed expectations. The XERBLA tests cover how the name's
// length is found, including names placed against an inaccessible page so that reading too far
// crashes the test. The remaining tests cover letter comparison over all byte pairs, and signed
// zero, NaN and alignment in the complex magnitude.
extern "C" double DCABS1(const void *z);

namespace {

using qmtest::f77::xerbla_line;

TEST(Xerbla, PrintsTheLineOnStdoutAndReturns) {
  qmtest::ErrorRecorder recorder;
  struct Case {
    const char *name;
    int info;
    std::string line;
  } cases[] = {
      {"DGEMM ", 1, "** On entry to DGEMM , parameter number  1 had an illegal value\n"},
      {"CHPR  ", 12, "** On entry to CHPR  , parameter number 12 had an illegal value\n"},
      {"DGEMM", 3, "** On entry to  DGEMM, parameter number  3 had an illegal value\n"},
      {"DLONGNAME", 123, "** On entry to DLONGNAME, parameter number 123 had an illegal value\n"},
      {"", -4, "** On entry to       , parameter number -4 had an illegal value\n"},
  };
  for (const Case &c : cases) {
    ::testing::internal::CaptureStdout();
    // Length 0 is not usable, so the name ends at its NUL. Names under six characters are then
    // padded on the left: "DGEMM" prints as " DGEMM".
    EXPECT_EQ(xerbla_(c.name, &c.info, 0), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.line);
  }
  EXPECT_TRUE(recorder.calls().empty());
}

// A name that ends at the last byte before an inaccessible page.
class EdgeName {
 public:
  explicit EdgeName(const std::string &text) {
    page_ = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    base_ = static_cast<char *>(
        mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    mprotect(base_ + page_, page_, PROT_NONE);
    // For "SGEMV" the name starts five bytes before the boundary, so get()[5] is already on the
    // PROT_NONE page. The text must fit in one page.
    name_ = base_ + page_ - text.size();
    std::memcpy(name_, text.data(), text.size());
  }
  ~EdgeName() { munmap(base_, 2 * page_); }
  const char *get() const { return name_; }

 private:
  std::size_t page_ = 0;
  char *base_ = nullptr;
  char *name_ = nullptr;
};

TEST(Xerbla, ReadsAFortranNameNoFurtherThanItsLength) {
  const int info = 2;
  EdgeName name("SGEMV");  // no NUL, as a Fortran caller passes it
  ::testing::internal::CaptureStdout();
  xerbla_(name.get(), &info, 5);
  // Here the bytes after "SGE" are readable, so only the printed name shows that the length was
  // obeyed.
  xerbla_(name.get(), &info, 3);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), xerbla_line("SGEMV", 2) + xerbla_line("SGE", 2));

  // No usable length: at most 64 bytes, here the 64 that end at the page.
  EdgeName wide(std::string(64, 'Q'));
  for (int bad : {0, -1, 65, 1 << 30}) {
    ::testing::internal::CaptureStdout();
    xerbla_(wide.get(), &info, bad);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), xerbla_line(std::string(64, 'Q'), 2)) << bad;
  }
}

TEST(XerblaArray, PadsOrCutsTheNameTo32Characters) {
  const char chars[] = "DGEMM_LONG_NAME_OF_FORTY_CHARACTERS_0123";
  const int info = 7;
  struct Case {
    int len;
    std::string name;
  } cases[] = {
      {0, std::string(32, ' ')},
      {-3, std::string(32, ' ')},
      {6, "DGEMM_" + std::string(26, ' ')},
      {40, std::string(chars, 32)},
  };
  for (const Case &c : cases) {
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(xerbla_array__(chars, &c.len, &info), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), xerbla_line(c.name, 7)) << c.len;
  }
}

TEST(Lsame, FoldsCaseOfLettersOnly) {
  for (int a = 0; a < 256; ++a)
    for (int b = 0; b < 256; ++b) {
      // The differing second characters make a comparison that looks past the first one fail.
      const char ca[2] = {static_cast<char>(a), 'x'}, cb[2] = {static_cast<char>(b), 'y'};
      const bool letter = (a | 0x20) >= 'a' && (a | 0x20) <= 'z';
      // '@' (0x40) and '`' (0x60) also differ only in bit 0x20, but 0x60 lies below 'a', so they
      // stay unequal.
      const int want = a == b || ((a ^ b) == 0x20 && letter) ? 1 : 0;
      ASSERT_EQ(lsame_(ca, cb), want) << a << " " << b;
    }
  EXPECT_EQ(lsame_("a", "A"), 1);
  EXPECT_EQ(lsame_("@", "`"), 0);
}

TEST(Dcabs1, SumsTheMagnitudesOfBothParts) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double z1[2] = {-3, 4}, z2[2] = {0, -0.5}, z3[2] = {-0.0, -0.0}, z4[2] = {nan, 1};
  EXPECT_EQ(dcabs1_(z1), 7.0);
  EXPECT_EQ(DCABS1(z2), 0.5);
  // EXPECT_EQ could not tell -0 from +0, hence the sign bit; fabs on each part would give +0.
  EXPECT_TRUE(std::signbit(dcabs1_(z3)));  // |x| is x for x >= 0, and -0 >= 0
  EXPECT_TRUE(std::isnan(dcabs1_(z4)));
  // Any 4-byte boundary.
  alignas(16) unsigned char raw[24];
  // raw is 16-byte aligned, so raw + 4 is a multiple of 4 but not of 8.
  std::memcpy(raw + 4, z1, 16);
  EXPECT_EQ(dcabs1_(raw + 4), 7.0);
}

}  // namespace
