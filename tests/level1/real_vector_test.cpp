// Internal vector routines (internal form: pointer to element 0) and the
// exported matrix copy and zero routines.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include <quelmor/level1_real.h>

#include "level1/vector.h"
#include "real_harness.h"

using namespace qmtest;

namespace {

// Binds the float and double routines to one name per operation, so each typed test has a single
// body. The matrix copies take the destination and its leading dimension before the source.
template <class T> struct V {
  static constexpr auto copy = pick<T>(TVX_scopy, TVX_dcopy);
  static constexpr auto axpby = pick<T>(TVX_saxpby, TVX_daxpby);
  static constexpr auto scal = pick<T>(TVX_sscal, TVX_dscal);
  static constexpr auto set = pick<T>(TVX_sset, TVX_dset);
  static constexpr auto axpy = pick<T>(TVX_saxpy, TVX_daxpy);
  static constexpr auto dot = pick<T>(TVX_sdot, TVX_ddot);
  static constexpr auto cpsc = pick<T>(TVX_scpsc, TVX_dcpsc);
  static constexpr auto cpsc_kernel = pick<T>(TVX_scpsc_xp0yp0aXbX, TVX_dcpsc_xp0yp0aXbX);
  static constexpr auto zero = pick<T>(TVX_szero, TVX_dzero);
  static constexpr auto geCopy = pick<T>(sgeCopy, dgeCopy);
  static constexpr auto geSetZero = pick<T>(sgeSetZero, dgeSetZero);
  static constexpr auto trCopyLower = pick<T>(strCopyLower, dtrCopyLower);
  static constexpr auto trSetZeroLower = pick<T>(strSetZeroLower, dtrSetZeroLower);
};

template <class T> class RealVector : public ::testing::Test {};
using Reals = ::testing::Types<float, double>;
TYPED_TEST_SUITE(RealVector, Reals);

// Element i of an internal-form vector at stride inc, as a storage index of
// a TestVec built for the same n and inc (element 0 at the top for inc < 0).
template <class T> T *elem0(TestVec<T> &v) { return v.p() + v.at(0); }

// The internal form: element i at pointer + i*inc, for every stride sign.
TYPED_TEST(RealVector, AdaptersWalkFromElementZero) {
  using T = TypeParam;
  // Neither scalar is 0 or 1, so these calls avoid the special values that the cpsc block covers
  // separately.
  const T alpha = T(1.5), beta = T(-0.5);
  unsigned seed = 11;
  for (long n : {0L, 1L, 3L, 9L, 40L})
    for (int ix : {1, -1, 2, -3, INT_MIN})
      for (int iy : {1, -1, 3, -2, INT_MIN}) {
        // INT_MIN is a legal stride; only a vector of at most one element fits.
        if (n > 1 && (ix == INT_MIN || iy == INT_MIN)) continue;
        SCOPED_TRACE(::testing::Message() << "n=" << n << " incx=" << ix << " incy=" << iy);
        const int N = static_cast<int>(n);
        {  // copy
          TestVec<T> x(n, ix, 0, seed++), y(n, iy, 0, seed++);
          // The expected data starts as a copy of y's whole storage and only the addressed
          // elements are replaced, so a write into the gaps between strided elements also fails.
          // The blocks below use the same scheme.
          auto wy = y.storage();
          for (long i = 0; i < n; ++i) wy[y.at(i)] = x.g.get(x.at(i));
          // With n = 0 there is no element 0 to point at, so the plain base pointer is passed
          // instead.
          V<T>::copy(N, n ? elem0(x) : x.p(), ix, n ? elem0(y) : y.p(), iy);
          EXPECT_TRUE(y.matches(wy));
        }
        {  // axpby
          TestVec<T> x(n, ix, 0, seed++), y(n, iy, 0, seed++);
          auto wy = y.storage();
          for (long i = 0; i < n; ++i) wy[y.at(i)] = alpha * x.g.get(x.at(i)) + beta * wy[y.at(i)];
          V<T>::axpby(N, alpha, n ? elem0(x) : x.p(), ix, beta, n ? elem0(y) : y.p(), iy);
          EXPECT_TRUE(y.matches(wy));
        }
        {  // axpy and dot, also given negative strides
          TestVec<T> x(n, ix, 0, seed++), y(n, iy, 0, seed++);
          auto wy = y.storage();
          long double d = 0;
          // The reference sum must be formed before wy is updated for axpy, because both checks
          // share the same y. The (n + 1) factor in the tolerance lets the bound grow with the
          // length.
          for (long i = 0; i < n; ++i) d += (long double)x.g.get(x.at(i)) * wy[y.at(i)];
          const T got = V<T>::dot(N, n ? elem0(x) : x.p(), ix, n ? elem0(y) : y.p(), iy);
          EXPECT_NEAR(got, (double)d, 64 * eps<T>() * (n + 1));
          // A rounded result depends on how the expression is grouped, so the expected value is
          // written as x * alpha + y, matching the element loop that axpy is held to elsewhere.
          for (long i = 0; i < n; ++i) wy[y.at(i)] = x.g.get(x.at(i)) * alpha + wy[y.at(i)];
          V<T>::axpy(N, alpha, n ? elem0(x) : x.p(), ix, n ? elem0(y) : y.p(), iy);
          EXPECT_TRUE(y.matches(wy));
        }
        {  // scal and set on x
          TestVec<T> x(n, ix, 0, seed++);
          auto w = x.storage();
          for (long i = 0; i < n; ++i) w[x.at(i)] = alpha * w[x.at(i)];
          V<T>::scal(N, alpha, n ? elem0(x) : x.p(), ix);
          EXPECT_TRUE(x.matches(w));
          // w still holds the scaled values, which are what x contains by now; set then replaces
          // the same elements and leaves the gaps alone.
          for (long i = 0; i < n; ++i) w[x.at(i)] = beta;
          V<T>::set(N, beta, n ? elem0(x) : x.p(), ix);
          EXPECT_TRUE(x.matches(w));
        }
        {  // cpsc: alpha 0 zeroes, 1 copies, else multiplies; zero clears
          for (T a : {T(0), T(1), T(-2.5)}) {
            TestVec<T> x(n, ix, 0, seed++), y(n, iy, 0, seed++);
            auto wy = y.storage();
            for (long i = 0; i < n; ++i) {
              const T xv = x.g.get(x.at(i));
              // Alpha 0 expects a plain zero rather than x * 0, which would give -0 for a negative
              // x.
              wy[y.at(i)] = a == T(0) ? T(0) : a == T(1) ? xv : xv * a;
            }
            V<T>::cpsc(N, a, n ? elem0(x) : x.p(), ix, n ? elem0(y) : y.p(), iy);
            EXPECT_TRUE(y.matches(wy)) << "alpha " << a;
            for (long i = 0; i < n; ++i) wy[y.at(i)] = T(0);
            V<T>::zero(N, n ? elem0(y) : y.p(), iy);
            EXPECT_TRUE(y.matches(wy));
          }
        }
      }
}

TYPED_TEST(RealVector, DcopyReadsDownwardWithNegativeStride) {
  using T = TypeParam;
  T x[3] = {10, 20, 30}, y[5] = {0, 0, 0, 0, 0};
  // Element i is read from x[2 - i] and written to y[2 * i], so 30, 20, 10 land at 0, 2 and 4.
  V<T>::copy(3, x + 2, -1, y, 2);
  EXPECT_EQ(y[0], T(30));
  EXPECT_EQ(y[2], T(20));
  EXPECT_EQ(y[4], T(10));
  EXPECT_EQ(y[1], T(0));
  T z[7] = {1, 1, 1, 1, 1, 1, 1};
  // Starting at z[6] with stride -2 reaches indices 6, 4, 2 and 0; the odd ones must stay 1.
  V<T>::scal(4, T(2), z + 6, -2);
  const T want[7] = {2, 1, 2, 1, 2, 1, 2};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(z[i], want[i]);
}

TYPED_TEST(RealVector, CopyScaleZeroAlphaWritesPositiveZeroOverNaN) {
  using T = TypeParam;
  std::vector<T> x(20, std::numeric_limits<T>::quiet_NaN()), y(20, T(-0.0));
  V<T>::cpsc(20, T(0), x.data(), 1, y.data(), 1);
  for (T v : y) EXPECT_TRUE(same_bits(v, T(0)));
  // -0 compares equal to 0, so it takes the zeroing path as well. The result must be +0, unlike
  // scal by -0 in the update tests, which fills with -0. Multiplying would have left NaN from x.
  V<T>::cpsc(20, T(-0.0), x.data(), 1, y.data(), 1);
  for (T v : y) EXPECT_TRUE(same_bits(v, T(0)));
  Guarded<T> g(45);
  // The fill differs from +0 only in its sign bit, so the count of 45 changed elements below shows
  // that zeros were really stored and not skipped as already equal.
  for (std::size_t i = 0; i < 45; ++i) g.set(i, T(-0.0));
  g.snapshot();
  V<T>::zero(0, g.data(), 1);
  EXPECT_TRUE(g.changed().empty());
  V<T>::zero(45, g.data(), 1);
  EXPECT_EQ(g.changed().size(), 45u);
  for (std::size_t i = 0; i < 45; ++i) EXPECT_TRUE(same_bits(g.get(i), T(0)));
  EXPECT_TRUE(g.guards_intact());
}

TYPED_TEST(RealVector, CopyScaleKernelWalksAsGiven) {
  using T = TypeParam;
  T x[6] = {1, 2, 3, 4, 5, 6}, y[6] = {0, 0, 0, 0, 0, 0};
  // Reads x[5], x[3] and x[1], that is 6, 4 and 2, and stores the doubled values at y[0], y[2] and
  // y[4].
  V<T>::cpsc_kernel(3, T(2), x + 5, -2, y, 2);
  EXPECT_EQ(y[0], T(12));
  EXPECT_EQ(y[2], T(8));
  EXPECT_EQ(y[4], T(4));
  // A count of zero must store nothing; one step too many would put 2 * x[0] = 2 into y[1].
  V<T>::cpsc_kernel(0, T(2), x, 1, y + 1, 1);
  EXPECT_EQ(y[1], T(0));
}

// Matrix routines: M x N (or the lower triangle of N x N), guarded; every
// element outside the named region keeps its value.
TYPED_TEST(RealVector, MatrixCopyAndZero) {
  using T = TypeParam;
  struct Case { int m, n, ldd, lds; };
  const Case cases[] = {{3, 2, 5, 4}, {1, 1, 1, 1}, {7, 5, 7, 9}, {0, 3, 2, 2}, {-1, 3, 2, 2},
                        {3, 0, 3, 3}, {3, -2, 3, 3}, {33, 17, 40, 35}};
  for (const Case &c : cases)
    for (bool lower : {false, true}) {
      // Skips the two rows with N = 3 and leading dimensions of 2, where row 2 of one column would
      // be row 0 of the next.
      if (lower && (c.ldd < c.n || c.lds < c.n)) continue;  // columns would overlap
      SCOPED_TRACE(::testing::Message() << c.m << "x" << c.n << " ldd " << c.ldd << " lds "
                                        << c.lds << (lower ? " lower" : ""));
      // the lower-triangle routines take N x N with N = c.n
      const long rows = lower ? c.n : c.m, cols = c.n;
      // At least one column is allocated even when the count is zero or negative, and 8 spare
      // elements follow the matrix.
      const std::size_t dsz = std::size_t(c.ldd) * std::max(cols, 1L) + 8;
      const std::size_t ssz = std::size_t(c.lds) * std::max(cols, 1L) + 8;
      for (std::size_t sh : {std::size_t{0}, std::size_t{4}}) {
        Guarded<T> d(dsz, sh), s(ssz, sh);
        auto rs = random_vector<T>(ssz, 3);
        for (std::size_t i = 0; i < ssz; ++i) s.set(i, rs[i]);
        s.snapshot();
        // Storage is column-major and the lower triangle includes the diagonal. A zero or negative
        // size makes this false everywhere, so nothing may change.
        auto inside = [&](long i, long j) { return i < rows && j < cols && (!lower || i >= j); };
        if (lower) V<T>::trCopyLower(c.n, d.data(), c.ldd, s.data(), c.lds);
        else V<T>::geCopy(c.m, c.n, d.data(), c.ldd, s.data(), c.lds);
        EXPECT_TRUE(d.guards_intact());
        for (long j = 0; j < std::max(cols, 0L); ++j)
          for (long i = 0; i < c.ldd && j * c.ldd + i < long(dsz); ++i) {
            // The two sides use their own leading dimensions: with ldd 5 and lds 4, element (1, 1)
            // is d[6] and s[5].
            const std::size_t at = std::size_t(j * c.ldd + i);
            if (i < c.ldd && inside(i, j) && rows > 0)
              EXPECT_TRUE(same_bits(d.get(at), s.get(std::size_t(j * c.lds + i)))) << i << "," << j;
            else
              EXPECT_TRUE(same_bits(d.get(at), d.saved(at))) << i << "," << j;
          }
        EXPECT_TRUE(s.changed().empty());
        // Zero with a NaN and -0 in the matrix.
        for (std::size_t i = 0; i < dsz; ++i) d.set(i, i % 2 ? std::numeric_limits<T>::quiet_NaN() : T(-0.0));
        // The snapshot is retaken so that saved() returns the NaN and -0 pattern instead of the
        // values from before the copy. Zeroing by multiplication would fail on both: NaN stays NaN
        // and -0 stays -0.
        d.snapshot();
        if (lower) V<T>::trSetZeroLower(c.n, d.data(), c.ldd);
        else V<T>::geSetZero(c.m, c.n, d.data(), c.ldd);
        EXPECT_TRUE(d.guards_intact());
        for (std::size_t at = 0; at < dsz; ++at) {
          // Recovers row and column from the flat index, so padding rows and the spare tail are
          // checked too. For 3x2 with ldd 5, index 12 is column 2, row 2, outside the matrix.
          const long j = long(at) / c.ldd, i = long(at) % c.ldd;
          if (rows > 0 && j < cols && inside(i, j)) EXPECT_TRUE(same_bits(d.get(at), T(0))) << at;
          else EXPECT_TRUE(same_bits(d.get(at), d.saved(at))) << at;
        }
      }
    }
}

TYPED_TEST(RealVector, LowerZeroOfThreeByThree) {
  using T = TypeParam;
  T a[9];
  for (int i = 0; i < 9; ++i) a[i] = T(i + 1);
  V<T>::trSetZeroLower(3, a, 3);
  // Element (i, j) sits at i + 3 * j, so what survives above the diagonal is indices 3, 6 and 7,
  // holding 4, 7 and 8.
  const T want[9] = {0, 0, 0, 4, 0, 0, 7, 8, 0};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(a[i], want[i]) << i;
}

}  // namespace
