// Complex SYRK and HERK keep an element's bits as GEMM does: every element
// of a triangle has the same bits as in a larger update over more rows of
// the same A (one and four threads: the leaves and the recursion's GEMM
// squares) and as the same element of op(A)*op(A)^T (or ^H) through the
// GEMM driver, a HERK diagonal in its real part (its imaginary part is
// zero by definition). Every set's tile workers and triangle leaves give an
// element one order wherever it falls.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kernels/complex_contract.h"
#include "level3/complex/cgemm_mt.h"
#include "rank_util.h"
#include "support/same_bits.h"

namespace {

using qmtest::CMat;
using qmtest::make;

template <class T>
class RankShapeBits : public ::testing::Test {};
using Precisions = ::testing::Types<qmtest::Cf, qmtest::Z>;
TYPED_TEST_SUITE(RankShapeBits, Precisions);

TYPED_TEST(RankShapeBits, TrianglesKeepTheirBits) {
  using T = TypeParam;
  constexpr int kBig = 70;
  for (int K : {1, 2, 5, 6, 17, 49})
    for (int he = 0; he < 2; ++he)
      for (int trans = 0; trans < 2; ++trans)
        for (int upper = 0; upper < 2; ++upper) {
          const int tr = trans ? (he ? CblasConjTrans : CblasTrans) : CblasNoTrans;
          const int uplo = upper ? CblasUpper : CblasLower;
          T alpha = make<T>(0.75, -0.5), beta = make<T>(-0.25, 0.5);
          if (he) alpha.imag = 0, beta.imag = 0;
          CMat<T> A(trans ? K : kBig, trans ? kBig : K, (trans ? K : kBig) + 1), C0(kBig, kBig, kBig);
          A.fill(71 + K), C0.fill(72);
          auto update = [&](int N, T *C, int ldc, int threads) {
            if (he) qm::l3c::rank_mt<T, true, false>(uplo, tr, N, K, alpha, A.data(), A.ld, A.data(), A.ld, beta, C, ldc, threads);
            else qm::l3c::rank_mt<T, false, false>(uplo, tr, N, K, alpha, A.data(), A.ld, A.data(), A.ld, beta, C, ldc, threads);
          };
          std::vector<T> big(C0.data(), C0.data() + static_cast<std::size_t>(kBig) * kBig), general = big;
          update(kBig, big.data(), kBig, 4);
          const int right = trans ? CblasNoTrans : (he ? CblasConjTrans : CblasTrans);
          qm::l3c::gemm_mt<T>(trans ? tr : CblasNoTrans, right, kBig, kBig, K, &alpha, A.data(), A.ld,
                              A.data(), A.ld, &beta, general.data(), kBig, 2);
          auto stored = [&](int i, int j) { return upper ? i <= j : i >= j; };
          const std::string where = "K " + std::to_string(K) + " he " + std::to_string(he) + " trans " +
                                    std::to_string(trans) + " upper " + std::to_string(upper);
          EXPECT_TRUE(qmtest::same_bits(big.data(), kBig, general.data(), kBig, kBig, kBig,
                                        [&](int i, int j) { return stored(i, j) && !(he && i == j); }))
              << "against the general product, " << where;
          for (int i = 0; i < kBig && he; ++i)
            ASSERT_EQ(std::memcmp(&big[i + i * kBig].real, &general[i + i * kBig].real, sizeof alpha.real), 0)
                << "diagonal " << i << ", " << where;
          for (int N : {1, 2, 3, 5, 6, 8, 9, 16, 17, 33, 48, 49, 50})
            for (int threads : {1, 4}) {
              CMat<T> C(N, N, N + 1, qmtest::kOff<T>);
              for (int j = 0; j < N; ++j)
                for (int i = 0; i < N; ++i) C.set(i, j, C0.get(i, j));
              C.buf.snapshot();
              update(N, C.data(), C.ld, threads);
              EXPECT_TRUE(qmtest::same_bits(C.data(), C.ld, big.data(), kBig, N, N, stored))
                  << "order " << N << " on " << threads << " threads, " << where;
            }
        }
}

// Orders and depths that take several row blocks, k-blocks and column
// chunks of every set's leaf on one thread (an Upper leaf takes its row
// blocks from the bottom up, a Lower one from the top down), against the
// general product's bits.
TYPED_TEST(RankShapeBits, LargeLeavesKeepTheGeneralProductsBits) {
  using T = TypeParam;
  struct Shape {
    int N, K;
  };
  const int chunk = qm::kernels::active_complex_set<T>().nc;
  const Shape kShapes[] = {{chunk + 5, 3}, {800, 400}, {601, 33}};
  for (const Shape sh : kShapes)
    for (int he = 0; he < 2; ++he)
      for (int trans = 0; trans < 2; ++trans)
        for (int upper = 0; upper < 2; ++upper) {
          const int N = sh.N, K = sh.K;
          const int tr = trans ? (he ? CblasConjTrans : CblasTrans) : CblasNoTrans;
          const int uplo = upper ? CblasUpper : CblasLower;
          T alpha = make<T>(0.75, -0.5), beta = make<T>(-0.25, 0.5);
          if (he) alpha.imag = 0, beta.imag = 0;
          CMat<T> A(trans ? K : N, trans ? N : K, (trans ? K : N) + 1);
          CMat<T> C(N, N, N + 1, qmtest::kOff<T>), general(N, N, N);
          A.fill(81 + K), C.fill(82);
          for (int j = 0; j < N; ++j)
            for (int i = 0; i < N; ++i) general.set(i, j, C.get(i, j));
          C.buf.snapshot();
          if (he)
            qm::l3c::rank_mt<T, true, false>(uplo, tr, N, K, alpha, A.data(), A.ld, A.data(), A.ld, beta,
                                             C.data(), C.ld, 1);
          else
            qm::l3c::rank_mt<T, false, false>(uplo, tr, N, K, alpha, A.data(), A.ld, A.data(), A.ld,
                                              beta, C.data(), C.ld, 1);
          const int right = trans ? CblasNoTrans : (he ? CblasConjTrans : CblasTrans);
          qm::l3c::gemm_mt<T>(trans ? tr : CblasNoTrans, right, N, N, K, &alpha, A.data(), A.ld, A.data(),
                              A.ld, &beta, general.data(), N, 1);
          auto stored = [&](int i, int j) { return upper ? i <= j : i >= j; };
          const std::string where = "N " + std::to_string(N) + " K " + std::to_string(K) + " he " +
                                    std::to_string(he) + " trans " + std::to_string(trans) + " upper " +
                                    std::to_string(upper);
          EXPECT_TRUE(qmtest::same_bits(C.data(), C.ld, general.data(), N, N, N,
                                        [&](int i, int j) { return stored(i, j) && !(he && i == j); }))
              << where;
          for (int i = 0; i < N && he; ++i) {
            const T c = C.get(i, i), w = general.get(i, i);
            ASSERT_EQ(std::memcmp(&c.real, &w.real, sizeof c.real), 0) << "diagonal " << i << ", " << where;
            ASSERT_EQ(c.imag, 0) << "diagonal " << i << ", " << where;
          }
          // Nothing outside the triangle (padding rows included), nor around C, changed.
          for (const std::size_t e : C.buf.changed()) {
            const int i = static_cast<int>(e % C.ld), j = static_cast<int>(e / C.ld);
            ASSERT_TRUE(i < N && stored(i, j)) << "outside at " << i << "," << j << ", " << where;
          }
          EXPECT_TRUE(C.buf.guards_intact()) << where;
        }
}

}  // namespace
