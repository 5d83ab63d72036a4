// Strips on the work queue: on exact data every thread count gives the
// exact solution, on random data the bits of one strip whatever the strip
// widths, and concurrent callers get what a lone caller gets.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <thread>

#include "level3/tri/trsm_mt.h"
#include "tri_util.h"

namespace {

using namespace qmtest;

template <class T>
std::vector<T> solve(const TriCase &c, int m, int n, int threads, std::size_t shift) {
  const int k = c.left() ? m : n;
  TMat<T> A(k, k, k + 1);
  fill_triangle(A, c, 31, true);
  TMat<T> X(m, n, m + 1, shift);
  fill_matrix(X, 32, true);
  TMat<T> B(m, n, m + 1, shift);
  const auto rhs = tri_product(A, c, X, 2.0L);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < m; ++i) B.set(i, j, T(rhs[i + static_cast<std::size_t>(j) * m]));
  qm::tri::trsm_mt<T>(c.side, c.uplo, c.trans, c.diag, m, n, T(0.5), A.data(), A.ld, B.data(),
                      B.ld, threads);
  std::vector<T> out;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < m; ++i) {
      EXPECT_EQ(B.get(i, j), X.get(i, j)) << c.name() << " threads " << threads;
      out.push_back(B.get(i, j));
    }
  return out;
}

TEST(TriThreads, SameBitsForEveryThreadCount) {
  for (const TriCase &c : all_cases()) {
    const int m = c.left() ? 150 : 333, n = c.left() ? 333 : 150;
    const auto ref = solve<double>(c, m, n, 1, 0);
    const auto reff = solve<float>(c, m, n, 1, 0);
    for (int t : {0, -3, 2, 3, 8, 64}) {
      EXPECT_EQ(solve<double>(c, m, n, t, 0), ref) << c.name() << " threads " << t;
      EXPECT_EQ(solve<float>(c, m, n, t, 0), reff) << c.name() << " threads " << t;
    }
  }
}

// Random data, D = 230 (strips of 115 or 77 before the widths are rounded
// to whole fours, so odd pairs, leftover columns and rows and the Level 2
// tails would all fall inside a strip): every count gives one strip's bits.
template <class T>
void same_bits_random(bool solve, int D, int order = 150) {
  for (const TriCase &c : all_cases()) {
    const int m = c.left() ? order : D, n = c.left() ? D : order, k = c.left() ? m : n;
    TMat<T> A(k, k, k + 1);
    fill_triangle(A, c, 7, false);
    auto run = [&](int t) {
      TMat<T> B(m, n, m + 1);
      fill_matrix(B, 8, false);
      if (solve)
        qm::tri::trsm_mt<T>(c.side, c.uplo, c.trans, c.diag, m, n, T(0.75), A.data(), A.ld,
                            B.data(), B.ld, t);
      else
        qm::tri::trmm_mt<T>(c.side, c.uplo, c.trans, c.diag, m, n, T(0.75), A.data(), A.ld,
                            B.data(), B.ld, t);
      std::vector<T> out;
      for (int j = 0; j < n; ++j)
        for (int i = 0; i < m; ++i) out.push_back(B.get(i, j));
      return out;
    };
    const auto one = run(1);
    for (int t : {2, 3, 7, 8, 15}) {
      const auto many = run(t);
      ASSERT_EQ(0, std::memcmp(one.data(), many.data(), one.size() * sizeof(T)))
          << (solve ? "trsm " : "trmm ") << c.name() << " threads " << t;
    }
  }
}

TEST(TriThreads, SameBitsForOddStripWidths) {
  for (bool solve : {true, false}) {
    same_bits_random<double>(solve, 230);
    same_bits_random<float>(solve, 230);
  }
}

// A long triangle and a narrow split dimension (one or two strips): the
// strips' update row panels spread over the other threads, the TRMM no
// longer one long leaf; still one thread's bits.
TEST(TriThreads, SameBitsForTallSkinnyProblems) {
  for (bool solve : {true, false}) {
    same_bits_random<double>(solve, 20, 700);
    same_bits_random<float>(solve, 44, 530);
  }
}

// Several strips and a triangle of several deep panels on every side (the
// Right strips read the panels of op(A) all threads packed once): still
// one strip's bits.
TEST(TriThreads, SameBitsWhenTheStripsShareThePackedTriangle) {
  for (bool solve : {true, false}) {
    same_bits_random<double>(solve, 100, 600);
    same_bits_random<float>(solve, 100, 300);
  }
}

TEST(TriThreads, ConcurrentCallers) {
  const TriCase c{CblasRight, CblasUpper, CblasTrans, CblasNonUnit};
  const auto ref = solve<double>(c, 300, 140, 4, 0);
  std::vector<std::thread> ts;
  std::vector<int> ok(6, 0);
  for (int i = 0; i < 6; ++i)
    ts.emplace_back([&, i] { ok[i] = solve<double>(c, 300, 140, 4, 0) == ref; });
  for (auto &t : ts) t.join();
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(ok[i]);
}

}  // namespace
