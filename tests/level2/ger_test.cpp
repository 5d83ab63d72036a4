// cblas_sger and cblas_dger against a long-double oracle: both orders,
// empty and single-element shapes, strides of both signs, alpha 0 and 1,
// element shifts and lda parity, guard zones (lda padding included).
// Sizes stay below the split threshold.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <vector>

#include <quelmor/quelmor.h>

#include "support/guarded.h"
#include "support/reference.h"

namespace {

using qmtest::Guarded;

struct GerCase {
  int order, m, n, incx, incy;
  double alpha;
  int lda_extra = 0;
  std::size_t shift = 0;   // bytes past a 64-byte boundary for A and x
  std::size_t yshift = 0;  // and for y
};

template <class T>
void ger(const GerCase &c, const T *x, const T *y, T *a, int lda) {
  if constexpr (std::is_same_v<T, float>)
    cblas_sger(CBLAS_ORDER(c.order), c.m, c.n, float(c.alpha), x, c.incx, y, c.incy, a, lda);
  else
    cblas_dger(CBLAS_ORDER(c.order), c.m, c.n, c.alpha, x, c.incx, y, c.incy, a, lda);
}

template <class T>
void check(const GerCase &c) {
  const bool col = c.order == CblasColMajor;
  const long rows = col ? c.m : c.n, cols = col ? c.n : c.m;  // stored column-major view
  const int lda = static_cast<int>(std::max<long>(rows, 1) + c.lda_extra);
  Guarded<T> a(static_cast<std::size_t>(lda) * std::max<long>(cols, 1), c.shift);
  Guarded<T> x(qmtest::strided_span(c.m, c.incx), c.shift);
  Guarded<T> y(qmtest::strided_span(c.n, c.incy), c.yshift);
  auto av = qmtest::random_vector<T>(a.size(), 21), xv = qmtest::random_vector<T>(x.size(), 22),
       yv = qmtest::random_vector<T>(y.size(), 23);
  for (std::size_t i = 0; i < a.size(); ++i) a.set(i, av[i]);
  for (std::size_t i = 0; i < x.size(); ++i) x.set(i, xv[i]);
  for (std::size_t i = 0; i < y.size(); ++i) y.set(i, yv[i]);
  a.snapshot(), x.snapshot(), y.snapshot();

  ger<T>(c, x.data(), y.data(), a.data(), lda);

  EXPECT_TRUE(x.changed().empty() && y.changed().empty());
  std::set<std::size_t> inside;
  const bool untouched = c.m == 0 || c.n == 0 || c.alpha == 0;
  for (long i = 0; i < c.m; ++i)
    for (long j = 0; j < c.n; ++j) {
      const auto off = static_cast<std::size_t>(col ? i + j * lda : j + i * lda);
      inside.insert(off);
      const T got = a.get(off), old = a.saved(off);
      if (untouched) continue;
      const long double p =
          static_cast<long double>(c.alpha) *
          x.get(static_cast<std::size_t>(qmtest::cblas_offset(c.m, c.incx, i))) *
          y.get(static_cast<std::size_t>(qmtest::cblas_offset(c.n, c.incy, j)));
      EXPECT_TRUE(qmtest::close(got, qmtest::lcplx(old + p), std::fabs(p) + std::fabs(old), 3))
          << "i=" << i << " j=" << j;
    }
  if (untouched) EXPECT_TRUE(a.changed().empty() && a.guards_intact());
  else EXPECT_TRUE(a.only_changed(inside));
}

template <class T>
void run_table(const std::vector<GerCase> &table) {
  for (const GerCase &c : table) {
    SCOPED_TRACE(testing::Message() << "order " << c.order << " m " << c.m << " n " << c.n
                                    << " inc " << c.incx << "," << c.incy << " alpha " << c.alpha
                                    << " lda+" << c.lda_extra << " shift " << c.shift);
    check<T>(c);
  }
}

std::vector<GerCase> main_table() {
  std::vector<GerCase> v;
  // 8/9 rows: the unrolled and the axpy kernels; 100 x 5 and 100 x 6 the
  // single-precision staging switch floor(M/16) > N; 8+ columns the fast
  // double path.
  const int shapes[][2] = {{0, 3}, {3, 0}, {1, 1}, {1, 9}, {9, 1}, {8, 5}, {9, 5},
                           {100, 5}, {100, 6}, {37, 30}, {30, 37}, {7, 8}, {8, 7}};
  const int strides[][2] = {{1, 1}, {-1, 1}, {2, -3}, {1, -1}, {-2, 2}};
  for (int order : {CblasRowMajor, CblasColMajor})
    for (auto &s : shapes)
      for (auto &st : strides)
        for (double alpha : {1.0, 2.0, 0.0, -0.5}) v.push_back({order, s[0], s[1], st[0], st[1], alpha});
  // INT_MIN is a legal stride where the vector has at most one element.
  const int wide[][2] = {{INT_MIN, 1}, {1, INT_MIN}, {INT_MIN, INT_MIN}};
  for (int order : {CblasRowMajor, CblasColMajor})
    for (auto &s : shapes)
      for (auto &st : wide)
        if ((st[0] != INT_MIN || s[0] <= 1) && (st[1] != INT_MIN || s[1] <= 1))
          v.push_back({order, s[0], s[1], st[0], st[1], 2.0});
  return v;
}

TEST(Ger, SingleAgainstOracle) { run_table<float>(main_table()); }
TEST(Ger, DoubleAgainstOracle) { run_table<double>(main_table()); }

std::vector<GerCase> alignment_table(std::size_t elt) {
  std::vector<GerCase> v;
  const int shapes[][2] = {{21, 37}, {64, 64}, {9, 200}, {200, 9}};
  for (int order : {CblasRowMajor, CblasColMajor})
    for (auto &s : shapes)
      for (int extra : {0, 1, 2, 3})
        for (std::size_t shift = 0; shift < 32; shift += elt)
          v.push_back({order, s[0], s[1], 1, 1, 1.5, extra, shift});
  return v;
}

TEST(Ger, SingleAlignmentAndLdaParity) { run_table<float>(alignment_table(4)); }
TEST(Ger, DoubleAlignmentAndLdaParity) { run_table<double>(alignment_table(8)); }

// Doubles at a 4-byte boundary (4 mod 8) in A, x and y: the general path
// chosen for a misaligned A or y, and the tile path with a misaligned x.
TEST(Ger, DoubleElementsAtFourByteBoundaries) {
  std::vector<GerCase> v;
  const int shapes[][2] = {{1, 1}, {9, 5}, {21, 37}, {64, 70}};
  const int strides[][2] = {{1, 1}, {2, 1}, {1, -3}};
  for (int order : {CblasRowMajor, CblasColMajor})
    for (auto &s : shapes)
      for (auto &st : strides)
        for (std::size_t shift : {0, 4, 12})
          for (std::size_t yshift : {0, 4})
            v.push_back({order, s[0], s[1], st[0], st[1], 1.5, 1, shift, yshift});
  run_table<double>(v);
}

// More rows than one chunk of x (2368) in single precision.
TEST(Ger, SingleChunks) {
  std::vector<GerCase> v;
  for (int m : {2368, 2369, 5000})
    for (double alpha : {1.0, 2.0})
      for (int incx : {1, -1}) v.push_back({CblasColMajor, m, 3, incx, 1, alpha, 0, 8});
  run_table<float>(v);
}

}  // namespace
