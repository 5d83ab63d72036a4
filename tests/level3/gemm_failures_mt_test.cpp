// Real GEMM under refused allocations: every allocation a call makes is
// refused in turn (alone, and with all after it), on 1 and 4 threads and
// through the row-major front end, for beta 0 and 1, the same-array road
// included. Each time C must come out exact (small-integer data) with at
// most one report per refusal and nothing outside C changed: a tile that
// loses its buffer is computed without it.
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>

#include <quelmor/quelmor.h>

#include "gemm_util.h"
#include "level3/gemm/gemm_mt.h"
#include "level3/syrk/same_array.h"
#include "support/refusals.h"

namespace {

using qmtest::Mat;

// The product as memory sees it: C (m x n, column-major) = alpha*op(X)*op(Y)
// + beta*C. Column-major calls pass it as it is; a row-major call computes
// the same memory as the transposed problem (Y, X exchanged). `same` makes
// Y the array X itself (m = n, one operand transposed, beta 0).
struct Case {
  bool tx, ty;
  int m, n, K;
  int threads;  // 0: through the row-major CBLAS front end
  bool beta_one, same;
};

template <class T>
void run(const Case &c, T alpha, T beta, const Mat<T> &X, const Mat<T> &Y, Mat<T> &C) {
  const int t1 = c.tx ? CblasTrans : CblasNoTrans, t2 = c.ty ? CblasTrans : CblasNoTrans;
  const T *x = X.buf.data(), *y = c.same ? x : Y.buf.data();
  const int ly = c.same ? X.ld : Y.ld;
  if (c.threads > 0 && c.same) {
    qm::l3::gemm_same_array<T>(CblasColMajor, t1, t2, c.m, c.n, c.K, alpha, x, X.ld, y, ly, beta,
                               C.data(), C.ld, c.threads);
  } else if (c.threads > 0) {
    qm::l3::gemm_mt<T>(t1, t2, c.m, c.n, c.K, alpha, x, X.ld, y, ly, beta, C.data(), C.ld,
                       c.threads);
  } else if constexpr (sizeof(T) == sizeof(double)) {
    cblas_dgemm(CblasRowMajor, CBLAS_TRANSPOSE(t2), CBLAS_TRANSPOSE(t1), c.n, c.m, c.K, alpha, y,
                ly, x, X.ld, beta, C.data(), C.ld);
  } else {
    cblas_sgemm(CblasRowMajor, CBLAS_TRANSPOSE(t2), CBLAS_TRANSPOSE(t1), c.n, c.m, c.K, alpha, y,
                ly, x, X.ld, beta, C.data(), C.ld);
  }
}

template <class T>
void refusal_table(const Case &c) {
  SCOPED_TRACE(::testing::Message() << sizeof(T) << "-byte tx=" << c.tx << " ty=" << c.ty << " "
                                    << c.m << "x" << c.n << "x" << c.K << " threads=" << c.threads
                                    << " beta=" << c.beta_one << " same=" << c.same);
  const T alpha = T(2), beta = c.beta_one ? T(1) : T(0);
  Mat<T> X(c.tx ? c.K : c.m, c.tx ? c.m : c.K, (c.tx ? c.K : c.m) + 1);
  Mat<T> Y(c.ty ? c.n : c.K, c.ty ? c.K : c.n, (c.ty ? c.n : c.K) + 2);
  Mat<T> C(c.m, c.n, c.m + 3);
  qmtest::fill_ints(X, 5), qmtest::fill_ints(Y, 6);
  const Mat<T> &Yop = c.same ? X : Y;
  const auto want = qmtest::oracle(c.tx, c.ty, c.m, c.n, c.K, alpha, X, Yop, beta, [&] {
    Mat<T> C0(c.m, c.n, c.m + 3);
    qmtest::fill_ints(C0, 7);
    return C0;
  }());
  auto setup = [&] {
    qmtest::fill_ints(C, 7);
    if (!c.beta_one) {
      // beta 0 never reads C: a NaN there must not survive.
      C.set(0, 0, std::numeric_limits<T>::quiet_NaN());
      C.buf.snapshot();
    }
  };
  std::set<std::string> paths = qmtest::matrix_tree_paths();
  paths.insert({qmtest::packed_path<T>("gemm_repack"), qmtest::packed_path<T>("syrk_repack")});
  std::set<std::string> seen;
  const long count = qmtest::for_each_refusal(
      setup, [&] { run<T>(c, alpha, beta, X, Y, C); },
      [&](const qmtest::Refusal &r, const std::vector<qmtest::ErrorCall> &calls) {
        qmtest::expect_internal_reports(r, calls, paths, &seen);
        int bad = 0;
        for (int j = 0; j < c.n && bad < 3; ++j)
          for (int i = 0; i < c.m && bad < 3; ++i)
            if (!(C.get(i, j) == static_cast<T>(want[i + static_cast<std::size_t>(j) * c.m]))) {
              ADD_FAILURE() << "C(" << i << "," << j << ") = " << C.get(i, j);
              ++bad;
            }
        EXPECT_TRUE(C.buf.only_changed(C.block()));
        EXPECT_TRUE(X.buf.only_changed({}) && Y.buf.only_changed({}));
      });
  ASSERT_GT(count, 0);
  // The refusals reached the packed workers, which then went without.
  EXPECT_TRUE(seen.count(qmtest::packed_path<T>(c.same ? "syrk_repack" : "gemm_repack")));
}

// Each option pair, beta and thread setting at least once, and both paths
// of the threaded driver (a full cross
// would only repeat the same paths at a higher cost).
std::vector<Case> cases() {
  return {{false, false, 100, 90, 260, 4, false, false}, {true, true, 61, 100, 131, 4, true, false},
          {false, true, 100, 90, 260, 1, true, false},   {true, false, 97, 64, 140, 1, false, false},
          {false, true, 100, 71, 260, 0, false, false},  {true, false, 97, 100, 140, 0, true, false},
          {false, true, 100, 100, 140, 4, false, true},  {true, false, 100, 100, 133, 1, false, true},
          {false, true, 100, 100, 140, 0, false, true},
          // Tall enough for the shared B panel path on 4 threads.
          {false, false, 560, 90, 260, 4, false, false}, {true, true, 570, 100, 131, 4, true, false}};
}

TEST(GemmRefusals, ExactResultWhicheverAllocationIsRefused) {
  for (const Case &c : cases()) {
    refusal_table<double>(c);
    refusal_table<float>(c);
  }
}

// The small (no-copy) products take no workspace at all, their Level 2
// tail included (single precision stages its x or y in its own frame).
TEST(GemmRefusals, SmallProductsAllocateNothing) {
  for (bool beta_one : {false, true}) {
    Mat<float> A(21, 17, 21), B(17, 13, 17), C(21, 13, 21);
    qmtest::fill_ints(A, 1), qmtest::fill_ints(B, 2), qmtest::fill_ints(C, 3);
    const float beta = beta_one ? 1.0f : 0.0f;
    const auto want = qmtest::oracle(false, false, 21, 13, 17, 3.0f, A, B, beta, C);
    // alpha 3 with N odd: the tail stages alpha*x.
    const long count = qmtest::count_allocations([&] {
      qm::l3::gemm_mt<float>(CblasNoTrans, CblasNoTrans, 21, 13, 17, 3.0f, A.data(), A.ld,
                             B.data(), B.ld, beta, C.data(), C.ld, 4);
    });
    EXPECT_EQ(count, 0);
    for (int j = 0; j < 13; ++j)
      for (int i = 0; i < 21; ++i) ASSERT_EQ(C.get(i, j), float(want[i + j * 21]));
    // Transposed operands with an odd row: the tail runs along C's row.
    Mat<float> At(9, 7, 9), Bt(11, 9, 11), Ct(7, 11, 7);
    qmtest::fill_ints(At, 4), qmtest::fill_ints(Bt, 5), qmtest::fill_ints(Ct, 6);
    const auto want_t = qmtest::oracle(true, true, 7, 11, 9, 0.5f, At, Bt, beta, Ct);
    EXPECT_EQ(qmtest::count_allocations([&] {
                qm::l3::gemm_mt<float>(CblasTrans, CblasTrans, 7, 11, 9, 0.5f, At.data(), At.ld,
                                       Bt.data(), Bt.ld, beta, Ct.data(), Ct.ld, 1);
              }),
              0);
    for (int j = 0; j < 11; ++j)
      for (int i = 0; i < 7; ++i) ASSERT_EQ(Ct.get(i, j), float(want_t[i + j * 7]));
  }
}

}  // namespace
