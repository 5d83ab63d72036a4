// Full-block and M/N-cleanup kernels of both precisions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "gen.h"
#include "kernels/sse3/gen_real/full_blocks.h"
#include "kernels/sse3/gen_real/mn_cleanup.h"

namespace qmtest::gen {
namespace {

template <class T>
struct Variant {
  Kernel<T> *kern;
  Start start;
  T beta;
  const char *name;
};

// The kernels always write their built-in extent; in a release build the
// built-in arguments they are passed are not read (a debug build stops).
#ifdef NDEBUG
constexpr int kGarbage = 0;  // N = 0 once divided a prefetch step
#else
constexpr int kGarbage = -1;
#endif

// N cleanup (rows false): NB rows and NB deep built in, N from the shape
// table. M cleanup: NB columns and NB deep built in, M from the table.
template <class T>
void cleanup(int nb, bool rows, std::initializer_list<Variant<T>> variants) {
  for (const Variant<T> &v : variants)
    for (int s : rows ? m_sizes(nb) : n_sizes(nb)) {
      Case<T> r;
      r.l = {rows ? s : nb, rows ? nb : s, nb, nb, nb, (rows ? s : nb) + 5};
      r.beta = v.beta;
      r.exact_end = true;
      r.seed = std::uint64_t(s + 7);
      r.passed = {.M = rows ? -1 : kGarbage, .N = rows ? kGarbage : -1, .K = kGarbage, .lda = kGarbage,
                  .ldb = kGarbage, .alpha = T(2)};
      r.check(v.kern, chain_of<T>(v.start), v.name);
    }
}

TEST(NCleanup, Single) {
  cleanup<float>(72, false, {{&TVX_spNBmm_b0, Start::First, 0.0f, "spNBmm_b0"},
                        {&TVX_spNBmm_b1, Start::C, 1.0f, "spNBmm_b1"},
                        {&TVX_spNBmm_bX, Start::Beta, -1.0f, "spNBmm_bX"},
                        {&TVX_spNBmm_bX, Start::Beta, 0.5f, "spNBmm_bX 0.5"}});
}
TEST(NCleanup, Double) {
  cleanup<double>(60, false, {{&TVX_dpNBmm_b0, Start::First, 0.0, "dpNBmm_b0"},
                         {&TVX_dpNBmm_b1, Start::C, 1.0, "dpNBmm_b1"},
                         {&TVX_dpNBmm_bX, Start::Beta, -1.0, "dpNBmm_bX"},
                         {&TVX_dpNBmm_bX, Start::Beta, 3.0, "dpNBmm_bX 3"}});
}
TEST(MCleanup, Single) {
  cleanup<float>(72, true, {{&TVX_spMBmm_b0, Start::First, 0.0f, "spMBmm_b0"},
                        {&TVX_spMBmm_bX, Start::Beta, -1.0f, "spMBmm_bX"}});
}
TEST(MCleanup, Double) {
  cleanup<double>(60, true, {{&TVX_dpMBmm_b0, Start::First, 0.0, "dpMBmm_b0"},
                         {&TVX_dpMBmm_b1, Start::C, 1.0, "dpMBmm_b1"},
                         {&TVX_dpMBmm_bX, Start::Beta, -1.0, "dpMBmm_bX"}});
}

// spMBmm_b1: row pairs in the four-lane order with C last, the last row of
// an odd M as a chain with C first.
TEST(MCleanup, SingleBetaOneSplitsPairsFromTheOddRow) {
  const auto model = [](const Layout &l, const float *A, const float *B, float beta, float *C) {
    const idx M2 = l.M & ~idx{1};
    lane4_oracle(Finish::CPlusSum, {M2, l.N, l.K, l.pa, l.pb, l.ldc}, A, B, beta, C);
    if (M2 != l.M) chain_oracle<float>(Start::C, {1, l.N, l.K, l.pa, l.pb, l.ldc}, A + 72 * M2, B, beta, C + M2);
  };
  for (int M : m_sizes(72)) {
    Case<float> r;
    r.l = {M, 72, 72, 72, 72, M + 1};
    r.seed = std::uint64_t(M);
    // Rows 72 apart and 72 columns whatever N and lda say.
    r.passed = {.N = kGarbage, .K = kGarbage, .lda = kGarbage, .ldb = kGarbage, .alpha = 5.0f};
    r.check(&TVX_spMBmm_b1, model, "spMBmm_b1");
  }
  // C = 1, products 2^-24: the odd row keeps 1, a pair row gets 1 + 36*2^-23.
  std::vector<float> A(3 * 72, 1.0f), B(72 * 72, std::ldexp(1.0f, -24)), C(3 * 72, 1.0f);
  alignas(16) static float a[3 * 72], b[72 * 72];
  std::copy(A.begin(), A.end(), a);
  std::copy(B.begin(), B.end(), b);
  TVX_spMBmm_b1(3, 72, 72, 1.0f, a, 72, b, 72, 1.0f, C.data(), 3);
  EXPECT_EQ(C[0], 1.0f + 36 * std::ldexp(1.0f, -23));
  EXPECT_EQ(C[2], 1.0f);
  EXPECT_EQ(C[3 * 71 + 2], 1.0f);
}

TEST(FullBlock, Double) {
  const Variant<double> variants[] = {{&TVX_dJIK60x60x60TN60x60x0_a1_b0, Start::First, 0.0, "b0"},
                                      {&TVX_dJIK60x60x60TN60x60x0_a1_b1, Start::C, 1.0, "b1"},
                                      {&TVX_dJIK60x60x60TN60x60x0_a1_bX, Start::Beta, -1.0, "bX"}};
  for (const Variant<double> &v : variants) {
    Case<double> r;
    r.l = {60, 60, 60, 60, 60, 100};
    r.beta = v.beta;
    r.exact_end = true;
    r.passed = {.M = kGarbage, .N = kGarbage, .K = kGarbage, .lda = kGarbage, .ldb = kGarbage, .alpha = 2.0};
    r.check(v.kern, chain_of<double>(v.start), v.name);
  }
}

// The 72^3 kernels read their sizes within the limits M % 4 = 0, N even,
// K % 24 = 0.
TEST(FullBlock, SingleFourLane) {
  struct Shape {
    int M, N, K, lda, ldb, ldc;
  };
  const Shape shapes[] = {{72, 72, 72, 72, 72, 72}, {8, 4, 48, 48, 52, 9}, {0, 4, 24, 24, 24, 1},
                          {4, 0, 24, 24, 24, 4}, {12, 6, 0, 4, 4, 13}, {68, 2, 24, 24, 28, 70}};
  const std::pair<Kernel<float> *, Finish> variants[] = {{&TVX_sJIK72x72x72TN72x72x0_a1_b0, Finish::Sum},
                                                         {&TVX_sJIK72x72x72TN72x72x0_a1_b1, Finish::CPlusSum},
                                                         {&TVX_sJIK72x72x72TN72x72x0_a1_bX, Finish::BetaCPlusSum}};
  for (const auto &[kern, finish] : variants)
    for (const Shape &s : shapes) {
      Case<float> r;
      r.l = {s.M, s.N, s.K, s.lda, s.ldb, s.ldc};
      r.beta = -1.0f;
      r.passed.alpha = 2.0f;
      r.check(kern, lane4_of(finish), "72^3");
    }
}

// Start rules at the sign of zero, and what each one does with C.
TEST(StartRules, SignedZerosAndSpecialC) {
  const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
  std::vector<double> A(60 * 60, -0.0), B(60 * 60, 1.0);
  // b0 starts from the first products: all -0 gives -0, C never read.
  std::vector<double> C(60 * 60, nan);
  TVX_dpMBmm_b0(4, 60, 60, 1.0, A.data(), 60, B.data(), 60, 0.0, C.data(), 4);
  for (int i = 0; i < 4 * 60; ++i) ASSERT_TRUE(C[std::size_t(i)] == 0 && std::signbit(C[std::size_t(i)]));
  // bX with beta 0 reads C: Inf and NaN become NaN, -1 gives -0.
  C.assign(C.size(), -1.0);
  C[0] = inf, C[1] = nan;
  TVX_dpNBmm_bX(60, 2, 60, 1.0, A.data(), 60, B.data(), 60, 0.0, C.data(), 60);
  EXPECT_TRUE(std::isnan(C[0]) && std::isnan(C[1]));
  EXPECT_TRUE(C[2] == 0 && std::signbit(C[2]));
  // b1 reads C: NaN stays.
  C.assign(C.size(), 1.0);
  C[5] = nan;
  TVX_dJIK60x60x60TN60x60x0_a1_b1(60, 60, 60, 1.0, A.data(), 60, B.data(), 60, 0.0, C.data(), 60);
  EXPECT_TRUE(std::isnan(C[5]));
  EXPECT_EQ(C[4], 1.0);
}

TEST(StartRules, FirstStartOrderProbe) {
  // C first in b1: 1 + 60 products of 2^-53 stays 1.
  std::vector<double> A(60 * 60, 1.0), B(60 * 60, std::ldexp(1.0, -53)), C(60 * 60, 1.0);
  TVX_dJIK60x60x60TN60x60x0_a1_b1(60, 60, 60, 1.0, A.data(), 60, B.data(), 60, 1.0, C.data(), 60);
  EXPECT_EQ(C[0], 1.0);
  // b0 from its first product: 1 then 71 products of 2^-24 stays 1.
  std::vector<float> a(72 * 72, 1.0f), b(72 * 3, std::ldexp(1.0f, -24)), c(72 * 3, 0.0f);
  for (int j = 0; j < 3; ++j) b[std::size_t(72 * j)] = 1.0f;
  TVX_spNBmm_b0(72, 3, 72, 1.0f, a.data(), 72, b.data(), 72, 0.0f, c.data(), 72);
  for (float v : c) ASSERT_EQ(v, 1.0f);
}

}  // namespace
}  // namespace qmtest::gen

#ifndef NDEBUG
namespace qmtest::gen {
namespace {
// A debug build stops a kernel that writes its whole built-in block when it
// is handed another shape.
TEST(FixedArgsDeathTest, WholeBlockKernelsCheckTheirShape) {
  std::vector<double> A(60 * 60), B(60 * 60), C(60 * 60);
  EXPECT_DEATH(TVX_dpNBmm_b0(59, 3, 60, 1.0, A.data(), 60, B.data(), 60, 0.0, C.data(), 60), "another shape");
  EXPECT_DEATH(TVX_dJIK60x60x60TN60x60x0_a1_bX(60, 60, 8, 1.0, A.data(), 8, B.data(), 8, 1.0, C.data(), 60),
               "another shape");
}
}  // namespace
}  // namespace qmtest::gen
#endif
