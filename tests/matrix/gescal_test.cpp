/*
 * Checks scaling of a matrix by beta, through the gescal dispatcher and the complex variants,
 * along with the zero fills for matrices and vectors and the block size of each precision. The
 * tests plant NaN or infinity where storing a zero, multiplying part by part and a full complex
 * product would give different bits. Results are compared with the snapshot taken before the call,
 * which also shows writes into padding or between strided elements.
 */
#include "matrix/gescal.h"

#include <gtest/gtest.h>

#include "mat.h"
#include "matrix/blocksize.h"

namespace {

using namespace mt;

// The values are pinned, so a change of block size has to be made here as well.
TEST(BlockSize, PerPrecision) {
  EXPECT_EQ(TVX_sGetNB(), 72);
  EXPECT_EQ(TVX_dGetNB(), 60);
  EXPECT_EQ(TVX_cGetNB(), 80);
  EXPECT_EQ(TVX_zGetNB(), 52);
}

template <class T>
class GeScale : public ::testing::Test {};
TYPED_TEST_SUITE(GeScale, AllTypes);

struct Shape {
  int m, n, ld;
};
// Both kinds of empty shape are here, and leading dimensions both equal to m and larger, so there
// are cases with and without padding rows.
constexpr Shape kShapes[] = {{0, 3, 4}, {3, 0, 3},   {1, 1, 1}, {4, 2, 6},
                             {7, 5, 9}, {33, 3, 40}, {8, 4, 8}};

TYPED_TEST(GeScale, ZeroWritesPositiveZeroOverNaNAndNothingElse) {
  using T = TypeParam;
  for (Shape s : kShapes) {
    Mat<T> c(s.m, s.n, s.ld);
    // NaN times zero is NaN, so only a store can produce the +0 expected below.
    if (s.m > 0 && s.n > 0) c.set(0, 0, nan_elem<T>());
    c.snapshot();
    qm::matrix::gezero<T>(s.m, s.n, c.p(), s.ld);
    EXPECT_TRUE(c.only_changed(c.all())) << s.m << "x" << s.n;
    for (int j = 0; j < s.n; ++j)
      for (int i = 0; i < s.m; ++i) EXPECT_TRUE(same_bits(c.get(i, j), T{})) << i << "," << j;
  }
}

// The dispatcher against the element rule: zero stores +0, one touches
// nothing, anything else multiplies (a NaN beta included).
TYPED_TEST(GeScale, DispatcherFollowsTheScalarClass) {
  using T = TypeParam;
  using R = real_t<T>;
  const R qnan = std::numeric_limits<R>::quiet_NaN();
  // Minus zero has to count as zero: multiplying 5 by it would leave -0, but the expected value is
  // +0.
  std::vector<T> betas = {make<T>(0),   make<T>(-0.0),  make<T>(1),
                          make<T>(2.5), make<T>(-0.75), make<T>(qnan)};
  if constexpr (cplx<T>) {
    betas.push_back(make<T>(0, 1));
    // Real part one is not enough to return early. For the planted inf+0i the imaginary part
    // becomes 0*1 + inf*1e-30 = inf, where an untouched matrix would still hold 0.
    betas.push_back(make<T>(1, 1e-30));
    betas.push_back(make<T>(0.5, -2));
    betas.push_back(make<T>(1, qnan));
  }
  for (const T &b : betas)
    for (Shape s : kShapes) {
      Mat<T> c(s.m, s.n, s.ld, 3);
      // A zero beta must replace this infinity with +0, where a product would give NaN.
      c.set(0, 0, make<T>(std::numeric_limits<R>::infinity(), 0));
      c.snapshot();
      qm::matrix::gescal<T>(s.m, s.n, arg(b), c.p(), s.ld);
      const bool zero = same_bits(b, make<T>(0)) || same_bits(b, make<T>(-0.0));
      const bool one = same_bits(b, make<T>(1));
      if (one || s.m == 0 || s.n == 0) {
        EXPECT_TRUE(c.untouched());
        continue;
      }
      EXPECT_TRUE(c.only_changed(c.all()) || c.only_changed({}));
      for (int j = 0; j < s.n; ++j)
        for (int i = 0; i < s.m; ++i) {
          // For beta 2.5 the full product of inf+0i has the imaginary part 0*2.5 + inf*0 = NaN;
          // scaling the parts separately keeps it at 0, hence the separate rule for a real beta.
          T want = zero ? T{} : mul(b, c.old(i, j));
          // A real beta scales both parts alike, by the real routine.
          if constexpr (cplx<T>)
            if (!zero && b.imag == 0)
              want = T{c.old(i, j).real * b.real, c.old(i, j).imag * b.real};
          ASSERT_TRUE(same_bits(c.get(i, j), want)) << s.m << "x" << s.n << " at " << i << "," << j;
        }
    }
}

TYPED_TEST(GeScale, ComplexVariantsReadOnlyWhatTheirNameAllows) {
  using T = TypeParam;
  if constexpr (cplx<T>) {
    using R = real_t<T>;
    const R qnan = std::numeric_limits<R>::quiet_NaN();
    // The constructor has already taken the snapshot that old() reads below.
    Mat<T> c(5, 3, 7);
    // bXi0 reads the real part only; b0 reads nothing.
    const T b = make<T>(3, qnan);
    qm::matrix::gescal_bXi0<T>(5, 3, &b, c.p(), 7);
    EXPECT_TRUE(c.only_changed(c.all()));
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(same_bits(c.get(i, j), T{c.old(i, j).real * 3, c.old(i, j).imag * 3}));
    const T garbage = nan_elem<T>();
    qm::matrix::gescal_b0<T>(5, 3, &garbage, c.p(), 7);
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 5; ++i) EXPECT_TRUE(same_bits(c.get(i, j), T{}));
    // 0+1i rotates: (cr, ci) -> (-ci, cr).
    Mat<T> r(2, 2, 2);
    const T i1 = make<T>(0, 1);
    qm::matrix::gescal_bX<T>(2, 2, &i1, r.p(), 2);
    EXPECT_EQ(r.get(1, 1).real, -r.old(1, 1).imag);
    EXPECT_EQ(r.get(1, 1).imag, r.old(1, 1).real);
  }
}

TYPED_TEST(GeScale, BetaInsideTheMatrixIsReadOnce) {
  using T = TypeParam;
  Mat<T> c(6, 4, 6);
  c.set(0, 0, make<T>(2, cplx<T> ? 1 : 0));
  c.snapshot();
  // Taken before the call because C(0, 0) is overwritten. In the complex case beta is passed as a
  // pointer to that element: (2+i)(2+i) = 3+4i is stored there, yet the other elements must still
  // be multiplied by 2+i.
  const T b = c.get(0, 0);
  if constexpr (cplx<T>)
    qm::matrix::gescal<T>(6, 4, c.p(), c.p(), 6);
  else
    qm::matrix::gescal<T>(6, 4, *c.p(), c.p(), 6);
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 6; ++i) {
      const T want = mul(b, c.old(i, j));
      ASSERT_TRUE(same_bits(c.get(i, j), want)) << i << "," << j;
    }
}

template <class T>
class VectorZero : public ::testing::Test {};
TYPED_TEST_SUITE(VectorZero, ComplexTypes);

TYPED_TEST(VectorZero, StridesAndEmpty) {
  using T = TypeParam;
  struct Case {
    int n, inc;
  };
  for (Case k :
       {Case{0, 1}, Case{-2, 1}, Case{1, 1}, Case{37, 1}, Case{5, 3}, Case{4, -1}, Case{3, -2}}) {
    // For n = 3 and inc = -2 the span is 5 and the touched slots are 4, 2 and 0. A count of 0 or
    // -2 touches none, so the NaN planted in the single slot must survive.
    const int span = k.n > 0 ? (k.n - 1) * std::abs(k.inc) + 1 : 1;
    qmtest::Guarded<T> x(static_cast<std::size_t>(span));
    x.set(0, nan_elem<T>());
    x.snapshot();
    // Element 0 is at the top for a negative stride (internal form).
    T *first = x.data() + (k.inc < 0 ? span - 1 : 0);
    qm::matrix::vzero<T>(k.n, first, k.inc);
    std::set<std::size_t> touched;
    for (int e = 0; e < k.n; ++e)
      touched.insert(static_cast<std::size_t>((k.inc < 0 ? span - 1 : 0) + e * k.inc));
    EXPECT_TRUE(x.only_changed(touched)) << k.n << " " << k.inc;
    for (std::size_t e : touched) EXPECT_TRUE(same_bits(x.get(e), T{}));
  }
}

}  // namespace
