// cblas_sgbmv and cblas_dgbmv against the long-double oracle: both orders,
// every TransA, empty and lopsided shapes, band widths from 0 past the
// matrix, strides of both signs (INT_MIN for one element), the scalar
// classes; slots outside the band hold NaN and are never read; beta = 0
// ignores NaN in y; an empty x leaves y alone.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "real_storage.h"
#include "support/vector_sets.h"

namespace {

using namespace qml2;

// Compares banded products with two kinds of reference. The sweep goes through check, which fills
// band storage and a dense long-double copy side by side, makes the call and accepts each element
// of y within a rounding bound. The scalar model instead repeats the arithmetic in the element
// type itself and demands identical bits, so there the order of operations matters as well as the
// value. Both reach the library through call, which picks the routine by element type.
struct GbCase {
  int order, trans, m, n, kl, ku, incx, incy;
  double alpha, beta;
  // Meant for beta 0, where the oracle drops the old y; with another beta the expected value would
  // itself be NaN.
  bool nan_y = false;
};

// The scalars used in these tests are exact in float, so narrowing them here leaves the oracle
// working with the same values.
template <class T> void call(const GbCase &c, const T *a, int lda, const T *x, T *y) {
  const auto o = CBLAS_ORDER(c.order);
  const auto t = CBLAS_TRANSPOSE(c.trans);
  if constexpr (std::is_same_v<T, float>)
    cblas_sgbmv(o, t, c.m, c.n, c.kl, c.ku, float(c.alpha), a, lda, x, c.incx, float(c.beta), y, c.incy);
  else
    cblas_dgbmv(o, t, c.m, c.n, c.kl, c.ku, c.alpha, a, lda, x, c.incx, c.beta, y, c.incy);
}

template <class T> void check(const GbCase &c) {
  SCOPED_TRACE(testing::Message() << "order " << c.order << " trans " << c.trans << " m " << c.m << " n "
                                  << c.n << " kl " << c.kl << " ku " << c.ku << " inc " << c.incx << ","
                                  << c.incy << " alpha " << c.alpha << " beta " << c.beta);
  // The stored matrix S, column-major: A itself, or A' for row-major order.
  const bool col = c.order == CblasColMajor;
  // Row-major A is column-major A', so the sides swap and sub-diagonals become super-diagonals. A
  // 5 by 3 matrix with kl 2 and ku 3 is stored as 3 by 5 with kl 3 and ku 2.
  const int rows = col ? c.m : c.n, cols = col ? c.n : c.m;
  // One more than the band needs, which leaves a NaN slot at the end of each column.
  const int kl = col ? c.kl : c.ku, ku = col ? c.ku : c.kl, lda = c.kl + c.ku + 2;
  qmtest::Guarded<T> a(static_cast<std::size_t>(lda) * std::max(cols, 1));
  for (std::size_t i = 0; i < a.size(); ++i) a.set(i, std::numeric_limits<T>::quiet_NaN());
  // Zero outside the band, so the oracle can sum over whole rows or columns.
  std::vector<ld> s(static_cast<std::size_t>(rows) * cols, 0);
  auto rnd = random_values(41);
  for (int j = 0; j < cols; ++j)
    for (int i = std::max(0, j - ku); i <= std::min(rows - 1, j + kl); ++i) {
      const T v = T(rnd(i, j));
      // The diagonal sits in slot ku of its column. With ku 1, kl 2 and lda 5, element (3,2) goes
      // to slot 1+3-2 = 2 of column 2, index 12.
      a.set(static_cast<std::size_t>(ku + i - j) + static_cast<std::size_t>(j) * lda, v);
      s[i + static_cast<std::size_t>(j) * rows] = v;
    }
  a.snapshot();
  auto A = [&](int i, int j) { return col ? s[i + std::size_t(j) * rows] : s[j + std::size_t(i) * rows]; };
  const bool plain = c.trans == CblasNoTrans;
  const int leny = plain ? c.m : c.n, lenx = plain ? c.n : c.m;
  Vec<T> x(lenx, c.incx, 42), y(leny, c.incy, 43);
  if (c.nan_y) {
    for (int i = 0; i < leny; ++i) y.set(i, std::numeric_limits<T>::quiet_NaN());
    // The saved values must be the NaNs: when x is empty, y is compared bit for bit with them.
    y.g.snapshot();
  }
  call<T>(c, a.data(), lda, x.p(), y.p());
  EXPECT_TRUE(a.changed().empty() && a.guards_intact());
  EXPECT_TRUE(x.g.changed().empty());
  EXPECT_TRUE(y.only_elements_changed());
  for (int i = 0; i < leny; ++i) {
    const T got = y.get(i), old = y.saved(i);
    if (lenx == 0 || (c.alpha == 0 && c.beta == 1)) {
      EXPECT_TRUE(qmtest::same_bits(got, old)) << "i=" << i;
      continue;
    }
    // mag sums absolute values, so the error bound keeps its scale when the terms of want cancel.
    ld want = c.beta == 0 ? 0 : ld(c.beta) * old, mag = std::fabs(want);
    if (c.alpha != 0)
      for (int j = 0; j < lenx; ++j) {
        const ld p = ld(c.alpha) * (plain ? A(i, j) : A(j, i)) * x.saved(j);
        want += p, mag += std::fabs(p);
      }
    EXPECT_TRUE(near(got, want, mag, lenx + 3)) << "i=" << i << " got " << got << " want " << (double)want;
    if (testing::Test::HasFailure()) return;
  }
}

template <class T> void sweep() {
  const int shapes[][2] = {{0, 3}, {3, 0}, {1, 1}, {5, 3}, {3, 5}, {10, 10}, {20, 7}, {7, 20}, {40, 40}, {70, 45}};
  const int strides[][2] = {{1, 1}, {-1, -1}, {-3, 3}, {-2, 3}, {3, -1}, {INT_MIN, 1}, {1, INT_MIN}};
  const double scalars[][2] = {{1, 0}, {2, 1}, {0, 1}, {0, 0}, {-1, 0.5}, {1, 1}};
  for (auto &sh : shapes) {
    const int m = sh[0], n = sh[1];
    // The last pair is wider than the matrix on both sides, so whole diagonals of the storage stay
    // NaN.
    const int bands[][2] = {{0, 0}, {1, 0}, {0, 1}, {2, 3}, {5, 1}, {m + 2, n + 2}};
    for (auto &b : bands)
      for (int order : {CblasColMajor, CblasRowMajor})
        for (int trans : {CblasNoTrans, CblasTrans, CblasConjTrans}) {
          const int leny = trans == CblasNoTrans ? m : n, lenx = trans == CblasNoTrans ? n : m;
          for (auto &st : strides) {
            // INT_MIN is kept only for vectors of at most one element, which need no step. For 0
            // by 3 without transpose, x has 3 elements and skips it while the empty y takes it.
            if ((st[0] == INT_MIN && lenx > 1) || (st[1] == INT_MIN && leny > 1)) continue;
            for (auto &sc : scalars) check<T>({order, trans, m, n, b[0], b[1], st[0], st[1], sc[0], sc[1]});
          }
          check<T>({order, trans, m, n, b[0], b[1], 1, 2, 1.5, 0.0, true});
          // Ends the sweep at the first failing combination, to keep the log short.
          if (testing::Test::HasFailure()) return;
        }
  }
}
// The loops' order of operations, as a scalar model: the column sweep
// y[i] := a(i,j)*(x[j]*alpha) + y[i] after the beta step, and per element of
// y a dot product in increasing row order finished as s*alpha + beta*y.
template <class T> void follows_model() {
  const qmtest::BaselineVectors pinned;
  const int shapes[][4] = {{40, 40, 2, 3}, {33, 50, 0, 7}, {50, 33, 9, 0}, {64, 64, 5, 5}, {7, 9, 20, 20}};
  for (auto &sh : shapes)
    for (int trans : {CblasNoTrans, CblasTrans})
      for (double beta : {0.0, 1.0, 0.5}) {
        const int m = sh[0], n = sh[1], kl = sh[2], ku = sh[3], lda = kl + ku + 1;
        // Slots outside the band are random too, but the model does not read them.
        const auto a = qmtest::random_vector<T>(std::size_t(lda) * n, 51);
        const bool plain = trans == CblasNoTrans;
        const int leny = plain ? m : n, lenx = plain ? n : m;
        const auto x = qmtest::random_vector<T>(lenx, 52);
        auto y = qmtest::random_vector<T>(leny, 53), want = y;
        const T alpha = T(1.25), b = T(beta);
        auto A = [&](int i, int j) { return a[std::size_t(ku + i - j) + std::size_t(j) * lda]; };
        if (plain) {
          for (auto &v : want) v = b == T(0) ? T(0) : b == T(1) ? v : v * b;
          for (int j = 0; j < n; ++j) {
            // Scaling x[j] first is part of the model: a*(x*alpha) and (a*x)*alpha can round
            // differently.
            const T t = x[j] * alpha;
            for (int i = std::max(0, j - ku); i <= std::min(m - 1, j + kl); ++i) want[i] = A(i, j) * t + want[i];
          }
        } else {
          for (int j = 0; j < n; ++j) {
            T s = 0;
            // The range can be empty: with m 33, ku 7 and column 40 it would start at 33, past the
            // last row 32, so s stays 0 and only the beta term remains.
            for (int i = std::max(0, j - ku); i <= std::min(m - 1, j + kl); ++i) s = s + A(i, j) * x[i];
            want[j] = s * alpha + (b == T(0) ? T(0) : b == T(1) ? want[j] : want[j] * b);
          }
        }
        call<T>({CblasColMajor, trans, m, n, kl, ku, 1, 1, 1.25, beta}, a.data(), lda, x.data(), y.data());
        for (int i = 0; i < leny; ++i) ASSERT_TRUE(qmtest::same_bits(y[i], want[i])) << m << "x" << n << " i=" << i;
      }
}
// A failed assertion leaves only the current follows_model, so the double run still takes place
// after a float mismatch.
TEST(Gbmv, FollowsTheScalarModel) {
  follows_model<float>();
  follows_model<double>();
}

TEST(Gbmv, SingleAgainstOracle) { sweep<float>(); }
TEST(Gbmv, DoubleAgainstOracle) { sweep<double>(); }

}  // namespace
