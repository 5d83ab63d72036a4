// The baseline traits lane by lane against scalar code: the kernels rely on
// which lane each operation fills and on the order of the horizontal sums.
#include <gtest/gtest.h>

#include <cmath>

#include "simd/sse3.h"

namespace {

using D = qm::simd::Simd<qm::simd::Sse3, double>;
using F = qm::simd::Simd<qm::simd::Sse3, float>;

TEST(Sse3Double, LanesOfSetUnpackAndWiden) {
  const D::V a = D::set(1.5, -2.0), b = D::set(3.0, 0.25);
  EXPECT_EQ(D::low(a), 1.5);
  EXPECT_EQ(D::high(a), -2.0);
  EXPECT_EQ(D::low(D::unpacklo(a, b)), 1.5);
  EXPECT_EQ(D::high(D::unpacklo(a, b)), 3.0);
  EXPECT_EQ(D::low(D::unpackhi(a, b)), -2.0);
  EXPECT_EQ(D::high(D::unpackhi(a, b)), 0.25);
  EXPECT_EQ(D::high(D::add(a, b)), -1.75);
  EXPECT_EQ(D::low(D::mul(a, b)), 4.5);
  EXPECT_EQ(D::high(D::reverse(a)), 1.5);
  alignas(8) const float f[3] = {0, 0.5f, -3.0f};
  const D::V w = D::widen2(f + 1);  // any float boundary
  EXPECT_EQ(D::low(w), 0.5);
  EXPECT_EQ(D::high(w), -3.0);
}

TEST(Sse3Double, AbsAndMax) {
  EXPECT_EQ(D::high(D::abs(D::set(1.0, -0.0))), 0.0);
  EXPECT_FALSE(std::signbit(D::high(D::abs(D::set(1.0, -0.0)))));
  // maxpd keeps its second operand when the first is NaN.
  EXPECT_EQ(D::low(D::max(D::splat(__builtin_nan("")), D::splat(2.0))), 2.0);
}

TEST(Sse3Float, TransposeAndPairedSum) {
  F::V r[4];
  float want[4][4];
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) want[j][i] = float(4 * i + j);
    r[i] = F::set(float(4 * i), float(4 * i + 1), float(4 * i + 2), float(4 * i + 3));
  }
  F::transpose4(r[0], r[1], r[2], r[3]);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(F::lane(r[i], j), want[i][j]) << i << "," << j;
  // (lane 3 + lane 1) + (lane 2 + lane 0) = 0 + 2; in lane order the 1s
  // would be lost against 2^24.
  const F::V s = F::set(1.0f, 0x1p24f, 1.0f, -0x1p24f);
  EXPECT_EQ(F::hsum(s), 2.0f);
}

}  // namespace
