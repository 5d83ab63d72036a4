// Threads and the SYRK/SYR2K/SYMM drivers: on a pool of two workers, deep
// recursions whose square tasks run a GEMM that waits inside its task
// finish (a deadlock trips the child's alarm); several callers at once get
// their own exact results.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <thread>
#include <vector>

#include "level3/symm/symm_tile.h"
#include "level3/syrk/rank_update.h"
#include "platform/work_queue_testing.h"
#include "support/child.h"
#include "sym_util.h"

namespace {

using qmtest::Mat;

// One exact SYRK or SYR2K on thread count t; true when every triangle
// element matches and nothing else changed.
bool exact_update(bool two, bool upper, bool trans, int N, int K, int t) {
  const int rows = trans ? K : N, cols = trans ? N : K;
  Mat<double> A(rows, cols, rows), B(rows, cols, rows), C(N, N, N);
  qmtest::fill_ints(A, N + 1), qmtest::fill_ints(B, K + 2), qmtest::fill_ints(C, 3);
  qmtest::nan_other_triangle(C, upper);
  const int uplo = upper ? CblasUpper : CblasLower, tr = trans ? CblasTrans : CblasNoTrans;
  if (two)
    qm::l3::syr2k_mt<double>(uplo, tr, N, K, 1.0, A.data(), A.ld, B.data(), B.ld, 2.0, C.data(),
                             C.ld, t);
  else
    qm::l3::syrk_mt<double>(uplo, tr, N, K, 1.0, A.data(), A.ld, 2.0, C.data(), C.ld, t);
  for (int j = 0; j < N; ++j)
    for (int i = upper ? 0 : j; i < (upper ? j + 1 : N); ++i)
      if (C.get(i, j) != static_cast<double>(qmtest::rank2k_ref(trans, K, 1.0, A, two ? B : A, 2.0,
                                                                 C, i, j, two)))
        return false;
  return C.buf.only_changed(qmtest::triangle(C, upper));
}

QM_CHILD_SCENARIO(sym_nested_two_workers) {
  alarm(60);
  qm::platform::set_pool_size_for_testing(2);
  bool ok = true;
  // 8 and 16 threads: halves as tasks with their own squares, each square a
  // GEMM that waits for its tiles from inside a worker.
  for (int t : {4, 8, 16}) {
    ok = ok && exact_update(false, true, false, 300, 70, t);
    ok = ok && exact_update(true, false, true, 257, 90, t);
  }
  std::printf("%s workers %d", ok ? "ok" : "wrong", qm::platform::pool_workers_for_testing());
  return ok && qm::platform::pool_workers_for_testing() == 2 ? 0 : 1;
}

TEST(SymThreads, NestedWaitsOnTwoWorkers) {
  const auto r = qmtest::run_child("sym_nested_two_workers");
  EXPECT_EQ(r.signal, 0) << "killed: a deadlock trips the alarm";
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
}

TEST(SymThreads, ConcurrentCallers) {
  std::vector<std::thread> callers;
  std::vector<int> ok(6, 0);
  for (int c = 0; c < 6; ++c)
    callers.emplace_back([&, c] {
      ok[c] = exact_update(c % 2 == 1, c % 3 == 0, c % 4 < 2, 130 + c, 40 + c, 4);
      if (c == 5) {
        // A SYMM beside the updates.
        Mat<double> A(100, 100, 100), B(100, 60, 100), C(100, 60, 100);
        qmtest::fill_ints(A, 1), qmtest::fill_ints(B, 2), qmtest::fill_ints(C, 3);
        qm::l3::symm_mt<double>(CblasLeft, CblasUpper, 100, 60, 1.0, A.data(), 100, B.data(), 100,
                                0.0, C.data(), 100, 4);
        for (int j = 0; j < 60; ++j)
          for (int i = 0; i < 100; ++i) {
            double s = 0;
            for (int k = 0; k < 100; ++k) s += (i <= k ? A.get(i, k) : A.get(k, i)) * B.get(k, j);
            if (C.get(i, j) != s) ok[c] = 0;
          }
      }
    });
  for (auto &t : callers) t.join();
  for (int c = 0; c < 6; ++c) EXPECT_TRUE(ok[c]) << "caller " << c;
}

}  // namespace
