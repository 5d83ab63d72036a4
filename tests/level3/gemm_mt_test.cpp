// Many threads calling the GEMM engine at once, each spreading its own call
// over the shared work queue (and one nested inside a queue task, as the
// SYRK recursion will): every result exact and complete.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "gemm_util.h"
#include "level3/blocking.h"
#include "level3/gemm/gemm_mt.h"
#include "platform/work_queue.h"

namespace {

using qmtest::Mat;

bool exact_product(int M, int N, int K, std::uint32_t seed, int nthreads) {
  Mat<double> A(M, K, M), B(K, N, K), C(M, N, M);
  qmtest::fill_ints(A, seed), qmtest::fill_ints(B, seed + 1), qmtest::fill_ints(C, seed + 2);
  const auto want_nn = qmtest::oracle(false, false, M, N, K, 1.0, A, B, 1.0, C);
  qm::l3::gemm_mt<double>(CblasNoTrans, CblasNoTrans, M, N, K, 1.0, A.data(), A.ld, B.data(), B.ld,
                          1.0, C.data(), C.ld, nthreads);
  for (int j = 0; j < N; ++j)
    for (int i = 0; i < M; ++i)
      if (C.get(i, j) != static_cast<double>(want_nn[i + static_cast<std::size_t>(j) * M])) return false;
  return C.buf.only_changed(C.block());
}

TEST(GemmConcurrency, CallersAtOnce) {
  std::vector<int> ok(6, 0);
  std::vector<std::thread> callers;
  for (int t = 0; t < 6; ++t)
    callers.emplace_back([t, &ok] { ok[t] = exact_product(150 + 7 * t, 140, 70, 10 * t, 4); });
  for (auto &c : callers) c.join();
  for (int t = 0; t < 6; ++t) EXPECT_TRUE(ok[t]) << t;
}

TEST(GemmConcurrency, CallInsideAQueueTask) {
  qm::platform::TaskGroup *g = qm::platform::group_create();
  std::vector<int> ok(3, 0);
  for (int t = 0; t < 3; ++t)
    qm::platform::group_async(g, [t, &ok] { ok[t] = exact_product(200, 170, 40, 5 + t, 3); });
  qm::platform::group_wait(g);
  qm::platform::group_release(g);
  for (int t = 0; t < 3; ++t) EXPECT_TRUE(ok[t]) << t;
}

// Many tiles on a few threads: each tile runs once, the tiles cover the
// product with no overlap (the grid's empty last row of tiles skipped),
// and no more threads than asked for take part, however many the pool has.
TEST(GemmConcurrency, QueuedGridKeepsTheThreadCount) {
  const int M = 2113, N = 900;
  const qm::l3::TileGrid grid{64, 5};
  for (int threads : {1, 3, 6}) {
    SCOPED_TRACE(threads);
    std::mutex lock;
    std::set<std::thread::id> ids;
    std::vector<int> covered(static_cast<std::size_t>(M) * N, 0);
    qm::l3::run_queued_grid<double>(M, N, grid, threads, [&](qm::idx i0, qm::idx j0, int m, int n) {
      // Long enough that every idle worker would grab a tile if it could.
      std::this_thread::sleep_for(std::chrono::microseconds(300));
      std::lock_guard<std::mutex> hold(lock);
      ids.insert(std::this_thread::get_id());
      for (int j = 0; j < n; ++j)
        for (int i = 0; i < m; ++i) ++covered[i0 + i + (j0 + j) * static_cast<std::size_t>(M)];
    });
    EXPECT_LE(ids.size(), static_cast<std::size_t>(threads));
    std::size_t wrong = 0;
    for (int c : covered) wrong += c != 1;
    EXPECT_EQ(wrong, 0u);
  }
}

}  // namespace
