// The four-lane oracle and its answers to the worked examples.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "oracle.h"

namespace qmtest::gen {

// Each element sums its products in four interleaved lanes, joins them pairwise, then adds the
// tail and C. Float addition rounds at every step, so this grouping fixes the result's bits.
void lane4_oracle(Finish finish, const Layout &l, const float *A, const float *B, float beta, float *C) {
  // A negative K counts as 0, which leaves a total of +0. K = 7 gives K4 = 4 and rem = 3.
  const idx K = l.K < 0 ? 0 : l.K, K4 = K & ~idx{3}, rem = K - K4;
  for (idx j = 0; j < l.N; ++j)
    for (idx i = 0; i < l.M; ++i) {
      const float *a = A + i * l.pa, *b = B + j * l.pb;
      float lane[4] = {0.0f, 0.0f, 0.0f, 0.0f};
      for (idx k = 0; k < K4; ++k) lane[k % 4] = lane[k % 4] + a[k] * b[k];
      float p01 = lane[0] + lane[1], p23 = lane[2] + lane[3];
      // For K = 7, products 4 and 5 join the two pair sums here, and product 6 is added to the
      // total below.
      if (rem >= 2) {
        p01 = p01 + a[K4] * b[K4];
        p23 = p23 + a[K4 + 1] * b[K4 + 1];
      }
      float total = p01 + p23;
      if (rem % 2 == 1) total = total + a[K - 1] * b[K - 1];
      float *c = C + l.cs * (i + j * l.ldc);
      switch (finish) {
        // Sum never reads C, so a NaN there is overwritten.
        case Finish::Sum: *c = total; break;
        case Finish::CPlusSum: *c = *c + total; break;
        case Finish::BetaCPlusSum: *c = beta * *c + total; break;
      }
    }
}

namespace {

float one(Finish f, const std::vector<float> &b, float c0) {
  std::vector<float> a(b.size(), 1.0f);
  float c = c0;
  lane4_oracle(f, {1, 1, idx(b.size()), idx(b.size()), idx(b.size()), 1}, a.data(), b.data(), 1.0f, &c);
  return c;
}

TEST(Lane4Oracle, WorkedExamples) {
  // e is half the float spacing above 1, so 1 + e ties back to 1; u is one full step.
  const float e = std::ldexp(1.0f, -24), u = std::ldexp(1.0f, -23);
  // b(0) = 1, b(k) = 2^-24: lane 0 stays 1, lanes 1-3 hold 18 * 2^-24 each.
  std::vector<float> b(72, e);
  b[0] = 1.0f;
  EXPECT_EQ(one(Finish::Sum, b, 0.0f), 1.0f + 27 * u);
  // C last: 1 + (72 * 2^-24) = 1 + 36 * 2^-23.
  EXPECT_EQ(one(Finish::CPlusSum, std::vector<float>(72, e), 1.0f), 1.0f + 36 * u);
  // K = 8 from the short-K example: 1 + 3 * 2^-23.
  std::vector<float> b8(8, e);
  b8[0] = 1.0f;
  EXPECT_EQ(one(Finish::Sum, b8, 0.0f), 1.0f + 3 * u);
}

}  // namespace
}  // namespace qmtest::gen
