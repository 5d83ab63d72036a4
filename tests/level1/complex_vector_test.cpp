// The complex internal vector routines take element 0 and a signed stride;
// the real-view splitter covers a long vector in int-sized pieces.
#include "level1/complex_util.h"
#include "level1/complex_simd.h"

namespace qmtest::cplx {
namespace {

// Checks the internal complex vector routines bit for bit against loops built from mul and add,
// over stride pairs of both signs. Each check copies the storage with contents, updates that copy
// through at(i), calls the routine and compares the result with expect_contents. A separate test
// counts how often the pieces handed out by over_real_view touch each element.
template <class C> class ComplexInternal : public ::testing::Test {};
TYPED_TEST_SUITE(ComplexInternal, Precisions);

// Element i of an internal-form operand lies at element0 + i*inc.
TYPED_TEST(ComplexInternal, NegativeStridesWalkDownFromElementZero) {
  using C = TypeParam;
  const C alpha = make<C>(1.5, -0.5), beta = make<C>(-2, 0.25);
  for (int n : {0, 1, 4, 9})
    for (const Strides &st : {Strides{1, 1}, Strides{-1, 2}, Strides{2, -3}, Strides{-2, -1}}) {
      Vector<C> x(n, st.x, 0, 91), y(n, st.y, 8, 92);
      // Element 0 of the internal form is the CBLAS form's element 0.
      auto first = [](Vector<C> &v) { return v.data() + (v.n > 0 ? v.at(0) : 0); };
      // The copy is taken before the call, which overwrites y, so the model still reads the old
      // values.
      auto wy = contents(y.g);
      for (long i = 0; i < n; ++i)
        wy[y.at(i)] = add(mul(alpha, x.g.get(x.at(i))), mul(beta, wy[y.at(i)]));
      // For n = 4 and st.x = -1, first(x) is data() + 3 and the walk goes down to data().
      Api<C>::tvx_axpby(n, &alpha, first(x), st.x, &beta, first(y), st.y);
      expect_contents(y.g, wy, "axpby " + std::to_string(n));

      Vector<C> y2(n, st.y, 4, 93);
      auto wc = contents(y2.g);
      for (long i = 0; i < n; ++i) wc[y2.at(i)] = x.g.get(x.at(i));
      Api<C>::tvx_copy(n, first(x), st.x, first(y2), st.y);
      expect_contents(y2.g, wc, "copy " + std::to_string(n));

      Vector<C> y3(n, st.y, 4, 96);
      auto wa = contents(y3.g);
      for (long i = 0; i < n; ++i) wa[y3.at(i)] = add(mul(alpha, x.g.get(x.at(i))), wa[y3.at(i)]);
      Api<C>::tvx_axpy(n, &alpha, first(x), st.x, first(y3), st.y);
      expect_contents(y3.g, wa, "axpy " + std::to_string(n));

      auto ws = contents(x.g);
      for (long i = 0; i < n; ++i) ws[x.at(i)] = mul(alpha, ws[x.at(i)]);
      Api<C>::tvx_scal(n, &alpha, first(x), st.x);
      expect_contents(x.g, ws, "scal " + std::to_string(n));
    }
}

TYPED_TEST(ComplexInternal, AxpyForwardsPositiveStrides) {
  using C = TypeParam;
  const C alpha = make<C>(0.5, 2);
  Vector<C> x(6, 2, 0, 94), y(6, 1, 0, 95);
  auto wy = contents(y.g);
  for (long i = 0; i < 6; ++i) wy[y.at(i)] = add(mul(alpha, x.g.get(x.at(i))), wy[y.at(i)]);
  // Both strides are positive, so element 0 is the first stored one and data() is passed
  // unadjusted.
  Api<C>::tvx_axpy(6, &alpha, x.data(), 2, y.data(), 1);
  expect_contents(y.g, wy, "axpy");
}

TEST(ComplexRealView, PiecesCoverTheVectorOnceAndFitAnInt) {
  for (qm::idx n : {0, 1, 6, 7, 8, 20}) {
    std::vector<int> seen(static_cast<std::size_t>(n), 0);
    // The limit of 3 elements per piece forces splitting at short lengths: 7 elements need at
    // least three pieces, with at most 6 reals in each.
    qm::l1c::over_real_view<3>(n, [&](qm::idx off, int reals) {
      EXPECT_EQ(reals % 2, 0);
      EXPECT_LE(reals, 6);
      for (qm::idx i = off; i < off + reals / 2; ++i) ++seen[static_cast<std::size_t>(i)];
    });
    for (int s : seen) EXPECT_EQ(s, 1) << n;
  }
}

}  // namespace
}  // namespace qmtest::cplx
