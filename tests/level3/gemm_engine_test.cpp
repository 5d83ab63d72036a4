// The GEMM engine (drivers, tile grid, tile workers, no-copy path) against
// plain products: exact small-integer results over a table of shapes,
// random data within a K*eps bound, the trivial cases, the grid rule and a
// failed work buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "gemm_util.h"
#include "kernels/contract.h"
#include "level3/gemm/gemm_mt.h"
#include "level3/gemm/nocopy.h"
#include "level3/gemm/shared_panel.h"
#include "support/alloc_fail.h"
#include "support/recorder.h"
#include "support/same_bits.h"

namespace {

using qmtest::Mat;

struct Case {
  bool ta, tb;
  int M, N, K;
  int pad;            // added to every leading dimension
  std::size_t shift;  // byte offset of every base pointer
};

int ld_of(int rows, int pad) { return std::max(rows, 1) + pad; }

template <class T>
void check_exact(const Case &c, T alpha, T beta, int nthreads, bool nan_c) {
  Mat<T> A(c.ta ? c.K : c.M, c.ta ? c.M : c.K, ld_of(c.ta ? c.K : c.M, c.pad), c.shift);
  Mat<T> B(c.tb ? c.N : c.K, c.tb ? c.K : c.N, ld_of(c.tb ? c.N : c.K, c.pad), c.shift);
  Mat<T> C(c.M, c.N, ld_of(c.M, c.pad), c.shift);
  qmtest::fill_ints(A, 1 + c.M * 7 + c.K);
  qmtest::fill_ints(B, 2 + c.N * 5 + c.K);
  qmtest::fill_ints(C, 3 + c.M + c.N);
  if (nan_c) {
    for (int j = 0; j < c.N; ++j)
      for (int i = 0; i < c.M; ++i) C.set(i, j, std::numeric_limits<T>::quiet_NaN());
    C.buf.snapshot();
  }
  const auto want = qmtest::oracle(c.ta, c.tb, c.M, c.N, c.K, alpha, A, B, beta, C);
  qm::l3::gemm_mt<T>(c.ta ? CblasTrans : CblasNoTrans, c.tb ? CblasConjTrans : CblasNoTrans, c.M,
                     c.N, c.K, alpha, A.data(), A.ld, B.data(), B.ld, beta, C.data(), C.ld,
                     nthreads);
  SCOPED_TRACE(::testing::Message() << "ta=" << c.ta << " tb=" << c.tb << " M=" << c.M << " N="
                                    << c.N << " K=" << c.K << " pad=" << c.pad << " shift="
                                    << c.shift << " alpha=" << alpha << " beta=" << beta
                                    << " threads=" << nthreads);
  int bad = 0;
  for (int j = 0; j < c.N && bad < 5; ++j)
    for (int i = 0; i < c.M && bad < 5; ++i) {
      const T got = C.get(i, j), exp = static_cast<T>(want[i + static_cast<std::size_t>(j) * c.M]);
      if (!(got == exp)) {  // exact; the sign of a zero sum is the order's
        ADD_FAILURE() << "C(" << i << "," << j << ") = " << got << ", expected " << exp;
        ++bad;
      }
    }
  EXPECT_TRUE(C.buf.only_changed(C.block()));
  EXPECT_TRUE(A.buf.only_changed({}));
  EXPECT_TRUE(B.buf.only_changed({}));
}

template <class T>
class GemmEngine : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(GemmEngine, Precisions);

// Every transpose pair over sizes around the no-copy limit (31/32) and the
// 128 blocking, odd and even leading dimensions, aligned and shifted bases.
TYPED_TEST(GemmEngine, SmallIntegersAreExactOverShapes) {
  using T = TypeParam;
  const int ms[] = {1, 31, 32, 129, 300}, ns[] = {1, 31, 32, 127}, ks[] = {1, 31, 128, 129, 300};
  int n_case = 0;
  for (int tcase = 0; tcase < 4; ++tcase)
    for (int M : ms)
      for (int N : ns)
        for (int K : ks) {
          ++n_case;
          const int pad = n_case % 3;  // 0, 1 or 2 extra rows
          const std::size_t shift = n_case % 4 == 0 ? sizeof(T) / 2 : (n_case % 4 == 1 ? sizeof(T) : 0);
          check_exact<T>({bool(tcase & 1), bool(tcase & 2), M, N, K, pad, shift}, T(n_case % 2 ? 1 : -2),
                         T(n_case % 5 == 0 ? 0 : 0.5), 1 + n_case % 4, n_case % 5 == 0);
        }
}

// The tile workers' block edges: depths 130 (a block of 2) and multiples of
// 4, heights 130 and multiples of 4, aligned C and not.
TYPED_TEST(GemmEngine, BlockEdgesAndScalars) {
  using T = TypeParam;
  for (int tcase = 0; tcase < 4; ++tcase)
    for (int M : {4, 130, 256})
      for (int K : {4, 130, 300})
        for (int pad : {0, 1})
          for (T alpha : {T(1), T(-1)})
            for (T beta : {T(0), T(1), T(-1)})
              check_exact<T>({bool(tcase & 1), bool(tcase & 2), M, 38, K, pad, 0}, alpha, beta, 2,
                             beta == T(0));
}

// Wider than one B panel of the kernel set (2048 columns).
TYPED_TEST(GemmEngine, ManyColumnsCrossPanels) {
  using T = TypeParam;
  check_exact<T>({false, false, 36, 4100, 40, 0, 0}, T(1), T(1), 1, false);
  check_exact<T>({true, true, 37, 2049, 33, 1, 0}, T(-1), T(0), 1, true);
}

// A last row block or column panel narrower than the others can need more
// panel space than a full one (its leftover rows and columns are padded):
// 255 rows are blocks of 128 and 127, 1023 columns panels of 512 and 511.
TYPED_TEST(GemmEngine, ShortLastBlocksFitTheirBuffers) {
  using T = TypeParam;
  for (int K : {1, 2, 3, 5})
    for (int tcase = 0; tcase < 4; ++tcase) {
      check_exact<T>({bool(tcase & 1), bool(tcase & 2), 255, 40, K, 0, 0}, T(1), T(1), 1, false);
      check_exact<T>({bool(tcase & 1), bool(tcase & 2), 36, 1023, K, 1, 0}, T(1), T(1), 1, false);
    }
}

TYPED_TEST(GemmEngine, RandomDataWithinKEps) {
  using T = TypeParam;
  for (int tcase = 0; tcase < 4; ++tcase) {
    const Case c{bool(tcase & 1), bool(tcase & 2), 203, 171, 517, 3, 0};
    Mat<T> A(c.ta ? c.K : c.M, c.ta ? c.M : c.K, ld_of(c.ta ? c.K : c.M, 3));
    Mat<T> B(c.tb ? c.N : c.K, c.tb ? c.K : c.N, ld_of(c.tb ? c.N : c.K, 3));
    Mat<T> C(c.M, c.N, c.M + 3);
    qmtest::fill_random(A, 11 + tcase);
    qmtest::fill_random(B, 21 + tcase);
    qmtest::fill_random(C, 31 + tcase);
    const T alpha = T(0.75), beta = T(-1.25);
    const auto want = qmtest::oracle(c.ta, c.tb, c.M, c.N, c.K, alpha, A, B, beta, C);
    qm::l3::gemm_mt<T>(c.ta ? CblasTrans : CblasNoTrans, c.tb ? CblasTrans : CblasNoTrans, c.M,
                       c.N, c.K, alpha, A.data(), A.ld, B.data(), B.ld, beta, C.data(), C.ld, 4);
    // |A||B| <= K for entries in [-1, 1]; beta*C adds at most 1.25.
    const double tol = 2.0 * (c.K + 2) * std::numeric_limits<T>::epsilon() * (c.K * 0.75 + 1.25);
    for (int j = 0; j < c.N; ++j)
      for (int i = 0; i < c.M; ++i)
        ASSERT_NEAR(C.get(i, j), static_cast<double>(want[i + j * c.M]), tol) << i << "," << j;
  }
}

// Within one kernel set the result does not depend on the thread count
// (3, 5, 7 and 15 take the balanced grid instead of the power-of-two one).
TYPED_TEST(GemmEngine, ThreadCountsGiveIdenticalBits) {
  using T = TypeParam;
  for (int tcase = 0; tcase < 4; ++tcase) {
    const bool ta = tcase & 1, tb = tcase & 2;
    const int M = 517, N = 389, K = 300;
    Mat<T> A(ta ? K : M, ta ? M : K, ta ? K : M), B(tb ? N : K, tb ? K : N, tb ? N : K);
    qmtest::fill_random(A, 5);
    qmtest::fill_random(B, 6);
    std::vector<T> first;
    for (int threads : {1, 2, 3, 5, 7, 15}) {
      Mat<T> C(M, N, M + 1);
      qmtest::fill_random(C, 7);
      qm::l3::gemm_mt<T>(ta ? CblasTrans : CblasNoTrans, tb ? CblasTrans : CblasNoTrans, M, N, K,
                         T(1.5), A.data(), A.ld, B.data(), B.ld, T(0.25), C.data(), C.ld, threads);
      std::vector<T> got;
      for (int j = 0; j < N; ++j)
        for (int i = 0; i < M; ++i) got.push_back(C.get(i, j));
      if (first.empty()) first = got;
      else EXPECT_EQ(0, std::memcmp(first.data(), got.data(), got.size() * sizeof(T))) << threads;
    }
  }
}

TYPED_TEST(GemmEngine, TrivialCases) {
  using T = TypeParam;
  const T nan = std::numeric_limits<T>::quiet_NaN();
  auto run = [&](int M, int N, int K, T alpha, T beta, T c_value) {
    Mat<T> A(8, 8, 8), B(8, 8, 8), C(8, 8, 8);
    qmtest::fill_ints(A, 1);
    qmtest::fill_ints(B, 2);
    for (int j = 0; j < 8; ++j)
      for (int i = 0; i < 8; ++i) C.set(i, j, c_value);
    C.buf.snapshot();
    qm::l3::gemm_mt<T>(CblasNoTrans, CblasNoTrans, M, N, K, alpha, A.data(), 8, B.data(), 8, beta,
                       C.data(), 8, 3);
    return C;
  };
  // An empty C is not touched, whatever the scalars.
  EXPECT_TRUE(run(0, 5, 3, nan, nan, T(2)).buf.only_changed({}));
  EXPECT_TRUE(run(5, 0, 3, T(1), T(0), T(2)).buf.only_changed({}));
  // An empty product with beta 1 leaves C; beta 0 clears NaN; other betas scale.
  EXPECT_TRUE(run(5, 5, 0, T(1), T(1), nan).buf.only_changed({}));
  EXPECT_TRUE(run(5, 5, 3, T(0), T(1), T(2)).buf.only_changed({}));
  Mat<T> zeroed = run(5, 4, 3, T(0), T(0), nan);
  Mat<T> scaled = run(5, 4, 0, T(1), T(-3), T(2));
  for (int j = 0; j < 8; ++j)
    for (int i = 0; i < 8; ++i) {
      const bool in = i < 5 && j < 4;
      if (in) {
        EXPECT_EQ(zeroed.get(i, j), T(0));
        EXPECT_EQ(scaled.get(i, j), T(-6));
      } else {
        EXPECT_TRUE(std::isnan(zeroed.get(i, j)));
        EXPECT_EQ(scaled.get(i, j), T(2));
      }
    }
  // A NaN alpha is not zero: the product is computed.
  Mat<T> poisoned = run(5, 4, 3, nan, T(1), T(2));
  EXPECT_TRUE(std::isnan(poisoned.get(0, 0)));
}

TEST(GemmGrid, SplitRule) {
  using qm::l3::MT_tileSplit;
  auto grid = [](qm::l3::TileGrid g) { return std::pair{g.rows, g.cols}; };
  EXPECT_EQ(grid(MT_tileSplit<double>(1000, 1000, 4)), std::pair(2, 2));
  EXPECT_EQ(grid(MT_tileSplit<double>(1000, 1000, 2)), std::pair(1, 2));
  EXPECT_EQ(grid(MT_tileSplit<double>(160, 40, 2)), std::pair(2, 1));
  EXPECT_EQ(grid(MT_tileSplit<float>(144, 40, 2)), std::pair(2, 1));
  EXPECT_EQ(grid(MT_tileSplit<double>(2113, 40, 33)), std::pair(64, 1));
  EXPECT_EQ(grid(MT_tileSplit<float>(2625, 40, 40)), std::pair(64, 1));
  EXPECT_EQ(grid(MT_tileSplit<double>(4096, 4096, 1)), std::pair(1, 1));
  EXPECT_EQ(grid(MT_tileSplit<double>(4096, 4096, 15)), std::pair(4, 4));
}

// Large products take several tiles per thread, within the slack of the
// one-tile-per-thread grid on an idle machine; small ones, and one thread,
// keep one tile each.
TEST(GemmGrid, QueuedRule) {
  using qm::l3::queued_grid;
  struct Row {
    int M, N, threads;
    bool queued;
  };
  const Row rows[] = {{4096, 4096, 15, true}, {4096, 4096, 4, true}, {2048, 2048, 15, true},
                      {1024, 1024, 15, false}, {4096, 4096, 1, false}, {4096, 16, 15, false},
                      {300, 300, 2, false}};
  for (const Row &r : rows) {
    SCOPED_TRACE(::testing::Message() << r.M << "x" << r.N << " threads=" << r.threads);
    const qm::l3::TileGrid g = queued_grid<double>(r.M, r.N, r.threads);
    const int pieces = g.rows * g.cols;
    EXPECT_EQ(pieces > r.threads, r.queued);
    if (r.queued) {
      EXPECT_EQ(pieces % r.threads, 0);
      EXPECT_LE(pieces, qm::l3::kQueuedWaves * r.threads);
      EXPECT_GE(r.M / g.rows, qm::l3::kQueuedMinEdge - 8);
      EXPECT_GE(r.N / g.cols, qm::l3::kQueuedMinEdge - 8);
    }
    if (r.threads == 1) EXPECT_EQ(pieces, 1);
  }
}

// The queued tiles give every thread count the bits of one thread (random
// data, so any change of summation order shows), each element once. The
// tall shape takes the shared B panel path on these counts; the wide one
// is too short for it and runs the queued tiles.
TEST(GemmGrid, QueuedTilesKeepTheBits) {
  struct Shape {
    int M, N, K;
    std::vector<int> threads;
    bool shared;
  };
  const Shape shapes[] = {{1100, 530, 300, {2, 3, 4, 7}, true}, {300, 3600, 300, {4, 7}, false}};
  for (const Shape &s : shapes) {
    const int M = s.M, N = s.N, K = s.K;
    Mat<double> A(K, M, K + 1), B(K, N, K + 3), C0(M, N, M + 2);
    qmtest::fill_random(A, 31), qmtest::fill_random(B, 32), qmtest::fill_random(C0, 33);
    auto run = [&](int threads) {
      Mat<double> C(M, N, M + 2);
      for (int j = 0; j < N; ++j)
        for (int i = 0; i < M; ++i) C.set(i, j, C0.get(i, j));
      C.buf.snapshot();
      qm::l3::gemm_mt<double>(CblasTrans, CblasNoTrans, M, N, K, 0.75, A.data(), A.ld, B.data(),
                              B.ld, -0.5, C.data(), C.ld, threads);
      EXPECT_TRUE(C.buf.only_changed(C.block()));
      return C;
    };
    Mat<double> one = run(1);
    for (int threads : s.threads) {
      SCOPED_TRACE(::testing::Message() << M << "x" << N << " on " << threads);
      EXPECT_EQ(qm::l3::shared_panel_rows<double>(M, threads).count > 0, s.shared);
      const qm::l3::TileGrid g = qm::l3::queued_grid<double>(M, N, threads);
      if (!s.shared) ASSERT_GT(g.rows * g.cols, threads);
      Mat<double> many = run(threads);
      EXPECT_TRUE(qmtest::same_bits(many.data(), many.ld, one.data(), one.ld, M, N));
    }
  }
}

// The grid leaves the last row tile empty (2113 rows in 64 tiles of 34);
// every row is still computed once and the negative thread count of the
// exported driver counts as one.
TEST(GemmGrid, EmptyLastTileAndNegativeThreads) {
  check_exact<double>({false, false, 2113, 40, 33, 0, 0}, 1.0, 1.0, 64, false);
  check_exact<float>({true, false, 2625, 40, 33, 1, 0}, -1.0f, 0.0f, 40, true);
  check_exact<double>({false, true, 300, 300, 40, 0, 0}, 1.0, 1.0, -5, false);
}

// The baseline's rule; a wide set takes every product within its bound.
TEST(GemmNoCopy, Threshold) {
  using qm::l3::takes_no_copy;
  namespace k = qm::kernels;
  k::select_set_for_testing<double>(k::set_named<double>("sse3"));
  k::select_set_for_testing<float>(k::set_named<float>("sse3"));
  EXPECT_TRUE(takes_no_copy<double>(111, 112, 31, 31, 31));
  EXPECT_FALSE(takes_no_copy<double>(111, 111, 32, 1, 1));
  EXPECT_FALSE(takes_no_copy<float>(111, 111, 24, 24, 24));
  EXPECT_TRUE(takes_no_copy<float>(111, 111, 25, 24, 24));
  EXPECT_FALSE(takes_no_copy<float>(111, 112, 16, 8, 5));  // 16 | 8 = 24
  EXPECT_TRUE(takes_no_copy<float>(112, 111, 20, 20, 5));  // 20 | 20 = 20
  for (const char *isa : {"avx2", "avx512"}) {
    const auto *d = k::set_named<double>(isa);
    const auto *f = k::set_named<float>(isa);
    if (!d || !f) continue;
    SCOPED_TRACE(isa);
    k::select_set_for_testing<double>(d);
    k::select_set_for_testing<float>(f);
    const int top = d->small_max;
    EXPECT_GT(top, k::kSmallMax);
    EXPECT_TRUE(takes_no_copy<double>(111, 111, top, top, top));
    EXPECT_TRUE(takes_no_copy<float>(111, 111, 24, 24, 24));  // outside the baseline's rule
    EXPECT_FALSE(takes_no_copy<double>(111, 111, top + 1, 1, 1));
    EXPECT_FALSE(takes_no_copy<double>(112, 112, 1, top + 1, 1));
    EXPECT_FALSE(takes_no_copy<float>(111, 112, 1, 1, f->small_max + 1));
  }
  k::select_set_for_testing<double>(nullptr);
  k::select_set_for_testing<float>(nullptr);
}

// The aligned and general no-copy routines give the same bits.
TYPED_TEST(GemmEngine, NoCopyAlignedEqualsAny) {
  using T = TypeParam;
  using namespace qm::l3;
  using Fn = void (*)(int, int, int, T, const T *, int, const T *, int, T, T *, int);
  const Fn pairs[4][2] = {{nc<T, false, false, true>, nc<T, false, false, false>},
                          {nc<T, false, true, true>, nc<T, false, true, false>},
                          {nc<T, true, false, true>, nc<T, true, false, false>},
                          {nc<T, true, true, true>, nc<T, true, true, false>}};
  for (int tcase = 0; tcase < 4; ++tcase)
    for (int K : {4, 8, 28}) {
      const int M = 12, N = 8, ld = 32;
      Mat<T> A(ld, 32, ld), B(ld, 32, ld), C1(ld, N, ld), C2(ld, N, ld);
      qmtest::fill_random(A, 1);
      qmtest::fill_random(B, 2);
      qmtest::fill_random(C1, 3);
      qmtest::fill_random(C2, 3);
      pairs[tcase][0](M, N, K, T(1.25), A.data(), ld, B.data(), ld, T(0.5), C1.data(), ld);
      pairs[tcase][1](M, N, K, T(1.25), A.data(), ld, B.data(), ld, T(0.5), C2.data(), ld);
      for (int j = 0; j < N; ++j)
        for (int i = 0; i < M; ++i) ASSERT_EQ(C1.get(i, j), C2.get(i, j)) << tcase << " " << K;
    }
}

// A tile that cannot get its work buffer is reported once and computed
// without it.
TEST(GemmFailure, TileBufferReportedTileStillComputed) {
  qmtest::ErrorRecorder rec;
  // Past the small products, which take no workspace.
  const int n = qm::kernels::active_set<double>().small_max + 9;
  Mat<double> A(n, n, n), B(n, n, n), C(n, n, n);
  qmtest::fill_ints(A, 1);
  qmtest::fill_ints(B, 2);
  qmtest::fill_ints(C, 3);
  {
    qmtest::FailAllocations fail;
    qm::l3::gemm_mt<double>(CblasNoTrans, CblasNoTrans, n, n, n, 1.0, A.data(), n, B.data(), n,
                            1.0, C.data(), n, 1);
  }
  const auto want = qmtest::oracle(false, false, n, n, n, 1.0, A, B, 1.0, C);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) ASSERT_EQ(C.get(i, j), double(want[i + j * n])) << i << "," << j;
  EXPECT_TRUE(C.buf.only_changed(C.block()));
  ASSERT_EQ(rec.calls().size(), 1u);
  EXPECT_EQ(rec.calls()[0], qmtest::positional("BLAS/Tuned/Packed Level 3/dgemm_repack", 0));
}

}  // namespace
