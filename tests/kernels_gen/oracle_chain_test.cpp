// The sequential-chain oracle, and its answers to the worked examples of
// the order (so a fault in the model shows apart from a fault in a kernel).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "oracle.h"

namespace qmtest::gen {

template <class T>
void chain_oracle(Start start, const Layout &l, const T *A, const T *B, T beta, T *C) {
  for (idx j = 0; j < l.N; ++j)
    for (idx i = 0; i < l.M; ++i) {
      const T *a = A + i * l.pa, *b = B + j * l.pb;
      T *c = C + l.cs * (i + j * l.ldc);
      T s;
      idx k = 0;
      switch (start) {
        case Start::First: s = a[0] * b[0] + a[1] * b[1]; k = 2; break;
        case Start::Zero: s = T(0); break;
        case Start::C: s = *c; break;
        case Start::Beta: s = beta * *c; break;
      }
      for (; k < l.K; ++k) s = s + a[k] * b[k];
      *c = s;
    }
}
template void chain_oracle<float>(Start, const Layout &, const float *, const float *, float, float *);
template void chain_oracle<double>(Start, const Layout &, const double *, const double *, double, double *);

namespace {

// One element: a(k) = 1, b(k) from the list, C = c0.
template <class T>
T one(Start s, std::vector<T> b, T c0, T beta = 1) {
  std::vector<T> a(b.size(), T(1));
  T c = c0;
  chain_oracle<T>(s, {1, 1, idx(b.size()), idx(b.size()), idx(b.size()), 1}, a.data(), b.data(), beta, &c);
  return c;
}

TEST(ChainOracle, WorkedExamples) {
  // C first: 1 + 72 products of 2^-24 stays 1 in single precision.
  EXPECT_EQ(one<float>(Start::C, std::vector<float>(72, std::ldexp(1.0f, -24)), 1.0f), 1.0f);
  // 2^53 - 2^53 after beta*C = 1 gives 0, not 1.
  std::vector<double> b(60, 0.0);
  b[0] = std::ldexp(1.0, 53);
  b[1] = -b[0];
  EXPECT_EQ(one<double>(Start::Beta, b, 1.0), 0.0);
  // First starts from the products: all -0 stays -0; Zero starts at +0.
  std::vector<double> z(60, -0.0);
  EXPECT_TRUE(std::signbit(one<double>(Start::First, z, 5.0)));
  EXPECT_FALSE(std::signbit(one<double>(Start::Zero, z, 5.0)));
}

}  // namespace
}  // namespace qmtest::gen
