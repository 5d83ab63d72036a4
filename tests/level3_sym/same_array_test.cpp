// The same-array road of GEMM: a product of one array with its own
// transpose into a fresh C equals the general product and is exactly
// symmetric; the near misses are left to the general path.
#include <gtest/gtest.h>

#include <quelmor/level3.h>

#include "level3/gemm/gemm_mt.h"
#include "level3/syrk/same_array.h"
#include "sym_util.h"

namespace {

using qmtest::Mat;

TEST(SameArrayGemm, EqualsGeneralAndIsSymmetric) {
  for (int order : {CblasColMajor, CblasRowMajor})
    for (auto [ta, tb] : {std::pair{CblasNoTrans, CblasTrans}, {CblasConjTrans, CblasNoTrans},
                          {CblasNoTrans, CblasConjTrans}})
      for (auto [N, K] : {std::pair{1, 1}, {7, 0}, {65, 33}, {130, 200}})
        for (int t : {1, 4}) {
          SCOPED_TRACE(::testing::Message() << "order=" << order << " ta=" << ta << " tb=" << tb
                                            << " N=" << N << " K=" << K << " t=" << t);
          // Column-major: op(A) is N x K; row-major swaps the roles.
          const bool a_trans = (order == CblasColMajor ? ta : tb) != CblasNoTrans;
          const int rows = a_trans ? std::max(K, 1) : N, cols = a_trans ? N : K;
          Mat<double> A(rows, cols, rows + 1), C(N, N, N + 3), G(N, N, N + 3);
          qmtest::fill_ints(A, N + K), qmtest::fill_ints(C, 2);
          for (int j = 0; j < N; ++j) C.set(j, j, NAN);  // beta 0: old values never show
          C.buf.snapshot();
          ASSERT_TRUE(qm::l3::gemm_same_array<double>(order, ta, tb, N, N, K, 3.0, A.data(), A.ld,
                                                      A.data(), A.ld, 0.0, C.data(), C.ld, t));
          // The general product on the column-major view.
          const int ca = order == CblasColMajor ? ta : tb, cb = order == CblasColMajor ? tb : ta;
          qm::l3::gemm_mt<double>(ca, cb, N, N, K, 3.0, A.data(), A.ld, A.data(), A.ld, 0.0,
                                  G.data(), G.ld, t);
          for (int j = 0; j < N; ++j)
            for (int i = 0; i < N; ++i) {
              ASSERT_EQ(C.get(i, j), G.get(i, j)) << i << "," << j;
              ASSERT_EQ(C.get(i, j), C.get(j, i)) << i << "," << j;
            }
          EXPECT_TRUE(C.buf.only_changed(C.block()));
        }
}

TEST(SameArrayGemm, NearMissesTakeTheGeneralPath) {
  Mat<double> A(20, 20, 21), B(20, 20, 21), C(20, 20, 20);
  qmtest::fill_ints(A, 1), qmtest::fill_ints(B, 1), qmtest::fill_ints(C, 2);
  const double *a = A.data();
  struct Miss {
    int ta, tb, M, N, lda, ldb;
    const double *b;
    double beta;
  };
  const Miss misses[] = {
      {CblasNoTrans, CblasTrans, 20, 20, 21, 21, a, 1.0},             // beta not 0
      {CblasNoTrans, CblasTrans, 20, 20, 21, 20, a, 0.0},             // lda != ldb
      {CblasTrans, CblasConjTrans, 20, 20, 21, 21, a, 0.0},           // both transposed
      {CblasNoTrans, CblasNoTrans, 20, 20, 21, 21, a, 0.0},           // neither
      {CblasNoTrans, CblasTrans, 20, 19, 21, 21, a, 0.0},             // M != N
      {CblasNoTrans, CblasTrans, 20, 20, 21, 21, B.data(), 0.0},      // equal values, other array
      {CblasNoTrans, CblasTrans, 20, 20, 21, 21, a, std::nan("")},    // NaN beta is not 0
  };
  for (const Miss &m : misses)
    for (int order : {CblasColMajor, CblasRowMajor}) {
      EXPECT_FALSE(qm::l3::gemm_same_array<double>(order, m.ta, m.tb, m.M, m.N, 20, 1.0, a, m.lda,
                                                   m.b, m.ldb, m.beta, C.data(), C.ld, 2));
      EXPECT_TRUE(C.buf.only_changed({}));
    }
}

}  // namespace

namespace {

// Through cblas_?gemm: random data and an alpha that rounds, so only the
// road's reflection makes C exactly symmetric.
template <class T>
void front_end_symmetric(int order, int ta, int tb) {
  const int N = 90, K = 70;
  const bool a_trans = (order == CblasColMajor ? ta : tb) != CblasNoTrans;
  const int rows = a_trans ? K : N, cols = a_trans ? N : K;
  Mat<T> A(rows, cols, rows), C(N, N, N);
  qmtest::fill_random(A, 4);
  if constexpr (sizeof(T) == sizeof(double))
    cblas_dgemm(CBLAS_ORDER(order), CBLAS_TRANSPOSE(ta), CBLAS_TRANSPOSE(tb), N, N, K, 0.7,
                A.data(), A.ld, A.data(), A.ld, 0.0, C.data(), C.ld);
  else
    cblas_sgemm(CBLAS_ORDER(order), CBLAS_TRANSPOSE(ta), CBLAS_TRANSPOSE(tb), N, N, K, 0.7f,
                A.data(), A.ld, A.data(), A.ld, 0.0f, C.data(), C.ld);
  for (int j = 0; j < N; ++j)
    for (int i = 0; i < j; ++i) ASSERT_EQ(C.get(i, j), C.get(j, i)) << i << "," << j;
}

TEST(SameArrayGemm, FrontEndsTakeTheRoad) {
  for (int order : {CblasColMajor, CblasRowMajor}) {
    front_end_symmetric<double>(order, CblasNoTrans, CblasTrans);
    front_end_symmetric<float>(order, CblasConjTrans, CblasNoTrans);
  }
}

}  // namespace
