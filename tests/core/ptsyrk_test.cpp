// The threaded SYRK's entry on the paths that need no tree: an empty
// order, a zero alpha or K = 0 (only the triangle scaled), a zero beta
// erasing what C held, and scalars read once although they lie in C.
#include "tree_util.h"

namespace coretest {
namespace {

template <class T>
class SyrkEntry : public ::testing::Test {};
using Precisions = ::testing::Types<zcomplex, ccomplex>;
TYPED_TEST_SUITE(SyrkEntry, Precisions);

template <class T>
void ptsyrk(int uplo, int n, int k, const T *alpha, const Mat<T> &A, const T *beta, Mat<T> &C) {
  qm::core::ptsyrk<T>(static_cast<CBLAS_UPLO>(uplo), CblasNoTrans, n, k, alpha, A.data(), A.ld(), beta, C.data(),
                      C.ld());
}

TYPED_TEST(SyrkEntry, AnEmptyOrderReadsNothing) {
  using T = TypeParam;
  const T alpha = mk<T>(1, 0), beta = mk<T>(0, 0);
  qm::core::ptsyrk<T>(CblasUpper, CblasNoTrans, 0, 5, &alpha, nullptr, 1, &beta, nullptr, 1);
}

// alpha zero (both parts, -0 included) or K = 0: beta one leaves C as it
// was; any other beta scales the triangle alone, a zero one storing zeros
// over NaN. A NaN part makes alpha non-zero.
TYPED_TEST(SyrkEntry, AZeroAlphaOrKOnlyScalesTheTriangle) {
  using T = TypeParam;
  struct Case {
    T alpha;
    int k;
    T beta;
  };
  const Case cases[] = {{mk<T>(0, 0), 4, mk<T>(1, 0)},     {mk<T>(-0.0, 0), 4, mk<T>(0, 0)},
                        {mk<T>(2, 1), 0, mk<T>(1, 0)},      {mk<T>(2, 1), 0, mk<T>(0.5, -2)},
                        {mk<T>(0, 0), 4, mk<T>(-0.0, -0.0)}};
  for (int uplo : {CblasUpper, CblasLower})
    for (const Case &c : cases) {
      Mat<T> A(9, 4), C(9, 9);
      A.fill_random(1);
      C.fill_random(2);
      if (qm::is_zero(c.beta)) fill_nan(C);
      C.snapshot();
      ptsyrk<T>(uplo, 9, c.k, &c.alpha, A, &c.beta, C);
      auto in = [uplo](int i, int j) { return uplo == CblasUpper ? i <= j : i >= j; };
      ASSERT_TRUE(C.only_changed(in));
      if (c.beta.real == 1 && c.beta.imag == 0) ASSERT_TRUE(C.unchanged());
      for (int j = 0; j < 9; ++j)
        for (int i = 0; i < 9; ++i) {
          if (!in(i, j)) continue;
          if (qm::is_zero(c.beta)) {
            ASSERT_TRUE(qmtest::same_bits(C(i, j), mk<T>(0, 0))) << i << " " << j;
            continue;
          }
          const lcplx want = wide(c.beta) * wide(C.saved(i, j));
          ASSERT_TRUE(qmtest::close(C(i, j), want, std::abs(want), 2)) << i << " " << j;
        }
    }
  Mat<T> A(9, 4), C(9, 9);
  A.fill_random(1);
  C.fill(mk<T>(0, 0));
  const T nan_alpha = mk<T>(0, kNaN), zero = mk<T>(0, 0);
  ptsyrk<T>(CblasUpper, 9, 4, &nan_alpha, A, &zero, C);
  EXPECT_TRUE(std::isnan(C(0, 0).imag));
}

// alpha at C(0, 0), which a zero beta clears before anything is computed:
// the update still uses the value alpha had at entry.
TYPED_TEST(SyrkEntry, ScalarsAreReadOnceAtEntry) {
  using T = TypeParam;
  Mat<T> A(6, 3), C(6, 6);
  A.fill_random(3);
  C.fill_random(4);
  C(0, 0) = mk<T>(0.5, 0.25);
  const lcplx alpha = C.w(0, 0);
  const T beta = mk<T>(0, 0);
  ptsyrk<T>(CblasUpper, 6, 3, &C(0, 0), A, &beta, C);
  const LMat want = scaled(alpha, gram(LMat::of(A), CblasNoTrans));
  EXPECT_TRUE(close_to(C, want, 4, [](int i, int j) { return i <= j; }));
}

}  // namespace
}  // namespace coretest
