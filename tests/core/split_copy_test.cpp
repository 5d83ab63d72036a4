// The split copies against the layout's position formula and the value
// rule, bit for bit, with canaries around the destination and NaN in the
// source's padding.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/split_copy.h"
#include "split_model.h"
#include "support/guarded.h"

namespace {

using namespace qmtest::core;
using qmtest::make;
using qmtest::real_t;

// One row of the copy table. The flags both choose how check builds the call and what it expects:
// row means each K-vector is a row of the source, whole means the copy takes a full matrix and
// cuts it into panels itself, and cls selects the scaling rule in stored.
template <class T>
struct Copy {
  const char *name;
  qm::core::copy_fn<T> *f;
  bool row, conj, whole;
  Cls cls;
};

template <class T>
std::vector<Copy<T>> copies();

// The order of the rows matters: AShortPanelKeepsItsPlanesTogether picks its copy by index 8, so a
// row inserted before ccol2blk_a1 would silently switch that test to another function.
template <>
std::vector<Copy<qm::ccomplex>> copies() {
  return {{"crow2blkT_a1", TVX_crow2blkT_a1, true, false, false, Cls::One},
          {"crow2blkT2_a1", TVX_crow2blkT2_a1, true, false, true, Cls::One},
          {"crow2blkT2_aX", TVX_crow2blkT2_aX, true, false, true, Cls::Cplx},
          {"crow2blkT2_aXi0", TVX_crow2blkT2_aXi0, true, false, true, Cls::Real},
          {"crow2blkC_a1", TVX_crow2blkC_a1, true, true, false, Cls::One},
          {"crow2blkC2_a1", TVX_crow2blkC2_a1, true, true, true, Cls::One},
          {"crow2blkC2_aX", TVX_crow2blkC2_aX, true, true, true, Cls::Cplx},
          {"crow2blkC2_aXi0", TVX_crow2blkC2_aXi0, true, true, true, Cls::Real},
          {"ccol2blk_a1", TVX_ccol2blk_a1, false, false, false, Cls::One},
          {"ccol2blk2_a1", TVX_ccol2blk2_a1, false, false, true, Cls::One},
          {"ccol2blk_aX", TVX_ccol2blk_aX, false, false, false, Cls::Cplx},
          {"ccol2blk2_aX", TVX_ccol2blk2_aX, false, false, true, Cls::Cplx},
          {"ccol2blk_aXi0", TVX_ccol2blk_aXi0, false, false, false, Cls::Real},
          {"ccol2blk2_aXi0", TVX_ccol2blk2_aXi0, false, false, true, Cls::Real},
          {"ccol2blkConj_a1", TVX_ccol2blkConj_a1, false, true, false, Cls::One},
          {"ccol2blkConj2_a1", TVX_ccol2blkConj2_a1, false, true, true, Cls::One},
          {"ccol2blkConj_aX", TVX_ccol2blkConj_aX, false, true, false, Cls::Cplx},
          {"ccol2blkConj2_aX", TVX_ccol2blkConj2_aX, false, true, true, Cls::Cplx},
          {"ccol2blkConj_aXi0", TVX_ccol2blkConj_aXi0, false, true, false, Cls::Real},
          {"ccol2blkConj2_aXi0", TVX_ccol2blkConj2_aXi0, false, true, true, Cls::Real}};
}

// Keeps the same order as the ccomplex table, because the typed tests use one index for both
// precisions.
template <>
std::vector<Copy<qm::zcomplex>> copies() {
  return {{"zrow2blkT_a1", TVX_zrow2blkT_a1, true, false, false, Cls::One},
          {"zrow2blkT2_a1", TVX_zrow2blkT2_a1, true, false, true, Cls::One},
          {"zrow2blkT2_aX", TVX_zrow2blkT2_aX, true, false, true, Cls::Cplx},
          {"zrow2blkT2_aXi0", TVX_zrow2blkT2_aXi0, true, false, true, Cls::Real},
          {"zrow2blkC_a1", TVX_zrow2blkC_a1, true, true, false, Cls::One},
          {"zrow2blkC2_a1", TVX_zrow2blkC2_a1, true, true, true, Cls::One},
          {"zrow2blkC2_aX", TVX_zrow2blkC2_aX, true, true, true, Cls::Cplx},
          {"zrow2blkC2_aXi0", TVX_zrow2blkC2_aXi0, true, true, true, Cls::Real},
          {"zcol2blk_a1", TVX_zcol2blk_a1, false, false, false, Cls::One},
          {"zcol2blk2_a1", TVX_zcol2blk2_a1, false, false, true, Cls::One},
          {"zcol2blk_aX", TVX_zcol2blk_aX, false, false, false, Cls::Cplx},
          {"zcol2blk2_aX", TVX_zcol2blk2_aX, false, false, true, Cls::Cplx},
          {"zcol2blk_aXi0", TVX_zcol2blk_aXi0, false, false, false, Cls::Real},
          {"zcol2blk2_aXi0", TVX_zcol2blk2_aXi0, false, false, true, Cls::Real},
          {"zcol2blkConj_a1", TVX_zcol2blkConj_a1, false, true, false, Cls::One},
          {"zcol2blkConj2_a1", TVX_zcol2blkConj2_a1, false, true, true, Cls::One},
          {"zcol2blkConj_aX", TVX_zcol2blkConj_aX, false, true, false, Cls::Cplx},
          {"zcol2blkConj2_aX", TVX_zcol2blkConj2_aX, false, true, true, Cls::Cplx},
          {"zcol2blkConj_aXi0", TVX_zcol2blkConj_aXi0, false, true, false, Cls::Real},
          {"zcol2blkConj2_aXi0", TVX_zcol2blkConj2_aXi0, false, true, true, Cls::Real}};
}

template <class T>
class SplitCopy : public ::testing::Test {};
using Precisions = ::testing::Types<qm::ccomplex, qm::zcomplex>;
TYPED_TEST_SUITE(SplitCopy, Precisions);

// Copies L K-vectors of depth K (one panel for a panel copy) and checks
// every position of the destination and the canaries on both sides.
template <class T>
void check(const Copy<T> &c, int L, int K) {
  using R = real_t<T>;
  constexpr int NB = kNB<T>;
  const int rows = c.row ? L : K, cols = c.row ? K : L;
  // The leading dimension exceeds rows by three, so a copy that steps by rows or runs past a
  // column's end picks up NaN, which cannot match the finite expected values.
  Mat<T> X(rows, cols, rows + 3, unsigned(L * 131 + K));
  // Signed zeros in both parts: the conjugating a1 copies must flip +0.
  for (int j = 0; j < cols; j += 3) {
    X.at(0, j).imag = 0;
    // With a single row this overwrites the element set just above, so only the negative zeros
    // remain there.
    X.at(rows - 1, j) = make<T>(-0.0, -0.0);
  }
  // The a1 copies get no alpha; aXi0 ignores an imaginary part.
  const T alpha = c.cls == Cls::Cplx ? make<T>(0.75, -1.25) : make<T>(1.5, 2.0);
  // The layout has no gaps: L·K values take exactly two reals each, even when the last panel or
  // block is short.
  const std::size_t n = 2 * std::size_t(L) * K;
  qmtest::Guarded<R> V(n);
  // A whole copy takes the source's own shape, while a panel copy takes depth first and then the
  // vector count, even when its K-vectors are rows. The null alpha makes an a1 copy that reads it
  // fail visibly.
  c.f(c.whole ? rows : K, c.whole ? cols : L, X.v.data(), X.ld, V.data(), c.cls == Cls::One ? nullptr : &alpha);

  ASSERT_TRUE(V.guards_intact()) << c.name << " L=" << L << " K=" << K;
  std::vector<R> want(n);
  for (idx v = 0; v < L; ++v)
    for (idx k = 0; k < K; ++k) {
      // For NB = 80 and L = K = 81, the last value (v = 80, k = 80) lies in panel 1, block 1, with
      // r = 1 and kb = 1. Its imaginary part goes to 2·80·81 + 2·80·1 = 13120 and its real part to
      // 13121, the last slot of 13122.
      const Where w = split_position(NB, L, K, v, k);
      const auto [re, im] = stored<R>(c.row ? X.at(v, k) : X.at(k, v), c.conj, c.cls, alpha);
      want[w.imag] = im;
      want[w.imag + w.plane] = re;
    }
  for (std::size_t t = 0; t < n; ++t) {
    const R got = V.get(t);
    // Compares bytes because == would accept +0 for -0 and so miss a wrong sign from a conjugating
    // copy.
    ASSERT_EQ(std::memcmp(&got, &want[t], sizeof(R)), 0)
        << c.name << " L=" << L << " K=" << K << " position " << t << ": " << got << " vs " << want[t];
  }
}

TYPED_TEST(SplitCopy, EveryCopyWritesTheLayoutBitForBit) {
  using T = TypeParam;
  constexpr int NB = kNB<T>;
  // Depths below, at and above one block, so the last block has kb of 1, 7, NB - 1 or a full NB.
  const int depths[] = {1, NB - 1, NB, NB + 1, 2 * NB, 2 * NB + 7};
  const int wholes[] = {1, NB - 1, NB, NB + 1, 2 * NB + 1};
  // A panel copy writes a single panel, so its vector count must not exceed NB; the whole copies
  // go beyond it, 2·NB + 1 giving two full panels and one of a single vector.
  const int panels[] = {1, NB - 1, NB};
  for (const Copy<T> &c : copies<T>())
    for (int K : depths)
      for (int L : c.whole ? std::vector<int>(std::begin(wholes), std::end(wholes))
                           : std::vector<int>(std::begin(panels), std::end(panels)))
        check(c, L, K);
}

// A panel of no K-vectors, and a depth of 0, write nothing.
TYPED_TEST(SplitCopy, EmptyExtentsWriteNothing) {
  using T = TypeParam;
  using R = real_t<T>;
  Mat<T> X(4, 4, 4, 1);
  const T alpha = make<T>(2, 1);
  for (const Copy<T> &c : copies<T>()) {
    qmtest::Guarded<R> V(8);
    // Both extents are zeroed in turn, so row and column copies each meet an empty depth and an
    // empty vector count.
    if (c.whole) {
      c.f(0, 4, X.v.data(), 4, V.data(), &alpha);
      c.f(4, 0, X.v.data(), 4, V.data(), &alpha);
    } else {
      c.f(4, 0, X.v.data(), 4, V.data(), &alpha);
      c.f(0, 4, X.v.data(), 4, V.data(), &alpha);
    }
    EXPECT_TRUE(V.only_changed({})) << c.name;
  }
}

// Where a block with fewer than NB rows keeps its real plane: after r·kb
// imaginary parts, not after a full plane.
TYPED_TEST(SplitCopy, AShortPanelKeepsItsPlanesTogether) {
  using T = TypeParam;
  using R = real_t<T>;
  constexpr int NB = kNB<T>;
  const int r = 3, K = NB + 2;
  Mat<T> X(K, r, K, 7);
  std::vector<R> V(2 * r * K);
  const Copy<T> c = copies<T>()[8];  // the plain column panel copy
  c.f(K, r, X.v.data(), X.ld, V.data(), nullptr);
  // Block 0: r x NB, real plane r·NB after its start; block 1: r x 2.
  EXPECT_EQ(V[0], X.at(0, 0).imag);
  EXPECT_EQ(V[r * NB], X.at(0, 0).real);
  // Block 1 starts at 2·r·NB and has kb = 2, so value NB + 1 of vector 1 sits at offset 2·1 + 1 =
  // 3, and its real part r·2 = 6 further on. For NB = 80 these are positions 483 and 489 of 492.
  EXPECT_EQ(V[2 * r * NB + 2 * 1 + 1], X.at(NB + 1, 1).imag);
  EXPECT_EQ(V[2 * r * NB + r * 2 + 2 * 1 + 1], X.at(NB + 1, 1).real);
}

}  // namespace
