// The symmetric paths that share the GEMM kernels keep an element's bits
// as GEMM does: an element of a SYRK triangle or of a SYMM product has the
// same bits as in a larger call over the same operands (more rows of A for
// SYRK; more columns of B, or rows for a right-side SYMM) and as the same
// element of the general product through the GEMM driver (so the
// same-array road of cblas_?gemm gives the general product's bits). On the
// baseline the last N mod 4 (SYRK) or M mod 4 (SYMM) rows take the one-row
// kernels, GEMM's no-copy products have their own orders, and a SYRK split
// over threads cuts the triangle where those one-row kernels then reach
// rows inside it; the baseline is held to the rule on one thread, for the
// other elements.
#include <gtest/gtest.h>

#include <quelmor/level3.h>

#include <string>
#include <vector>

#include "kernels/contract.h"
#include "kernels/wide_set.h"
#include "level3/gemm/gemm_mt.h"
#include "level3/gemm/nocopy.h"
#include "level3/symm/symm_tile.h"
#include "level3/syrk/rank_update.h"
#include "support/same_bits.h"
#include "sym_util.h"

namespace {

using qmtest::Mat;

template <class T>
bool on_wide_set() {
  return qm::kernels::is_wide_set(qm::kernels::active_set<T>().isa);
}
template <class T>
std::vector<T> copy_of(Mat<T> &m) {
  return std::vector<T>(m.data(), m.data() + static_cast<std::size_t>(m.ld) * m.cols);
}

template <class T>
void cblas_gemm(int ta, int tb, int M, int N, int K, T alpha, const T *A, int lda, const T *B, int ldb,
                T beta, T *C, int ldc) {
  const auto o = CblasColMajor;
  const auto a = CBLAS_TRANSPOSE(ta), b = CBLAS_TRANSPOSE(tb);
  if constexpr (sizeof(T) == sizeof(double)) cblas_dgemm(o, a, b, M, N, K, alpha, A, lda, B, ldb, beta, C, ldc);
  else cblas_sgemm(o, a, b, M, N, K, alpha, A, lda, B, ldb, beta, C, ldc);
}

template <class T>
class SymShapeBits : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(SymShapeBits, Precisions);

// Orders across the leaf limit (64) and the register blocks, one and three
// threads (the recursion and its GEMM squares), against N = 130.
TYPED_TEST(SymShapeBits, RankUpdateTrianglesKeepTheirBits) {
  using T = TypeParam;
  const bool wide = on_wide_set<T>();
  constexpr int kBig = 130;
  for (int K : {1, 3, 8, 31, 33, 70, 140})
    for (int trans = 0; trans < 2; ++trans)
      for (int upper = 0; upper < 2; ++upper)
        for (T beta : {T(0), T(1), T(-0.45)}) {
          const T alpha = T(1.3);
          const int uplo = upper ? CblasUpper : CblasLower, tr = trans ? CblasTrans : CblasNoTrans;
          Mat<T> A(trans ? K : kBig, trans ? kBig : K, (trans ? K : kBig) + 1), C0(kBig, kBig, kBig);
          qmtest::fill_random(A, 21 + K), qmtest::fill_random(C0, 22);
          std::vector<T> big = copy_of(C0), general = copy_of(C0);
          qm::l3::syrk_mt<T>(uplo, tr, kBig, K, alpha, A.data(), A.ld, beta, big.data(), kBig, wide ? 3 : 1);
          qm::l3::gemm_mt<T>(tr, trans ? CblasNoTrans : CblasTrans, kBig, kBig, K, alpha, A.data(),
                             A.ld, A.data(), A.ld, beta, general.data(), kBig, 2);
          auto stored = [&](int i, int j) { return upper ? i <= j : i >= j; };
          const std::string where = "K " + std::to_string(K) + " trans " + std::to_string(trans) +
                                    " upper " + std::to_string(upper) + " beta " + std::to_string(beta);
          EXPECT_TRUE(qmtest::same_bits(big.data(), kBig, general.data(), kBig, kBig, kBig,
                                        [&](int i, int j) { return stored(i, j) && (wide || i < kBig / 4 * 4); }))
              << "against the general product, " << where;
          for (int N : {1, 2, 3, 4, 5, 7, 8, 9, 16, 17, 31, 32, 33, 63, 64, 65, 100})
            for (int threads : {1, 3}) {
              if (!wide && threads > 1) continue;
              Mat<T> C(N, N, N + 2, sizeof(T) * (N % 2));
              for (int j = 0; j < N; ++j)
                for (int i = 0; i < N; ++i) C.set(i, j, C0.get(i, j));
              C.buf.snapshot();
              qm::l3::syrk_mt<T>(uplo, tr, N, K, alpha, A.data(), A.ld, beta, C.data(), C.ld, threads);
              EXPECT_TRUE(qmtest::same_bits(C.data(), C.ld, big.data(), kBig, N, N,
                                            [&](int i, int j) { return stored(i, j) && (wide || i < N / 4 * 4); }))
                  << "order " << N << " on " << threads << " threads, " << where;
              EXPECT_TRUE(C.buf.only_changed(qmtest::triangle(C, upper)));
            }
        }
}

// The same-array road of cblas_?gemm (one array times its own transpose
// into a fresh C) gives the upper triangle the bits of the general product
// of two arrays that hold the same values, and the lower one the same bits
// reflected: exactly symmetric, where the general product's lower
// triangle has sum a_ik*(alpha*a_jk) for a_jk*(alpha*a_ik). (The road runs
// on the library's thread count, which the baseline's split does not
// allow for.)
TYPED_TEST(SymShapeBits, SameArrayRoadGivesTheGeneralBits) {
  using T = TypeParam;
  if (!on_wide_set<T>()) GTEST_SKIP() << "on the baseline the split of the update decides some bits";
  for (int N : {3, 17, 40, 130})
    for (int K : {5, 33})
      for (int ta = 0; ta < 2; ++ta) {
        const int oa = ta ? CblasTrans : CblasNoTrans, ob = ta ? CblasNoTrans : CblasTrans;
        const int rows = ta ? K : N, cols = ta ? N : K;
        Mat<T> A(rows, cols, rows), Acopy(rows, cols, rows), C1(N, N, N), C2(N, N, N);
        qmtest::fill_random(A, 31), qmtest::fill_random(Acopy, 31);
        cblas_gemm<T>(oa, ob, N, N, K, T(0.75), A.data(), rows, A.data(), rows, T(0), C1.data(), N);
        cblas_gemm<T>(oa, ob, N, N, K, T(0.75), A.data(), rows, Acopy.data(), rows, T(0), C2.data(), N);
        // The road's lower triangle is the reflection of its upper one.
        EXPECT_TRUE(qmtest::same_bits(C1.data(), N, C2.data(), N, N, N, [](int i, int j) { return i <= j; }))
            << N << "x" << K << " trans " << ta;
        for (int j = 0; j < N; ++j)
          for (int i = j + 1; i < N; ++i) ASSERT_EQ(C1.get(i, j), C1.get(j, i)) << i << "," << j;
      }
}

// SYMM on either side and triangle: wider products (Left: more columns of
// B) or taller ones (Right: more rows), and the general product with S
// written out in full.
TYPED_TEST(SymShapeBits, SymmetricProductsKeepTheirBits) {
  using T = TypeParam;
  const bool wide = on_wide_set<T>();
  constexpr int kBig = 75;
  const int dims[] = {1, 2, 3, 4, 5, 7, 8, 9, 16, 17, 31, 32, 33, 48, 64};
  for (int S : {1, 2, 5, 8, 17, 31, 32, 33, 70})
    for (int left = 0; left < 2; ++left)
      for (int upper = 0; upper < 2; ++upper)
        for (T beta : {T(0), T(-0.45)}) {
          const T alpha = T(1.3);
          const int side = left ? CblasLeft : CblasRight, uplo = upper ? CblasUpper : CblasLower;
          const int M = left ? S : kBig, N = left ? kBig : S;
          Mat<T> Asym(S, S, S + 1), Afull(S, S, S), B(M, N, M + 2), C0(M, N, M);
          qmtest::fill_random(Asym, 41 + S), qmtest::fill_random(B, 42), qmtest::fill_random(C0, 43);
          for (int j = 0; j < S; ++j)
            for (int i = 0; i < S; ++i) Afull.set(i, j, (upper ? i <= j : i >= j) ? Asym.get(i, j) : Asym.get(j, i));
          // The m x n general product with S in full, on C's leading block.
          auto general_product = [&](int m, int n, T *c, int threads) {
            if (left)
              qm::l3::gemm_mt<T>(CblasNoTrans, CblasNoTrans, m, n, S, alpha, Afull.data(), S, B.data(),
                                 B.ld, beta, c, m, threads);
            else
              qm::l3::gemm_mt<T>(CblasNoTrans, CblasNoTrans, m, n, S, alpha, B.data(), B.ld, Afull.data(),
                                 S, beta, c, m, threads);
          };
          std::vector<T> big = copy_of(C0), general = copy_of(C0);
          qm::l3::symm_mt<T>(side, uplo, M, N, alpha, Asym.data(), Asym.ld, B.data(), B.ld, beta,
                             big.data(), M, 3);
          general_product(M, N, general.data(), 2);
          const std::string where = "order " + std::to_string(S) + " left " + std::to_string(left) +
                                    " upper " + std::to_string(upper) + " beta " + std::to_string(beta);
          EXPECT_TRUE(qmtest::same_bits(big.data(), M, general.data(), M, M, N,
                                        [&](int i, int) { return wide || i < M / 4 * 4; }))
              << "against the general product, " << where;
          for (int d : dims) {
            const int m = left ? S : d, n = left ? d : S;
            Mat<T> C(m, n, m + 1, sizeof(T) * (d % 2));
            for (int j = 0; j < n; ++j)
              for (int i = 0; i < m; ++i) C.set(i, j, C0.get(i, j));
            C.buf.snapshot();
            qm::l3::symm_mt<T>(side, uplo, m, n, alpha, Asym.data(), Asym.ld, B.data(), B.ld, beta,
                               C.data(), C.ld, 1);
            EXPECT_TRUE(qmtest::same_bits(C.data(), C.ld, big.data(), M, m, n,
                                          [&](int i, int) { return wide || i < m / 4 * 4; }))
                << m << "x" << n << ", " << where;
            EXPECT_TRUE(C.buf.only_changed(C.block()));
            // And the general product of the same shape, where GEMM packs.
            if (!wide && qm::l3::takes_no_copy<T>(CblasNoTrans, CblasNoTrans, m, n, S)) continue;
            std::vector<T> g(static_cast<std::size_t>(m) * n);
            for (int j = 0; j < n; ++j)
              for (int i = 0; i < m; ++i) g[i + static_cast<std::size_t>(j) * m] = C0.get(i, j);
            general_product(m, n, g.data(), 1);
            EXPECT_TRUE(qmtest::same_bits(C.data(), C.ld, g.data(), m, m, n,
                                          [&](int i, int) { return wide || i < m / 4 * 4; }))
                << "against the general " << m << "x" << n << ", " << where;
          }
        }
}

}  // namespace
