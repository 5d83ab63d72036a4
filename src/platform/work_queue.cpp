#include "platform/work_queue.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "platform/cpu_count.h"
#include "platform/work_queue_testing.h"

namespace qm::platform {

struct TaskGroup {
  // Tasks submitted and not finished. Changed only under the pool's lock, so
  // a waiter going to sleep cannot miss the last decrement; read without it
  // by the fast path of group_wait.
  std::atomic<long> pending{0};
};

namespace {

// Tiles keep sizeable buffers on the stack and waits nest; 8 MiB is the
// usual main-thread size, far above what any task needs.
constexpr std::size_t kWorkerStack = std::size_t{8} << 20;
constexpr int kMaxWorkers = 256;

struct Task {
  void (*fn)(void *);
  void *arg;
  TaskGroup *group;
  Task *next;
};

struct Pool {
  std::mutex lock;
  std::condition_variable work;      // idle workers sleep here
  std::condition_variable progress;  // waiters sleep here: a task queued or a group done
  Task *head = nullptr;
  Task *tail = nullptr;
  int idle = 0;      // workers asleep on `work`
  int sleepers = 0;  // waiters asleep on `progress`
  std::atomic<int> workers{0};
  Pool *left_behind = nullptr;  // an older pool a fork abandoned
};

constinit std::atomic<Pool *> current_pool{nullptr};
// Pools a fork left behind stay reachable, so leak checkers stay quiet.
constinit std::atomic<Pool *> abandoned_pools{nullptr};
constinit std::atomic<bool> fork_handler_set{false};
constinit std::atomic<int> requested_workers{0};
constinit std::atomic<bool> records_fail{false};
// Handed out when a group cannot be allocated: its tasks run at submission.
constinit TaskGroup inline_group;

// The child of a fork has only the forking thread: the workers are gone and
// the pool's lock may have been held by one of them. Drop the pool without
// touching its lock; the next use starts a fresh one.
void forget_pool_in_child() {
  Pool *old = current_pool.load(std::memory_order_relaxed);
  if (old == nullptr) return;
  old->left_behind = abandoned_pools.load(std::memory_order_relaxed);
  abandoned_pools.store(old, std::memory_order_relaxed);
  current_pool.store(nullptr, std::memory_order_relaxed);
}

// Unlinks the oldest queued task of `prefer`, else the oldest task. Lock held.
Task *take(Pool *p, const TaskGroup *prefer) {
  Task *prev = nullptr;
  Task *t = p->head;
  while (t != nullptr && t->group != prefer) {
    prev = t;
    t = t->next;
  }
  if (t == nullptr) {
    prev = nullptr;
    t = p->head;
    if (t == nullptr) return nullptr;
  }
  (prev != nullptr ? prev->next : p->head) = t->next;
  if (p->tail == t) p->tail = prev;
  return t;
}

// Runs a taken task with the lock released; returns with it held again.
void run(Pool *p, Task *t, std::unique_lock<std::mutex> &hold) {
  void (*fn)(void *) = t->fn;
  void *arg = t->arg;
  TaskGroup *g = t->group;
  hold.unlock();
  delete t;
  fn(arg);
  hold.lock();
  // The group's waiter may free it once pending reaches 0: read nothing of
  // it after the decrement.
  if (g->pending.fetch_sub(1, std::memory_order_acq_rel) == 1 && p->sleepers > 0)
    p->progress.notify_all();
}

// Runs queued tasks, `prefer`'s first, until done() holds; sleeps on `cv`,
// counted in `asleep`, while nothing is queued. Lock held throughout.
template <class Done>
void serve(Pool *p, const TaskGroup *prefer, std::unique_lock<std::mutex> &hold,
           std::condition_variable &cv, int &asleep, Done done) {
  while (!done()) {
    if (Task *t = take(p, prefer)) {
      run(p, t, hold);
      continue;
    }
    ++asleep;
    cv.wait(hold);
    --asleep;
  }
}

void *worker_main(void *arg) {
  Pool *p = static_cast<Pool *>(arg);
  std::unique_lock<std::mutex> hold(p->lock);
  serve(p, nullptr, hold, p->work, p->idle, [] { return false; });
  return nullptr;
}

int wanted_workers() {
  const int asked = requested_workers.load(std::memory_order_relaxed);
  const int n = asked > 0 ? asked : std::max<int>(2, static_cast<int>(processor_count()));
  return std::min(n, kMaxWorkers);
}

void start_workers(Pool *p) {
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return;
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  pthread_attr_setstacksize(&attr, kWorkerStack);
  // A thread that cannot start leaves a smaller pool; waiters run the
  // tasks themselves, so even none at all is correct.
  for (int i = 0, n = wanted_workers(); i < n; ++i) {
    pthread_t id;
    if (pthread_create(&id, &attr, &worker_main, p) != 0) break;
    p->workers.fetch_add(1, std::memory_order_relaxed);
  }
  pthread_attr_destroy(&attr);
}

Pool *start_pool() {
  // Registered before any pool is published, so no fork can inherit a pool
  // without the reset. Threads racing here may each register: the handler
  // is idempotent.
  if (!fork_handler_set.load(std::memory_order_acquire)) {
    pthread_atfork(nullptr, nullptr, &forget_pool_in_child);
    fork_handler_set.store(true, std::memory_order_release);
  }
  Pool *fresh = new (std::nothrow) Pool;
  if (fresh == nullptr) return nullptr;
  Pool *expected = nullptr;
  if (!current_pool.compare_exchange_strong(expected, fresh, std::memory_order_acq_rel,
                                            std::memory_order_acquire)) {
    delete fresh;
    return expected;
  }
  start_workers(fresh);
  return fresh;
}

// Null only when no pool can be allocated; callers then run work inline.
Pool *pool() {
  Pool *p = current_pool.load(std::memory_order_acquire);
  return p != nullptr ? p : start_pool();
}

// A group or task record; null when memory (or the test switch) says no.
template <class T, class... Args>
T *new_record(Args... args) {
  if (records_fail.load(std::memory_order_relaxed)) return nullptr;
  return new (std::nothrow) T{args...};
}

}  // namespace

TaskGroup *group_create() {
  TaskGroup *g = new_record<TaskGroup>();
  return g != nullptr ? g : &inline_group;
}

void group_submit(TaskGroup *g, void (*fn)(void *), void *arg) {
  Pool *p = g == &inline_group ? nullptr : pool();
  Task *t = p != nullptr ? new_record<Task>(fn, arg, g, nullptr) : nullptr;
  if (t == nullptr) {
    fn(arg);  // no record for it: run it here rather than lose it
    return;
  }
  std::lock_guard<std::mutex> hold(p->lock);
  g->pending.fetch_add(1, std::memory_order_relaxed);
  (p->tail != nullptr ? p->tail->next : p->head) = t;
  p->tail = t;
  if (p->idle > 0) p->work.notify_one();
  if (p->sleepers > 0) p->progress.notify_all();
}

void group_wait(TaskGroup *g) {
  if (g->pending.load(std::memory_order_acquire) == 0) return;
  Pool *p = pool();
  if (p == nullptr) return;  // unreachable: something was queued on a pool
  std::unique_lock<std::mutex> hold(p->lock);
  // Help rather than block: a wait inside a task would otherwise hold a
  // worker that its own group's tasks may need.
  serve(p, g, hold, p->progress, p->sleepers,
        [g] { return g->pending.load(std::memory_order_acquire) == 0; });
}

void group_release(TaskGroup *g) {
  if (g != &inline_group) delete g;
}

namespace {

struct ApplyJob {
  std::atomic<std::size_t> next{0};
  std::size_t n;
  void (*fn)(void *, std::size_t);
  void *ctx;
};

void apply_share(void *arg) {
  ApplyJob *job = static_cast<ApplyJob *>(arg);
  for (std::size_t i; (i = job->next.fetch_add(1, std::memory_order_relaxed)) < job->n;)
    job->fn(job->ctx, i);
}

}  // namespace

void apply(std::size_t n, void (*fn)(void *ctx, std::size_t i), void *ctx) {
  if (n == 0) return;
  ApplyJob job;
  job.n = n;
  job.fn = fn;
  job.ctx = ctx;
  // The caller claims the first index before any helper exists, so it
  // always takes part.
  const std::size_t first = job.next.fetch_add(1, std::memory_order_relaxed);
  TaskGroup helpers;
  if (n > 1) {
    Pool *p = pool();
    const std::size_t workers =
        p != nullptr ? static_cast<std::size_t>(p->workers.load(std::memory_order_relaxed)) : 0;
    for (std::size_t k = 0, m = std::min(n - 1, workers); k < m; ++k)
      group_submit(&helpers, &apply_share, &job);
  }
  fn(ctx, first);
  apply_share(&job);
  group_wait(&helpers);
}

void set_pool_size_for_testing(int n) {
  requested_workers.store(n > 0 ? n : 0, std::memory_order_relaxed);
}

void fail_queue_records_for_testing(bool on) { records_fail.store(on, std::memory_order_relaxed); }

int pool_workers_for_testing() {
  Pool *p = current_pool.load(std::memory_order_acquire);
  return p != nullptr ? p->workers.load(std::memory_order_relaxed) : 0;
}

}  // namespace qm::platform
