// The strip rule, the drivers' quick returns, workspace failures, and the
// sixteen cases on random data (residual of the solve, the multiply against
// the oracle, and multiply-then-solve giving B back).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "level3/tri/strip.h"
#include "level3/tri/trsm_mt.h"
#include "support/alloc_fail.h"
#include "support/recorder.h"
#include "tri_util.h"

namespace {

using namespace qmtest;
using qm::tri::MT_stripSplit;

std::vector<int> widths(int D, int T) {
  const auto sp = MT_stripSplit(D, T);
  std::vector<int> w;
  for (int k = 0; k < sp.p; ++k) w.push_back(qm::tri::strip_at(D, sp.w, k).width);
  return w;
}

TEST(StripSplit, Examples) {
  EXPECT_EQ(widths(100, 8), (std::vector<int>{32, 32, 32, 4}));
  EXPECT_EQ(widths(1000, 8), std::vector<int>(8, 125));
  EXPECT_EQ(widths(101, 3), (std::vector<int>{34, 34, 33}));
  EXPECT_EQ(widths(65, 2), (std::vector<int>{33, 32}));
  EXPECT_EQ(widths(97, 3), (std::vector<int>{33, 33, 31}));
  std::vector<int> w200(6, 32);
  w200.push_back(8);
  EXPECT_EQ(widths(200, 64), w200);
  std::vector<int> w1281(38, 33);
  w1281.push_back(27);
  EXPECT_EQ(widths(1281, 40), w1281);
  EXPECT_EQ(widths(1, 8), std::vector<int>{1});
}

TEST(StripSplit, ThreadCountBelowOneGivesOneStrip) {
  for (int t : {0, -1, -1000}) {
    EXPECT_EQ(widths(1000, t), std::vector<int>{1000});
    EXPECT_EQ(widths(20, t), std::vector<int>{20});
  }
}

TEST(StripSplit, CoversEveryIndexOnce) {
  for (int D : {1, 31, 32, 33, 64, 65, 1000, 4097})
    for (int T : {1, 2, 3, 7, 8, 15, 34, 40, 64, 256}) {
      const auto w = widths(D, T);
      int sum = 0;
      for (std::size_t k = 0; k < w.size(); ++k) {
        EXPECT_GE(w[k], 1);
        if (k + 1 < w.size()) EXPECT_EQ(w[k], w[0]);
        sum += w[k];
      }
      EXPECT_EQ(sum, D) << D << " " << T;
      EXPECT_LE(static_cast<int>(w.size()), std::max(T, (D + 31) / 32));
    }
}

// The drivers' strips: the rule's width rounded up to whole fours, never
// more strips than the rule gives, every index once, and no strip but the
// last of a width the rule's strips would not have had.
TEST(StripSplit, DriversRoundWidthsToFours) {
  auto layout = [](int D, int T) {
    const auto sp = qm::tri::strip_layout(D, T);
    std::vector<int> w;
    for (int k = 0; k < sp.p; ++k) w.push_back(qm::tri::strip_at(D, sp.w, k).width);
    return w;
  };
  EXPECT_EQ(layout(230, 2), (std::vector<int>{116, 114}));
  EXPECT_EQ(layout(230, 3), (std::vector<int>{80, 80, 70}));
  EXPECT_EQ(layout(100, 8), (std::vector<int>{32, 32, 32, 4}));
  std::vector<int> w1000(7, 128);
  w1000.push_back(104);
  EXPECT_EQ(layout(1000, 8), w1000);
  EXPECT_EQ(layout(1024, 8), std::vector<int>(8, 128));
  EXPECT_EQ(layout(1000, 1), std::vector<int>{1000});
  for (int D : {1, 31, 33, 65, 230, 1000, 1281, 4097})
    for (int T : {1, 2, 3, 7, 15, 40, 256}) {
      const auto w = layout(D, T);
      EXPECT_LE(w.size(), widths(D, T).size());
      int sum = 0;
      for (std::size_t k = 0; k < w.size(); ++k) {
        if (k + 1 < w.size()) EXPECT_EQ(w[k] % 4, 0) << D << " " << T;
        sum += w[k];
      }
      EXPECT_EQ(sum, D);
    }
}

// Alpha 0 (and -0.0) zeroes B without reading A; empty B is not touched.
TEST(TriDrivers, ZeroAlphaAndEmpty) {
  for (double alpha : {0.0, -0.0})
    for (int side : {CblasLeft, CblasRight}) {
      TMat<double> B(70, 9, 71);
      fill_matrix(B, 3, false);
      B.set(0, 0, std::numeric_limits<double>::quiet_NaN());
      B.buf.snapshot();
      dtrsmMT(CBLAS_SIDE(side), CblasUpper, CblasNoTrans, CblasNonUnit, 70, 9, alpha, nullptr, 70,
              B.data(), B.ld, 4);
      for (int j = 0; j < 9; ++j)
        for (int i = 0; i < 70; ++i) ASSERT_EQ(B.get(i, j), 0.0);
      EXPECT_TRUE(B.buf.only_changed(B.block()));
      TMat<float> Bf(5, 80, 5);
      fill_matrix(Bf, 4, false);
      cblas_strmm(CblasColMajor, CBLAS_SIDE(side), CblasLower, CblasTrans, CblasUnit, 5, 80,
                  float(alpha), nullptr, 80, Bf.data(), 5);
      for (int j = 0; j < 80; ++j)
        for (int i = 0; i < 5; ++i) ASSERT_EQ(Bf.get(i, j), 0.0f);
    }
  TMat<double> B(4, 4, 4);
  fill_matrix(B, 5, false);
  for (int m : {0, -1})
    for (int n : {0, 3}) {
      dtrsmMT(CblasLeft, CblasUpper, CblasNoTrans, CblasNonUnit, m, n, 1.0, nullptr, 1, B.data(), 4, 2);
      dtrsmMT(CblasLeft, CblasUpper, CblasNoTrans, CblasNonUnit, n, m, 1.0, nullptr, 1, B.data(), 4, 2);
      qm::tri::trmm_mt<double>(CblasRight, CblasUpper, CblasNoTrans, CblasNonUnit, n, m, 0.0,
                               nullptr, 1, B.data(), 4, 2);
    }
  cblas_dtrsm(CblasColMajor, CblasLeft, CblasUpper, CblasNoTrans, CblasNonUnit, 0, 5, 0.0, nullptr,
              1, B.data(), 1);
  EXPECT_TRUE(B.buf.only_changed({}));
}

// A NaN alpha is not zero: it takes the normal path and reaches B.
TEST(TriDrivers, NanAlphaTakesTheNormalPath) {
  const TriCase c{CblasLeft, CblasLower, CblasNoTrans, CblasNonUnit};
  TMat<double> A(3, 3, 3);
  fill_triangle(A, c, 7, true);
  TMat<double> B(3, 2, 3);
  fill_matrix(B, 8, true);
  cblas_dtrsm(CblasColMajor, CblasLeft, CblasLower, CblasNoTrans, CblasNonUnit, 3, 2,
              std::numeric_limits<double>::quiet_NaN(), A.data(), 3, B.data(), 3);
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(std::isnan(B.get(i, j)));
}

// Without workspace a strip is done by the block routine (and a copying
// block routine reads A in place): same exact result, no report.
template <class T>
void no_workspace(bool solve, const TriCase &c, int m, int n) {
  const int k = c.left() ? m : n;
  TMat<T> A(k, k, k);
  fill_triangle(A, c, 11, true);
  TMat<T> X(m, n, m);
  fill_matrix(X, 12, true);
  TMat<T> B(m, n, m);
  const auto prod = tri_product(A, c, X, 1.0L);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < m; ++i)
      B.set(i, j, solve ? T(prod[i + static_cast<std::size_t>(j) * m]) : X.get(i, j));
  ErrorRecorder rec;
  {
    FailAllocations fail;
    const auto s = CBLAS_SIDE(c.side);
    const auto u = CBLAS_UPLO(c.uplo);
    const auto t = CBLAS_TRANSPOSE(c.trans);
    const auto d = CBLAS_DIAG(c.diag);
    if (solve)
      qm::tri::trsm_mt<T>(s, u, t, d, m, n, T(1), A.data(), k, B.data(), m, 3);
    else
      qm::tri::trmm_mt<T>(s, u, t, d, m, n, T(1), A.data(), k, B.data(), m, 3);
  }
  EXPECT_TRUE(rec.calls().empty());
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < m; ++i) {
      const T want = solve ? X.get(i, j) : T(prod[i + static_cast<std::size_t>(j) * m]);
      ASSERT_EQ(B.get(i, j), want) << c.name() << " " << i << "," << j;
    }
}

TEST(TriDrivers, WorkspaceFailureFallsBack) {
  for (const TriCase &c : all_cases()) {
    // One diagonal block (no GEMM update needed), the strip path taken.
    no_workspace<double>(true, c, c.left() ? 32 : 100, c.left() ? 200 : 32);
    no_workspace<float>(true, c, c.left() ? 20 : 90, c.left() ? 90 : 20);
    no_workspace<double>(false, c, c.left() ? 16 : 100, c.left() ? 100 : 16);
    no_workspace<float>(false, c, c.left() ? 13 : 70, c.left() ? 70 : 13);
  }
}

// Random data: a well-conditioned A (diagonal near 2, small off-diagonal).
template <class T>
void random_case(const TriCase &c, int m, int n, T alpha) {
  const int k = c.left() ? m : n;
  TMat<T> A(k, k, k + 1);
  fill_triangle(A, c, 21 + m, false);
  TMat<T> B0(m, n, m);
  fill_matrix(B0, 22 + n, false);
  const long double eps = std::numeric_limits<T>::epsilon();
  const long double tol = 64 * eps * (k + 4);
  auto run = [&](bool solve, TMat<T> &B) {
    const auto s = CBLAS_SIDE(c.side);
    const auto u = CBLAS_UPLO(c.uplo);
    const auto t = CBLAS_TRANSPOSE(c.trans);
    const auto d = CBLAS_DIAG(c.diag);
    if constexpr (sizeof(T) == 8) {
      if (solve) cblas_dtrsm(CblasColMajor, s, u, t, d, m, n, alpha, A.data(), A.ld, B.data(), B.ld);
      else cblas_dtrmm(CblasColMajor, s, u, t, d, m, n, alpha, A.data(), A.ld, B.data(), B.ld);
    } else {
      if (solve) cblas_strsm(CblasColMajor, s, u, t, d, m, n, alpha, A.data(), A.ld, B.data(), B.ld);
      else cblas_strmm(CblasColMajor, s, u, t, d, m, n, alpha, A.data(), A.ld, B.data(), B.ld);
    }
  };
  TMat<T> B(m, n, m);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < m; ++i) B.set(i, j, B0.get(i, j));
  // Multiply against the oracle.
  run(false, B);
  const auto want = tri_product(A, c, B0, alpha);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < m; ++i)
      ASSERT_NEAR(B.get(i, j), want[i + static_cast<std::size_t>(j) * m], tol * 3)
          << c.name() << " trmm " << m << "x" << n << " at " << i << "," << j;
  // Solve it back with 1/alpha: the round trip gives B0.
  alpha = T(1) / alpha;
  run(true, B);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < m; ++i) ASSERT_NEAR(B.get(i, j), B0.get(i, j), tol * 3);
  // And the residual of a plain solve.
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < m; ++i) B.set(i, j, B0.get(i, j));
  run(true, B);
  const auto back = tri_product(A, c, B, 1.0L / alpha);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < m; ++i)
      ASSERT_NEAR(back[i + static_cast<std::size_t>(j) * m], B0.get(i, j), tol * 3)
          << c.name() << " trsm residual " << m << "x" << n;
}

TEST(TriRandom, AllCasesBothPrecisions) {
  const int shapes[][2] = {{1, 1}, {7, 5}, {65, 3}, {3, 65}, {129, 70}, {70, 129}, {301, 66}, {66, 257}};
  for (const TriCase &c : all_cases())
    for (const auto &s : shapes) {
      random_case<double>(c, s[0], s[1], 0.5);
      random_case<float>(c, s[0], s[1], 2.0f);
    }
}

// A value outside an option's enumeration (a direct caller of the
// drivers) is read one way on every path, the serial case routine and the
// strips with their block routines: only CblasUpper is upper, only
// CblasUnit is unit. Both triangles and the diagonal are finite, so the
// reading shows in the bits. Thread counts outside 1 .. 256 work as the
// nearest end of that range.
template <class T>
void readings(bool solve, int side, int m, int n) {
  const int k = side == CblasLeft ? m : n;
  TMat<T> A(k, k, k);
  fill_matrix(A, 41, false);
  for (int j = 0; j < k; ++j)
    for (int i = 0; i < k; ++i) A.set(i, j, i == j ? T(2) : A.get(i, j) / T(k));
  auto run = [&](int uplo, int diag, int threads) {
    TMat<T> B(m, n, m);
    fill_matrix(B, 42, false);
    if (solve)
      qm::tri::trsm_mt<T>(side, uplo, CblasTrans, diag, m, n, T(2), A.data(), k, B.data(), m, threads);
    else
      qm::tri::trmm_mt<T>(side, uplo, CblasTrans, diag, m, n, T(0.5), A.data(), k, B.data(), m, threads);
    std::vector<T> out(B.buf.size());
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = B.buf.get(i);
    return out;
  };
  auto same = [](const std::vector<T> &x, const std::vector<T> &y) {
    return std::memcmp(x.data(), y.data(), x.size() * sizeof(T)) == 0;
  };
  SCOPED_TRACE(::testing::Message() << (solve ? "trsm" : "trmm") << " side " << side << " " << m
                                    << "x" << n);
  for (int bad : {0, 7, -1}) {
    EXPECT_TRUE(same(run(bad, CblasNonUnit, 3), run(CblasLower, CblasNonUnit, 3))) << "Uplo " << bad;
    EXPECT_TRUE(same(run(CblasUpper, bad, 3), run(CblasUpper, CblasNonUnit, 3))) << "Diag " << bad;
  }
  const auto one = run(CblasUpper, CblasUnit, 1);
  for (int t : {0, -5}) EXPECT_TRUE(same(run(CblasUpper, CblasUnit, t), one)) << "threads " << t;
  EXPECT_TRUE(same(run(CblasUpper, CblasUnit, 1 << 20), run(CblasUpper, CblasUnit, 256)));
}

TEST(TriDrivers, OptionsAndThreadCountsOutsideTheirRange) {
  for (bool solve : {true, false})
    for (int side : {CblasLeft, CblasRight}) {
      readings<double>(solve, side, 20, 30);  // the serial case routine
      readings<double>(solve, side, side == CblasLeft ? 90 : 70, side == CblasLeft ? 70 : 90);
      readings<float>(solve, side, side == CblasLeft ? 140 : 66, side == CblasLeft ? 66 : 140);
    }
}

}  // namespace
