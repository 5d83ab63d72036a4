// The leaves' order of operations on the worked examples: every value is
// rebuilt here step by step and compared bit for bit.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <utility>

#include "kernels/sse3/trmm_leaf.h"
#include "kernels/sse3/trsm_leaf.h"
#include "kernels/wide_set.h"
#include "level3/tri/tri_names.h"

#include <cmath>
#include <limits>

namespace {

using qm::tri::make_case;

template <class T>
std::vector<T> randoms(int n, std::uint32_t seed, T lo = T(-1), T hi = T(1)) {
  std::mt19937 g(seed);
  std::uniform_real_distribution<double> d(lo, hi);
  std::vector<T> v(n);
  for (auto &x : v) x = T(d(g));
  return v;
}

// dtrsm LUNN, M = 5: row 4 alone by alpha / A(4,4), then the pairs (3, 2)
// and (1, 0) with one reciprocal per unknown, sums in solve order.
TEST(TriLeaves, DoubleSolvePairsAndLoneUnknown) {
  const int M = 5, N = 3, ld = 5;
  auto A = randoms<double>(ld * M, 1);
  for (int i = 0; i < M; ++i) A[i + i * ld] += 3.0;
  const auto B0 = randoms<double>(ld * N, 2);
  auto B = B0;
  const double alpha = 0.7;
  qm::sse3::dtrsm_leaf<make_case('L', 'U', 'N', 'N')>(M, N, alpha, A.data(), ld, B.data(), ld);
  auto a = [&](int i, int j) { return A[i + j * ld]; };
  for (int c = 0; c < N; ++c) {
    auto b = [&](int i) { return B0[i + c * ld]; };
    const double x4 = b(4) * (alpha / a(4, 4));
    const double s3 = 0.0 + a(3, 4) * x4, s2 = 0.0 + a(2, 4) * x4;
    const double x3 = (alpha * b(3) - s3) * (1.0 / a(3, 3));
    const double x2 = ((alpha * b(2) - s2) - x3 * a(2, 3)) * (1.0 / a(2, 2));
    double s1 = 0.0, s0 = 0.0;
    for (int k : {4, 3, 2}) {
      const double xk = k == 4 ? x4 : k == 3 ? x3 : x2;
      s1 += a(1, k) * xk, s0 += a(0, k) * xk;
    }
    const double x1 = (alpha * b(1) - s1) * (1.0 / a(1, 1));
    const double x0 = ((alpha * b(0) - s0) - x1 * a(0, 1)) * (1.0 / a(0, 0));
    const double want[] = {x0, x1, x2, x3, x4};
    for (int i = 0; i < M; ++i) EXPECT_EQ(B[i + c * ld], want[i]) << i << "," << c;
  }
}

// dtrmm LLNN, M = N = 3: the pair (1, 2), row 0 alone as (b*alpha)*A(0,0),
// and the odd column through dscal and dtrmv.
TEST(TriLeaves, DoubleMultiplyWorkedOrder) {
  const int ld = 3;
  const auto A = randoms<double>(9, 3);
  const auto B0 = randoms<double>(9, 4);
  auto B = B0;
  const double alpha = 1.3;
  qm::sse3::trmm_leaf<double, make_case('L', 'L', 'N', 'N')>(3, 3, alpha, A.data(), ld, B.data(), ld);
  auto a = [&](int i, int j) { return A[i + j * ld]; };
  for (int c = 0; c < 2; ++c) {
    auto b = [&](int i) { return B0[i + c * ld]; };
    EXPECT_EQ(B[1 + c * ld], ((0.0 + a(1, 0) * b(0)) + a(1, 1) * b(1)) * alpha);
    EXPECT_EQ(B[2 + c * ld], (((0.0 + a(2, 0) * b(0)) + a(2, 1) * b(1)) + a(2, 2) * b(2)) * alpha);
    EXPECT_EQ(B[0 + c * ld], (b(0) * alpha) * a(0, 0));
  }
  std::vector<double> x(B0.begin() + 6, B0.end());
  cblas_dscal(3, alpha, x.data(), 1);
  cblas_dtrmv(CblasColMajor, CblasLower, CblasNoTrans, CblasNonUnit, 3, A.data(), ld, x.data(), 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(B[i + 6], x[i]);
}

// dtrmm RUTU, N = 4: unit sums start at the element itself, terms in
// increasing k; the diagonal (NaN here) is never read.
TEST(TriLeaves, DoubleMultiplyUnitRight) {
  const int M = 2, N = 4;
  auto A = randoms<double>(16, 5);
  for (int i = 0; i < 4; ++i) A[i + i * 4] = std::numeric_limits<double>::quiet_NaN();
  const auto B0 = randoms<double>(M * N, 6);
  auto B = B0;
  const double alpha = -0.6;
  qm::sse3::trmm_leaf<double, make_case('R', 'U', 'T', 'U')>(M, N, alpha, A.data(), 4, B.data(), M);
  auto a = [&](int i, int j) { return A[i + j * 4]; };
  for (int r = 0; r < M; ++r) {
    auto b = [&](int j) { return B0[r + j * M]; };
    EXPECT_EQ(B[r + 0 * M], (((b(0) + b(1) * a(0, 1)) + b(2) * a(0, 2)) + b(3) * a(0, 3)) * alpha);
    EXPECT_EQ(B[r + 1 * M], ((b(1) + b(2) * a(1, 2)) + b(3) * a(1, 3)) * alpha);
    EXPECT_EQ(B[r + 2 * M], (b(2) + b(3) * a(2, 3)) * alpha);
    EXPECT_EQ(B[r + 3 * M], b(3) * alpha);
  }
}

// strmm LLNN, M = 3: no four-row block; rows 2, 1, 0 by their own formulas.
TEST(TriLeaves, FloatMultiplyLeftoverRows) {
  const int ld = 3;
  const auto A = randoms<float>(9, 7);
  const auto B0 = randoms<float>(6, 8);
  auto B = B0;
  const float alpha = 1.7f;
  qm::sse3::trmm_leaf<float, make_case('L', 'L', 'N', 'N')>(3, 2, alpha, A.data(), ld, B.data(), ld);
  auto a = [&](int i, int j) { return A[i + j * ld]; };
  for (int c = 0; c < 2; ++c) {
    auto b = [&](int i) { return B0[i + c * ld]; };
    EXPECT_EQ(B[2 + c * ld], alpha * ((a(2, 0) * b(0) + a(2, 2) * b(2)) + a(2, 1) * b(1)));
    EXPECT_EQ(B[1 + c * ld], alpha * (a(1, 0) * b(0) + a(1, 1) * b(1)));
    EXPECT_EQ(B[0 + c * ld], (b(0) * alpha) * a(0, 0));
  }
}

// strsm LLNN, M = 6: rows 0 and 1 form the remainder (row 0 by the factor
// alpha / A(0,0)), rows 2..5 one block whose sums start with them.
TEST(TriLeaves, FloatSolveRemainderThenBlock) {
  const int M = 6, ld = 6;
  auto A = randoms<float>(36, 9);
  for (int i = 0; i < M; ++i) A[i + i * ld] += 3.0f;
  const auto B0 = randoms<float>(ld, 10);
  auto B = B0;
  const float alpha = 0.9f;
  qm::sse3::strsm_leaf<make_case('L', 'L', 'N', 'N')>(M, 1, alpha, A.data(), ld, B.data(), ld);
  auto a = [&](int i, int j) { return A[i + j * ld]; };
  float x[6];
  x[0] = B0[0] * (alpha / a(0, 0));
  x[1] = (alpha * B0[1] - x[0] * a(1, 0)) * (1.0f / a(1, 1));
  float s[4];
  for (int q = 0; q < 4; ++q) s[q] = (0.0f + a(2 + q, 0) * x[0]) + a(2 + q, 1) * x[1];
  float y[4];
  for (int q = 0; q < 4; ++q) y[q] = alpha * B0[2 + q] - s[q];
  x[2] = y[0] * (1.0f / a(2, 2));
  x[3] = (y[1] - x[2] * a(3, 2)) * (1.0f / a(3, 3));
  x[4] = (y[2] - (x[2] * a(4, 2) + x[3] * a(4, 3))) * (1.0f / a(4, 4));
  x[5] = (y[3] - ((x[2] * a(5, 2) + x[3] * a(5, 3)) + x[4] * a(5, 4))) * (1.0f / a(5, 5));
  for (int i = 0; i < M; ++i) EXPECT_EQ(B[i], x[i]) << i;
}

}  // namespace

namespace {

// The copying block routine reads the same values from its scratch: the
// same bits as the routine that reads A in place, with NaN in the other
// triangle either way.
TEST(TriBlocks, CopyingBlockRoutineGivesTheSameBits) {
  using namespace qm::tri::names;
  const int M = 77, N = 10, ld = 80;
  auto A = randoms<double>(ld * M, 11, -0.05, 0.05);
  for (int j = 0; j < M; ++j)
    for (int i = 0; i < M; ++i)
      if (i == j) A[i + j * ld] = 2.0 + 0.01 * i;
      else if (i < j) A[i + j * ld] = std::numeric_limits<double>::quiet_NaN();
  const auto B0 = randoms<double>(ld * N, 12);
  for (int diag : {CblasUnit, CblasNonUnit}) {
    auto B1 = B0, B2 = B0;
    dtrsm_block_LLT(diag, M, N, 0.5, A.data(), ld, B1.data(), ld);
    dtrsm_blockCopy_LLT(diag, M, N, 0.5, A.data(), ld, B2.data(), ld);
    EXPECT_EQ(B1, B2);
    for (int j = 0; j < N; ++j)
      for (int i = 0; i < M; ++i) EXPECT_FALSE(std::isnan(B1[i + j * ld]));
  }
}

}  // namespace

namespace {

// Whether the active float set solves on the Left with fused sums (the
// wide sets do; only the rounding of each term differs).
bool fused_float_left_solves() {
  return qm::kernels::is_wide_set(qm::kernels::active_set<float>().isa);
}

// A float solve op(A) * X = alpha * B0 within substitution's backward
// error: every residual below a few (order + 2) roundings of the sizes of
// its terms, |op(A)| |X| + |alpha B0| (holds however ill conditioned A is).
template <qm::tri::Case C>
bool solve_residuals_small(int M, int N, float alpha, const std::vector<float> &A, int lda,
                           const std::vector<float> &B0, const std::vector<float> &X, int ldb) {
  const int t = C.left ? M : N;
  auto stored = [&](int r, int c) -> long double {
    if (r == c) return C.unit ? 1.0L : A[r + static_cast<std::size_t>(c) * lda];
    return (C.upper ? r < c : r > c) ? A[r + static_cast<std::size_t>(c) * lda] : 0.0L;
  };
  auto op = [&](int r, int c) { return C.trans ? stored(c, r) : stored(r, c); };
  const long double eps = std::numeric_limits<float>::epsilon();
  for (int j = 0; j < N; ++j)
    for (int i = 0; i < M; ++i) {
      const long double b = static_cast<long double>(alpha) * B0[i + static_cast<std::size_t>(j) * ldb];
      long double r = -b, size = std::fabs(b);
      for (int k = 0; k < t; ++k) {
        const long double p = C.left ? op(i, k) * X[k + static_cast<std::size_t>(j) * ldb]
                                     : X[i + static_cast<std::size_t>(k) * ldb] * op(k, j);
        r += p, size += std::fabs(p);
      }
      if (!(std::fabs(r) <= 4.0L * (t + 2) * eps * size)) return false;
    }
  return true;
}

// The case routines run the kernel set's leaves, with the free positions
// in vector lanes: per element the baseline's steps, so its bits (TRSM in
// both precisions: the scalar leaf's, every remainder of order mod 4 with
// and without blocks of four after it; TRMM: the baseline set's, whose order the worked
// examples above check), for every case, odd and even orders, free sizes
// around the chunks and vector widths, odd leading dimensions and orders
// beyond the TRSM buffers (double 64, float 128). The wide sets' fused
// float Left solves instead keep substitution's backward error.
template <int Code>
void lanes_match_scalar() {
  constexpr qm::tri::Case C{bool(Code & 8), bool(Code & 4), bool(Code & 2), bool(Code & 1)};
  for (int t : {1, 2, 3, 5, 6, 7, 32, 33, 64, 67, 128, 129})
    for (int f : {1, 3, 8, 9, 31, 64, 65, 130}) {
      const int M = C.left ? t : f, N = C.left ? f : t, ldb = M + 3, lda = t + 1;
      auto A = randoms<double>(lda * t, 21 + t, -0.5, 0.5);
      for (int i = 0; i < t; ++i) A[i + i * lda] = 1.5 + 0.01 * i;
      const auto B0 = randoms<double>(ldb * N, 22 + f);
      auto B1 = B0, B2 = B0;
      qm::tri::trsm_dispatch<double, C>(M, N, 0.75, A.data(), lda, B1.data(), ldb);
      qm::sse3::dtrsm_leaf<C>(M, N, 0.75, A.data(), lda, B2.data(), ldb);
      ASSERT_EQ(0, std::memcmp(B1.data(), B2.data(), B1.size() * sizeof(double)))
          << "case " << Code << " order " << t << " free " << f;
      auto D1 = B0, D2 = B0;
      qm::tri::trmm_forward<double, C>(M, N, 0.75, A.data(), lda, D1.data(), ldb);
      qm::sse3::trmm_leaf<double, C>(M, N, 0.75, A.data(), lda, D2.data(), ldb);
      ASSERT_EQ(0, std::memcmp(D1.data(), D2.data(), D1.size() * sizeof(double)))
          << "trmm case " << Code << " order " << t << " free " << f;
      std::vector<float> F0(B0.begin(), B0.end()), Af(A.begin(), A.end());
      auto S1 = F0, S2 = F0;
      qm::tri::trsm_dispatch<float, C>(M, N, 0.75f, Af.data(), lda, S1.data(), ldb);
      qm::sse3::strsm_leaf<C>(M, N, 0.75f, Af.data(), lda, S2.data(), ldb);
      if (C.left && fused_float_left_solves())
        ASSERT_TRUE(solve_residuals_small<C>(M, N, 0.75f, Af, lda, F0, S1, ldb))
            << "fused strsm case " << Code << " order " << t << " free " << f;
      else
        ASSERT_EQ(0, std::memcmp(S1.data(), S2.data(), S1.size() * sizeof(float)))
            << "strsm case " << Code << " order " << t << " free " << f;
      auto F1 = F0, F2 = F0;
      qm::tri::trmm_forward<float, C>(M, N, 0.75f, Af.data(), lda, F1.data(), ldb);
      qm::sse3::trmm_leaf<float, C>(M, N, 0.75f, Af.data(), lda, F2.data(), ldb);
      ASSERT_EQ(0, std::memcmp(F1.data(), F2.data(), F1.size() * sizeof(float)))
          << "strmm case " << Code << " order " << t << " free " << f;
    }
}

template <int... Codes>
void all_lanes_match(std::integer_sequence<int, Codes...>) {
  (lanes_match_scalar<Codes>(), ...);
}

TEST(TriLeaves, EverySetsLeavesGiveTheBaselineBits) {
  all_lanes_match(std::make_integer_sequence<int, 16>{});
}

}  // namespace
