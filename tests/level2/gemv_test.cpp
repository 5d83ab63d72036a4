// cblas_sgemv and cblas_dgemv against a long-double oracle: every trans,
// both orders, empty and single-element shapes, strides of both signs,
// special alpha/beta, element shifts and odd or even lda, guard zones.
// Sizes stay below the split threshold (the split has its own threaded test).
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include <quelmor/quelmor.h>

#include "support/guarded.h"
#include "support/reference.h"

namespace {

using qmtest::Guarded;
using qmtest::lcplx;

struct GemvCase {
  int order, trans, m, n, incx, incy;
  double alpha, beta;
  int lda_extra = 0;
  std::size_t shift = 0;  // bytes past a 64-byte boundary for A and y
  std::size_t xshift = 0;  // and for x
};

template <class T>
void gemv(const GemvCase &c, const T *a, int lda, const T *x, T *y) {
  if constexpr (std::is_same_v<T, float>)
    cblas_sgemv(CBLAS_ORDER(c.order), CBLAS_TRANSPOSE(c.trans), c.m, c.n, float(c.alpha), a, lda,
                x, c.incx, float(c.beta), y, c.incy);
  else
    cblas_dgemv(CBLAS_ORDER(c.order), CBLAS_TRANSPOSE(c.trans), c.m, c.n, c.alpha, a, lda, x,
                c.incx, c.beta, y, c.incy);
}

// y fill: random, or NaN to show that beta 0 does not read it.
template <class T>
void check(const GemvCase &c, bool nan_y = false) {
  const bool plain = c.trans == CblasNoTrans;
  const long leny = plain ? c.m : c.n, lenx = plain ? c.n : c.m;
  // The stored matrix, column-major view: rows x cols with lda.
  const long rows = c.order == CblasColMajor ? c.m : c.n;
  const long cols = c.order == CblasColMajor ? c.n : c.m;
  const int lda = static_cast<int>(std::max<long>(rows, 1) + c.lda_extra);
  Guarded<T> a(static_cast<std::size_t>(lda) * std::max<long>(cols, 1), c.shift);
  Guarded<T> x(qmtest::strided_span(lenx, c.incx), c.xshift);
  Guarded<T> y(qmtest::strided_span(leny, c.incy), c.shift);
  auto av = qmtest::random_vector<T>(a.size(), 11), xv = qmtest::random_vector<T>(x.size(), 12),
       yv = qmtest::random_vector<T>(y.size(), 13);
  for (std::size_t i = 0; i < a.size(); ++i) a.set(i, av[i]);
  for (std::size_t i = 0; i < x.size(); ++i) x.set(i, xv[i]);
  for (std::size_t i = 0; i < y.size(); ++i)
    y.set(i, nan_y ? std::numeric_limits<T>::quiet_NaN() : yv[i]);
  a.snapshot(), x.snapshot(), y.snapshot();

  gemv<T>(c, a.data(), lda, x.data(), y.data());

  EXPECT_TRUE(a.changed().empty() && a.guards_intact());
  EXPECT_TRUE(x.changed().empty() && x.guards_intact());
  EXPECT_TRUE(y.only_changed(qmtest::strided_indices(leny, c.incy)));
  const bool dgemv = std::is_same_v<T, double>;
  for (long i = 0; i < leny; ++i) {
    const auto at = static_cast<std::size_t>(qmtest::cblas_offset(leny, c.incy, i));
    const T got = y.get(at), old = y.saved(at);
    if (lenx == 0 && !dgemv) {
      // sgemv leaves y alone when x is empty, dgemv scales it by beta.
      EXPECT_TRUE(qmtest::same_bits(got, old)) << "i=" << i;
      continue;
    }
    if (c.alpha == 0 && c.beta == 1) {
      EXPECT_TRUE(qmtest::same_bits(got, old)) << "i=" << i;
      continue;
    }
    long double want = c.beta == 0 ? 0.0L : static_cast<long double>(c.beta) * old;
    long double mag = c.beta == 0 ? 0.0L : std::fabs(static_cast<long double>(c.beta) * old);
    long double dot = 0, dmag = 0;
    for (long k = 0; k < lenx; ++k) {
      // op(A)(i,k) in the caller's order.
      const long r = plain ? i : k, q = plain ? k : i;  // row and column of A as the caller sees it
      const long off = c.order == CblasColMajor ? r + q * lda : q + r * lda;
      const long double p = static_cast<long double>(a.get(static_cast<std::size_t>(off))) *
                            x.get(static_cast<std::size_t>(qmtest::cblas_offset(lenx, c.incx, k)));
      dot += p;
      dmag += std::fabs(p);
    }
    want += static_cast<long double>(c.alpha) * dot;
    mag += std::fabs(static_cast<long double>(c.alpha)) * dmag;
    ASSERT_FALSE(std::isnan(got)) << "i=" << i;
    EXPECT_TRUE(qmtest::close(got, lcplx(want), mag, lenx + 2))
        << "i=" << i << " got " << got << " want " << static_cast<double>(want);
  }
}

std::vector<GemvCase> main_table() {
  std::vector<GemvCase> v;
  const int shapes[][2] = {{0, 3}, {3, 0}, {0, 0}, {1, 1}, {1, 7}, {7, 1},  {5, 3},  {3, 5},
                           {13, 7}, {4, 10}, {40, 10}, {39, 10}, {9, 33}, {70, 33}, {33, 70}};
  const int strides[][2] = {{1, 1}, {-1, 1}, {3, -3}, {-3, 2}, {1, -1}};
  const double scalars[][2] = {{1, 0}, {2.5, 0}, {1, 1}, {0, 1}, {0, 0}, {-1.5, 0.5}, {1, -2}, {3, 1}};
  for (int order : {CblasRowMajor, CblasColMajor})
    for (int trans : {CblasNoTrans, CblasTrans, CblasConjTrans})
      for (auto &s : shapes)
        for (auto &st : strides)
          for (auto &sc : scalars) v.push_back({order, trans, s[0], s[1], st[0], st[1], sc[0], sc[1]});
  // INT_MIN is a legal stride where the vector has at most one element;
  // alpha 0 with beta 2 takes the scaling path of y.
  const int wide[][2] = {{INT_MIN, 1}, {1, INT_MIN}, {INT_MIN, INT_MIN}};
  const double wide_scalars[][2] = {{0, 2}, {2.5, 0}, {-1.5, 0.5}, {0, 0}};
  for (int order : {CblasRowMajor, CblasColMajor})
    for (int trans : {CblasNoTrans, CblasTrans})
      for (auto &s : shapes) {
        const int leny = trans == CblasNoTrans ? s[0] : s[1], lenx = trans == CblasNoTrans ? s[1] : s[0];
        for (auto &st : wide)
          if ((st[0] != INT_MIN || lenx <= 1) && (st[1] != INT_MIN || leny <= 1))
            for (auto &sc : wide_scalars)
              v.push_back({order, trans, s[0], s[1], st[0], st[1], sc[0], sc[1]});
      }
  return v;
}

template <class T>
void run_table(const std::vector<GemvCase> &table, bool nan_y = false) {
  for (const GemvCase &c : table) {
    SCOPED_TRACE(testing::Message() << "order " << c.order << " trans " << c.trans << " m " << c.m
                                    << " n " << c.n << " inc " << c.incx << "," << c.incy
                                    << " alpha " << c.alpha << " beta " << c.beta << " lda+"
                                    << c.lda_extra << " shift " << c.shift << "," << c.xshift);
    check<T>(c, nan_y);
    if (testing::Test::HasFatalFailure()) return;
  }
}

TEST(Gemv, SingleAgainstOracle) { run_table<float>(main_table()); }
TEST(Gemv, DoubleAgainstOracle) { run_table<double>(main_table()); }

// Odd and even lda, A and y at every element shift within 16 bytes: the
// aligned and unaligned kernel variants give the same results.
std::vector<GemvCase> alignment_table(std::size_t elt) {
  std::vector<GemvCase> v;
  // 8 x 40 and 16 x 70 stage x on the transposed path with lda a multiple
  // of 32 bytes, where the x block is placed by the columns' offset.
  const int shapes[][2] = {{37, 21}, {64, 64}, {17, 128}, {128, 17}, {8, 40}, {16, 70}};
  for (int order : {CblasRowMajor, CblasColMajor})
    for (int trans : {CblasNoTrans, CblasTrans})
      for (auto &s : shapes)
        for (int extra : {0, 1, 2, 3})
          for (std::size_t shift = 0; shift < 16; shift += elt)
            v.push_back({order, trans, s[0], s[1], 1, 1, 2.0, 0.5, extra, shift});
  return v;
}

TEST(Gemv, SingleAlignmentAndLdaParity) { run_table<float>(alignment_table(4)); }
TEST(Gemv, DoubleAlignmentAndLdaParity) { run_table<double>(alignment_table(8)); }

// Doubles at a 4-byte boundary (4 mod 8) in A, x and y, on every path of
// both orders: accepted as Level 1 accepts them, with the same results.
std::vector<GemvCase> four_byte_table() {
  std::vector<GemvCase> v;
  const int shapes[][2] = {{1, 1}, {9, 5}, {37, 21}, {5, 40}, {40, 60}};
  const int strides[][2] = {{1, 1}, {2, 1}, {1, 3}, {-3, -2}};
  for (int order : {CblasRowMajor, CblasColMajor})
    for (int trans : {CblasNoTrans, CblasTrans})
      for (auto &s : shapes)
        for (auto &st : strides)
          for (double beta : {0.0, 1.0, 0.5})
            for (std::size_t shift : {4, 12})
              for (std::size_t xshift : {0, 4})
                v.push_back({order, trans, s[0], s[1], st[0], st[1], 1.5, beta, 1, shift, xshift});
  return v;
}

TEST(Gemv, DoubleElementsAtFourByteBoundaries) { run_table<double>(four_byte_table()); }

// beta = 0 never reads y: a NaN there does not survive, on every path.
std::vector<GemvCase> beta_zero_table() {
  std::vector<GemvCase> v;
  const int shapes[][2] = {{5, 3}, {3, 5}, {40, 10}, {13, 7}, {2, 1}, {1, 2}, {100, 40}};
  for (int order : {CblasRowMajor, CblasColMajor})
    for (int trans : {CblasNoTrans, CblasTrans})
      for (auto &s : shapes)
        for (double alpha : {1.0, 2.0, 0.0})
          for (int inc : {1, 2}) v.push_back({order, trans, s[0], s[1], inc, inc, alpha, 0.0});
  return v;
}

TEST(Gemv, SingleBetaZeroIgnoresNaN) { run_table<float>(beta_zero_table(), true); }
TEST(Gemv, DoubleBetaZeroIgnoresNaN) { run_table<double>(beta_zero_table(), true); }

// Block edges of the single-precision driver (2416 rows of y on the plain
// path, 800 rows of the stored A on the transposed one) and its staging
// switches (M >= N, floor(M/4) >= N).
TEST(Gemv, SingleDriverBlockEdges) {
  std::vector<GemvCase> v;
  for (int m : {2415, 2416, 2417})
    for (double alpha : {1.0, 2.0}) {
      v.push_back({CblasColMajor, CblasNoTrans, m, 3, 1, 1, alpha, 0.5});
      v.push_back({CblasColMajor, CblasNoTrans, m, 2, 2, -1, alpha, 0.0});
    }
  for (int n : {799, 800, 801, 1601})
    for (double alpha : {1.0, 3.0}) {
      v.push_back({CblasColMajor, CblasTrans, n, 5, 1, 1, alpha, 0.5});
      v.push_back({CblasRowMajor, CblasNoTrans, 5, n, -2, 1, alpha, 1.0});
      v.push_back({CblasColMajor, CblasTrans, n, 3, 1, 3, alpha, 0.0});
    }
  for (int m : {39, 40, 41}) v.push_back({CblasColMajor, CblasTrans, 10, m, 1, 1, 3.0, 1.0});
  for (int n : {4, 5, 6}) v.push_back({CblasColMajor, CblasNoTrans, 5, n, 1, 1, 2.0, 1.0});
  run_table<float>(v);
}

// alpha = 0 reads neither A nor x: NaN there does not reach y.
template <class T>
void alpha_zero_poison() {
  for (int order : {CblasRowMajor, CblasColMajor})
    for (int trans : {CblasNoTrans, CblasTrans})
      for (double beta : {0.0, 1.0, 2.0}) {
        const T nan = std::numeric_limits<T>::quiet_NaN();
        std::vector<T> a(12, nan), x(4, nan), y = {T(1), T(-2), T(3), T(4)};
        GemvCase c{order, trans, 4, 3, 1, 1, 0.0, beta};
        if (trans == CblasTrans) c.m = 3, c.n = 4;
        gemv<T>(c, a.data(), order == CblasColMajor ? c.m : c.n, x.data(), y.data());
        const double y0[] = {1, -2, 3, 4};
        for (int i = 0; i < 4; ++i)  // beta 0 stores +0
          EXPECT_TRUE(qmtest::same_bits(y[i], beta == 0 ? T(0) : T(beta * y0[i]))) << i;
      }
}
TEST(Gemv, AlphaZeroReadsNeitherAnorX) {
  alpha_zero_poison<float>();
  alpha_zero_poison<double>();
}

}  // namespace
