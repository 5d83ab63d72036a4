// Double-precision K cleanup: the generic kernel, the fixed-K kernels of
// the table and the dispatcher with its beta entries.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "gen.h"
#include "kernels/sse3/gen_real/dpkbmm.h"

namespace qmtest::gen {
namespace {

namespace ks = qm::sse3;

template <std::size_t... I>
bool table_holds_members(std::index_sequence<I...>) {
  return ((ks::dpk::mmfunc[I] == &ks::dfixedK<ks::dpk::kLo + int(I)>) && ...);
}

TEST(DoubleKClean, EveryTableEntryIsTheMemberOfItsK) {
  EXPECT_TRUE(table_holds_members(std::make_index_sequence<ks::dpk::mmfunc.size()>{}));
  EXPECT_EQ(ks::dpk::mmfunc.size(), 53u);
  EXPECT_EQ(ks::dpk::mmfunc[41], &ks::dfixedK<49>);
}

// Every tabled K over the shape table, through the dispatcher and its three
// entries, with garbage in K, lda, ldb and alpha (never read by a member).
TEST(DoubleKClean, FixedKMembersFollowTheChain) {
  const double betas[] = {-1.0, 0.0, 1.0, 0.75};
  Kernel<double> *entries[] = {&TVX_dpKBmm, &TVX_dpKBmm_b0, &TVX_dpKBmm_b1, &TVX_dpKBmm_bX};
  for (int K = 8; K <= 60; ++K)
    for (int M : m_sizes(60))
      for (int N : n_sizes(60)) {
        Case<double> r;
        r.l = {M, N, K, K, K, M + 3};
        r.beta = betas[(K + M + N) % 4];
        r.exact_end = true;
        r.seed = std::uint64_t(K * 10000 + M * 100 + N);
        r.passed = {.K = -1, .lda = 3 * K + 1, .ldb = 0, .alpha = 2.0};
        r.check(ks::dpk::mmfunc[K - 8], chain_of<double>(Start::Beta), "table member");
        r.passed.K = -1;
        r.check(entries[(M + N) % 4], chain_of<double>(Start::Beta), "dispatcher");
      }
}

// The member ignores its K argument even when it is 0 or another K.
TEST(DoubleKClean, MemberIgnoresItsKArgument) {
  for (int passedK : {0, 47, 7, -5}) {
    Case<double> r;
    r.l = {9, 5, 48, 48, 48, 11};
    r.beta = -1.0;
    r.passed.K = passedK;
    r.check(&ks::dfixedK<48>, chain_of<double>(Start::Beta), "ignored K");
  }
}

TEST(DoubleKClean, GenericKernelReadsItsStrides) {
  for (int K = 0; K <= 7; ++K)
    for (int M : m_sizes(60))
      for (int N : n_sizes(60)) {
        Case<double> r;
        r.l = {M, N, K, K + (M % 3), K + (N % 2), M + 1};
        if (K == 0) r.l.pa = r.l.pb = 1;
        r.beta = K % 2 ? -1.0 : 0.5;
        r.exact_end = true;
        r.seed = std::uint64_t(K * 10000 + M * 100 + N);
        r.passed.alpha = -3.0;
        r.check(&TVX_dJIK0x0x0TN0x0x0_a1_bX, chain_of<double>(Start::Beta), "generic");
        r.check(&TVX_dpKBmm, chain_of<double>(Start::Beta), "generic through the dispatcher");
      }
}

// Panels 2K apart: the generic kernel follows lda and ldb, the members do
// not, which shows where each K lands: 7 and 61 on the generic kernel
// (61 past the table), 8 and 60 on a member.
TEST(DoubleKClean, DispatchBoundaries) {
  for (int K : {1, 7, 8, 60, 61, 75}) {
    const bool generic = K < 8 || K > 60;
    Case<double> r;
    r.l = {7, 5, K, generic ? 2 * K : K, generic ? 2 * K : K, 9};
    r.beta = 1.0;
    r.passed = {.lda = 2 * K, .ldb = 2 * K};
    r.check(&TVX_dpKBmm, chain_of<double>(Start::Beta), generic ? "generic" : "member");
  }
}

// One element of a member's result from chosen products: a(k) = 1,
// b(k) = p[k], C = c0.
double element(Kernel<double> *kern, int K, std::vector<double> p, double c0, double beta,
               int M = 5, int N = 3) {
  std::vector<double> A(std::size_t(M * K), 0.0), B(std::size_t(N * K), 0.0), C(std::size_t(M * N), c0);
  for (int k = 0; k < K; ++k) {
    A[std::size_t((M - 1) * K + k)] = 1.0;  // the corner element (M-1, N-1)
    B[std::size_t((N - 1) * K + k)] = p[std::size_t(k)];
  }
  kern(M, N, K, 1.0, A.data(), K, B.data(), K, beta, C.data(), M);
  return C[std::size_t(M * N - 1)];
}

TEST(DoubleKClean, OrderProbes) {
  const double big = std::ldexp(1.0, 60);
  for (int K : {8, 34, 48, 60}) {
    Kernel<double> *kern = ks::dpk::mmfunc[K - 8];
    std::vector<double> p(std::size_t(K), 0.0);
    p[0] = 1, p[1] = big, p[2] = -big;
    EXPECT_EQ(element(kern, K, p, 0.0, 1.0), 0.0) << K;
    std::vector<double> q(std::size_t(K), 0.0);
    q[std::size_t(K - 3)] = 1, q[std::size_t(K - 2)] = big, q[std::size_t(K - 1)] = -big;
    EXPECT_EQ(element(kern, K, q, 0.0, 1.0), 0.0) << K;
    // beta*C comes first: 1 + 2^60 - 2^60 gives 0.
    std::vector<double> r(std::size_t(K), 0.0);
    r[0] = big, r[1] = -big;
    EXPECT_EQ(element(kern, K, r, 1.0, 1.0), 0.0) << K;
  }
}

TEST(DoubleKClean, NoFusedMultiplyAdd) {
  // (1 + 2^-30)^2 - (1 + 2^-29) is 2^-60 exactly, 0 once the square rounds.
  const double x = 1.0 + std::ldexp(1.0, -30);
  for (Kernel<double> *kern : {&TVX_dJIK0x0x0TN0x0x0_a1_bX, ks::dpk::mmfunc[0], ks::dpk::mmfunc[52]}) {
    const int K = kern == &TVX_dJIK0x0x0TN0x0x0_a1_bX ? 3 : kern == ks::dpk::mmfunc[0] ? 8 : 60;
    for (int M : {1, 4, 5})
      for (int N : {1, 2, 3}) {
        std::vector<double> A(std::size_t(M * K), 0.0), B(std::size_t(N * K), 0.0);
        std::vector<double> C(std::size_t(M * N), -(1.0 + std::ldexp(1.0, -29)));
        for (int i = 0; i < M; ++i) A[std::size_t(i * K)] = x;
        for (int j = 0; j < N; ++j) B[std::size_t(j * K)] = x;
        kern(M, N, K, 1.0, A.data(), K, B.data(), K, 1.0, C.data(), M);
        for (double c : C) EXPECT_EQ(c, 0.0) << "K=" << K << " M=" << M << " N=" << N;
      }
  }
}

TEST(DoubleKClean, BetaZeroStillReadsC) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  for (Kernel<double> *kern : {&TVX_dpKBmm_b0, &TVX_dpKBmm_bX, &TVX_dpKBmm})
    for (int K : {3, 8, 60}) {
      // All products -0: the seed beta*C carries the sign (0*-1 = -0), and
      // an infinite or NaN C gives NaN, in every row of every column.
      std::vector<double> A(std::size_t(5 * K), -0.0), B(std::size_t(3 * K), 1.0);
      const std::vector<double> C0 = {-1, 1, inf, nan, -1, 1, -inf, -1, 1, nan, -0.0, 0.0, 2, -2, inf};
      std::vector<double> C = C0;
      kern(5, 3, K, 1.0, A.data(), K, B.data(), K, 0.0, C.data(), 5);
      for (std::size_t e = 0; e < C.size(); ++e) {
        SCOPED_TRACE(::testing::Message() << "K=" << K << " row " << e % 5 << " column " << e / 5);
        if (std::isinf(C0[e]) || std::isnan(C0[e])) {
          EXPECT_TRUE(std::isnan(C[e]));
        } else {
          EXPECT_EQ(C[e], 0.0);
          EXPECT_EQ(std::signbit(C[e]), std::signbit(C0[e]));
        }
      }
    }
}

}  // namespace
}  // namespace qmtest::gen
