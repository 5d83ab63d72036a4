// SYRK, SYR2K and SYMM under refused allocations: every allocation a call
// makes refused in turn (alone, and with all after it), on 1 and 4
// threads and through the row-major front ends, beta 0 and 1, problems of
// several blocks and recursion levels. The triangle (SYRK, SYR2K) or C
// (SYMM) must come out exact on small-integer data, the rest of C and the
// operands untouched, with at most one report per refusal.
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>
#include <utility>

#include <quelmor/quelmor.h>

#include "level3/symm/symm_tile.h"
#include "level3/syrk/rank_update.h"
#include "support/refusals.h"
#include "sym_util.h"

namespace {

using qmtest::Mat;

using qmtest::packed_path;

template <class T>
std::set<std::string> paths() {
  std::set<std::string> p = qmtest::matrix_tree_paths();
  for (const char *family : {"gemm_repack", "syrk_repack", "symm_repack", "syr2k"})
    p.insert(packed_path<T>(family));
  return p;
}

// C with small integers and, for beta 0, a NaN in the place the update
// computes first (beta 0 never reads C).
template <class T>
void fill_c(Mat<T> &C, bool beta_one, bool upper_nan_other, bool triangle) {
  qmtest::fill_ints(C, 9);
  if (triangle) qmtest::nan_other_triangle(C, upper_nan_other);
  if (!beta_one) {
    C.set(C.rows - 1, C.cols - 1, std::numeric_limits<T>::quiet_NaN());
    C.buf.snapshot();
  }
}

// The memory problem: the Uplo triangle of the column-major N x N C, with
// op(X) = X (trans false) or X^T. threads 0: the row-major front end,
// which sees the other triangle and the other option on the same memory.
struct RankCase {
  bool two, upper, trans;
  int N, K, threads;
  bool beta_one;
};

template <class T>
void run_rank(const RankCase &c, T alpha, T beta, const Mat<T> &A, const Mat<T> &B, Mat<T> &C) {
  const int uplo = c.upper ? CblasUpper : CblasLower, tr = c.trans ? CblasTrans : CblasNoTrans;
  const T *a = A.buf.data(), *b = B.buf.data();
  if (c.threads > 0) {
    if (c.two)
      qm::l3::syr2k_mt<T>(uplo, tr, c.N, c.K, alpha, a, A.ld, b, B.ld, beta, C.data(), C.ld,
                          c.threads);
    else
      qm::l3::syrk_mt<T>(uplo, tr, c.N, c.K, alpha, a, A.ld, beta, C.data(), C.ld, c.threads);
    return;
  }
  const auto u = CBLAS_UPLO(c.upper ? CblasLower : CblasUpper);
  const auto t = CBLAS_TRANSPOSE(c.trans ? CblasNoTrans : CblasTrans);
  if constexpr (sizeof(T) == sizeof(double)) {
    if (c.two) cblas_dsyr2k(CblasRowMajor, u, t, c.N, c.K, alpha, a, A.ld, b, B.ld, beta, C.data(), C.ld);
    else cblas_dsyrk(CblasRowMajor, u, t, c.N, c.K, alpha, a, A.ld, beta, C.data(), C.ld);
  } else {
    if (c.two) cblas_ssyr2k(CblasRowMajor, u, t, c.N, c.K, alpha, a, A.ld, b, B.ld, beta, C.data(), C.ld);
    else cblas_ssyrk(CblasRowMajor, u, t, c.N, c.K, alpha, a, A.ld, beta, C.data(), C.ld);
  }
}

template <class T>
void rank_table(const RankCase &c) {
  SCOPED_TRACE(::testing::Message() << sizeof(T) << "-byte " << (c.two ? "syr2k" : "syrk") << " upper="
                                    << c.upper << " trans=" << c.trans << " N=" << c.N
                                    << " K=" << c.K << " threads=" << c.threads
                                    << " beta=" << c.beta_one);
  const T alpha = T(2), beta = c.beta_one ? T(1) : T(0);
  const int rows = c.trans ? c.K : c.N, cols = c.trans ? c.N : c.K;
  Mat<T> A(rows, cols, rows + 1), B(rows, cols, rows + 2), C(c.N, c.N, c.N + 1), C0(c.N, c.N, c.N + 1);
  qmtest::fill_ints(A, 3), qmtest::fill_ints(B, 4);
  fill_c(C0, c.beta_one, c.upper, true);
  std::set<std::string> seen;
  qmtest::for_each_refusal(
      [&] { fill_c(C, c.beta_one, c.upper, true); },
      [&] { run_rank<T>(c, alpha, beta, A, B, C); },
      [&](const qmtest::Refusal &r, const std::vector<qmtest::ErrorCall> &calls) {
        qmtest::expect_internal_reports(r, calls, paths<T>(), &seen);
        qmtest::expect_triangle(C, c.upper, [&](int i, int j) {
          return qmtest::rank2k_ref(c.trans, c.K, alpha, A, c.two ? B : A, beta, C0, i, j, c.two);
        });
        EXPECT_TRUE(A.buf.only_changed({}) && B.buf.only_changed({}));
      });
  EXPECT_TRUE(seen.count(packed_path<T>("syrk_repack")));
}

// Each thread setting with one beta (the other beta on the other
// precision): 4 threads run the recursion (SYR2K in two passes), 1 thread
// one triangle worker or the serial SYR2K method.
TEST(SymmetricRefusals, RankUpdatesExactWhicheverAllocationIsRefused) {
  for (bool two : {false, true})
    for (auto [threads, beta_one] : {std::pair{4, false}, {1, true}, {0, false}}) {
      rank_table<double>({two, true, false, 100, 140, threads, beta_one});
      rank_table<float>({two, false, true, 99, 133, threads, !beta_one});
    }
}

// C (M x N) = alpha*S*B + beta*C (Left) or alpha*B*S + beta*C (Right), S
// stored as the Uplo triangle of A (NaN in the other). threads 0: the
// row-major front end, Side and Uplo flipped and M, N exchanged on the
// same memory.
struct SymmCase {
  bool left, upper;
  int M, N, threads;
  bool beta_one;
};

template <class T>
void symm_table(const SymmCase &c) {
  SCOPED_TRACE(::testing::Message() << sizeof(T) << "-byte symm left=" << c.left << " upper="
                                    << c.upper << " " << c.M << "x" << c.N
                                    << " threads=" << c.threads << " beta=" << c.beta_one);
  const int K = c.left ? c.M : c.N;
  const T alpha = T(2), beta = c.beta_one ? T(1) : T(0);
  Mat<T> A(K, K, K + 1), B(c.M, c.N, c.M + 2), C(c.M, c.N, c.M + 3), C0(c.M, c.N, c.M + 3);
  qmtest::fill_ints(A, 5), qmtest::nan_other_triangle(A, c.upper), qmtest::fill_ints(B, 6);
  fill_c(C0, c.beta_one, false, false);
  auto s = [&](int x, int y) { return (c.upper ? x <= y : x >= y) ? A.get(x, y) : A.get(y, x); };
  const int side = c.left ? CblasLeft : CblasRight, uplo = c.upper ? CblasUpper : CblasLower;
  auto call = [&] {
    if (c.threads > 0) {
      qm::l3::symm_mt<T>(side, uplo, c.M, c.N, alpha, A.data(), A.ld, B.data(), B.ld, beta,
                         C.data(), C.ld, c.threads);
      return;
    }
    const auto sd = CBLAS_SIDE(c.left ? CblasRight : CblasLeft);
    const auto ul = CBLAS_UPLO(c.upper ? CblasLower : CblasUpper);
    if constexpr (sizeof(T) == sizeof(double))
      cblas_dsymm(CblasRowMajor, sd, ul, c.N, c.M, alpha, A.data(), A.ld, B.data(), B.ld, beta,
                  C.data(), C.ld);
    else
      cblas_ssymm(CblasRowMajor, sd, ul, c.N, c.M, alpha, A.data(), A.ld, B.data(), B.ld, beta,
                  C.data(), C.ld);
  };
  std::set<std::string> seen;
  qmtest::for_each_refusal(
      [&] { fill_c(C, c.beta_one, false, false); }, call,
      [&](const qmtest::Refusal &r, const std::vector<qmtest::ErrorCall> &calls) {
        qmtest::expect_internal_reports(r, calls, paths<T>(), &seen);
        int bad = 0;
        for (int j = 0; j < c.N && bad < 3; ++j)
          for (int i = 0; i < c.M && bad < 3; ++i) {
            long double sum = 0;
            for (int k = 0; k < K; ++k)
              sum += c.left ? static_cast<long double>(s(i, k)) * B.get(k, j)
                            : static_cast<long double>(B.get(i, k)) * s(k, j);
            long double want = alpha * sum;
            if (c.beta_one) want += C0.get(i, j);
            if (!(C.get(i, j) == static_cast<T>(want))) {
              ADD_FAILURE() << "C(" << i << "," << j << ") = " << C.get(i, j) << ", expected "
                            << static_cast<T>(want);
              ++bad;
            }
          }
        EXPECT_TRUE(C.buf.only_changed(C.block()));
        EXPECT_TRUE(A.buf.only_changed({}) && B.buf.only_changed({}));
      });
  EXPECT_TRUE(seen.count(packed_path<T>("symm_repack")));
}

TEST(SymmetricRefusals, SymmExactWhicheverAllocationIsRefused) {
  for (auto [threads, beta_one] : {std::pair{4, false}, {1, true}, {0, true}, {4, true}}) {
    symm_table<double>({true, false, 140, 90, threads, beta_one});
    symm_table<double>({false, true, 60, 140, threads, !beta_one});
    symm_table<float>({threads != 1, threads == 0, 29, 20, threads, beta_one});  // one tile
  }
}

}  // namespace
