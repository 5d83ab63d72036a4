// Single-precision K cleanup: the 72 x 72 kernels on their vector and copy
// paths, the generic kernel's paths and the dispatcher.
#include <gtest/gtest.h>

#include <cmath>

#include "gen.h"
#include "kernels/sse3/gen_real/spkbmm.h"

namespace qmtest::gen {
namespace {

struct Kb72 {
  Kernel<float> *kern;
  Finish finish;  // vector path
  Start start;    // copy path
  float beta;
};
const Kb72 kKb72[] = {{&TVX_spKBmm_b0, Finish::Sum, Start::Zero, 0.0f},
                      {&TVX_spKBmm_b1, Finish::CPlusSum, Start::C, 1.0f},
                      {&TVX_spKBmm_bX, Finish::BetaCPlusSum, Start::Beta, -1.0f}};

// K % 4 = 0 with A and B on 16 bytes takes the vector path; any other K,
// or an operand moved off its boundary, the copy path.
TEST(SingleKClean, Kernels72TakeTheirPath) {
  for (const Kb72 &v : kKb72)
    for (int K = 0; K <= 72; K += (K < 12 ? 1 : 7))
      for (std::size_t shift : {0, 4}) {
        Case<float> r;
        r.l = {72, 72, K, K, K, 75};
        r.beta = v.beta;
        r.b_shift = shift;
        r.seed = std::uint64_t(K * 2 + shift);
        r.passed.alpha = 3.0f;
        if (K % 4 == 0 && shift == 0) r.check(v.kern, lane4_of(v.finish), "vector path");
        else r.check(v.kern, chain_of<float>(v.start), "copy path");
        r.check(&TVX_spKBmm, K % 4 == 0 && shift == 0 ? Case<float>::Model(lane4_of(v.finish))
                                                      : Case<float>::Model(chain_of<float>(v.start)),
                "dispatcher");
      }
}

// The generic kernel: the pair path when M and N are even, lda and ldb
// multiples of 4 and A and B aligned; the copy path otherwise.
TEST(SingleKClean, GenericKernelPaths) {
  for (int K : {0, 1, 2, 3, 4, 5, 7, 8, 16, 31, 32, 67, 72})
    for (int M : m_sizes(72))
      for (int N : n_sizes(72))
        for (int pad : {0, 1, 4}) {
          Case<float> r;
          r.l = {M, N, K, K + pad, K + (pad == 1 ? 0 : pad), M + 4};
          if (r.l.pa == 0) r.l.pa = r.l.pb = 4;
          r.beta = pad == 4 ? 0.25f : -1.0f;
          r.exact_end = pad == 1;  // operands end at the guard, wherever that puts them
          const Case<float>::Model model = [](const Layout &l, const float *A, const float *B, float beta,
                                              float *C) {
            const bool pair = l.M >= 2 && l.M % 2 == 0 && l.N >= 2 && l.N % 2 == 0 && l.pa % 4 == 0 &&
                              l.pb % 4 == 0 && qm::sse3::aligned16(A) && qm::sse3::aligned16(B);
            if (pair) lane4_oracle(Finish::BetaCPlusSum, l, A, B, beta, C);
            else chain_oracle<float>(Start::Beta, l, A, B, beta, C);
          };
          r.check(&TVX_sJIK0x0x0TN0x0x0_a1_bX, model, "generic");
          if (M != 72 || N != 72) r.check(&TVX_spKBmm, model, "dispatcher to generic");
        }
}

TEST(SingleKClean, MisalignedOperandsTakeTheCopyPath) {
  for (std::size_t shift : {4, 8}) {
    Case<float> r;
    r.l = {8, 2, 32, 32, 32, 8};
    r.a_shift = shift;
    r.beta = 1.0f;
    r.check(&TVX_sJIK0x0x0TN0x0x0_a1_bX, chain_of<float>(Start::Beta), "misaligned A");
  }
}

// Sizes past the engines' blocks go without any workspace and keep the
// copy path's order.
TEST(SingleKClean, LargeCallsNeedNoWorkspace) {
  Case<float> r;
  r.l = {101, 7, 130, 131, 130, 103};
  r.beta = 0.5f;
  r.check(&TVX_sJIK0x0x0TN0x0x0_a1_bX, chain_of<float>(Start::Beta), "large generic");
  r.l = {72, 72, 200, 201, 200, 72};
  r.check(&TVX_spKBmm_bX, chain_of<float>(Start::Beta), "large copy path");
}

TEST(SingleKClean, OrderShowsInTheBits) {
  // a = 1, b(0) = 1, b(k) = 2^-24: the vector path gives 1 + 3*2^-23, the
  // copy path (B off its boundary) 1.
  alignas(16) static float A[72 * 8], B[72 * 8 + 1], C[72 * 72];
  for (float &a : A) a = 1.0f;
  for (int shift : {0, 1}) {
    float *b = B + shift;
    for (int j = 0; j < 72; ++j)
      for (int k = 0; k < 8; ++k) b[j * 8 + k] = k == 0 ? 1.0f : std::ldexp(1.0f, -24);
    // beta 0 goes to b0, which never reads C.
    for (float &c : C) c = std::nanf("");
    TVX_spKBmm(72, 72, 8, 1.0f, A, 8, b, 8, 0.0f, C, 72);
    const float want = shift ? 1.0f : 1.0f + 3 * std::ldexp(1.0f, -23);
    for (float c : C) ASSERT_EQ(c, want) << shift;
  }
}

TEST(SingleKClean, DispatchByBeta) {
  alignas(16) static float A[72 * 4], B[72 * 4], C[72 * 72];
  for (float &a : A) a = 1.0f;
  for (float &b : B) b = 1.0f;
  // -0 is zero: b0, C not read.
  for (float &c : C) c = std::nanf("");
  TVX_spKBmm(72, 72, 4, 1.0f, A, 4, B, 4, -0.0f, C, 72);
  EXPECT_EQ(C[100], 4.0f);
  // NaN beta: bX, NaN everywhere.
  for (float &c : C) c = 1.0f;
  TVX_spKBmm(72, 72, 4, 1.0f, A, 4, B, 4, std::nanf(""), C, 72);
  EXPECT_TRUE(std::isnan(C[100]));
  // A short block goes to the generic kernel, which reads C for beta 0.
  for (float &c : C) c = std::nanf("");
  TVX_spKBmm(71, 72, 4, 1.0f, A, 4, B, 4, 0.0f, C, 72);
  EXPECT_TRUE(std::isnan(C[0]));
}

}  // namespace
}  // namespace qmtest::gen
