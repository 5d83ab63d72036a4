// The put-block routines against their per-real formulas, bit for bit; C's
// padding and everything around it stay as they were.
#include <gtest/gtest.h>

#include <limits>

#include "core/put_block.h"
#include "split_model.h"
#include "support/guarded.h"

namespace {

using namespace qmtest::core;
using qm::core::Put;
using qmtest::make;
using qmtest::real_t;

// A typed test runs every kernel in its precision's table over three shapes. For each element,
// model recomputes the expected value from the W and C0 that the kernel's output buffer was filled
// from, choosing the formula by the entry's kind. The buffer has to be filled and then snapshotted
// before the kernel runs, because the final check for stray writes compares against that snapshot.
template <class T>
struct PutCase {
  const char *name;
  qm::core::put_fn<T> *f;
  Put kind;
};

template <class T>
std::vector<PutCase<T>> puts();
template <>
std::vector<PutCase<qm::ccomplex>> puts() {
  return {{"cputblk_b0", TVX_cputblk_b0, Put::B0},    {"cputblk_b1", TVX_cputblk_b1, Put::B1},
          {"cputblk_bn1", TVX_cputblk_bn1, Put::Bn1}, {"cputblk_bX", TVX_cputblk_bX, Put::BX},
          {"cputblk_bXi0", TVX_cputblk_bXi0, Put::BXi0}};
}
template <>
std::vector<PutCase<qm::zcomplex>> puts() {
  return {{"zputblk_b0", TVX_zputblk_b0, Put::B0},    {"zputblk_b1", TVX_zputblk_b1, Put::B1},
          {"zputblk_bn1", TVX_zputblk_bn1, Put::Bn1}, {"zputblk_bX", TVX_zputblk_bX, Put::BX},
          {"zputblk_bXi0", TVX_zputblk_bXi0, Put::BXi0}};
}

template <class T>
class PutBlock : public ::testing::Test {};
using Precisions = ::testing::Types<qm::ccomplex, qm::zcomplex>;
TYPED_TEST_SUITE(PutBlock, Precisions);

// BX and BXi0 share the default case: the full complex product is formed first and W added last.
// Regrouping the terms could change the rounding and break the bitwise match.
template <class R>
std::pair<R, R> model(Put kind, R cr, R ci, R wr, R wi, R br, R bi) {
  switch (kind) {
    case Put::B0:
      return {wr, wi};
    case Put::B1:
      return {cr + wr, ci + wi};
    case Put::Bn1:
      return {wr - cr, wi - ci};
    default:
      return {(br * cr - bi * ci) + wr, (br * ci + bi * cr) + wi};
  }
}

TYPED_TEST(PutBlock, EveryRealFollowsItsFormula) {
  using T = TypeParam;
  using R = real_t<T>;
  const R nan = std::numeric_limits<R>::quiet_NaN(), inf = std::numeric_limits<R>::infinity();
  const std::pair<int, int> shapes[] = {{1, 1}, {5, 3}, {kNB<T>, 2}};
  for (const PutCase<T> &p : puts<T>())
    for (auto [M, N] : shapes) {
      // Two padding rows per column: for M=5, N=3 the buffer has 21 places, of which 15 may
      // change.
      const int ldc = M + 2;
      Mat<T> W(M, N, M, 11), C0(M, N, ldc, 12);
      // A NaN and an infinite imaginary part in C: b0 drops them; bXi0,
      // with its zero imaginary beta, carries them into the real part.
      C0.at(0, 0).imag = nan;
      // In the 1 x 1 shape this overwrites the NaN just stored, but 0 * inf is NaN as well, so the
      // BXi0 check on element 0 still holds.
      C0.at(M - 1, N - 1).imag = inf;
      const T beta = p.kind == Put::BXi0 ? make<T>(-0.75, 0) : make<T>(0.5, -1.5);
      qmtest::Guarded<T> C(std::size_t(ldc) * N);
      for (std::size_t t = 0; t < C0.v.size(); ++t) C.set(t, C0.v[t]);
      C.snapshot();
      const bool reads_beta = p.kind == Put::BX || p.kind == Put::BXi0;
      // Kinds whose formula has no beta get a null pointer, so they must not dereference it.
      p.f(M, N, W.v.data(), C.data(), ldc, reads_beta ? &beta : nullptr);

      std::set<std::size_t> inside;
      for (int j = 0; j < N; ++j)
        for (int i = 0; i < M; ++i) {
          const std::size_t t = i + std::size_t(j) * ldc;
          inside.insert(t);
          const T c = C0.v[t], w = W.at(i, j), got = C.get(t);
          const auto [re, im] = model<R>(p.kind, c.real, c.imag, w.real, w.imag, beta.real, beta.imag);
          // Comparing bytes tells -0 from +0 and lets a NaN match an identical NaN, which == would
          // reject.
          ASSERT_TRUE(std::memcmp(&got.real, &re, sizeof(R)) == 0 && std::memcmp(&got.imag, &im, sizeof(R)) == 0)
              << p.name << " M=" << M << " N=" << N << " at (" << i << ", " << j << ")";
        }
      EXPECT_TRUE(C.only_changed(inside)) << p.name;
      if (p.kind == Put::B0) EXPECT_FALSE(std::isnan(C.get(0).imag));
      if (p.kind == Put::BXi0) EXPECT_TRUE(std::isnan(C.get(0).real));
    }
}

}  // namespace
