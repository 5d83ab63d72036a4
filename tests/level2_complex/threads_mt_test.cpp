// Many threads calling the complex Level 2 routines at once, each on its own
// arrays: every thread gets the serial result, bit for bit.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include <quelmor/quelmor.h>

#include "support/reference.h"

namespace {

using Z = TVX_zcomplex_t;

// One thread's work: HEMV with staged x and y, GEMV transposed, HER2 row-major.
std::vector<Z> work(unsigned seed) {
  const int n = 300;
  auto a = qmtest::random_vector<Z>(n * n, seed), x = qmtest::random_vector<Z>(2 * n, seed + 1),
       y = qmtest::random_vector<Z>(2 * n, seed + 2);
  const Z alpha{1.5, -0.5}, beta{0.5, 1};
  cblas_zhemv(CblasColMajor, CblasLower, n, &alpha, a.data(), n, x.data(), 2, &beta, y.data(), -2);
  cblas_zgemv(CblasRowMajor, CblasConjTrans, n, n, &alpha, a.data(), n, y.data(), 1, &beta, x.data(), 1);
  cblas_zher2(CblasRowMajor, CblasUpper, n, &alpha, x.data(), 1, y.data(), 2, a.data(), n);
  a.insert(a.end(), x.begin(), x.end());
  return a;
}

TEST(ComplexLevel2Threads, ConcurrentCallsMatchSerial) {
  constexpr int kThreads = 8;
  std::vector<std::vector<Z>> serial, parallel(kThreads);
  for (int t = 0; t < kThreads; ++t) serial.push_back(work(10 * t + 1));
  std::vector<std::thread> pool;
  for (int t = 0; t < kThreads; ++t) pool.emplace_back([&, t] { parallel[t] = work(10 * t + 1); });
  for (auto &th : pool) th.join();
  for (int t = 0; t < kThreads; ++t)
    EXPECT_EQ(std::memcmp(serial[t].data(), parallel[t].data(), serial[t].size() * sizeof(Z)), 0) << t;
}

}  // namespace
