// The strips of the complex triangular drivers: any thread count gives
// the same bits as one strip, and concurrent callers do not disturb each
// other.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <thread>

#include "level3/tri/ctri.h"
#include "level3_tri/ctri_util.h"

namespace {

using namespace qmtest;

template <class T>
std::vector<T> solve(bool trsm, const CTriCase &c, int M, int N, const std::vector<T> &A,
                     std::vector<T> B, int nthreads) {
  const int n = c.left() ? M : N;
  const T al = make<T>(1.5, 0.25);
  if (trsm)
    qm::ctri::trsm_mt<T>(c.side, c.uplo, c.trans, c.diag, M, N, &al, A.data(), n, B.data(), M,
                         nthreads);
  else
    qm::ctri::trmm_mt<T>(c.side, c.uplo, c.trans, c.diag, M, N, &al, A.data(), n, B.data(), M,
                         nthreads);
  return B;
}

template <class T>
void same_bits(bool trsm, int D, std::initializer_list<int> counts, int K = 70) {
  for (const CTriCase &c : all_ccases()) {
    const int M = c.left() ? K : D, N = c.left() ? D : K, n = c.left() ? M : N;
    std::vector<T> A(static_cast<std::size_t>(n) * n), B(static_cast<std::size_t>(M) * N);
    fill_tri<T>({A.data(), n, false}, n, c, 11);
    std::mt19937 g(12);
    std::uniform_real_distribution<double> d(-1, 1);
    for (auto &x : B) x = make<T>(d(g), d(g));
    const std::vector<T> one = solve<T>(trsm, c, M, N, A, B, 1);
    for (int t : counts) {
      const std::vector<T> many = solve<T>(trsm, c, M, N, A, B, t);
      for (std::size_t q = 0; q < one.size(); ++q)
        if (std::memcmp(&one[q], &many[q], sizeof(T))) {
          ADD_FAILURE() << "first diff at row " << q % M << " col " << q / M << " " << one[q].real << " " << many[q].real;
          break;
        }
      ASSERT_EQ(0, std::memcmp(one.data(), many.data(), one.size() * sizeof(T)))
          << c.name() << " threads " << t;
    }
  }
}

// D = 232: strips of 116 (2 threads) or 58 (4) against one of 232.
TEST(CtriThreads, SameBitsForThreadCountsWithEvenStripWidths) {
  for (bool trsm : {true, false}) same_bits<Z>(trsm, 232, {2, 4}), same_bits<Cf>(trsm, 232, {2, 4});
}

// D = 230: strips of 115 (2 threads) or 77 (3) by the split rule, whose
// odd last column (Left) or row (Right) the TRMM leaves would finish with
// the Level 2 routines; widths rounded to fours keep one strip's bits.
TEST(CtriThreads, SameBitsForOddStripWidths) {
  for (bool trsm : {true, false}) {
    same_bits<Z>(trsm, 230, {2, 3, 8});
    same_bits<Cf>(trsm, 230, {2, 3, 8});
  }
}

// A thin multiply (D = 22) with a triangle longer than 128 takes strips
// rather than one serial leaf.
TEST(CtriThreads, SameBitsForThinStripsOnALongTriangle) {
  for (bool trsm : {true, false}) {
    same_bits<Z>(trsm, 22, {2, 3}, 200);
    same_bits<Cf>(trsm, 22, {2, 3}, 200);
  }
}

// Strips of 32 or 36, or of 77 and 60, on a triangle of several panels
// (the Right strips read the panels of op(A) packed once for all of them;
// one strip of 230 takes its Right updates in two chunks of rows, a strip
// of 77 in one).
TEST(CtriThreads, SameBitsWhenTheStripsShareThePackedTriangle) {
  for (bool trsm : {true, false}) {
    same_bits<Z>(trsm, 100, {3, 4}, 300);
    same_bits<Cf>(trsm, 100, {3, 4}, 300);
    same_bits<Z>(trsm, 230, {3, 4}, 300);
  }
}

// D = 900: the one strip's workspace passes a megabyte and is placed in
// large pages; the strips of 2 or 3 threads keep small ones.
TEST(CtriThreads, SameBitsWhenOneStripTakesLargePages) {
  for (bool trsm : {true, false}) same_bits<Z>(trsm, 900, {2, 3});
}

TEST(CtriThreads, ConcurrentCallers) {
  const CTriCase c{CblasLeft, CblasLower, CblasConjTrans, CblasNonUnit};
  const int M = 100, N = 120;
  std::vector<Z> A(M * M), B(M * N);
  fill_tri<Z>({A.data(), M, false}, M, c, 1);
  for (std::size_t i = 0; i < B.size(); ++i) B[i] = make<Z>(double(i % 7), 1);
  const std::vector<Z> want = solve<Z>(true, c, M, N, A, B, 4);
  std::vector<std::thread> ts;
  std::vector<int> ok(4, 0);
  for (int k = 0; k < 4; ++k)
    ts.emplace_back([&, k] {
      ok[k] = std::memcmp(solve<Z>(true, c, M, N, A, B, 3).data(), want.data(),
                          want.size() * sizeof(Z)) == 0;
    });
  for (auto &t : ts) t.join();
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(ok[k]);
}

}  // namespace
