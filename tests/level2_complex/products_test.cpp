// GEMV, GBMV, HEMV, HBMV and HPMV of both complex precisions against the
// long-double oracle: both orders, every transpose or triangle, strides of
// both signs, the scalar classes, shapes at and across the block sizes of
// either precision, band widths 0, 1 and beyond the block size. Unstored
// elements, band corners and diagonal imaginary parts hold NaN throughout.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "api.h"
#include "harness.h"

namespace {

using namespace qmc;

template <class C> class Products : public ::testing::Test {};
using Precisions = ::testing::Types<TVX_ccomplex_t, TVX_zcomplex_t>;
TYPED_TEST_SUITE(Products, Precisions);

const lcplx kScalars[][2] = {
    {{1, 0}, {0, 0}}, {{1, 0}, {1, 0}}, {{2, -1}, {0.5, 0}}, {{0, 1}, {1, 2}},
    {{-1.5, 0.5}, {3, 0}}, {{0, 0}, {2, 1}}, {{0, 0}, {1, 0}}, {{1, 0}, {-1, 0.25}},
};
const int kStrides[][2] = {{1, 1}, {-1, 1}, {3, -3}, {-3, 2}, {2, -1}};
constexpr int kOrders[] = {CblasColMajor, CblasRowMajor};

Mat op_of(const Mat &a, int trans) {
  if (trans == CblasNoTrans) return a;
  Mat t = a.transposed();
  if (trans == CblasConjTrans)
    for (auto &v : t.v) v = std::conj(v);
  return t;
}

struct GeCase {
  int order, trans;
  long m, n, kl, ku;  // kl < 0: dense GEMV
  int incx, incy;
  lcplx alpha, beta;
  std::size_t shift = 0;  // bytes of A past a 64-byte boundary
  long lda_extra = 1;
};

template <class C> void check_general(const GeCase &c) {
  const bool band = c.kl >= 0;
  const Mat a = random_mat<C>(c.m, c.n, 7, band ? c.kl : -1, band ? c.ku : -1);
  const bool col = c.order == CblasColMajor;
  const Mat s = col ? a : a.transposed();
  Layout l{band ? Kind::band : Kind::full};
  l.lda = band ? c.kl + c.ku + 1 + 1 : std::max(s.rows, 1L) + c.lda_extra;
  l.kl = col ? c.kl : c.ku;
  l.ku = col ? c.ku : c.kl;
  Stored<C> st = store<C>(s, l, c.shift);
  const Mat op = op_of(a, c.trans);
  const auto xv = random_vec<C>(op.cols, 8);
  Vec<C> x(xv, c.incx), y(random_vec<C>(op.rows, 9), c.incy);
  const C al = el<C>(c.alpha), be = el<C>(c.beta);
  const auto o = CBLAS_ORDER(c.order);
  const auto t = CBLAS_TRANSPOSE(c.trans);
  const int m = static_cast<int>(c.m), n = static_cast<int>(c.n), lda = static_cast<int>(l.lda);
  if (band)
    Api<C>::gbmv(o, t, m, n, static_cast<int>(c.kl), static_cast<int>(c.ku), &al, st.a.data(), lda, x.data(),
                 c.incx, &be, y.data(), c.incy);
  else
    Api<C>::gemv(o, t, m, n, &al, st.a.data(), lda, x.data(), c.incx, &be, y.data(), c.incy);
  EXPECT_TRUE(st.a.changed().empty() && st.a.guards_intact());
  EXPECT_TRUE(x.untouched());
  if (m == 0 || n == 0) {
    EXPECT_TRUE(y.untouched());  // an empty product leaves y alone, beta included
    return;
  }
  expect_product(y, op, xv, c.alpha, c.beta);
}

template <class C> void run_general(const std::vector<std::array<long, 4>> &shapes) {
  for (int order : kOrders)
    for (int trans : {CblasNoTrans, CblasTrans, CblasConjTrans})
      for (auto &sh : shapes)
        for (auto &st : kStrides)
          for (auto &sc : kScalars) {
            const GeCase c{order, trans, sh[0], sh[1], sh[2], sh[3], st[0], st[1], sc[0], sc[1]};
            SCOPED_TRACE(testing::Message() << "order " << order << " trans " << trans << " m " << c.m << " n "
                                            << c.n << " kl " << c.kl << " ku " << c.ku << " inc " << c.incx
                                            << "," << c.incy << " alpha " << (double)c.alpha.real() << ","
                                            << (double)c.alpha.imag() << " beta " << (double)c.beta.real()
                                            << "," << (double)c.beta.imag());
            check_general<C>(c);
            if (testing::Test::HasFailure()) return;
          }
}

TYPED_TEST(Products, Gemv) {
  run_general<TypeParam>({{0, 3, -1, -1}, {3, 0, -1, -1}, {1, 1, -1, -1}, {5, 3, -1, -1}, {3, 5, -1, -1},
                          {13, 7, -1, -1}, {4, 21, -1, -1}, {40, 9, -1, -1}, {6, 6, -1, -1}});
}

// Across the block sizes of both precisions: 480/1024 rows of y, 511/1036
// rows of the stored matrix on the transposed path.
TYPED_TEST(Products, GemvAcrossBlocks) {
  for (int order : kOrders)
    for (int trans : {CblasNoTrans, CblasTrans, CblasConjTrans})
      for (auto sh : std::vector<std::array<long, 2>>{{1025, 3}, {481, 5}, {3, 1040}, {5, 513}, {2, 2100}})
        for (auto &st : {std::array<int, 2>{1, 1}, std::array<int, 2>{-2, 1}, std::array<int, 2>{1, -1}})
          for (auto &sc : {kScalars[1], kScalars[2], kScalars[4]}) {
            const bool plain = trans == CblasNoTrans;
            const long m = plain ? sh[0] : sh[1], n = plain ? sh[1] : sh[0];
            SCOPED_TRACE(testing::Message() << "order " << order << " trans " << trans << " m " << m << " n " << n);
            check_general<TypeParam>({order, trans, m, n, -1, -1, st[0], st[1], sc[0], sc[1]});
            if (testing::Test::HasFailure()) return;
          }
}

// A at every element offset within 32 bytes, lda keeping the columns there
// or not: on the transposed path a staged block of x is placed at A's
// offset, inside its buffer.
TYPED_TEST(Products, GemvAlignments) {
  constexpr std::size_t elt = sizeof(TypeParam);
  for (int trans : {CblasTrans, CblasConjTrans, CblasNoTrans})
    for (std::size_t shift = 0; shift < 32; shift += elt)
      for (long extra : {0L, 1L, 3L})
        for (int incx : {1, 2}) {
          SCOPED_TRACE(testing::Message() << "trans " << trans << " shift " << shift << " lda+" << extra << " incx " << incx);
          // 16 rows: lda 16 (+0) is a multiple of 32 bytes in both precisions.
          check_general<TypeParam>({CblasColMajor, trans, trans == CblasNoTrans ? 16 : 9, trans == CblasNoTrans ? 9 : 16, -1, -1,
                                    incx, 1, {2, -1}, {0.5, 0}, shift, extra});
          if (testing::Test::HasFailure()) return;
        }
}

// An element of y takes the same operations wherever the walk over y meets
// it (among vectors taken side by side, alone, or in a last part of one):
// rows r0 .. r0+m-1 of the stored matrix alone give those rows' bits of the
// whole product. Column-major N and row-major C both sweep the stored
// columns (the plain and the conjugated kernel).
TYPED_TEST(Products, GemvRowsKeepTheirBitsWhereverTheyFall) {
  using C = TypeParam;
  constexpr long rows = 70, cols = 13, lda = rows + 1;
  const Mat a = random_mat<C>(lda, cols, 21);
  std::vector<C> A, x, y0;
  for (auto v : a.v) A.push_back(el<C>(v));
  for (auto v : random_vec<C>(cols, 22)) x.push_back(el<C>(v));
  for (auto v : random_vec<C>(rows, 23)) y0.push_back(el<C>(v));
  // alpha one: otherwise the driver scales x or y as the shape says.
  const C al = el<C>({1, 0}), be = el<C>({0.5, 0.25});
  for (const auto &[order, trans] : {std::pair{CblasColMajor, CblasNoTrans}, std::pair{CblasRowMajor, CblasConjTrans}}) {
    auto product = [&](long r0, long m) {
      std::vector<C> y(y0.begin() + r0, y0.begin() + r0 + m);
      const int len = static_cast<int>(m), n = static_cast<int>(cols);
      if (order == CblasColMajor) Api<C>::gemv(order, trans, len, n, &al, A.data() + r0, lda, x.data(), 1, &be, y.data(), 1);
      else Api<C>::gemv(order, trans, n, len, &al, A.data() + r0, lda, x.data(), 1, &be, y.data(), 1);
      return y;
    };
    const auto whole = product(0, rows);
    for (long r0 : {0L, 1L, 3L, 16L, 17L})
      for (long m : {1L, 5L, 16L, 19L, 40L, 53L}) {
        if (r0 + m > rows) continue;
        SCOPED_TRACE(testing::Message() << "order " << order << " rows " << r0 << " + " << m);
        const auto part = product(r0, m);
        EXPECT_EQ(0, std::memcmp(part.data(), whole.data() + r0, static_cast<std::size_t>(m) * sizeof(C)));
      }
  }
}

// Each dot of a transposed product takes the same operations whatever group
// of columns it is summed with: columns c0 .. c0+k-1 of the stored matrix
// alone give those entries of the whole product. Column-major T and C and
// row-major N all take dots of the stored columns; 300 rows run two blocks
// of the sums.
TYPED_TEST(Products, GemvDotsKeepTheirBitsWhereverTheyFall) {
  using C = TypeParam;
  constexpr long rows = 300, cols = 23, lda = rows + 3;
  const Mat a = random_mat<C>(lda, cols, 31);
  std::vector<C> A, x, y0;
  for (auto v : a.v) A.push_back(el<C>(v));
  for (auto v : random_vec<C>(rows, 32)) x.push_back(el<C>(v));
  for (auto v : random_vec<C>(cols, 33)) y0.push_back(el<C>(v));
  const C al = el<C>({1, 0}), be = el<C>({0.5, 0.25});
  for (const auto &[order, trans] : {std::pair{CblasColMajor, CblasTrans}, std::pair{CblasColMajor, CblasConjTrans},
                                     std::pair{CblasRowMajor, CblasNoTrans}}) {
    auto product = [&](long c0, long k) {
      std::vector<C> y(y0.begin() + c0, y0.begin() + c0 + k);
      const int len = static_cast<int>(rows), n = static_cast<int>(k);
      if (order == CblasColMajor) Api<C>::gemv(order, trans, len, n, &al, A.data() + c0 * lda, lda, x.data(), 1, &be, y.data(), 1);
      else Api<C>::gemv(order, trans, n, len, &al, A.data() + c0 * lda, lda, x.data(), 1, &be, y.data(), 1);
      return y;
    };
    const auto whole = product(0, cols);
    for (long c0 : {0L, 1L, 4L, 6L, 11L})
      for (long k : {1L, 3L, 4L, 5L, 6L, 7L, 10L, 12L}) {
        if (c0 + k > cols) continue;
        SCOPED_TRACE(testing::Message() << "order " << order << " trans " << trans << " columns " << c0 << " + " << k);
        const auto part = product(c0, k);
        EXPECT_EQ(0, std::memcmp(part.data(), whole.data() + c0, static_cast<std::size_t>(k) * sizeof(C)));
      }
  }
}

TYPED_TEST(Products, Gbmv) {
  run_general<TypeParam>({{0, 3, 1, 1}, {3, 0, 0, 0}, {1, 1, 0, 0}, {7, 5, 0, 0}, {7, 5, 1, 0},
                          {5, 7, 0, 1}, {9, 9, 2, 3}, {12, 4, 1, 2}, {4, 12, 3, 1}, {6, 6, 8, 7},
                          {45, 38, 16, 16}, {21, 40, 3, 17}});
}

struct HeCase {
  int order, uplo;
  long n, k;  // k < 0: dense; kind selects full, band or packed
  int kind;   // 0 hemv, 1 hbmv, 2 hpmv
  int incx, incy;
  lcplx alpha, beta;
};

template <class C> void check_hermitian(const HeCase &c) {
  const Mat a = random_herm<C>(c.n, 5, c.kind == 1 ? c.k : -1);
  const bool col = c.order == CblasColMajor;
  const Mat s = col ? a : a.transposed();
  const bool upper = (c.uplo == CblasUpper) == col;  // the triangle stored in column-major terms
  Layout l{};
  if (c.kind == 0) l = {upper ? Kind::upper : Kind::lower, std::max(c.n, 1L) + 2};
  if (c.kind == 1) l = {upper ? Kind::band_upper : Kind::band_lower, c.k + 1 + 1, c.k, c.k};
  if (c.kind == 2) l = {upper ? Kind::packed_upper : Kind::packed_lower};
  Stored<C> st = store<C>(s, l);
  const auto xv = random_vec<C>(c.n, 8);
  Vec<C> x(xv, c.incx), y(random_vec<C>(c.n, 9), c.incy);
  const C al = el<C>(c.alpha), be = el<C>(c.beta);
  const auto o = CBLAS_ORDER(c.order);
  const auto u = CBLAS_UPLO(c.uplo);
  const int n = static_cast<int>(c.n), lda = static_cast<int>(l.lda);
  if (c.kind == 0) Api<C>::hemv(o, u, n, &al, st.a.data(), lda, x.data(), c.incx, &be, y.data(), c.incy);
  if (c.kind == 1)
    Api<C>::hbmv(o, u, n, static_cast<int>(c.k), &al, st.a.data(), lda, x.data(), c.incx, &be, y.data(), c.incy);
  if (c.kind == 2) Api<C>::hpmv(o, u, n, &al, st.a.data(), x.data(), c.incx, &be, y.data(), c.incy);
  EXPECT_TRUE(st.a.changed().empty() && st.a.guards_intact());
  EXPECT_TRUE(x.untouched());
  if (n == 0) {
    EXPECT_TRUE(y.untouched());
    return;
  }
  expect_product(y, a, xv, c.alpha, c.beta);
}

template <class C> void run_hermitian(int kind, const std::vector<std::array<long, 2>> &shapes) {
  for (int order : kOrders)
    for (int uplo : {CblasUpper, CblasLower})
      for (auto &sh : shapes)
        for (auto &st : kStrides)
          for (auto &sc : kScalars) {
            const HeCase c{order, uplo, sh[0], sh[1], kind, st[0], st[1], sc[0], sc[1]};
            SCOPED_TRACE(testing::Message() << "kind " << kind << " order " << order << " uplo " << uplo << " n "
                                            << c.n << " k " << c.k << " inc " << c.incx << "," << c.incy
                                            << " alpha " << (double)c.alpha.real() << "," << (double)c.alpha.imag()
                                            << " beta " << (double)c.beta.real() << "," << (double)c.beta.imag());
            check_hermitian<C>(c);
            if (testing::Test::HasFailure()) return;
          }
}

TYPED_TEST(Products, Hemv) { run_hermitian<TypeParam>(0, {{0, 0}, {1, 0}, {2, 0}, {5, 0}, {17, 0}}); }
TYPED_TEST(Products, Hpmv) { run_hermitian<TypeParam>(2, {{0, 0}, {1, 0}, {3, 0}, {9, 0}, {16, 0}}); }
TYPED_TEST(Products, Hbmv) {
  run_hermitian<TypeParam>(1, {{0, 0}, {1, 0}, {1, 3}, {6, 0}, {6, 1}, {9, 2}, {5, 4}, {4, 9}});
}

// Block boundaries of HEMV, HPMV and HBMV (NB 384 single, 160 double), and
// band widths beyond the block size.
TYPED_TEST(Products, HermitianAcrossBlocks) {
  for (int kind : {0, 1, 2})
    for (int order : kOrders)
      for (int uplo : {CblasUpper, CblasLower})
        for (auto sh : std::vector<std::array<long, 2>>{{161, 10}, {385, 12}, {330, 170}, {800, 400}})
          for (auto &st : {std::array<int, 2>{1, 1}, std::array<int, 2>{-2, 3}})
            for (auto &sc : {kScalars[0], kScalars[4]}) {
              if (kind != 1 && sh[0] > 400) continue;
              SCOPED_TRACE(testing::Message() << "kind " << kind << " order " << order << " uplo " << uplo
                                              << " n " << sh[0] << " k " << sh[1]);
              check_hermitian<TypeParam>({order, uplo, sh[0], sh[1], kind, st[0], st[1], sc[0], sc[1]});
              if (testing::Test::HasFailure()) return;
            }
}

}  // namespace
