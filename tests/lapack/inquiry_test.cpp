// The block-size inquiry, the machine constants, the NaN tests and the
// conjugation of a complex vector.
#include <cmath>
#include <complex>

#include "lapack/api.h"

namespace qmtest::lapack {
namespace {

// Passes the scalars by address, as the Fortran interface wants them. N2 and N3 are null unless
// given, and N4 is always null.
int ask(int ispec, const char *name, int n1, const int *n2 = nullptr, const int *n3 = nullptr) {
  return ilaenv_(&ispec, name, " ", &n1, n2, n3, nullptr);
}

TEST(Ilaenv, BlockSizesOfTheSubset) {
  // The table sits on both sides of the sizes where the answer changes, such as 512/513. It also
  // fixes how names are read: a lower-case first letter has the name folded to upper case, so
  // "dPOTRF" is known, but "Dpotrf" is not. Characters after the sixth are ignored. An unknown
  // name gets 1, meaning unblocked.
  struct Case {
    const char *name;
    int n1, n2, nb;
  } cases[] = {
      {"DPOTRF", 512, -1, 32},   {"DPOTRF", 513, -1, 64},   {"DPOTRF", 6500, -1, 64},
      {"DPOTRF", 6501, -1, 128}, {"ZPOTRF", 7000, -1, 64},  {"CPOTRF", 10000, -1, 64},
      {"SGETRF", 2001, 2001, 64}, {"SGETRF", 2000, 5000, 32}, {"ZGETRF", 10, 10, 64},
      {"DGETRI", 512, -1, 64},   {"DGETRI", 513, -1, 128},  {"CGETRI", 900, -1, 64},
      {"STRTRI", 9, -1, 32},     {"DLAUUM", 9000, -1, 24},  {"CLAUUM", 3, -1, 64},
      {"ZTRTRI", 3, -1, 64},     {"dpotrf", 513, -1, 64},   {"dPOTRF", 513, -1, 64},
      {"Dpotrf", 513, -1, 1},    {"XGETRF", 100, 100, 1},   {"DGEQRF", 100, 100, 1},
      {"DPOTRFXYZ", 513, -1, 64}, {"DPO", 513, -1, 1},
  };
  for (const Case &c : cases) EXPECT_EQ(ask(1, c.name, c.n1, &c.n2), c.nb) << c.name << " " << c.n1;
  EXPECT_EQ(ask(2, "DGETRI", 10), 2);
  EXPECT_EQ(ask(3, "DGETRI", 10), 0);
  // X is no precision letter, so each of these answers is 1. DGEQRF has a valid letter and gets
  // the general 2 and 0, although its block size above is 1.
  EXPECT_EQ(ask(2, "XGETRI", 10), 1);
  EXPECT_EQ(ask(3, "XGETRI", 10), 1);
  EXPECT_EQ(ask(2, "DGEQRF", 10), 2);
  EXPECT_EQ(ask(3, "DGEQRF", 10), 0);
}

TEST(Ilaenv, NameFreeParameters) {
  const int n2 = 20, minus = -1;
  // 0 and 17 lie just outside the valid range of 1 to 16.
  EXPECT_EQ(ask(0, "DPOTRF", 1), -1);
  EXPECT_EQ(ask(17, "DPOTRF", 1), -1);
  EXPECT_EQ(ask(4, "X", 1), 6);
  EXPECT_EQ(ask(5, "X", 1), 2);
  // 1.6 times the smaller of N1 and N2: 1.6 * 10 = 16.
  EXPECT_EQ(ask(6, "X", 10, &n2), 16);
  EXPECT_EQ(ask(7, "X", 1), 1);
  EXPECT_EQ(ask(8, "X", 1), 50);
  EXPECT_EQ(ask(9, "X", 1), 25);
  EXPECT_EQ(ask(10, "X", 1), 1);
  EXPECT_EQ(ask(11, "X", 1), 1);
  EXPECT_EQ(ask(12, "X", 5000, &n2, &n2), 75);
  // Null N2..N4 are -1.
  EXPECT_EQ(ask(1, "SGETRF", 3000), ask(1, "SGETRF", 3000, &minus, &minus));
}

TEST(Iparmq, ShiftsByTheActiveBlock) {
  const int ilo = 1;
  // ILO is 1, so the active block NH = IHI - ILO + 1 is simply `ihi`.
  auto at = [&](int ispec, int ihi) {
    return iparmq_(&ispec, "X", " ", &ihi, &ilo, &ihi, &ilo);
  };
  // NH: below 30, 30-59, 60-149, from 150 on NH / round(log2 NH), 590, 3000, 6000.
  EXPECT_EQ(at(15, 29), 2);
  EXPECT_EQ(at(15, 30), 4);
  EXPECT_EQ(at(15, 60), 10);
  EXPECT_EQ(at(15, 150), 20);  // 150 / 7 = 21, made even
  EXPECT_EQ(at(15, 400), 44);  // 400 / 9
  EXPECT_EQ(at(15, 590), 64);
  EXPECT_EQ(at(15, 3000), 128);
  EXPECT_EQ(at(15, 6000), 256);
  EXPECT_EQ(at(13, 500), at(15, 500));
  // Up to NH = 500 the window equals the number of shifts, beyond that it is one and a half times
  // as large. For 501 the shifts are 501 / 9 = 55, made even as 54, and the window is 81.
  EXPECT_EQ(at(13, 501), 3 * at(15, 501) / 2);
  EXPECT_EQ(at(14, 10), 14);
  // The answer follows the number of shifts, which is 10 for NH = 100 and 20 for NH = 150.
  EXPECT_EQ(at(16, 100), 0);
  EXPECT_EQ(at(16, 150), 2);
  EXPECT_EQ(at(11, 100), -1);
}

TEST(Lamch, MachineParameters) {
  // This is the rounding unit, half of numeric_limits::epsilon(). "P" multiplies it by the base 2
  // and so gives 2^-52.
  EXPECT_EQ(dlamch_("e"), std::ldexp(1.0, -53));
  EXPECT_EQ(dlamch_("E"), std::ldexp(1.0, -53));
  EXPECT_EQ(dlamch_("S"), std::ldexp(1.0, -1022));
  EXPECT_EQ(dlamch_("P"), std::ldexp(1.0, -52));
  EXPECT_EQ(dlamch_("N"), 53);
  EXPECT_EQ(dlamch_("M"), -1021);
  EXPECT_EQ(dlamch_("L"), 1024);
  EXPECT_EQ(dlamch_("O"), std::numeric_limits<double>::max());
  // A letter that names no parameter gives NaN here.
  EXPECT_TRUE(std::isnan(dlamch_("A")));
  EXPECT_EQ(slamch_("e"), std::ldexp(1.0, -24));
  EXPECT_EQ(slamch_("s"), std::ldexp(1.0, -126));
  EXPECT_EQ(slamch_("b"), 2);
  EXPECT_EQ(slamch_("r"), 1);
  EXPECT_EQ(slamch_("n"), 24);
  EXPECT_EQ(slamch_("m"), -125);
  EXPECT_EQ(slamch_("u"), std::ldexp(1.0, -126));
  EXPECT_EQ(slamch_("l"), 128);
  EXPECT_EQ(slamch_("O"), std::numeric_limits<float>::max());
  EXPECT_TRUE(std::isnan(slamch_("\xC5")));  // a byte from 0x80 up is not folded
}

TEST(NanTests, OnlyNaNs) {
  const double values[] = {std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(), -0.0, 1.0};
  for (double v : values) EXPECT_EQ(disnan_(&v), 0) << v;
  const double nan = std::nan("");
  const float fnan = std::nanf(""), one = 1, two = 2;
  EXPECT_EQ(disnan_(&nan), 1);
  EXPECT_EQ(sisnan_(&fnan), 1);
  // The routine only tells whether its two arguments differ, so 1 and 2 count as NaN. It is a NaN
  // test only when both arguments are the same value.
  EXPECT_EQ(slaisnan_(&one, &two), 1);
  EXPECT_EQ(slaisnan_(&one, &one), 0);
}

TEST(Lacgv, StridesFromEitherEnd) {
  using Z = std::complex<double>;
  // The imaginary parts 1 to 9 are distinct and nonzero, so each conjugation shows as a change of
  // sign.
  auto run = [](int n, int inc) {
    std::vector<Z> x(9);
    for (int i = 0; i < 9; ++i) x[i] = Z(i, i + 1);
    zlacgv_(&n, x.data(), &inc);
    return x;
  };
  // Four elements at stride 2 are indices 0, 2, 4 and 6. A negative stride starts at the far end,
  // 6, and visits the same ones. Index 8 is even but past the count, hence the `i < 8` below.
  EXPECT_EQ(run(4, -2), run(4, 2));
  const auto two = run(4, 2);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(two[i].imag(), (i % 2 == 0 && i < 8) ? -(i + 1) : i + 1) << i;
  // With n = 0 the stride does not matter and the vector stays as it was.
  EXPECT_EQ(run(0, 1), run(0, 3));
  EXPECT_EQ(run(0, 1)[0], Z(0, 1));
  EXPECT_EQ(run(2, 0)[0], Z(0, 1));  // conjugated twice
  // A stride of 0 stays on the first element, so an odd count leaves it conjugated.
  EXPECT_EQ(run(3, 0)[0], Z(0, -1));
  std::vector<std::complex<float>> y{{1, 2}, {3, -4}};
  const int n = 2, inc = 1;
  clacgv_(&n, y.data(), &inc);
  EXPECT_EQ(y[0], std::complex<float>(1, -2));
  EXPECT_EQ(y[1], std::complex<float>(3, 4));
}

}  // namespace
}  // namespace qmtest::lapack
