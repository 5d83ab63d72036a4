#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/work_queue.h"
#include "platform/work_queue_testing.h"
#include "support/child.h"

namespace qp = qm::platform;

namespace {

// Long enough that a waiter finds its group still busy and must block.
void pause_briefly() { std::this_thread::sleep_for(std::chrono::microseconds(200)); }

void bump(void *counter) { static_cast<std::atomic<int> *>(counter)->fetch_add(1); }

// A scoped group, so a failing assertion cannot leak it.
struct Group {
  qp::TaskGroup *g = qp::group_create();
  ~Group() { qp::group_release(g); }
};

class ThreadSet {
 public:
  void note() {
    std::lock_guard<std::mutex> hold(lock_);
    ids_.insert(std::this_thread::get_id());
  }
  bool has(std::thread::id id) {
    std::lock_guard<std::mutex> hold(lock_);
    return ids_.count(id) != 0;
  }
  std::size_t size() {
    std::lock_guard<std::mutex> hold(lock_);
    return ids_.size();
  }

 private:
  std::mutex lock_;
  std::set<std::thread::id> ids_;
};

TEST(TaskGroups, EveryTaskRunsExactlyOnceUnderConcurrentSubmitters) {
  constexpr int kThreads = 4, kGroups = 3, kTasks = 300;
  std::vector<std::atomic<int>> hits(kThreads * kGroups * kTasks * 2);
  std::vector<std::thread> submitters;
  for (int s = 0; s < kThreads; ++s) {
    submitters.emplace_back([&hits, s] {
      Group groups[kGroups];
      std::atomic<int> *base = &hits[static_cast<std::size_t>(s) * kGroups * kTasks * 2];
      // Interleave the groups so their tasks share the queue.
      for (int t = 0; t < kTasks; ++t)
        for (int k = 0; k < kGroups; ++k) {
          std::atomic<int> *slot = base + (k * kTasks + t) * 2;
          qp::group_submit(groups[k].g, &bump, slot);
          qp::group_async(groups[k].g, [slot] { slot[1].fetch_add(1); });
        }
      for (Group &g : groups) qp::group_wait(g.g);
    });
  }
  for (std::thread &t : submitters) t.join();
  for (std::size_t i = 0; i < hits.size(); ++i) ASSERT_EQ(hits[i].load(), 1) << "task " << i;
}

// Each task submits `fanout` children into its own group until depth 0; the
// one wait must cover them all.
struct TreeNode {
  qp::TaskGroup *g;
  std::atomic<int> *count;
  int depth;
};

void grow(const TreeNode &n) {
  pause_briefly();
  if (n.depth > 0)
    for (int c = 0; c < 3; ++c) {
      TreeNode child{n.g, n.count, n.depth - 1};
      qp::group_async(n.g, [child] { grow(child); });
    }
  n.count->fetch_add(1);
}

TEST(TaskGroups, WaitCoversTasksSubmittedByTasks) {
  Group g;
  std::atomic<int> count{0};
  TreeNode root{g.g, &count, 4};
  qp::group_async(g.g, [root] { grow(root); });
  qp::group_wait(g.g);
  EXPECT_EQ(count.load(), 1 + 3 + 9 + 27 + 81);
}

TEST(TaskGroups, WaitingTwiceAndEmptyGroups) {
  Group g;
  qp::group_wait(g.g);  // nothing submitted yet
  std::atomic<int> count{0};
  for (int pass = 1; pass <= 2; ++pass) {
    for (int t = 0; t < 20; ++t)
      qp::group_async(g.g, [&count] {
        pause_briefly();
        count.fetch_add(1);
      });
    qp::group_wait(g.g);
    EXPECT_EQ(count.load(), 20 * pass);
    qp::group_wait(g.g);  // again with nothing new
    EXPECT_EQ(count.load(), 20 * pass);
  }
  Group untouched;  // created and released without a task or a wait
}

TEST(TaskGroups, ClosureValuesAreCopiedAtSubmission) {
  Group g;
  std::vector<std::atomic<int>> seen(50);
  for (int i = 0; i < 50; ++i) {
    int value = i;  // reused by the next iteration before the task may run
    qp::group_async(g.g, [value, &seen] { seen[static_cast<std::size_t>(value)].fetch_add(1); });
  }
  qp::group_wait(g.g);
  for (auto &s : seen) EXPECT_EQ(s.load(), 1);
}

// A batch of n calls, submitted beside single tasks and, from inside a task,
// into its own group: each index runs once and one wait covers them all.
class BatchSubmit : public ::testing::TestWithParam<std::size_t> {};

TEST_P(BatchSubmit, RunsEachIndexOnce) {
  const std::size_t n = GetParam();
  struct Ctx;
  struct Row {
    Ctx *x;
    std::size_t i;
  };
  struct Ctx {
    qp::TaskGroup *g;
    std::vector<std::atomic<int>> outer, inner;
    std::vector<Row> rows;
  };
  Group g;
  Ctx ctx{g.g, std::vector<std::atomic<int>>(n), std::vector<std::atomic<int>>(n * n),
          std::vector<Row>(n)};
  for (std::size_t i = 0; i < n; ++i) ctx.rows[i] = Row{&ctx, i};
  std::atomic<int> singles{0};
  qp::group_submit(g.g, &bump, &singles);
  qp::group_submit_n(g.g, n, [](void *c, std::size_t i) {
    Ctx *x = static_cast<Ctx *>(c);
    x->outer[i].fetch_add(1);
    if (i % 2 == 0) pause_briefly();
    // A nested batch into the same group, so the queue mixes several.
    qp::group_submit_n(x->g, x->outer.size(), [](void *r, std::size_t j) {
      Row *row = static_cast<Row *>(r);
      row->x->inner[row->i * row->x->outer.size() + j].fetch_add(1);
    }, &x->rows[i]);
  }, &ctx);
  qp::group_submit(g.g, &bump, &singles);
  qp::group_wait(g.g);
  EXPECT_EQ(singles.load(), 2);
  for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(ctx.outer[i].load(), 1) << "index " << i;
  for (std::size_t i = 0; i < n * n; ++i) ASSERT_EQ(ctx.inner[i].load(), 1) << "inner " << i;
}

INSTANTIATE_TEST_SUITE_P(Sizes, BatchSubmit, ::testing::Values(0, 1, 3, 40));

// apply, or apply_affine with threads to spare (the same contract, indices
// claimed by owner first; beyond its limit it is apply).
template <class F>
void apply_by(bool affine, std::size_t n, F &&f) {
  if (affine) qp::apply_affine(n, 1000, f);
  else qp::apply(n, f);
}

class ParallelApply : public ::testing::TestWithParam<std::tuple<std::size_t, bool>> {};

TEST_P(ParallelApply, VisitsEachIndexOnceWithTheCallerTakingPart) {
  const auto [n, affine] = GetParam();
  std::vector<std::atomic<int>> hits(n);
  ThreadSet runners;
  apply_by(affine, n, [&](std::size_t i) {
    runners.note();
    if (i % 16 == 0) pause_briefly();
    hits[i].fetch_add(1);
  });
  for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(hits[i].load(), 1) << "index " << i;
  if (n > 0) EXPECT_TRUE(runners.has(std::this_thread::get_id()));
}

INSTANTIATE_TEST_SUITE_P(Sizes, ParallelApply,
                         ::testing::Combine(::testing::Values<std::size_t>(0, 1, 2, 5, 64, 255, 256, 257, 1000),
                                            ::testing::Bool()));

// apply_affine keeps to its thread count: one thread is the caller alone.
TEST(ParallelApply, AffineKeepsToItsThreadCount) {
  constexpr std::size_t kN = 60;
  for (std::size_t threads : {1, 2, 3}) {
    std::vector<std::atomic<int>> hits(kN);
    ThreadSet runners;
    qp::apply_affine(kN, threads, [&](std::size_t i) {
      runners.note();
      if (i % 8 == 0) pause_briefly();
      hits[i].fetch_add(1);
    });
    for (std::size_t i = 0; i < kN; ++i) ASSERT_EQ(hits[i].load(), 1) << "index " << i;
    EXPECT_LE(runners.size(), threads);
    EXPECT_TRUE(runners.has(std::this_thread::get_id()));
  }
}

// With every worker held elsewhere no helper comes: the caller gives up
// the shares nobody took and runs them all, rather than wait for owners.
TEST(ParallelApply, AffineRunsEveryShareWhenNoWorkerIsFree) {
  qp::apply(2, [](std::size_t) {});  // starts the pool
  const int workers = qp::pool_workers_for_testing();
  ASSERT_GT(workers, 0);
  std::atomic<int> holding{0};
  std::atomic<bool> release{false};
  Group held;
  for (int w = 0; w < workers; ++w)
    qp::group_async(held.g, [&holding, &release] {
      holding.fetch_add(1);
      while (!release.load()) std::this_thread::yield();
    });
  while (holding.load() < workers) std::this_thread::yield();
  constexpr std::size_t kN = 60;
  std::vector<std::atomic<int>> hits(kN);
  ThreadSet runners;
  qp::apply_affine(kN, 1000, [&](std::size_t i) {
    runners.note();
    hits[i].fetch_add(1);
  });
  release.store(true);
  qp::group_wait(held.g);
  for (std::size_t i = 0; i < kN; ++i) ASSERT_EQ(hits[i].load(), 1) << "index " << i;
  EXPECT_EQ(runners.size(), 1u);
}

TEST(ParallelApply, CallsFromSeveralThreadsAtOnce) {
  constexpr std::size_t kN = 200;
  std::vector<std::atomic<int>> hits(4 * kN);
  std::vector<std::thread> callers;
  for (std::size_t c = 0; c < 4; ++c)
    callers.emplace_back([&hits, c] {
      for (int round = 0; round < 6; ++round)
        apply_by(round % 2 == 1, kN, [&hits, c](std::size_t i) { hits[c * kN + i].fetch_add(1); });
    });
  for (std::thread &t : callers) t.join();
  for (std::size_t i = 0; i < hits.size(); ++i) ASSERT_EQ(hits[i].load(), 6) << "index " << i;
}

// Back-to-back affine calls find the workers polling and hand them the
// shares directly; only one call at a time can, so calls from several
// threads, and calls inside another's items, must take the queue instead
// and still run every index once.
TEST(ParallelApply, AffineCallsSideBySideAndNested) {
  constexpr std::size_t kN = 24, kInner = 6, kCallers = 3;
  constexpr int kRounds = 300;
  std::vector<std::atomic<int>> hits(kCallers * kN), inner(kCallers * kN * kInner);
  std::vector<std::thread> callers;
  for (std::size_t c = 0; c < kCallers; ++c)
    callers.emplace_back([&, c] {
      for (int round = 0; round < kRounds; ++round)
        qp::apply_affine(kN, 1000, [&, c](std::size_t i) {
          hits[c * kN + i].fetch_add(1, std::memory_order_relaxed);
          if (i % 8 == 3)
            qp::apply_affine(kInner, 1000, [&, c, i](std::size_t k) {
              inner[(c * kN + i) * kInner + k].fetch_add(1, std::memory_order_relaxed);
            });
        });
    });
  for (std::thread &t : callers) t.join();
  for (std::size_t i = 0; i < hits.size(); ++i) ASSERT_EQ(hits[i].load(), kRounds) << "index " << i;
  for (std::size_t i = 0; i < inner.size(); ++i)
    ASSERT_EQ(inner[i].load(), (i / kInner) % kN % 8 == 3 ? kRounds : 0) << "inner index " << i;
}

// Tiny items end before most helpers start: the caller withdraws those,
// and the ones already reserved or running must still be waited for.
TEST(ParallelApply, BackToBackTinyApplies) {
  constexpr std::size_t kN = 32;
  for (bool affine : {false, true}) {
    std::vector<std::atomic<int>> hits(kN);
    for (int round = 0; round < 2000; ++round)
      apply_by(affine, kN, [&hits](std::size_t i) { hits[i].fetch_add(1, std::memory_order_relaxed); });
    for (std::size_t i = 0; i < kN; ++i) ASSERT_EQ(hits[i].load(), 2000) << "index " << i << " affine " << affine;
  }
}

// With no memory for records, work runs at submission on the submitting
// thread: nothing is lost and the waits still return.
TEST(TaskGroups, RunAtSubmissionWhenNoRecordCanBeAllocated) {
  Group before;  // a real group, made while memory was there
  struct NoRecords {
    NoRecords() { qp::fail_queue_records_for_testing(true); }
    ~NoRecords() { qp::fail_queue_records_for_testing(false); }
  } no_records;
  Group after;  // the stand-in group
  EXPECT_NE(after.g, nullptr);
  for (qp::TaskGroup *g : {before.g, after.g}) {
    std::atomic<int> count{0};
    ThreadSet runners;
    qp::group_submit(g, &bump, &count);
    EXPECT_EQ(count.load(), 1);
    qp::group_async(g, [&] {
      runners.note();
      qp::group_async(g, [&] { count.fetch_add(1); });  // from inside a task
      count.fetch_add(1);
    });
    EXPECT_EQ(count.load(), 3);
    std::vector<std::size_t> order;  // only this thread writes it: runs inline, in order
    qp::group_submit_n(g, 4, [](void *o, std::size_t i) {
      static_cast<std::vector<std::size_t> *>(o)->push_back(i);
    }, &order);
    EXPECT_EQ(order, (std::vector<std::size_t>{0, 1, 2, 3}));
    qp::group_wait(g);
    qp::group_wait(g);
    EXPECT_EQ(runners.size(), 1u);
    EXPECT_TRUE(runners.has(std::this_thread::get_id()));
  }
  std::vector<std::atomic<int>> hits(50);
  qp::apply(hits.size(), [&](std::size_t i) { hits[i].fetch_add(1); });
  for (auto &h : hits) EXPECT_EQ(h.load(), 1);
}

// Waits nested three deep inside tasks, on a pool as small as the scenario's
// QM_TEST_POOL says. A deadlock trips the alarm and kills the child.
QM_CHILD_SCENARIO(nested_waits_small_pool) {
  alarm(30);
  const int workers = std::atoi(std::getenv("QM_TEST_POOL"));
  qp::set_pool_size_for_testing(workers);
  constexpr int kOuter = 6, kMiddle = 6, kLeaves = 4, kApply = 8;
  std::atomic<int> leaves{0}, applied{0}, middles{0};
  ThreadSet runners;
  Group outer;
  for (int o = 0; o < kOuter; ++o)
    qp::group_async(outer.g, [&] {
      runners.note();
      Group mid;
      for (int m = 0; m < kMiddle; ++m)
        qp::group_async(mid.g, [&, m] {
          runners.note();
          Group inner;
          for (int l = 0; l < kLeaves; ++l)
            qp::group_async(inner.g, [&] {
              runners.note();
              pause_briefly();
              leaves.fetch_add(1);
            });
          // Applies inside tasks, of both kinds.
          apply_by(m % 2 == 1, kApply, [&](std::size_t) {
            pause_briefly();
            applied.fetch_add(1);
          });
          qp::group_wait(inner.g);
          middles.fetch_add(1);
        });
      qp::group_wait(mid.g);
    });
  qp::group_wait(outer.g);
  const std::size_t threads = runners.size();
  const bool ok = leaves.load() == kOuter * kMiddle * kLeaves &&
                  applied.load() == kOuter * kMiddle * kApply &&
                  middles.load() == kOuter * kMiddle && qp::pool_workers_for_testing() == workers &&
                  threads <= static_cast<std::size_t>(workers) + 1;
  std::printf("%d %d %d workers %d threads %zu", leaves.load(), applied.load(), middles.load(),
              qp::pool_workers_for_testing(), threads);
  return ok ? 0 : 1;
}

class NestedWaits : public ::testing::TestWithParam<int> {};

TEST_P(NestedWaits, FinishOnASmallPool) {
  auto r = qmtest::run_child("nested_waits_small_pool",
                             {{"QM_TEST_POOL", std::to_string(GetParam())}});
  EXPECT_EQ(r.signal, 0) << "killed: a deadlock trips the alarm";
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
}

INSTANTIATE_TEST_SUITE_P(Workers, NestedWaits, ::testing::Values(1, 2, 3));

// Workers asleep after a quiet spell must all be woken by one submission
// (a batch, or single tasks): each task holds its thread until every one
// has started, which needs every worker. The caller only polls meanwhile.
QM_CHILD_SCENARIO(sleeping_workers_wake) {
  alarm(60);
  constexpr int kWorkers = 4;
  qp::set_pool_size_for_testing(kWorkers);
  using Clock = std::chrono::steady_clock;
  std::atomic<int> started{0};
  auto hold_until_all = [&started] {
    started.fetch_add(1);
    const auto give_up = Clock::now() + std::chrono::seconds(3);
    while (started.load() < kWorkers && Clock::now() < give_up) std::this_thread::yield();
  };
  int failures = 0;
  for (int round = 0; round < 6; ++round) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // far past any polling
    started.store(0);
    Group g;
    if (round % 2 == 0) {
      qp::group_submit_n(g.g, kWorkers, [](void *f, std::size_t) {
        (*static_cast<decltype(hold_until_all) *>(f))();
      }, &hold_until_all);
    } else {
      for (int t = 0; t < kWorkers; ++t) qp::group_async(g.g, hold_until_all);
    }
    const auto give_up = Clock::now() + std::chrono::seconds(3);
    while (started.load() < kWorkers && Clock::now() < give_up)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (started.load() < kWorkers) {
      std::printf("round %d: %d of %d started together\n", round, started.load(), kWorkers);
      ++failures;
    }
    qp::group_wait(g.g);
  }
  return failures == 0 ? 0 : 1;
}

TEST(WorkQueueWake, OneSubmissionWakesEverySleepingWorker) {
  auto r = qmtest::run_child("sleeping_workers_wake", {});
  EXPECT_EQ(r.signal, 0) << "killed: a deadlock trips the alarm";
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
}

// Runs a little of everything; true when every task ran once.
bool queue_works() {
  std::atomic<int> count{0};
  {
    Group g;
    for (int t = 0; t < 40; ++t) qp::group_submit(g.g, &bump, &count);
    qp::group_wait(g.g);
  }
  std::vector<std::atomic<int>> hits(100);
  qp::apply(hits.size(), [&](std::size_t i) { hits[i].fetch_add(1); });
  for (auto &h : hits)
    if (h.load() != 1) return false;
  return count.load() == 40;
}

// True when a worker, not the caller, picks up a task: the caller only
// polls and never waits until the task has run.
bool a_worker_is_alive() {
  std::atomic<int> ran{0};
  Group g;
  qp::group_submit(g.g, &bump, &ran);
  for (int i = 0; i < 10000 && ran.load() == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const bool by_worker = ran.load() == 1;
  qp::group_wait(g.g);
  return by_worker;
}

// AddressSanitizer's allocator (as in g++ 12) can be left locked in the child
// when another thread was allocating at the fork (a worker still starting
// counts), so under it the parent forks only once its pool has settled.
// ThreadSanitizer makes no promise for a child that starts threads after a
// threaded fork (under it a child hung in about one run in forty, never in
// the plain build), so the same holds there; the plain build keeps the
// busy fork.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kForkWhileBusy = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kForkWhileBusy = false;
#else
constexpr bool kForkWhileBusy = true;
#endif
#else
constexpr bool kForkWhileBusy = true;
#endif

// The parent uses the queue, keeps a thread busy in it (so its lock is
// likely held at some fork; not under AddressSanitizer) and forks
// repeatedly; each child must get a fresh pool with live workers.
QM_CHILD_SCENARIO(queue_after_fork) {
  alarm(120);
  if (!queue_works()) return 2;
  std::atomic<bool> stop{false};
  std::thread busy;
  if (kForkWhileBusy)
    busy = std::thread([&stop] {
      while (!stop.load()) queue_works();
    });
  int failures = 0;
  for (int round = 0; round < 20; ++round) {
    std::fflush(stdout);
    if (!kForkWhileBusy) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const pid_t pid = fork();
    if (pid == 0) {
      alarm(30);
      const bool ok = a_worker_is_alive() && queue_works();
      _exit(ok ? 0 : 3);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
      std::printf("round %d: status %#x\n", round, status);
      ++failures;
      break;
    }
  }
  stop.store(true);
  if (busy.joinable()) busy.join();
  if (!queue_works()) return 4;
  return failures == 0 ? 0 : 1;
}

TEST(WorkQueueFork, ChildGetsAFreshPool) {
  // ThreadSanitizer refuses new threads in the child of a threaded process
  // unless told otherwise; other builds ignore the variable.
  const char *tsan = std::getenv("TSAN_OPTIONS");
  const std::string options = std::string(tsan != nullptr ? tsan : "") + ":die_after_fork=0";
  auto r = qmtest::run_child("queue_after_fork", {{"TSAN_OPTIONS", options}});
  EXPECT_EQ(r.signal, 0) << "killed: a deadlock trips the alarm";
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
}

}  // namespace
