// The rank-K and rank-2K drivers on several threads: identical bits for
// every thread count on small-integer data (exact in any order) and on
// rounded data, every part of the triangle with its workspace refused, Upper and
// Lower as transposes of each other, concurrent callers, and the square
// tasks' GEMM waits inside workers of a two-worker pool (a watchdog ends a
// deadlock).
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

#include "kernels/complex_contract.h"
#include "platform/work_queue_testing.h"
#include "rank_util.h"
#include "support/alloc_fail.h"
#include "support/child.h"
#include "support/recorder.h"

namespace qmtest {
namespace {

template <class T>
std::vector<T> result(RankCase<T> c, std::uint32_t seed) {
  auto o = c.make_operands(seed);
  c.call(o);
  std::vector<T> out;
  for (int j = 0; j < c.n; ++j)
    for (int i = 0; i < c.n; ++i) out.push_back(c.get(o.C, i, j));
  return out;
}

template <class T>
void same_bits_for_every_thread_count() {
  struct Shape {
    int n, k;
  };
  const Shape shapes[] = {{49, 17}, {16, 49}, {130, 70}, {257, 9}};
  for (Op op : kOps)
    for (const Shape &s : shapes)
      for (int uplo : {CblasUpper, CblasLower})
        for (int trans : {int{CblasNoTrans}, tx(op)}) {
          RankCase<T> c{op, CblasColMajor, uplo, trans, s.n, s.k};
          c.ints = true, c.alpha = make<T>(1, -1), c.beta = make<T>(-1, 2), c.threads = 1;
          const std::vector<T> one = result(c, 5);
          for (int threads : {2, 3, 4, 8, 17}) {
            c.threads = threads;
            const std::vector<T> more = result(c, 5);
            for (std::size_t i = 0; i < one.size(); ++i)
              ASSERT_TRUE(same_bits(one[i], more[i]))
                  << c.describe() << " element " << i;
          }
        }
}

TEST(ComplexRankThreads, BitsDoNotDependOnTheThreadCount) {
  same_bits_for_every_thread_count<Z>();
  same_bits_for_every_thread_count<Cf>();
}

// Rounded sums keep their bits too: every piece of the recursion (leaves
// and GEMM squares) runs the same kernels over the same k-blocks. Order
// 520 on two threads leaves each half of 260 to one thread, which halves
// it again; K crosses a k-block of the set in use. (One-thread SYR2K sums
// through its N x N temporary instead, in another order.)
TEST(ComplexRankThreads, RoundedSumsGiveTheSameBitsOnEveryThreadCount) {
  const int k = qm::kernels::active_complex_set<Z>().block + 17;
  for (Op op : {Op::herk, Op::her2k}) {
    RankCase<Z> c{op, CblasColMajor, op == Op::herk ? CblasLower : CblasUpper, CblasNoTrans, 520, k};
    c.alpha = make<Z>(0.75, op == Op::herk ? 0 : -0.5), c.beta = make<Z>(-0.25, 0), c.threads = 1;
    const std::vector<Z> one = result(c, 6);
    for (int threads : {2, 5}) {
      c.threads = threads;
      const std::vector<Z> more = result(c, 6);
      for (std::size_t i = 0; i < one.size(); ++i)
        ASSERT_TRUE(same_bits(one[i], more[i])) << c.describe() << " element " << i;
    }
  }
}

// With every workspace refused while the tasks still run on the workers,
// each leaf and GEMM square reports and computes its part without it.
TEST(ComplexRankThreads, RefusedWorkspaceStillGivesTheTriangleOnEveryThread) {
  for (Op op : kOps) {
    RankCase<Z> c{op, CblasColMajor, CblasLower, tx(op), 300, 40};
    c.threads = 8;
    auto o = c.make_operands(12);
    ErrorRecorder rec;
    {
      FailAllocations fail;
      c.call(o);
    }
    c.check(o);
    EXPECT_FALSE(rec.calls().empty()) << c.describe();
  }
}

// Upper and Lower on the same data: transposes (symmetric) or conjugate
// transposes (Hermitian) of each other.
TEST(ComplexRankThreads, UpperAndLowerMirrorEachOther) {
  for (Op op : kOps)
    for (int threads : {1, 4}) {
      RankCase<Z> up{op, CblasColMajor, CblasUpper, CblasNoTrans, 100, 60};
      up.ints = true, up.threads = threads, up.beta = make<Z>(0, 0);
      RankCase<Z> lo = up;
      lo.uplo = CblasLower;
      const std::vector<Z> u = result(up, 3), l = result(lo, 3);
      for (int j = 0; j < 100; ++j)
        for (int i = 0; i <= j; ++i) {
          Z m = l[j + 100 * i];
          if (hermitian(op)) m.imag = -m.imag;
          ASSERT_TRUE(u[i + 100 * j].real == m.real && u[i + 100 * j].imag == m.imag)
              << up.describe() << " at " << i << " " << j;
        }
    }
}

TEST(ComplexRankThreads, ConcurrentCallersGetTheSerialResults) {
  std::vector<RankCase<Z>> cases;
  for (Op op : kOps) {
    RankCase<Z> c{op, CblasColMajor, CblasLower, CblasNoTrans, 150, 70};
    c.threads = 1;
    cases.push_back(c);
  }
  std::vector<std::vector<Z>> want, got(cases.size());
  for (const auto &c : cases) want.push_back(result(c, 21));
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < cases.size(); ++t)
    threads.emplace_back([&, t] {
      RankCase<Z> c = cases[t];
      c.threads = 4;
      got[t] = result(c, 21);
    });
  for (auto &th : threads) th.join();
  // Random data: the recursion sums the squares in GEMM tiles, so only
  // rounding may differ from the serial leaves.
  for (std::size_t t = 0; t < cases.size(); ++t)
    for (std::size_t i = 0; i < want[t].size(); ++i) {
      const lcplx d = wide(got[t][i]) - wide(want[t][i]);
      if (std::isnan(want[t][i].real)) continue;  // the other triangle
      ASSERT_LT(std::abs(d), 1e-12L) << t << " " << i;
    }
}

// The front ends take the thread count from MORVA_NTHREADS: each count
// runs in its own process and prints a digest of the results' bits.
unsigned long long digest(const std::vector<Z> &v) {
  unsigned long long h = 1469598103934665603ULL;
  for (const Z &z : v)
    for (std::size_t i = 0; i < sizeof(Z); ++i)
      h = (h ^ reinterpret_cast<const unsigned char *>(&z)[i]) * 1099511628211ULL;
  return h;
}

QM_CHILD_SCENARIO(rank_front_end_digests) {
  for (Op op : kOps)
    for (int order : {CblasColMajor, CblasRowMajor}) {
      RankCase<Z> c{op, order, CblasUpper, tx(op), 140, 50};
      c.ints = true;
      std::printf("%llx\n", digest(result(c, 4)));
    }
  return 0;
}

TEST(ComplexRankThreads, FrontEndBitsDoNotDependOnTheThreadCount) {
  const ChildResult one = run_child("rank_front_end_digests", {{"QUELMOR_MAXIMUM_THREADS", "1"}});
  ASSERT_EQ(one.exit_code, 0) << one.err;
  ASSERT_EQ(std::count(one.out.begin(), one.out.end(), '\n'), 8);
  for (const char *threads : {"2", "5", "16"}) {
    const ChildResult more =
        run_child("rank_front_end_digests", {{"QUELMOR_MAXIMUM_THREADS", threads}});
    EXPECT_EQ(more.out, one.out) << threads << " threads";
  }
}

// Every square task's GEMM (thread count 4 and below) waits inside a
// worker while the pool has two: the waits must help, not block.
QM_CHILD_SCENARIO(rank_nested_waits_on_two_workers) {
  qm::platform::set_pool_size_for_testing(2);
  alarm(120);  // a deadlock ends the child by SIGALRM
  for (Op op : kOps) {
    RankCase<Z> c{op, CblasColMajor, CblasUpper, CblasNoTrans, 300, 60};
    c.ints = true, c.threads = 1;
    const std::vector<Z> one = result(c, 8);
    c.threads = 8;
    const std::vector<Z> more = result(c, 8);
    for (std::size_t i = 0; i < one.size(); ++i)
      if (!same_bits(one[i], more[i])) return 3;
  }
  return qm::platform::pool_workers_for_testing() == 2 ? 0 : 4;
}

TEST(ComplexRankThreads, NestedWaitsOnATwoWorkerPoolFinish) {
  const ChildResult r = run_child("rank_nested_waits_on_two_workers");
  EXPECT_EQ(r.signal, 0) << "the child hung or crashed";
  EXPECT_EQ(r.exit_code, 0) << r.err;
}

}  // namespace
}  // namespace qmtest
