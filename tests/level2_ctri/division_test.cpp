// The solves' complex division and what the loops rely on: Smith's two
// branches (ties and NaN take the second), the conjugate divisor of the
// conjugating cases, a zero divisor's NaN and how far it spreads, a unit
// diagonal never read; also TRSV undoing TRMV, and the three storages
// giving the same bits where all of them run the same leaf loop.
#include "level2_ctri/ctri.h"
#include "level2/complex_division.h"

namespace qmt {
namespace {

template <class C> class CtriDivision : public ::testing::Test {};
using Types = ::testing::Types<TVX_ccomplex_t, TVX_zcomplex_t>;
TYPED_TEST_SUITE(CtriDivision, Types);

template <class C> C mk(double re, double im) { return qmtest::make<C>(re, im); }
template <class C> void expect_bits(C got, C want) {
  EXPECT_TRUE(qmtest::same_bits(got, want))
      << "(" << got.real << ", " << got.imag << ") vs (" << want.real << ", " << want.imag << ")";
}

// Order-1 solves through the three storages, column- and row-major.
template <class C> std::vector<C> solve1(C a, C b, int trans) {
  using P = Api<C>;
  std::vector<C> out;
  for (auto o : {CblasColMajor, CblasRowMajor}) {
    const auto t = static_cast<CBLAS_TRANSPOSE>(trans);
    C x = b;
    P::trsv(o, CblasUpper, t, CblasNonUnit, 1, &a, 1, &x, 1);
    out.push_back(x);
    x = b;
    P::tbsv(o, CblasLower, t, CblasNonUnit, 1, 0, &a, 1, &x, -1);
    out.push_back(x);
    x = b;
    P::tpsv(o, CblasUpper, t, CblasNonUnit, 1, &a, &x, 1);
    out.push_back(x);
  }
  return out;
}

TYPED_TEST(CtriDivision, TheDivisionsValues) {
  using C = TypeParam;
  struct Case {
    C a, b;
    int trans;
    C want;
  } cases[] = {
      {mk<C>(1, 1), mk<C>(2, 0), CblasNoTrans, mk<C>(1, -1)},      // |re| = |im|
      {mk<C>(0, 2), mk<C>(2, 0), CblasNoTrans, mk<C>(0, -1)},      // pure imaginary
      {mk<C>(0, 2), mk<C>(2, 0), CblasConjTrans, mk<C>(0, 1)},     // divides by conj
      {mk<C>(0, 2), mk<C>(2, 0), CblasTrans, mk<C>(0, -1)},
      {mk<C>(2, 0), mk<C>(4, 6), CblasNoTrans, mk<C>(2, 3)},       // pure real
      {mk<C>(0, 1), mk<C>(3, 5), CblasConjTrans, mk<C>(-5, 3)},
  };
  for (const Case &c : cases)
    for (C got : solve1<C>(c.a, c.b, c.trans)) {
      EXPECT_EQ(got.real, c.want.real);  // by value: a zero part may come out as -0
      EXPECT_EQ(got.imag, c.want.imag);
    }
  for (C got : solve1<C>(mk<C>(0, 0), mk<C>(1, 1), CblasNoTrans))
    EXPECT_TRUE(std::isnan(got.real) && std::isnan(got.imag));
}

// Branch 1 strictly when |re| > |im|; the models are the two formulas.
template <class C> C branch1(C t, C d) {
  const auto r = d.imag / d.real, den = d.imag * r + d.real;
  return {(t.imag * r + t.real) / den, (t.imag - t.real * r) / den};
}
template <class C> C branch2(C t, C d) {
  const auto r = d.real / d.imag, den = d.real * r + d.imag;
  return {(t.real * r + t.imag) / den, (t.imag * r - t.real) / den};
}

TYPED_TEST(CtriDivision, BranchChoice) {
  using C = TypeParam;
  std::mt19937 g(5);
  std::uniform_real_distribution<double> u(-3, 3);
  for (int i = 0; i < 200; ++i) {
    const C t = mk<C>(u(g), u(g));
    const double m = u(g);
    const C tie = mk<C>(m, i % 2 ? m : -m), wide_re = mk<C>(3 * m, m), wide_im = mk<C>(m, 3 * m);
    expect_bits(qm::l2::tri::smith_div(t, tie), branch2(t, tie));
    expect_bits(qm::l2::tri::smith_div(t, wide_re), branch1(t, wide_re));
    expect_bits(qm::l2::tri::smith_div(t, wide_im), branch2(t, wide_im));
  }
}

// A zero on the diagonal: NaN there and in what depends on it, finite above.
TYPED_TEST(CtriDivision, ZeroDiagonalSpreadsNaNForward) {
  using C = TypeParam;
  // Lower 3x3, column-major: a11 = 0.
  C a[9] = {mk<C>(1, 0), mk<C>(1, 0), mk<C>(1, 0), {}, mk<C>(0, 0), mk<C>(1, 0), {}, {}, mk<C>(2, 0)};
  C x[3] = {mk<C>(1, 0), mk<C>(1, 0), mk<C>(1, 0)};
  Api<C>::trsv(CblasColMajor, CblasLower, CblasNoTrans, CblasNonUnit, 3, a, 3, x, 1);
  EXPECT_EQ(x[0].real, 1);
  EXPECT_TRUE(std::isnan(x[1].real) && std::isnan(x[2].real));
}

// TRSV with the same options undoes TRMV, for every storage and option set.
TYPED_TEST(CtriDivision, SolveUndoesProduct) {
  using C = TypeParam;
  unsigned seed = 3;
  for (St st : {St::full, St::band, St::packed})
    for (int order : {CblasColMajor, CblasRowMajor})
      for (int uplo : {CblasUpper, CblasLower})
        for (int trans : {CblasNoTrans, CblasTrans, CblasConjTrans})
          for (int diag : {CblasNonUnit, CblasUnit}) {
            Call c{st, Wk::mv, order, uplo, trans, diag, 40, 5, -2};
            const auto a = logical<C>(c, seed++);
            const auto s = store<C>(c, a);
            std::vector<C> x(span_of(c.n, c.inc)), x0;
            for (std::size_t i = 0; i < x.size(); ++i) x[i] = mk<C>(std::sin(double(i)), std::cos(3.0 * i));
            x0 = x;
            run<C>(c, s.data(), x.data());
            c.wk = Wk::sv;
            run<C>(c, s.data(), x.data());
            for (std::size_t i = 0; i < x.size(); ++i) {
              ASSERT_NEAR(x[i].real, x0[i].real, 64 * qmtest::eps<C>()) << i;
              ASSERT_NEAR(x[i].imag, x0[i].imag, 64 * qmtest::eps<C>()) << i;
            }
          }
}

// Up to order 8 every storage runs the same leaf loop: the same bits.
TYPED_TEST(CtriDivision, StoragesAgreeOnLeaves) {
  using C = TypeParam;
  for (Wk wk : {Wk::mv, Wk::sv})
    for (int order : {CblasColMajor, CblasRowMajor})
      for (int uplo : {CblasUpper, CblasLower})
        for (int trans : {CblasNoTrans, CblasTrans, CblasConjTrans})
          for (int diag : {CblasNonUnit, CblasUnit})
            for (long n = 1; n <= 8; ++n) {
              std::vector<C> res[3];
              for (St st : {St::full, St::band, St::packed}) {
                Call c{st, wk, order, uplo, trans, diag, n, n, 1};
                c.st = St::full;
                const auto a = logical<C>(c, 11 + unsigned(n));
                c.st = st;
                const auto s = store<C>(c, a);
                auto &x = res[int(st)];
                for (long i = 0; i < n; ++i) x.push_back(mk<C>(1 + 0.25 * i, 0.5 - 0.125 * i));
                run<C>(c, s.data(), x.data());
              }
              for (long i = 0; i < n; ++i) {
                expect_bits(res[1][std::size_t(i)], res[0][std::size_t(i)]);
                expect_bits(res[2][std::size_t(i)], res[0][std::size_t(i)]);
              }
            }
}

}  // namespace
}  // namespace qmt
