// The wide sets' complex triangular leaves against the baseline's, bit for
// bit, in every case: free dimensions across whole and partial vector
// groups (and a multiply's odd last position), triangles up to and past
// the longest a group copy takes, B off its natural alignment with a
// padded leading dimension, guard zones around it. Sets the processor
// lacks are skipped. The fused multiply leaf (not the baseline's bits)
// against a long double oracle of alpha*op(A)*B or alpha*B*op(A).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "../level3_complex/cl3_util.h"
#include "complex_set_cases.h"
#include "kernels/complex_contract.h"
#include "kernels/ctri_leaves.h"
#include "kernels/sse3/complex/cset.h"

namespace {

using qm::kernels::ComplexKernelSet;
using qmtest::CMat;

template <class C>
using WideCtriLeaves = qmtest::OnWideComplexSet<C>;
TYPED_TEST_SUITE(WideCtriLeaves, qmtest::WideComplexSets);

// A triangle of order n (both halves random, so a read of the wrong one
// shows) with a diagonal away from zero, on either side of |re| = |im|.
template <class T>
CMat<T> triangle(int n, std::uint32_t seed) {
  CMat<T> A(n, n, n + 1);
  A.fill(seed);
  std::mt19937 g(seed + 1);
  std::uniform_real_distribution<double> d(-1, 1);
  for (int i = 0; i < n; ++i) {
    const double a = 1.5 + d(g), b = d(g);
    A.set(i, i, i % 2 ? qmtest::make<T>(a, b) : qmtest::make<T>(b, a));
    for (int j = 0; j < n; ++j)
      if (i != j) {
        const T v = A.get(i, j);
        A.set(i, j, qmtest::make<T>(v.real / std::sqrt(double(n)), v.imag / std::sqrt(double(n))));
      }
  }
  return A;
}

struct Shape {
  int n, f;  // triangle order, free positions
};
// Free counts around the vector groups (4 to 16 positions a pass) and
// odd; orders 1, the drivers' 16, and past the copied groups' 128.
constexpr Shape kShapes[] = {{1, 1},  {1, 9},   {3, 2},  {4, 4},   {16, 7},  {16, 8},
                             {16, 33}, {17, 16}, {5, 31}, {40, 17}, {128, 5}, {129, 6}};

TYPED_TEST(WideCtriLeaves, SameBitsAsTheBaselineInEveryCase) {
  using T = typename TestFixture::T;
  const ComplexKernelSet<T> &base = qm::sse3::complex_baseline<T>();
  const T alpha = qmtest::make<T>(0.75, -0.5);
  for (int code = 0; code < qm::kernels::kCTriCodes; ++code) {
    const qm::tri::Case c = qm::kernels::ctri_case(code);
    for (bool solve : {true, false})
      for (const Shape &s : kShapes) {
        const int M = c.left ? s.n : s.f, N = c.left ? s.f : s.n;
        const CMat<T> A = triangle<T>(s.n, 7 + code);
        CMat<T> Bw(M, N, M + 3, qmtest::kOff<T>), Bb(M, N, M + 3, qmtest::kOff<T>);
        Bw.fill(100 + code), Bb.fill(100 + code);
        const auto leaf_w = solve ? this->set->trsm_leaf[code] : this->set->trmm_leaf[code];
        const auto leaf_b = solve ? base.trsm_leaf[code] : base.trmm_leaf[code];
        leaf_w(M, N, &alpha, A.data(), A.ld, Bw.data(), Bw.ld);
        leaf_b(M, N, &alpha, A.data(), A.ld, Bb.data(), Bb.ld);
        const std::string what = std::string(solve ? "trsm" : "trmm") + " code " +
                                 std::to_string(code) + " n " + std::to_string(s.n) + " f " +
                                 std::to_string(s.f);
        EXPECT_TRUE(Bw.buf.only_changed(Bw.block())) << what;
        bool same = true;
        for (int j = 0; j < N && same; ++j)
          for (int i = 0; i < M && same; ++i) {
            const T w = Bw.get(i, j), b = Bb.get(i, j);
            same = std::memcmp(&w, &b, sizeof(T)) == 0;
            if (!same) ADD_FAILURE() << what << " differs at (" << i << ", " << j << ")";
          }
      }
  }
}

// The coefficient of index k in result r's sum, read from A's stored
// triangle (zero outside it): op(A)(r, k) on the Left, op(A)(k, r) on the
// Right.
template <class T>
qmtest::lcplx coefficient(const CMat<T> &A, qm::tri::Case c, int r, int k) {
  if (c.unit && r == k) return 1;
  const int row = c.left ? r : k, col = c.left ? k : r;  // of op(A)
  const int i = c.trans ? col : row, j = c.trans ? row : col;  // of A
  if (c.upper ? i > j : i < j) return 0;
  const qmtest::lcplx v = A.at(i, j);
  return c.conj ? std::conj(v) : v;
}

TYPED_TEST(WideCtriLeaves, FusedMultiplyLeafMatchesTheOracleInEveryCase) {
  using T = typename TestFixture::T;
  const T alpha = qmtest::make<T>(0.75, -0.5);
  const qmtest::lcplx al(0.75L, -0.5L);
  for (int code = 0; code < qm::kernels::kCTriCodes; ++code) {
    const qm::tri::Case c = qm::kernels::ctri_case(code);
    const auto leaf = this->set->trmm_fused_leaf[code];
    ASSERT_TRUE(leaf) << "code " << code;
    for (const Shape &s : kShapes) {
      const int M = c.left ? s.n : s.f, N = c.left ? s.f : s.n;
      const CMat<T> A = triangle<T>(s.n, 11 + code);
      CMat<T> B(M, N, M + 3, qmtest::kOff<T>);
      B.fill(200 + code);
      std::vector<qmtest::lcplx> B0(static_cast<std::size_t>(M) * N);  // B before, M x N
      for (int j = 0; j < N; ++j)
        for (int i = 0; i < M; ++i) B0[i + static_cast<std::size_t>(j) * M] = B.at(i, j);
      auto b0 = [&](int i, int j) { return B0[i + static_cast<std::size_t>(j) * M]; };
      leaf(M, N, &alpha, A.data(), A.ld, B.data(), B.ld);
      const std::string what = "code " + std::to_string(code) + " n " + std::to_string(s.n) +
                               " f " + std::to_string(s.f);
      EXPECT_TRUE(B.buf.only_changed(B.block())) << what;
      for (int f = 0; f < s.f; ++f)
        for (int r = 0; r < s.n; ++r) {
          qmtest::lcplx want = 0;
          long double mag = 0;
          for (int k = 0; k < s.n; ++k) {
            const qmtest::lcplx t =
                coefficient(A, c, r, k) * (c.left ? b0(k, f) : b0(f, k));
            want += t, mag += std::abs(t);
          }
          const int i = c.left ? r : f, j = c.left ? f : r;
          EXPECT_TRUE(qmtest::near(B.get(i, j), al * want, std::abs(al) * mag, s.n + 1, i, j))
              << what;
        }
    }
  }
}

}  // namespace
