// Special values the routines must not let through, and the mended faults:
//  - alpha zero with NaN and infinities in A and x gives beta*y, in both
//    orders (row-major HEMV, HBMV and HPMV do not read A or x either);
//  - beta zero with NaN in y leaves no NaN, in both orders;
//  - row-major GERC with alpha zero leaves A untouched, as column-major;
//  - the b1 kernels add to y without multiplying it by 1+0i;
//  - row-major calls equal column-major calls on the conjugated storage.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "api.h"
#include "harness.h"
#include "level2/complex_gbmv.h"
#include "level2/complex_gemv.h"
#include "level2/complex_gpmv.h"

namespace {

using namespace qmc;

template <class C> class Poison : public ::testing::Test {};
using Precisions = ::testing::Types<TVX_ccomplex_t, TVX_zcomplex_t>;
TYPED_TEST_SUITE(Poison, Precisions);

template <class C> bool same(const C &a, const C &b) { return std::memcmp(&a, &b, sizeof a) == 0; }
template <class C> bool has_nan(const C &a) { return std::isnan(a.real) || std::isnan(a.imag); }

constexpr long double kInf = std::numeric_limits<long double>::infinity();

enum Op { gemv, gbmv, hemv, hbmv, hpmv };

// Runs op on an n x n problem whose A and x hold NaN and infinities.
template <class C> void run(Op op, int order, C alpha, C beta, std::vector<C> &y) {
  const int n = static_cast<int>(y.size());
  std::vector<C> a(static_cast<std::size_t>(n * n + n), el<C>(lcplx(kNaN, kInf)));
  std::vector<C> x(static_cast<std::size_t>(n), el<C>(lcplx(kInf, kNaN)));
  const auto o = CBLAS_ORDER(order);
  const auto t = CblasConjTrans;
  switch (op) {
    case gemv: Api<C>::gemv(o, t, n, n, &alpha, a.data(), n, x.data(), 1, &beta, y.data(), 1); break;
    case gbmv: Api<C>::gbmv(o, t, n, n, 1, 2, &alpha, a.data(), 4, x.data(), 1, &beta, y.data(), 1); break;
    case hemv: Api<C>::hemv(o, CblasUpper, n, &alpha, a.data(), n, x.data(), 1, &beta, y.data(), 1); break;
    case hbmv: Api<C>::hbmv(o, CblasLower, n, 2, &alpha, a.data(), 3, x.data(), 1, &beta, y.data(), 1); break;
    case hpmv: Api<C>::hpmv(o, CblasLower, n, &alpha, a.data(), x.data(), 1, &beta, y.data(), 1); break;
  }
}

TYPED_TEST(Poison, AlphaZeroReadsNeitherAnorX) {
  using C = TypeParam;
  const C zero{0, 0};
  for (Op op : {gemv, gbmv, hemv, hbmv, hpmv})
    for (int order : {CblasColMajor, CblasRowMajor})
      for (C beta : {C{1, 0}, C{2, -1}, C{0, 0}}) {
        SCOPED_TRACE(testing::Message() << "op " << op << " order " << order << " beta " << beta.real << "," << beta.imag);
        std::vector<C> y(9);
        for (int i = 0; i < 9; ++i) y[i] = C{static_cast<R<C>>(i + 1), static_cast<R<C>>(-i)};
        const auto y0 = y;
        run<C>(op, order, zero, beta, y);
        for (int i = 0; i < 9; ++i) {
          const lcplx want = wide(beta) * wide(y0[i]);
          EXPECT_FALSE(has_nan(y[i])) << i;
          EXPECT_LE(std::abs(wide(y[i]) - want), tol<C>() * std::abs(want)) << i;
          if (beta.real == 1 && beta.imag == 0) EXPECT_TRUE(same(y[i], y0[i])) << i;
        }
      }
}

TYPED_TEST(Poison, BetaZeroDoesNotReadY) {
  using C = TypeParam;
  const R<C> nan = std::numeric_limits<R<C>>::quiet_NaN();
  for (Op op : {gemv, gbmv, hemv, hbmv, hpmv})
    for (int order : {CblasColMajor, CblasRowMajor})
      for (int incy : {1, -2})
        for (C alpha : {C{1, 0}, C{0.5, 2}}) {
          SCOPED_TRACE(testing::Message() << "op " << op << " order " << order << " incy " << incy);
          const int n = 7;
          std::vector<C> a(n * n + n, C{0.25, -0.5}), x(n * 2, C{1, 1}), y(n * 2, C{nan, nan});
          const C zero{0, 0};
          const auto o = CBLAS_ORDER(order);
          switch (op) {
            case gemv: Api<C>::gemv(o, CblasNoTrans, n, n, &alpha, a.data(), n, x.data(), 1, &zero, y.data(), incy); break;
            case gbmv: Api<C>::gbmv(o, CblasTrans, n, n, 1, 1, &alpha, a.data(), 3, x.data(), 1, &zero, y.data(), incy); break;
            case hemv: Api<C>::hemv(o, CblasLower, n, &alpha, a.data(), n, x.data(), 1, &zero, y.data(), incy); break;
            case hbmv: Api<C>::hbmv(o, CblasUpper, n, 1, &alpha, a.data(), 2, x.data(), 1, &zero, y.data(), incy); break;
            case hpmv: Api<C>::hpmv(o, CblasUpper, n, &alpha, a.data(), x.data(), 1, &zero, y.data(), incy); break;
          }
          for (int i = 0; i < n; ++i) EXPECT_FALSE(has_nan(y[i * std::abs(incy)])) << i;
        }
}

TYPED_TEST(Poison, RowMajorGercWithAlphaZeroLeavesA) {
  using C = TypeParam;
  const C zero{0, 0};
  const int m = 3, n = 4;
  std::vector<C> a(m * n), x(m, el<C>(lcplx(kInf, 1))), y(n, el<C>(lcplx(kNaN, 0)));
  for (int i = 0; i < m * n; ++i) a[i] = C{-0.0f, static_cast<R<C>>(i)};
  const auto a0 = a;
  for (int order : {CblasRowMajor, CblasColMajor}) {
    Api<C>::gerc(CBLAS_ORDER(order), m, n, &zero, x.data(), 1, y.data(), 1, a.data(), order == CblasRowMajor ? n : m);
    Api<C>::geru(CBLAS_ORDER(order), m, n, &zero, x.data(), 1, y.data(), 1, a.data(), order == CblasRowMajor ? n : m);
    for (int i = 0; i < m * n; ++i) EXPECT_TRUE(same(a[i], a0[i])) << "order " << order << " " << i;
  }
}

// y = (inf, 1): adding finite products keeps the imaginary part finite.
TYPED_TEST(Poison, B1KernelsDoNotScaleY) {
  using C = TypeParam;
  const R<C> inf = std::numeric_limits<R<C>>::infinity();
  const int m = 5, n = 6;
  std::vector<C> a(m * n, C{0.5, 0.25}), x(n, C{1, -1});
  x[0] = C{0, 0};  // a zero x[0] must not send column 0 through a scaling
  const C one{1, 0};
  auto check = [&](auto kernel, const char *name, bool band) {
    std::vector<C> y(m, C{inf, 1});
    if constexpr (requires { kernel(m, n, &one, a.data(), m, x.data(), 1, &one, y.data(), 1); })
      kernel(m, n, &one, a.data(), m, x.data(), 1, &one, y.data(), 1);
    else
      kernel(m, n, 1, 1, &one, a.data(), 3, x.data(), 1, &one, y.data(), 1);
    (void)band;
    for (int i = 0; i < m; ++i) {
      EXPECT_EQ(y[i].real, inf) << name << " " << i;
      EXPECT_TRUE(std::isfinite(y[i].imag)) << name << " " << i;
    }
  };
  if constexpr (sizeof(C) == 8) {
    check(TVX_cgemvN_a1_x1_b1_y1, "gemvN b1", false);
    check(TVX_cgemvS_a1_x1_b1_y1, "gemvS b1", false);
    check(TVX_cgemvNc_a1_x1_b1_y1, "gemvNc b1", false);
    check(TVX_cgbmvN_a1_x1_b1_y1, "gbmvN b1", true);
    check(TVX_cgpmvLN_a1_x1_b1_y1, "gpmvLN b1", false);
  } else {
    check(TVX_zgemvN_a1_x1_b1_y1, "gemvN b1", false);
    check(TVX_zgemvS_a1_x1_b1_y1, "gemvS b1", false);
    check(TVX_zgemvNc_a1_x1_b1_y1, "gemvNc b1", false);
    check(TVX_zgbmvN_a1_x1_b1_y1, "gbmvN b1", true);
    check(TVX_zgpmvLN_a1_x1_b1_y1, "gpmvLN b1", false);
  }
  // And through the front ends, with y in place and with y staged (incY 2,
  // or alpha not one): beta one adds to y.
  const C two{2, 1};
  for (int incy : {1, 2})
    for (C alpha : {one, two}) {
      SCOPED_TRACE(testing::Message() << "incy " << incy << " alpha " << alpha.real);
      for (int op = 0; op < 4; ++op) {
        std::vector<C> y(2 * m, C{inf, 1});
        if (op == 0) Api<C>::gemv(CblasColMajor, CblasNoTrans, m, n, &alpha, a.data(), m, x.data(), 1, &one, y.data(), incy);
        if (op == 1) Api<C>::gemv(CblasColMajor, CblasConjTrans, n, m, &alpha, a.data(), n, x.data(), 1, &one, y.data(), incy);
        if (op == 2) Api<C>::hemv(CblasColMajor, CblasLower, m, &alpha, a.data(), m, x.data(), 1, &one, y.data(), incy);
        if (op == 3) Api<C>::hbmv(CblasColMajor, CblasUpper, m, 2, &alpha, a.data(), 3, x.data(), 1, &one, y.data(), incy);
        for (int i = 0; i < m; ++i)
          EXPECT_TRUE(y[i * incy].real == inf && std::isfinite(y[i * incy].imag)) << "op " << op << " " << i;
      }
    }
}

// Row-major storage S of A is column-major storage of conj(A) in the other
// triangle: a row-major call on S and a column-major call on conj(S) with
// the other triangle give the same y, bit for bit.
TYPED_TEST(Poison, RowMajorIsColumnMajorOnTheConjugate) {
  using C = TypeParam;
  const int n = 37;
  auto s = qmtest::random_vector<C>(n * n, 3);
  auto cs = s;
  for (auto &v : cs) v.imag = -v.imag;
  const auto x = qmtest::random_vector<C>(n, 4), y0 = qmtest::random_vector<C>(n, 5);
  const C alpha{0.75, -1.25}, beta{2, 1};
  for (int uplo : {CblasUpper, CblasLower}) {
    auto yr = y0, yc = y0;
    Api<C>::hemv(CblasRowMajor, CBLAS_UPLO(uplo), n, &alpha, s.data(), n, x.data(), 1, &beta, yr.data(), 1);
    Api<C>::hemv(CblasColMajor, CBLAS_UPLO(uplo == CblasUpper ? CblasLower : CblasUpper), n, &alpha, cs.data(), n,
                 x.data(), 1, &beta, yc.data(), 1);
    for (int i = 0; i < n; ++i) EXPECT_TRUE(same(yr[i], yc[i])) << "uplo " << uplo << " " << i;
  }
  // GEMV: row-major ConjTrans on S is column-major NoTrans on conj(S).
  auto yr = y0, yc = y0;
  Api<C>::gemv(CblasRowMajor, CblasConjTrans, n, n, &alpha, s.data(), n, x.data(), 1, &beta, yr.data(), 1);
  Api<C>::gemv(CblasColMajor, CblasNoTrans, n, n, &alpha, cs.data(), n, x.data(), 1, &beta, yc.data(), 1);
  for (int i = 0; i < n; ++i) EXPECT_LE(std::abs(wide(yr[i]) - wide(yc[i])), tol<C>() * (n + 4) * 4) << i;
}

// A band matrix of one column, handed as (KL, KU) on a column of the
// Hermitian band: only the wanted elements are read.
TYPED_TEST(Poison, FixedEntriesOfBandAndPacked) {
  using C = TypeParam;
  const C one{1, 0}, two{2, 0};
  const R<C> nan = std::numeric_limits<R<C>>::quiet_NaN();
  // 3 x 2 band, KL 1, KU 0: A = [[1+i, 0], [2, 3], [0, 4i]].
  std::vector<C> band = {C{1, 1}, C{2, 0}, C{3, 0}, C{0, 4}};
  const std::vector<C> x3 = {C{1, 0}, C{0, 1}, C{2, 0}};
  std::vector<C> y(2, C{nan, nan});
  // C b0: y := A^H x, y not read.
  qm::l2c::gbmv_fixed<C, qm::l2c::Fam::C, qm::l2c::Beta::zero>(2, 3, 1, 0, &two, band.data(), 2, x3.data(), 5,
                                                               &two, y.data(), 7);
  EXPECT_TRUE(same(y[0], (C{1, 1})));   // conj(1+i)*1 + 2*i
  EXPECT_TRUE(same(y[1], (C{0, -5})));  // 3*i + conj(4i)*2
  // Packed upper with lda 4: columns at 0, 4, 9 and 15.
  std::vector<C> ap(20, C{0, 0});
  ap[0] = C{1, 0}, ap[4] = C{2, 0}, ap[9] = C{3, 0}, ap[15] = C{4, 0};
  std::vector<C> xs = {C{1, 0}}, ys(4, C{1, 1});
  qm::l2c::gpmv_fixed<C, false, qm::l2c::Fam::T, qm::l2c::Beta::one>(4, 1, &two, ap.data(), 4, xs.data(), 1, &two,
                                                                     ys.data(), 1);
  for (int j = 0; j < 4; ++j) EXPECT_TRUE(same(ys[j], (C{static_cast<R<C>>(j + 2), 1}))) << j;
  // gpr1cL with N = 1 and y = i: the column gains x*(-i).
  std::vector<C> col(3, C{0, 0}), xv = {C{1, 0}, C{0, 1}, C{2, 3}}, yv = {C{0, 1}};
  qm::l2c::gpr1c<C, true>(3, 1, &two, xv.data(), 9, yv.data(), 1, col.data(), 5);
  EXPECT_TRUE(same(col[0], (C{0, -1})) && same(col[1], (C{1, 0})) && same(col[2], (C{3, -2})));
}

}  // namespace

namespace {

// Increments of INT_MIN on one-element vectors: no int overflow on the way
// (UBSan checks), and the result of unit strides.
TYPED_TEST(Poison, IntMinIncrements) {
  using C = TypeParam;
  const int im = std::numeric_limits<int>::min();
  const C alpha{0.5, -2}, beta{1.5, 0.25};
  std::vector<C> a = {C{2, 0.5}}, x = {C{-1, 3}}, y0 = {C{0.25, 1}};
  for (int order : {CblasColMajor, CblasRowMajor}) {
    const auto o = CBLAS_ORDER(order);
    auto run = [&](int incx, int incy) {
      std::vector<C> out;
      auto y = y0;
      Api<C>::gemv(o, CblasConjTrans, 1, 1, &alpha, a.data(), 1, x.data(), incx, &beta, y.data(), incy);
      out.push_back(y[0]);
      y = y0;
      Api<C>::gbmv(o, CblasNoTrans, 1, 1, 0, 0, &alpha, a.data(), 1, x.data(), incx, &beta, y.data(), incy);
      out.push_back(y[0]);
      y = y0;
      Api<C>::hemv(o, CblasUpper, 1, &alpha, a.data(), 1, x.data(), incx, &beta, y.data(), incy);
      out.push_back(y[0]);
      y = y0;
      Api<C>::hbmv(o, CblasLower, 1, 0, &alpha, a.data(), 1, x.data(), incx, &beta, y.data(), incy);
      out.push_back(y[0]);
      y = y0;
      Api<C>::hpmv(o, CblasLower, 1, &alpha, a.data(), x.data(), incx, &beta, y.data(), incy);
      out.push_back(y[0]);
      auto m = a;
      Api<C>::gerc(o, 1, 1, &alpha, x.data(), incx, y0.data(), incy, m.data(), 1);
      out.push_back(m[0]);
      m = a;
      Api<C>::her2(o, CblasLower, 1, &alpha, x.data(), incx, y0.data(), incy, m.data(), 1);
      out.push_back(m[0]);
      m = a;
      Api<C>::hpr(o, CblasUpper, 1, 2, x.data(), incx, m.data());
      out.push_back(m[0]);
      return out;
    };
    const auto unit = run(1, 1), wide_inc = run(im, im);
    for (std::size_t k = 0; k < unit.size(); ++k) EXPECT_TRUE(same(unit[k], wide_inc[k])) << "order " << order << " " << k;
  }
}

}  // namespace
