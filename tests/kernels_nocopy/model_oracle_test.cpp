// The scalar model of model.h. Named *_test.cpp so that the folder's test
// program builds it; it holds no tests of its own.
#include "model.h"

#include <cstddef>

namespace qmnc {

// Forms each element of C as one sequential chain of rounded operations, so the result bits follow
// the order written here. The variant picks the chain's starting value and whether alpha scales
// the finished sum.
template <class T>
void model(bool ta, bool tb, Variant v, int M, int N, int K, T alpha, const T *A, int lda,
           const T *B, int ldb, T beta, T *C, int ldc) {
  using idx = std::ptrdiff_t;
  // With ta, lda = 5, i = 2 and k = 1 this reads real 2·(1 + 2·5) = 22.
  auto a = [&](idx i, idx k) { return ta ? A[2 * (k + i * lda)] : A[2 * (i + k * lda)]; };
  auto b = [&](idx k, idx j) { return tb ? B[2 * (j + k * ldb)] : B[2 * (k + j * ldb)]; };
  const bool by_alpha = v == Variant::aX_b0 || v == Variant::aX_bX;
  if (v == Variant::aX_bX && alpha == T(0)) {
    for (idx j = 0; j < N; ++j)
      for (idx i = 0; i < M; ++i) C[2 * (i + j * ldc)] = beta * C[2 * (i + j * ldc)];
    return;
  }
  // Rounded before it meets C, so alpha·(r·c + sum) can differ in the last bits from beta·c +
  // alpha·sum.
  const T r = v == Variant::aX_bX ? beta / alpha : beta;
  for (idx j = 0; j < N; ++j)
    for (idx i = 0; i < M; ++i) {
      T &c = C[2 * (i + j * ldc)];
      idx k = 0;
      T s;
      // The b0 chains start at the first product, since adding -0 to a +0 start would lose its
      // sign; they need K >= 1.
      switch (v) {
        case Variant::a1_b0:
        case Variant::aX_b0:
          s = a(i, 0) * b(0, j);
          k = 1;
          break;
        case Variant::a1_b1:
          s = c;
          break;
        default:
          s = r * c;
      }
      for (; k < K; ++k) s = s + a(i, k) * b(k, j);
      c = by_alpha ? alpha * s : s;
    }
}

template void model<float>(bool, bool, Variant, int, int, int, float, const float *, int,
                           const float *, int, float, float *, int);
template void model<double>(bool, bool, Variant, int, int, int, double, const double *, int,
                            const double *, int, double, double *, int);

}  // namespace qmnc
