// The four-call model of the split-complex block products, written per
// element: Re = -(start1 + sum Ai*Bi) + sum Ar*Br, Im = (start2 + sum
// Ai*Br) + sum Ar*Bi, every sum in ascending k.
#include <gtest/gtest.h>

#include "oracle.h"

namespace qmtest::gen {

template <class T>
void split_oracle(Start first, const Split &s, const T *A, const T *B, T beta, T *C) {
  for (idx j = 0; j < s.N; ++j)
    for (idx i = 0; i < s.M; ++i) {
      const T *ai = A + i * s.pa, *ar = ai + s.offA, *bi = B + j * s.pb, *br = bi + s.offB;
      T *re = C + 2 * (i + j * s.ldc), *im = re + 1;
      // Calls 1 and 2 from their start; First takes the first two products.
      const auto opening = [&](const T *a, const T *b, T start_beta, const T *c) {
        idx k = 0;
        T t;
        if (first == Start::Beta) t = start_beta * *c;
        else if (first == Start::Zero) t = T(0);
        else {
          t = a[0] * b[0] + a[1] * b[1];
          k = 2;
        }
        for (; k < s.K; ++k) t = t + a[k] * b[k];
        return t;
      };
      T t = opening(ai, bi, -beta, re);
      T u = opening(ai, br, beta, im);
      t = T(-1) * t;
      for (idx k = 0; k < s.K; ++k) t = t + ar[k] * br[k];
      for (idx k = 0; k < s.K; ++k) u = u + ar[k] * bi[k];
      *re = t;
      *im = u;
    }
}
template void split_oracle<float>(Start, const Split &, const float *, const float *, float, float *);
template void split_oracle<double>(Start, const Split &, const double *, const double *, double, double *);

namespace {

// The worked example: beta = -0.5, C = 2 + 4i, one product i*i gives -2 - 2i.
TEST(SplitOracle, WorkedExample) {
  const double A[2] = {1, 0}, B[2] = {1, 0};
  double C[2] = {2, 4};
  split_oracle<double>(Start::Beta, {1, 1, 1, 1, 1, 1, 1, 1}, A, B, -0.5, C);
  EXPECT_EQ(C[0], -2.0);
  EXPECT_EQ(C[1], -2.0);
}

}  // namespace
}  // namespace qmtest::gen
