// SYRK and SYR2K drivers against long-double references: small-integer
// data (exact in any order of summation) over shapes around the
// recursion's and the blocking's thresholds, both triangles and options,
// thread counts 1 to 15; the other triangle holds NaN sentinels that must
// stay bitwise untouched; trivial cases; the serial SYR2K method with its
// full and its blocked work array; failed work buffers.
#include <gtest/gtest.h>

#include <string>

#include "kernels/contract.h"
#include "level3/syrk/rank_update.h"
#include "level3/syrk/tri_worker.h"
#include "support/alloc_fail.h"
#include "support/recorder.h"
#include "sym_util.h"

namespace {

using qmtest::Mat;

struct Shape {
  bool upper, trans;
  int N, K;
};

template <class T>
struct Problem {
  Shape s;
  Mat<T> A, B, C;
  Problem(Shape sh, int pad = 0, std::size_t shift = 0)
      : s(sh),
        A(rows(sh), cols(sh), rows(sh) + pad, shift),
        B(rows(sh), cols(sh), rows(sh) + pad, shift),
        C(sh.N, sh.N, std::max(sh.N, 1) + pad, shift) {
    qmtest::fill_ints(A, 11 + sh.N * 3 + sh.K);
    qmtest::fill_ints(B, 17 + sh.N + sh.K * 5);
    qmtest::fill_ints(C, 23 + sh.N);
    qmtest::nan_other_triangle(C, sh.upper);
  }
  static int rows(Shape sh) { return std::max(sh.trans ? sh.K : sh.N, 1); }
  static int cols(Shape sh) { return sh.trans ? sh.N : sh.K; }
  int uplo() const { return s.upper ? CblasUpper : CblasLower; }
  int trans() const { return s.trans ? CblasTrans : CblasNoTrans; }

  void syrk(T alpha, T beta, int nthreads) {
    qm::l3::syrk_mt<T>(uplo(), trans(), s.N, s.K, alpha, A.data(), A.ld, beta, C.data(), C.ld,
                       nthreads);
  }
  void syr2k(T alpha, T beta, int nthreads) {
    qm::l3::syr2k_mt<T>(uplo(), trans(), s.N, s.K, alpha, A.data(), A.ld, B.data(), B.ld, beta,
                        C.data(), C.ld, nthreads);
  }
  // two: both products of SYR2K; one_pass: alpha*L*R alone with R from B.
  void expect(T alpha, T beta, bool two, bool one_pass = false) const {
    qmtest::expect_triangle(C, s.upper, [&](int i, int j) {
      return qmtest::rank2k_ref(s.trans, s.K, alpha, A, two || one_pass ? B : A, beta, C, i, j,
                                two);
    });
    EXPECT_TRUE(A.buf.only_changed({}));
    EXPECT_TRUE(B.buf.only_changed({}));
  }
};

std::vector<Shape> shapes() {
  std::vector<Shape> out;
  for (int N : {1, 6, 8, 63, 64, 65, 129, 201})
    for (int K : {0, 1, 31, 32, 64, 65})
      for (bool up : {false, true})
        for (bool tr : {false, true}) out.push_back({up, tr, N, K});
  return out;
}

template <class T>
void sweep(bool two, const std::vector<int> &threads) {
  for (const Shape &s : shapes())
    for (int t : threads) {
      SCOPED_TRACE(::testing::Message() << (two ? "syr2k" : "syrk") << " upper=" << s.upper
                                        << " trans=" << s.trans << " N=" << s.N << " K=" << s.K
                                        << " threads=" << t);
      Problem<T> p(s);
      const T alpha = T(2), beta = s.K % 2 ? T(0) : T(3);
      if (two) p.syr2k(alpha, beta, t);
      else p.syrk(alpha, beta, t);
      p.expect(alpha, beta, two);
    }
}

TEST(RankUpdate, SyrkExactOverShapesAndThreads) {
  sweep<double>(false, {1, 2, 3, 4, 8});
  sweep<float>(false, {1, 3, 5});
}

TEST(RankUpdate, Syr2kExactOverShapesAndThreads) {
  sweep<double>(true, {1, 2, 3, 4, 8});
  sweep<float>(true, {1, 2, 6});
}

// Every thread count from 1 to 15 on the shapes that split most.
TEST(RankUpdate, EveryThreadCount) {
  for (int t = 1; t <= 15; ++t)
    for (Shape s : {Shape{true, false, 201, 65}, Shape{false, true, 129, 130}}) {
      SCOPED_TRACE(::testing::Message() << "threads=" << t << " N=" << s.N);
      Problem<double> p(s), q(s);
      p.syrk(1.0, 2.0, t);
      p.expect(1.0, 2.0, false);
      q.syr2k(-1.0, 0.5, t);
      q.expect(-1.0, 0.5, true);
    }
}

// Random data and a beta that rounds: an element gets the same arithmetic
// whether a triangle worker (diagonal strips included) or a GEMM tile of a
// joining block computes it, so every thread count gives the same bits
// (on the baseline set too, whose edge rows sum in another order than
// full strips: the recursion cuts on whole strips). At N = 600 a triangle
// left to one thread is above the leaf limit on 3 threads and below it on
// 4 or more. At N = 1100 (no multiple of a wide set's strip) one thread's
// lower triangle spans two panels with its block rows where the wide sets
// put them, past the odd rows, and the threads' pieces each where their own
// order puts them.
template <class T>
void same_bits_for_every_thread_count() {
  for (Shape s : {Shape{true, false, 203, 300}, Shape{false, true, 150, 77},
                  Shape{false, false, 133, 129}, Shape{true, true, 66, 40}, Shape{false, false, 600, 70},
                  Shape{false, true, 1100, 37}})
    for (bool two : {false, true}) {
      Problem<T> one(s);
      qmtest::fill_random(one.A, 41), qmtest::fill_random(one.B, 42), qmtest::fill_random(one.C, 43);
      if (two) one.syr2k(T(0.7), T(0.3), 2);  // the parallel method's passes on the fewest threads
      else one.syrk(T(0.7), T(0.3), 1);
      for (int t : {3, 4, 8, 15}) {
        SCOPED_TRACE(::testing::Message() << "two=" << two << " N=" << s.N << " threads=" << t);
        Problem<T> p(s);
        qmtest::fill_random(p.A, 41), qmtest::fill_random(p.B, 42), qmtest::fill_random(p.C, 43);
        if (two) p.syr2k(T(0.7), T(0.3), t);
        else p.syrk(T(0.7), T(0.3), t);
        for (int j = 0; j < s.N; ++j)
          for (int i = s.upper ? 0 : j; i < (s.upper ? j + 1 : s.N); ++i)
            ASSERT_EQ(p.C.get(i, j), one.C.get(i, j)) << i << "," << j;
      }
    }
}

TEST(RankUpdate, SameBitsForEveryThreadCountOnRandomData) {
  same_bits_for_every_thread_count<double>();
  same_bits_for_every_thread_count<float>();
}

// Depths over several k-blocks: beta in the first only, over both passes
// of SYR2K; unaligned operands and odd leading dimensions.
TEST(RankUpdate, DeepAndUnaligned) {
  for (Shape s : {Shape{true, false, 70, 300}, Shape{false, true, 133, 129},
                  Shape{false, false, 40, 257}, Shape{true, true, 9, 130}})
    for (int t : {1, 4})
      for (std::size_t shift : {std::size_t{0}, std::size_t{4}, std::size_t{8}}) {
        SCOPED_TRACE(::testing::Message() << "N=" << s.N << " K=" << s.K << " t=" << t
                                          << " shift=" << shift);
        Problem<double> p(s, 1, shift), q(s, 1, shift);
        p.syrk(3.0, -2.0, t);
        p.expect(3.0, -2.0, false);
        q.syr2k(3.0, -2.0, t);
        q.expect(3.0, -2.0, true);
        Problem<float> f(s, 3, shift / 2);
        f.syr2k(1.0f, 2.0f, t);
        f.expect(1.0f, 2.0f, true);
      }
}

// Each case's worker called straight, aligned and unaligned forms alike.
TEST(RankUpdate, WorkersOfEveryCase) {
  using namespace qm::l3::tri_names;
  for (int N : {1, 6, 8, 12, 129, 132})
    for (bool up : {false, true})
      for (bool tr : {false, true}) {
        Problem<float> p({up, tr, N, 129});
        auto w = qm::l3::tri_worker<float>(p.uplo(), p.trans());
        w(N, 129, 2.0f, p.A.data(), p.A.ld, p.B.data(), p.B.ld, 1.0f, p.C.data(), p.C.ld);
        SCOPED_TRACE(::testing::Message() << "N=" << N << " up=" << up << " tr=" << tr);
        p.expect(2.0f, 1.0f, false, true);
      }
  // The SYRK names are the B = A form of the shared worker.
  Problem<double> p({false, false, 8, 4}, 0);
  dsyrk_repack_LN_Aligned(8, 4, 1.0, p.A.data(), p.A.ld, 0.0, p.C.data(), p.C.ld);
  p.expect(1.0, 0.0, false);
}

// Triangles wider than one B panel, and short last row and depth blocks
// (whose padded leftovers need more room than a full block).
TEST(RankUpdate, PanelsAndShortLastBlocks) {
  for (bool up : {false, true})
    for (bool tr : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "up=" << up << " tr=" << tr);
      for (int K : {1, 3, 130}) {
        Problem<double> p({up, tr, 600, K});
        p.syrk(1.0, 1.0, 1);
        p.expect(1.0, 1.0, false);
      }
      Problem<float> f({up, tr, 255, 2});
      f.syrk(1.0f, 0.0f, 1);
      f.expect(1.0f, 0.0f, false);
      // Two panels of floats, the order not a multiple of the strip (the
      // wide sets start a lower triangle's block rows past its odd rows).
      Problem<float> g({up, tr, 1100, 3});
      g.syrk(1.0f, 1.0f, 1);
      g.expect(1.0f, 1.0f, false);
      Problem<double> q({up, tr, 1100, 5});  // both passes of the parallel method
      q.syr2k(1.0, 2.0, 2);
      q.expect(1.0, 2.0, true);
    }
}

// SYRK makes its B groups from its packed A blocks (where the set can),
// SYR2K packs them from B: with B a copy of A the two give the same bits,
// on random data, over several panels, block rows and k-blocks (groups that
// straddle two block rows included, as with six-column groups).
template <class T>
void derived_equals_packed(bool up, bool tr) {
  const int N = 1250, K = 530;
  Problem<T> p({up, tr, N, K}), q({up, tr, N, K});
  qmtest::fill_random(p.A, 31), qmtest::fill_random(p.C, 32);
  qmtest::fill_random(q.A, 31), qmtest::fill_random(q.C, 32);
  qmtest::fill_random(q.B, 31);  // the same values as A
  qmtest::nan_other_triangle(p.C, up), qmtest::nan_other_triangle(q.C, up);
  p.C.buf.snapshot();
  const auto w = qm::l3::tri_worker<T>(p.uplo(), p.trans());
  w(N, K, T(0.75), p.A.data(), p.A.ld, p.A.data(), p.A.ld, T(-0.5), p.C.data(), p.C.ld);
  w(N, K, T(0.75), q.A.data(), q.A.ld, q.B.data(), q.B.ld, T(-0.5), q.C.data(), q.C.ld);
  EXPECT_TRUE(p.C.buf.only_changed(qmtest::triangle(p.C, up)));
  for (int j = 0; j < N; ++j)
    for (int i = up ? 0 : j; i < (up ? j + 1 : N); ++i)
      ASSERT_EQ(p.C.get(i, j), q.C.get(i, j)) << i << "," << j;
}

TEST(RankUpdate, SyrkPanelsFromTheABlockMatchPackedOnes) {
  for (bool up : {false, true})
    for (bool tr : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "up=" << up << " tr=" << tr);
      derived_equals_packed<double>(up, tr);
      derived_equals_packed<float>(up, tr);
    }
}

TEST(RankUpdate, EmptyAndScaleOnly) {
  for (bool two : {false, true}) {
    // N = 0: nothing is touched, whatever else holds.
    Problem<double> z({true, false, 0, 5});
    if (two) z.syr2k(1.0, 2.0, 4);
    else z.syrk(1.0, 2.0, 4);
    EXPECT_TRUE(z.C.buf.only_changed({}));
    for (double alpha : {0.0, 1.0})
      for (double beta : {1.0, 0.0, -2.0}) {
        // K = 0 or alpha = 0: beta alone on the triangle (0 clears NaN).
        Problem<double> p({false, true, 9, alpha == 0.0 ? 4 : 0});
        for (int j = 0; j < 9; ++j) p.C.set(j, j, std::numeric_limits<double>::quiet_NaN());
        p.C.buf.snapshot();
        if (two) p.syr2k(alpha, beta, 3);
        else p.syrk(alpha, beta, 3);
        if (beta == 1.0) {
          EXPECT_TRUE(p.C.buf.only_changed({}));
          continue;
        }
        qmtest::expect_triangle(p.C, false, [&](int i, int j) {
          return beta == 0.0 ? 0.0L : static_cast<long double>(beta) * p.C.buf.saved(i + j * p.C.ld);
        });
      }
  }
}

// beta 0 with NaN and Inf in the triangle: the old values never reach the
// result; a NaN alpha is a product, not a scale.
TEST(RankUpdate, BetaZeroClearsSpecialsAndNanAlphaComputes) {
  for (int t : {1, 4})
    for (bool two : {false, true}) {
      Problem<double> p({true, false, 70, 40});
      for (int j = 0; j < 70; ++j) p.C.set(0, j, j % 2 ? INFINITY : NAN);
      p.C.buf.snapshot();
      if (two) p.syr2k(1.0, 0.0, t);
      else p.syrk(1.0, 0.0, t);
      p.expect(1.0, 0.0, two);
      Problem<double> q({true, false, 5, 3});
      if (two) q.syr2k(NAN, 1.0, t);
      else q.syrk(NAN, 1.0, t);
      EXPECT_TRUE(std::isnan(q.C.get(0, 4)));
      EXPECT_TRUE(q.C.buf.only_changed(qmtest::triangle(q.C, true)));
    }
}

// The serial SYR2K method: the full work array and the blocked one give
// the same bits, exact on integers and on random data alike. The block
// width follows the work limit in multiples of 256 columns: 256 at the
// least (one block here), else as many as the limit holds (540 columns of
// 1100 give blocks of 512, 512, 76).
template <class T>
void serial_blocked_equals_full() {
  struct Case {
    Shape s;
    std::size_t limit;
  };
  for (Case c : {Case{{true, false, 150, 70}, 0}, Case{{false, true, 131, 200}, 0},
                 Case{{true, true, 1100, 40}, 540 * 2 * 1100 * sizeof(T)},
                 Case{{false, false, 1100, 33}, 540 * 2 * 1100 * sizeof(T)}}) {
    const Shape s = c.s;
    Problem<T> full(s), blocked(s);
    qm::l3::syr2k_serial<T>(full.uplo(), full.trans(), s.N, s.K, T(2), full.A.data(),
                                 full.A.ld, full.B.data(), full.B.ld, T(-1), full.C.data(),
                                 full.C.ld, 1);
    qm::l3::syr2k_serial<T>(blocked.uplo(), blocked.trans(), s.N, s.K, T(2),
                                 blocked.A.data(), blocked.A.ld, blocked.B.data(), blocked.B.ld,
                                 T(-1), blocked.C.data(), blocked.C.ld, 1, c.limit);
    full.expect(T(2), T(-1), true);
    blocked.expect(T(2), T(-1), true);

    Problem<T> rf(s), rb(s);
    qmtest::fill_random(rf.A, 5), qmtest::fill_random(rf.B, 6), qmtest::fill_random(rf.C, 7);
    qmtest::fill_random(rb.A, 5), qmtest::fill_random(rb.B, 6), qmtest::fill_random(rb.C, 7);
    qmtest::nan_other_triangle(rf.C, s.upper), qmtest::nan_other_triangle(rb.C, s.upper);
    qm::l3::syr2k_serial<T>(rf.uplo(), rf.trans(), s.N, s.K, T(0.75), rf.A.data(), rf.A.ld,
                                 rf.B.data(), rf.B.ld, T(0.5), rf.C.data(), rf.C.ld, 1);
    qm::l3::syr2k_serial<T>(rb.uplo(), rb.trans(), s.N, s.K, T(0.75), rb.A.data(), rb.A.ld,
                                 rb.B.data(), rb.B.ld, T(0.5), rb.C.data(), rb.C.ld, 1, c.limit);
    for (int j = 0; j < s.N; ++j)
      for (int i = 0; i < s.N; ++i)
        if (s.upper ? i <= j : i >= j) ASSERT_EQ(rf.C.get(i, j), rb.C.get(i, j)) << i << "," << j;
  }
}

TEST(RankUpdate, Syr2kSerialBlockedEqualsFull) {
  serial_blocked_equals_full<double>();
  serial_blocked_equals_full<float>();
}

// The serial combine over its tile edges: orders that leave part of a
// vector's square, of a 32-column and of a 64-row tile, C at an odd
// leading dimension and shifted off its natural boundary, beta rounding
// and zero (the old C, NaN sentinels included, then never read).
template <class T>
void serial_combine_edges() {
  for (int N : {1, 3, 5, 33, 67, 131, 258})
    for (bool up : {false, true})
      for (bool tr : {false, true})
        for (T beta : {T(-2), T(0)}) {
          const Shape s{up, tr, N, 19};
          SCOPED_TRACE(::testing::Message() << "N=" << N << " upper=" << up << " trans=" << tr
                                            << " beta=" << beta << " size=" << sizeof(T));
          Problem<T> p(s, 3, 4);
          if (beta == T(0))
            for (int j = 0; j < N; ++j)
              for (int i = up ? 0 : j; i < (up ? j + 1 : N); ++i)
                if ((i + j) % 5 == 0) p.C.set(i, j, std::numeric_limits<T>::quiet_NaN());
          p.C.buf.snapshot();
          qm::l3::syr2k_serial<T>(p.uplo(), p.trans(), N, s.K, T(3), p.A.data(), p.A.ld, p.B.data(),
                                  p.B.ld, beta, p.C.data(), p.C.ld, 1);
          p.expect(T(3), beta, true);
        }
}

TEST(RankUpdate, Syr2kSerialCombineOverTileEdges) {
  serial_combine_edges<double>();
  serial_combine_edges<float>();
}

// No workspace at all: reported through the callback, and the update is
// still made (the other triangle untouched).
TEST(RankUpdate, FailedWorkspaceIsReported) {
  for (int which = 0; which < 3; ++which) {
    Problem<double> p({false, false, 40, 20});
    qmtest::ErrorRecorder rec;
    {
      qmtest::FailAllocations fail;
      if (which == 0) p.syrk(1.0, 1.0, 1);                      // one triangle worker
      else if (which == 1) p.syr2k(1.0, 1.0, 1);                // serial method
      else p.syrk(1.0, 1.0, 4);                                 // recursion leaves and squares
    }
    SCOPED_TRACE(which);
    p.expect(1.0, 1.0, which == 1);
    ASSERT_FALSE(rec.calls().empty());
    EXPECT_EQ(rec.calls()[0].position, 0);
  }
}

}  // namespace
