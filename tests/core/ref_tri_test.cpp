// The reference TRMM and TRSM loops: every option combination against a
// long-double oracle, how the dispatchers read their options, the alpha = 0
// path, where alpha enters, and the bits of Smith's division.
#include <gtest/gtest.h>

#include "core/ref_trmm.h"
#include "core/ref_trsm.h"
#include "core/core_util.h"

namespace coretest {
namespace {

template <class T>
using RefTri = void(int, int, int, int, int, int, const T *, const T *, int, T *, int);

struct Shape {
  int M, N;
};
const Shape kShapes[] = {{1, 1}, {1, 5}, {5, 1}, {4, 6}, {9, 7}};
const double kAlphas[][2] = {{1, 0}, {0.75, -1.25}};

// B := alpha·op(A)·B or alpha·B·op(A) (solve: op(A)·X = alpha·B or
// X·op(A) = alpha·B), for the options of one loop routine.
template <class T>
void check_tri(bool is_solve, Side s, Uplo u, Trans t, Diag d, Shape sh, const double *al,
               unsigned seed) {
  const bool left = s == Side::L, upper = u == Uplo::U, unit = d == Diag::U;
  const int K = left ? sh.M : sh.N;
  const T alpha = mk<T>(al[0], al[1]);
  Mat<T> A(K, K), B(sh.M, sh.N);
  fill_tri(A, K, upper, unit, seed);
  B.fill_random(seed + 1);
  A.snapshot(), B.snapshot();
  const LMat op = tri_op(A, K, upper, t, unit), B0 = scaled(wide(alpha), LMat::of(B));
  const LMat want = !is_solve ? (left ? op * LMat::of(B) : LMat::of(B) * op)
                           : (left ? solve(op, B0) : solve(op.t(false), B0.t(false)).t(false));
  if (!is_solve) {
    const LMat w = scaled(wide(alpha), want);
    qm::core::reftrmm<T>(cblas(s), cblas(u), cblas(t), cblas(d), sh.M, sh.N, &alpha, A.data(),
                         A.ld(), B.data(), B.ld());
    EXPECT_TRUE(close_to(B, w, K));
  } else {
    qm::core::reftrsm<T>(cblas(s), cblas(u), cblas(t), cblas(d), sh.M, sh.N, &alpha, A.data(),
                         A.ld(), B.data(), B.ld());
    EXPECT_TRUE(close_to(B, want, K));
  }
  EXPECT_TRUE(B.only_changed([](int, int) { return true; }));
  EXPECT_TRUE(A.unchanged());
}

TEST(CoreRefTri, EveryLoopMatchesTheOracle) {
  unsigned seed = 1;
  for_each_tri([&]<Side S, Uplo U, Trans Tr, Diag D>() {
    for (const Shape &sh : kShapes)
      for (const auto &al : kAlphas)
        for (bool solve : {false, true}) {
          SCOPED_TRACE(::testing::Message() << (solve ? "trsm " : "trmm ") << name_of(S, U, Tr, D)
                                            << " M " << sh.M << " N " << sh.N << " alpha " << al[0]);
          check_tri<ccomplex>(solve, S, U, Tr, D, sh, al, seed++);
          check_tri<zcomplex>(solve, S, U, Tr, D, sh, al, seed++);
        }
  });
}

// Only the tested value selects the first letter: any other Side is Right,
// Uplo Lower, TransA (after 111 and 112) C, Diag unit.
TEST(CoreRefTri, OptionValuesOutsideTheEnumerationsTakeTheLastAlternative) {
  struct Pair {
    int odd[4], canon[4];
  };
  const Pair pairs[] = {
      {{0, CblasUpper, CblasNoTrans, CblasNonUnit}, {CblasRight, CblasUpper, CblasNoTrans, CblasNonUnit}},
      {{CblasLeft, 7, CblasTrans, CblasNonUnit}, {CblasLeft, CblasLower, CblasTrans, CblasNonUnit}},
      {{CblasLeft, CblasUpper, 114, CblasNonUnit}, {CblasLeft, CblasUpper, CblasConjTrans, CblasNonUnit}},
      {{CblasRight, CblasLower, CblasConjTrans, 0}, {CblasRight, CblasLower, CblasConjTrans, CblasUnit}},
  };
  for (RefTri<zcomplex> *f : {&TVX_zreftrmm, &TVX_zreftrsm})
    for (const Pair &p : pairs) {
      Mat<zcomplex> A(4, 4), B1(4, 4), B2(4, 4);
      A.fill_random(3);
      for (int i = 0; i < 4; ++i) A(i, i).real += 3;  // a safe diagonal
      B1.fill_random(4), B2.fill_random(4);
      const zcomplex alpha{0.5, 2};
      f(p.odd[0], p.odd[1], p.odd[2], p.odd[3], 4, 4, &alpha, A.data(), A.ld(), B1.data(), B1.ld());
      f(p.canon[0], p.canon[1], p.canon[2], p.canon[3], 4, 4, &alpha, A.data(), A.ld(), B2.data(),
        B2.ld());
      EXPECT_TRUE(same_bits(B1, B2)) << p.odd[0] << " " << p.odd[1] << " " << p.odd[2] << " " << p.odd[3];
    }
}

// alpha = 0 (either sign on either part) sets B to +0 without reading A,
// NaN in B included; empty or negative dimensions write nothing. An alpha
// with a NaN part is not zero.
template <class T>
void check_alpha_zero(RefTri<T> *f) {
  for (double re : {0.0, -0.0})
    for (double im : {0.0, -0.0}) {
      const T alpha = mk<T>(re, im);
      Mat<T> B(3, 4);
      B.fill_random(2);
      B(2, 3) = mk<T>(kNaN, kNaN);
      B.snapshot();
      f(CblasLeft, CblasUpper, CblasNoTrans, CblasNonUnit, 3, 4, &alpha, nullptr, 3, B.data(), B.ld());
      EXPECT_TRUE(B.only_changed([](int, int) { return true; }));
      for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(qmtest::same_bits(B(i, j), mk<T>(0, 0)));
      for (auto [m, n] : {std::pair{0, 4}, {3, 0}, {-1, 4}, {3, -2}}) {
        Mat<T> E(3, 4);
        E.fill_random(5);
        E.snapshot();
        f(CblasLeft, CblasUpper, CblasNoTrans, CblasNonUnit, m, n, &alpha, nullptr, 3, E.data(), E.ld());
        EXPECT_TRUE(E.unchanged()) << m << "x" << n;
      }
    }
  const T nan_alpha = mk<T>(0, kNaN);
  Mat<T> A(2, 2), B(2, 2);
  A.fill(mk<T>(1, 0));
  B.fill(mk<T>(1, 1));
  f(CblasLeft, CblasUpper, CblasNoTrans, CblasUnit, 2, 2, &nan_alpha, A.data(), A.ld(), B.data(), B.ld());
  EXPECT_TRUE(std::isnan(B(0, 0).real));
}

TEST(CoreRefTri, AlphaZeroZeroesBWithoutReadingA) {
  check_alpha_zero<ccomplex>(&TVX_creftrmm);
  check_alpha_zero<ccomplex>(&TVX_creftrsm);
  check_alpha_zero<zcomplex>(&TVX_zreftrmm);
  check_alpha_zero<zcomplex>(&TVX_zreftrsm);
}

// Where alpha enters, seen in the bits of one element: the forms group the
// same three factors differently, and these values round apart.
TEST(CoreRefTri, AlphaEntersWhereEachFormPutsIt) {
  using Z = zcomplex;
  const Z b{0.7137, -1.2291}, a{1.3333, 0.4159}, alpha{0.6173, -0.9041};
  auto mul = [](Z u, Z v) { return Z{u.real * v.real - u.imag * v.imag, u.real * v.imag + u.imag * v.real}; };
  auto div = [](Z x, Z c) { return qm::core::smith_div(x, c); };
  auto one = [&](RefTri<Z> *f, int side, int trans) {
    Z A = a, B = b;
    f(side, CblasUpper, trans, CblasNonUnit, 1, 1, &alpha, &A, 1, &B, 1);
    return B;
  };
  const Z ln_mm = mul(a, mul(alpha, b)), lt_mm = mul(alpha, mul(a, b)), r_mm = mul(mul(alpha, a), b);
  const Z rn_sm = div(mul(alpha, b), a), rt_sm = mul(alpha, div(b, a));
  ASSERT_FALSE(qmtest::same_bits(ln_mm, lt_mm) || qmtest::same_bits(ln_mm, r_mm));
  ASSERT_FALSE(qmtest::same_bits(rn_sm, rt_sm));
  EXPECT_TRUE(qmtest::same_bits(one(&TVX_zreftrmm, CblasLeft, CblasNoTrans), ln_mm));
  EXPECT_TRUE(qmtest::same_bits(one(&TVX_zreftrmm, CblasLeft, CblasTrans), lt_mm));
  EXPECT_TRUE(qmtest::same_bits(one(&TVX_zreftrmm, CblasRight, CblasNoTrans), r_mm));
  EXPECT_TRUE(qmtest::same_bits(one(&TVX_zreftrmm, CblasRight, CblasTrans), r_mm));
  EXPECT_TRUE(qmtest::same_bits(one(&TVX_zreftrsm, CblasLeft, CblasNoTrans), rn_sm));
  EXPECT_TRUE(qmtest::same_bits(one(&TVX_zreftrsm, CblasLeft, CblasTrans), rn_sm));
  EXPECT_TRUE(qmtest::same_bits(one(&TVX_zreftrsm, CblasRight, CblasNoTrans), rn_sm));
  EXPECT_TRUE(qmtest::same_bits(one(&TVX_zreftrsm, CblasRight, CblasTrans), rt_sm));
  // The C routines divide by conj(a), not by a.
  EXPECT_TRUE(qmtest::same_bits(one(&TVX_zreftrsm, CblasLeft, CblasConjTrans),
                                div(mul(alpha, b), Z{a.real, -a.imag})));
}

// Smith's division x = b / c, worked by hand. |Re c| = |Im c| takes the
// second branch, which the signs of zero give away: for c = (-1, 1),
// b = 0 the second branch gives (+0, -0), the first would give (-0, -0).
struct DivCase {
  double br, bi, cr, ci, xr, xi;
};
const DivCase kDiv[] = {
    {0, 0, -1, 1, 0.0, -0.0},       // |Re| = |Im|
    {2, 0, 1, 1, 1, -1},            // |Re| = |Im|: r = 1, d = 2
    {3, -5, 2, 0, 1.5, -2.5},       // real divisor: r = +0, two real divisions
    {3, -5, -2, 0, -1.5, 2.5},      // r = -0
    {3, -5, 0, 4, -1.25, -0.75},    // imaginary divisor: (Im b / Im c, -Re b / Im c)
    {1, 1, 4, 2, 1.5 / 5, 0.5 / 5}, // first branch: r = 0.5, d = 5
    {1, 1, 2, 4, 1.5 / 5, -0.5 / 5}, // second branch: r = 0.5, d = 5
    {1, 2, 0, 0, kNaN, kNaN},       // zero divisor: r = 0/0
    {1, 2, kNaN, 1, kNaN, kNaN},    // a NaN part takes the second branch
};

template <class T>
void check_div(const DivCase &c) {
  const T x = qm::core::smith_div(mk<T>(c.br, c.bi), mk<T>(c.cr, c.ci));
  if (std::isnan(c.xr)) {
    EXPECT_TRUE(std::isnan(x.real) && std::isnan(x.imag));
    return;
  }
  EXPECT_TRUE(qmtest::same_bits(x, mk<T>(c.xr, c.xi))) << x.real << "," << x.imag;
  // The same through a unit-alpha solve of one element (alpha·b is exact).
  const T one{1, 0}, A = mk<T>(c.cr, c.ci);
  T B = mk<T>(c.br, c.bi);
  qm::core::reftrsm<T>(CblasLeft, CblasLower, CblasNoTrans, CblasNonUnit, 1, 1, &one, &A, 1, &B, 1);
  EXPECT_TRUE(qmtest::same_bits(B, x));
}

TEST(CoreRefTri, SmithDivisionBranchesAndRounding) {
  for (const DivCase &c : kDiv) {
    SCOPED_TRACE(::testing::Message() << "b (" << c.br << "," << c.bi << ") c (" << c.cr << ","
                                      << c.ci << ")");
    check_div<ccomplex>(c);
    check_div<zcomplex>(c);
  }
}

}  // namespace
}  // namespace coretest
