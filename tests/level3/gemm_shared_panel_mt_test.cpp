// The threaded GEMM path around one shared B panel: tall products on 2, 4
// and 15 threads give the bits of one thread (which takes the tile
// worker), over every transpose pair, across B panels, k-blocks, a short
// last chunk and single columns, and over more steps than panel buffers,
// with nothing outside C changed; callers
// at once and calls inside queue tasks all finish exact; the row cut
// covers the rows on register-block boundaries.
#include <gtest/gtest.h>

#include <limits>
#include <thread>
#include <vector>

#include "gemm_util.h"
#include "kernels/contract.h"
#include "level3/gemm/gemm_mt.h"
#include "level3/gemm/shared_panel.h"
#include "platform/work_queue.h"
#include "support/same_bits.h"

namespace {

using qmtest::Mat;

template <class T>
class SharedPanel : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(SharedPanel, Precisions);

TYPED_TEST(SharedPanel, ThreadCountsGiveTheBitsOfOneThread) {
  using T = TypeParam;
  const qm::kernels::KernelSet<T> &ks = qm::kernels::active_set<T>();
  // Two B panels (the second short, with single columns past the last
  // register group) and two k-blocks (the second short); 1750 rows cut
  // in chunks on 15 threads leave a short last chunk.
  const int M = 1750, N = ks.nc + 2 * ks.nr + 3, K = ks.kc + 7;
  for (int tcase = 0; tcase < 4; ++tcase) {
    const bool ta = tcase & 1, tb = tcase & 2;
    const bool beta_zero = tcase == 1 || tcase == 2;
    const T alpha = T(1.25), beta = beta_zero ? T(0) : T(-0.5);
    SCOPED_TRACE(::testing::Message() << "ta=" << ta << " tb=" << tb << " on " << ks.isa);
    Mat<T> A(ta ? K : M, ta ? M : K, (ta ? K : M) + 3), B(tb ? N : K, tb ? K : N, (tb ? N : K) + 1);
    qmtest::fill_random(A, 40 + tcase), qmtest::fill_random(B, 50 + tcase);
    auto run = [&](int threads) {
      Mat<T> C(M, N, M + 5, sizeof(T));
      qmtest::fill_random(C, 60);
      // beta 0 never reads C: a NaN there must not survive.
      if (beta_zero) C.set(M - 1, 0, std::numeric_limits<T>::quiet_NaN()), C.buf.snapshot();
      qm::l3::gemm_mt<T>(ta ? CblasTrans : CblasNoTrans, tb ? CblasTrans : CblasNoTrans, M, N, K,
                         alpha, A.data(), A.ld, B.data(), B.ld, beta, C.data(), C.ld, threads);
      EXPECT_TRUE(C.buf.only_changed(C.block())) << threads;
      return C;
    };
    const Mat<T> one = run(1);
    // One thread against the plain product on the columns at the edges
    // (first group, both sides of the panel cut, the single columns), so
    // the bits compared are right; C as it was is the buffer's snapshot.
    const long double tol = 4 * K * std::numeric_limits<T>::epsilon();
    for (int j : {0, ks.nr, ks.nc - 1, ks.nc, N - 1})
      for (int i = 0; i < M; ++i) {
        long double w = 0;
        for (int k = 0; k < K; ++k)
          w += static_cast<long double>(qmtest::op_at(A, ta, i, k)) * qmtest::op_at(B, tb, k, j);
        w *= alpha;
        if (!beta_zero) w += static_cast<long double>(beta) * one.saved(i, j);
        ASSERT_LE(std::abs(one.get(i, j) - w), tol * (1 + std::abs(w))) << "C(" << i << "," << j << ")";
      }
    for (int threads : {2, 4, 15}) {
      ASSERT_GT(qm::l3::shared_panel_rows<T>(M, threads).count, 0) << threads;
      const Mat<T> many = run(threads);
      EXPECT_TRUE(qmtest::same_bits(many.data(), many.ld, one.data(), one.ld, M, N)) << threads;
    }
  }
}

// A walk of many more steps than panel buffers (three B panels of four
// k-blocks): every buffer is packed again, ahead of the step that needs
// it, while the chunks of earlier steps still read the others.
TYPED_TEST(SharedPanel, ManyStepsGiveTheBitsOfOneThread) {
  using T = TypeParam;
  const qm::kernels::KernelSet<T> &ks = qm::kernels::active_set<T>();
  const int M = 1750, N = 2 * ks.nc + 5, K = 3 * ks.kc + 1;
  Mat<T> A(M, K, M + 1), B(N, K, N);
  qmtest::fill_random(A, 70), qmtest::fill_random(B, 71);
  auto run = [&](int threads) {
    Mat<T> C(M, N, M + 2);
    qmtest::fill_random(C, 72);
    qm::l3::gemm_mt<T>(CblasNoTrans, CblasTrans, M, N, K, T(0.75), A.data(), A.ld, B.data(), B.ld,
                       T(1.5), C.data(), C.ld, threads);
    EXPECT_TRUE(C.buf.only_changed(C.block())) << threads;
    return C;
  };
  const Mat<T> one = run(1);
  for (int threads : {2, 4, 15}) {
    ASSERT_GT(qm::l3::shared_panel_rows<T>(M, threads).count, 0) << threads;
    const Mat<T> many = run(threads);
    EXPECT_TRUE(qmtest::same_bits(many.data(), many.ld, one.data(), one.ld, M, N)) << threads;
  }
}

// Exact small-integer products of the shared path from several callers at
// once and from inside queue tasks (whose helping waits run other tasks):
// a thread never waits for work no thread has taken, so none of these can
// hang however the pool is busy.
bool exact_product(int M, int N, int K, std::uint32_t seed, int threads) {
  Mat<double> A(K, M, K + 1), B(N, K, N), C(M, N, M + 2);
  qmtest::fill_ints(A, seed), qmtest::fill_ints(B, seed + 1), qmtest::fill_ints(C, seed + 2);
  const auto want = qmtest::oracle(true, true, M, N, K, 2.0, A, B, 1.0, C);
  qm::l3::gemm_mt<double>(CblasTrans, CblasTrans, M, N, K, 2.0, A.data(), A.ld, B.data(), B.ld, 1.0,
                          C.data(), C.ld, threads);
  for (int j = 0; j < N; ++j)
    for (int i = 0; i < M; ++i)
      if (C.get(i, j) != static_cast<double>(want[i + static_cast<std::size_t>(j) * M])) return false;
  return C.buf.only_changed(C.block());
}

TEST(SharedPanelConcurrency, CallersAtOnceAndInsideTasks) {
  const int M = 640, N = 150, K = 300;
  ASSERT_GT(qm::l3::shared_panel_rows<double>(M, 4).count, 0);
  std::vector<int> ok(8, 0);
  std::vector<std::thread> callers;
  for (int t = 0; t < 4; ++t) callers.emplace_back([t, &ok] { ok[t] = exact_product(M, N, K, 3 * t, 4); });
  qm::platform::TaskGroup *g = qm::platform::group_create();
  for (int t = 4; t < 8; ++t)
    qm::platform::group_async(g, [t, &ok] { ok[t] = exact_product(M + t, N, K, 3 * t, 4); });
  qm::platform::group_wait(g);
  qm::platform::group_release(g);
  for (auto &c : callers) c.join();
  for (int t = 0; t < 8; ++t) EXPECT_TRUE(ok[t]) << t;
}

// The cut: whole register blocks, every row in exactly one chunk, chunks
// of at least the minimum; no cut on one thread or for too few rows.
TEST(SharedPanelRows, CutCoversTheRows) {
  const int mr = qm::kernels::active_set<double>().mr;
  struct Row {
    int M, threads;
    bool cut;
  };
  const Row table[] = {{4096, 15, true}, {1750, 15, true}, {5000, 1, false}, {1000, 15, false},
                       {640, 4, true},   {300, 4, false},  {100000, 256, true}};
  for (const Row &r : table) {
    SCOPED_TRACE(::testing::Message() << r.M << " rows on " << r.threads);
    const qm::l3::RowChunks c = qm::l3::shared_panel_rows<double>(r.M, r.threads);
    EXPECT_EQ(c.count > 0, r.cut);
    if (c.count == 0) continue;
    EXPECT_EQ(c.edge % mr, 0);
    EXPECT_GE(c.edge, qm::l3::kSharedMinRows);
    EXPECT_LT(static_cast<long>(c.count - 1) * c.edge, r.M);
    EXPECT_GE(static_cast<long>(c.count) * c.edge, r.M);
    EXPECT_LE(c.count, qm::l3::kSharedWaves * r.threads);
  }
}

}  // namespace
