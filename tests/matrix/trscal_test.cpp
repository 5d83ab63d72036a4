/*
 * Tests scaling the stored trapezoid of a rectangular matrix by beta, in a general and a Hermitian
 * form. A shared table gives the rows that belong to each column; sentinel_matrix puts NaN in the
 * others, and inside turns the same table into a test for which elements may change. Scaled
 * elements are then compared by bits with a product worked out from the old value.
 */
#include "matrix/trscal.h"

#include <gtest/gtest.h>
#include <quelmor/types.h>

#include "mat.h"

namespace {

using namespace mt;

// Rows touched per column, written out from the worked shapes.
struct ShapeCase {
  int uplo, m, n;
  std::vector<std::pair<int, int>> rows;  // per column: first, last (first > last: none)
};
// A lower column j starts at row j. An upper one ends at row j + m - n, so in the 3x5 case columns
// 0 and 1 are empty and the next three end at rows 0, 1 and 2.
const ShapeCase kShapes[] = {
    {CblasUpper, 5, 3, {{0, 2}, {0, 3}, {0, 4}}},
    {CblasUpper, 3, 5, {{0, -1}, {0, -1}, {0, 0}, {0, 1}, {0, 2}}},
    {CblasLower, 3, 5, {{0, 2}, {1, 2}, {2, 2}, {1, 0}, {1, 0}}},
    {CblasLower, 5, 3, {{0, 4}, {1, 4}, {2, 4}}},
    {CblasUpper, 3, 3, {{0, 0}, {0, 1}, {0, 2}}},
    {CblasLower, 1, 1, {{0, 0}}},
    {125, 2, 2, {{0, 0}, {0, 1}}},  // any value but CblasLower is upper
    {CblasUpper, 0, 3, {{1, 0}, {1, 0}, {1, 0}}},
    {CblasLower, 3, 0, {}},
};

template <class T>
class TrapezoidScale : public ::testing::Test {};
TYPED_TEST_SUITE(TrapezoidScale, AllTypes);

// Everything outside the trapezoid holds NaN and must keep it bit for bit.
template <class T>
Mat<T> sentinel_matrix(const ShapeCase &s, int ld) {
  Mat<T> c(s.m, s.n, ld, 5);
  for (int j = 0; j < s.n; ++j)
    for (int i = 0; i < s.m; ++i) {
      const auto [lo, hi] = s.rows[static_cast<std::size_t>(j)];
      if (i < lo || i > hi) c.set(i, j, nan_elem<T>());
    }
  // Taken after the NaN are in place, so that they count as old contents.
  c.snapshot();
  return c;
}
std::function<bool(int, int)> inside(const ShapeCase &s) {
  // Holds s by reference, so the ShapeCase must outlive the returned function, as the entries of
  // kShapes do.
  return [&s](int i, int j) {
    const auto [lo, hi] = s.rows[static_cast<std::size_t>(j)];
    return i >= lo && i <= hi;
  };
}

TYPED_TEST(TrapezoidScale, ShapesZeroOneAndGeneralBeta) {
  using T = TypeParam;
  std::vector<T> betas = {make<T>(0), make<T>(1), make<T>(-1.5)};
  if constexpr (cplx<T>) betas.push_back(make<T>(0.5, 2));
  for (const ShapeCase &s : kShapes)
    for (const T &b : betas) {
      Mat<T> c = sentinel_matrix<T>(s, s.m + 2);
      qm::matrix::trscal<T>(s.uplo, s.m, s.n, arg(b), c.p(), c.ld());
      const bool one = same_bits(b, make<T>(1)), zero = same_bits(b, make<T>(0));
      ASSERT_TRUE(c.only_changed(one ? std::set<std::size_t>{} : c.where(inside(s))))
          << s.uplo << " " << s.m << "x" << s.n;
      for (int j = 0; j < s.n; ++j)
        for (int i = 0; i < s.m; ++i)
          if (inside(s)(i, j) && !one) {
            // Beta zero must store +0 rather than multiply: for a real element, 0 * -2 would leave
            // -0 and fail the comparison.
            const T want = zero ? T{} : mul(b, c.old(i, j));
            ASSERT_TRUE(same_bits(c.get(i, j), want)) << i << "," << j;
          }
    }
}

template <class T>
class HermitianScale : public ::testing::Test {};
TYPED_TEST_SUITE(HermitianScale, ComplexTypes);

TYPED_TEST(HermitianScale, DiagonalImaginaryPartsAndShapes) {
  using T = TypeParam;
  using R = real_t<T>;
  for (const ShapeCase &s : kShapes)
    for (R b : {R(2), R(1), R(0)}) {
      Mat<T> c = sentinel_matrix<T>(s, s.m + 1);
      qm::matrix::hescal<T>(s.uplo, s.m, s.n, b, c.p(), c.ld());
      ASSERT_TRUE(c.only_changed(b == 1 ? std::set<std::size_t>{} : c.where(inside(s))));
      // Beta one writes nothing, so even the imaginary parts on the diagonal stay as they were.
      if (b == 1) continue;
      for (int j = 0; j < s.n; ++j) {
        // The diagonal is the first row of a lower and the last of an upper column.
        const auto [lo, hi] = s.rows[static_cast<std::size_t>(j)];
        for (int i = lo; i <= hi; ++i) {
          const T o = c.old(i, j);
          const bool diag = i == (s.uplo == CblasLower ? lo : hi);
          // With beta 2, an element 3+4i becomes 6+0i on the diagonal and 6+8i elsewhere.
          const T want = b == 0 ? T{} : diag ? T{o.real * b, 0} : T{o.real * b, o.imag * b};
          ASSERT_TRUE(same_bits(c.get(i, j), want)) << s.uplo << " " << i << "," << j;
        }
      }
    }
}

}  // namespace
