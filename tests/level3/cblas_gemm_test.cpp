// cblas_sgemm and cblas_dgemm: the argument-error table (messages in check
// order, the lowest position reported once, nothing written), the
// row-major mapping, the product of an array with its own transpose, and
// the default handler's exit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <quelmor/quelmor.h>

#include "gemm_util.h"
#include "support/capture.h"
#include "support/child.h"
#include "support/default_exit.h"
#include "support/recorder.h"

namespace {

using qmtest::Mat;

constexpr int Row = CblasRowMajor, Col = CblasColMajor, NT = CblasNoTrans, TR = CblasTrans,
              CT = CblasConjTrans;

// One bad call. messages is the whole text expected on stderr, joined with no separator or
// newline. position is the argument's place in the C call counting from 1, with alpha, beta and
// the array pointers counted, so lda is 9, ldb 11 and ldc 14.
struct ErrCase {
  int order, ta, tb, m, n, k, lda, ldb, ldc;
  std::string messages;
  int position;
};

const std::vector<ErrCase> &error_cases() {
  // position is the lowest failing one, not that of the first message: K = -3 with Order 103
  // prints K's message first but expects 1. The ld bounds follow the storage: an untransposed A
  // needs lda >= M in column-major order and lda >= K in row-major order.
  static const std::vector<ErrCase> v = {
      {Col, NT, NT, -1, -2, 3, 5, 5, 5,
       "M cannot be less than zero 0,; is set to -1.N cannot be less than zero 0,; is set to -2.",
       4},
      // A bad Order: its message after the sizes', no option or ld checks.
      {103, NT, NT, 2, 2, -3, 0, 0, 0,
       "K cannot be less than zero 0,; is set to -3.Order must be 101 or 102, but is set to 103", 1},
      {103, 7, 7, 2, 2, 2, 0, 0, 0, "Order must be 101 or 102, but is set to 103", 1},
      // A bad option is reported and its ld checked as for a transpose.
      {Col, 115, NT, 4, 4, 3, 2, 3, 4,
       "TransA must be 111, 112 or 113, but is set to 115lda must be >= MAX(K,1): lda=2 K=3", 2},
      {Row, 115, NT, 4, 4, 3, 2, 4, 4,
       "TransA must be 111, 112 or 113, but is set to 115lda must be >= MAX(M,1): lda=2 M=4", 2},
      {Col, NT, TR, 3, 4, 5, 3, 2, 3, "ldb must be >= MAX(N,1): ldb=2 N=4", 11},
      {Col, NT, NT, 3, 4, 5, 3, 4, 3, "ldb must be >= MAX(K,1): ldb=4 K=5", 11},
      {Col, TR, NT, 3, 4, 5, 3, 5, 3, "lda must be >= MAX(K,1): lda=3 K=5", 9},
      {Col, NT, NT, 3, 4, 5, 2, 5, 2,
       "lda must be >= MAX(M,1): lda=2 M=3ldc must be >= MAX(M,1): ldc=2 M=3", 9},
      {Row, NT, NT, 3, 4, 5, 4, 4, 3,
       "lda must be >= MAX(K,1): lda=4 K=5ldc must be >= MAX(N,1): ldc=3 N=4", 9},
      {Row, CT, NT, 3, 4, 5, 2, 4, 4, "lda must be >= MAX(M,1): lda=2 M=3", 9},
      {Row, NT, NT, 3, 4, 5, 5, 3, 4, "ldb must be >= MAX(N,1): ldb=3 N=4", 11},
      {Row, NT, CT, 3, 4, 5, 5, 4, 4, "ldb must be >= MAX(K,1): ldb=4 K=5", 11},
      {Row, NT, NT, 3, 4, 5, 5, 4, 3, "ldc must be >= MAX(N,1): ldc=3 N=4", 14},
      {Col, NT, 0, 2, 2, -1, 2, 1, 2,
       "K cannot be less than zero 0,; is set to -1.TransB must be 111, 112 or 113, but is set to 0"
       "ldb must be >= MAX(N,1): ldb=1 N=2",
       3},
      // The leading dimensions are at least 1 even for empty matrices.
      {Col, NT, NT, 0, 0, 0, 0, 1, 1, "lda must be >= MAX(M,1): lda=0 M=0", 9},
  };
  return v;
}

// Takes the order and transposes as ints so the table can pass values that name no enumerator,
// such as 103 or 7.
template <class T>
void call(int order, int ta, int tb, int m, int n, int k, T alpha, const T *A, int lda, const T *B,
          int ldb, T beta, T *C, int ldc) {
  const auto o = static_cast<CBLAS_ORDER>(order);
  const auto a = static_cast<CBLAS_TRANSPOSE>(ta), b = static_cast<CBLAS_TRANSPOSE>(tb);
  // The branch not taken is discarded at compile time, so the pointers need only match the routine
  // for T.
  if constexpr (sizeof(T) == sizeof(double)) cblas_dgemm(o, a, b, m, n, k, alpha, A, lda, B, ldb, beta, C, ldc);
  else cblas_sgemm(o, a, b, m, n, k, alpha, A, lda, B, ldb, beta, C, ldc);
}

// Must choose by the same test as call, since the name is compared with the one in the error
// report.
template <class T>
const char *routine() {
  return sizeof(T) == sizeof(double) ? "cblas_dgemm" : "cblas_sgemm";
}

template <class T>
class CblasGemm : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(CblasGemm, Precisions);

TYPED_TEST(CblasGemm, ArgumentErrors) {
  using T = TypeParam;
  for (const ErrCase &c : error_cases()) {
    SCOPED_TRACE(c.messages);
    Mat<T> A(8, 8, 8), B(8, 8, 8), C(8, 8, 8);
    qmtest::fill_ints(C, 1);
    qmtest::ErrorRecorder rec;
    qmtest::StderrCapture err;
    call<T>(c.order, c.ta, c.tb, c.m, c.n, c.k, T(1), A.data(), c.lda, B.data(), c.ldb, T(0),
            C.data(), c.ldc);
    EXPECT_EQ(err.text(), c.messages);
    const auto calls = rec.calls();
    if (c.messages.empty()) {
      EXPECT_TRUE(calls.empty());
    } else {
      // One report even when several arguments fail: M = -1 with N = -2 prints two messages but
      // reports position 4 alone.
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_EQ(calls[0], qmtest::positional(routine<T>(), c.position));
      // The empty set allows no change anywhere in C's buffer.
      EXPECT_TRUE(C.buf.only_changed({}));
    }
  }
}

// Both orders and every transpose pair agree with the plain product; in
// row-major order the stored matrices are the transposes.
TYPED_TEST(CblasGemm, OrdersAndTransposes) {
  using T = TypeParam;
  for (int order : {Col, Row})
    for (int ta : {NT, TR, CT})
      for (int tb : {NT, TR, CT})
        for (auto [M, N, K] : {std::tuple{2, 3, 4}, std::tuple{33, 40, 129}, std::tuple{7, 64, 3}}) {
          const bool a_t = ta != NT, b_t = tb != NT, row = order == Row;
          // Column-major view of what is stored: row-major X is stored as X^T.
          const int ar = (a_t != row) ? K : M, ac = (a_t != row) ? M : K;
          // Row-major with no transpose, M = 2, N = 3, K = 4: b_t != row holds, so B is stored as
          // 3 x 4, its K rows of N elements becoming the columns.
          const int br = (b_t != row) ? N : K, bc = (b_t != row) ? K : N;
          // Each leading dimension exceeds the stored rows, which leaves gaps; those in C are
          // checked at the end.
          Mat<T> A(ar, ac, ar + 1), B(br, bc, br + 2), C(row ? N : M, row ? M : N, (row ? N : M) + 1);
          qmtest::fill_ints(A, M + N), qmtest::fill_ints(B, K), qmtest::fill_ints(C, 5);
          call<T>(order, ta, tb, M, N, K, T(2), A.data(), A.ld, B.data(), B.ld, T(-1), C.data(), C.ld);
          for (int j = 0; j < N; ++j)
            for (int i = 0; i < M; ++i) {
              long double s = 0;
              for (int k = 0; k < K; ++k) {
                // Row-major storage swaps the indices and so does a transpose, so with both the
                // element of op(A) at (i, k) is read straight from A.get(i, k).
                const T a = row ? (a_t ? A.get(i, k) : A.get(k, i)) : (a_t ? A.get(k, i) : A.get(i, k));
                const T b = row ? (b_t ? B.get(k, j) : B.get(j, k)) : (b_t ? B.get(j, k) : B.get(k, j));
                s += static_cast<long double>(a) * b;
              }
              const std::size_t at = row ? j + static_cast<std::size_t>(i) * C.ld
                                         : i + static_cast<std::size_t>(j) * C.ld;
              // alpha is 2 and beta -1, so a sum of 10 and an old value of 3 must give 17. The old
              // value comes from saved because the call has overwritten C.
              ASSERT_EQ(C.buf.get(at), static_cast<T>(2 * s - C.buf.saved(at)))
                  << order << " " << ta << " " << tb << " " << M << "x" << N << "x" << K;
            }
          // Built from the stored shape, which is N x M in row-major order, so the padding below
          // each stored column stays outside the set and must be unchanged.
          std::set<std::size_t> block;
          for (int j = 0; j < C.cols; ++j)
            for (int i = 0; i < C.rows; ++i) block.insert(i + static_cast<std::size_t>(j) * C.ld);
          EXPECT_TRUE(C.buf.only_changed(block));
        }
}

// A times its own transpose: the same result as the general product and
// an exactly symmetric C; beta 0 clears NaN, K 0 gives zero.
TYPED_TEST(CblasGemm, ArrayTimesItsOwnTranspose) {
  using T = TypeParam;
  for (int order : {Col, Row})
    for (auto [ta, tb] : {std::pair{NT, TR}, std::pair{CT, NT}, std::pair{TR, CT}})
      for (int K : {0, 5, 150}) {
        // 160 is at least N and every K, so one square X serves both orders and every transpose
        // pair.
        const int N = 67, ld = 160;
        Mat<T> X(ld, 160, ld), C(N, N, N + 3);
        qmtest::fill_ints(X, 9);
        for (int j = 0; j < N; ++j)
          for (int i = 0; i < N; ++i) C.set(i, j, std::numeric_limits<T>::quiet_NaN());
        C.buf.snapshot();
        call<T>(order, ta, tb, N, N, K, T(1), X.data(), ld, X.data(), ld, T(0), C.data(), C.ld);
        const bool row = order == Row, a_t = ta != NT, b_t = tb != NT;
        // Row-major X(r, c) is the column-major X(c, r).
        auto x = [&](int r, int c) { return row ? X.get(c, r) : X.get(r, c); };
        for (int j = 0; j < N; ++j)
          for (int i = 0; i < N; ++i) {
            // With K = 0 the sum stays 0, and a NaN left in C would fail the comparison below, as
            // NaN equals nothing.
            long double s = 0;
            for (int k = 0; k < K; ++k)
              s += static_cast<long double>(a_t ? x(k, i) : x(i, k)) * (b_t ? x(j, k) : x(k, j));
            const T got = row ? C.get(j, i) : C.get(i, j);
            ASSERT_EQ(got, static_cast<T>(s)) << order << " " << ta << " " << tb << " " << K;
            // Exactly one transposed operand gives X times its own transpose, which is symmetric.
            // {TR, CT} transposes both and gives X^T * X^T, which need not be, so it is left out
            // here.
            if (a_t != b_t) ASSERT_EQ(C.get(i, j), C.get(j, i));
          }
      }
}

QM_CHILD_SCENARIO(dgemm_default_handler) {
  double a[4] = {}, b[4] = {}, c[4] = {};
  cblas_dgemm(CblasColMajor, CblasNoTrans, CblasNoTrans, 2, -1, 2, 1.0, a, 2, b, 2, 0.0, c, 2);
  return 0;  // not reached
}

TEST(CblasGemmExit, DefaultHandlerEndsTheProcess) {
  // The scenario name must match the one given to QM_CHILD_SCENARIO. The argument message ends
  // without a newline, so the "BLAS error" line follows it directly; N is the fifth argument,
  // hence the number 5.
  qmtest::expect_default_exit("dgemm_default_handler",
      "N cannot be less than zero 0,; is set to -1."
      "BLAS error: Parameter number 5 passed to cblas_dgemm had an invalid value\n");
}

}  // namespace
