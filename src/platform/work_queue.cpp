#include "platform/work_queue.h"

#include <emmintrin.h>
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "common/thread_limits.h"
#include "platform/cpu_count.h"
#include "platform/work_queue_testing.h"

namespace qm::platform {

struct TaskGroup {
  // Tasks submitted and not finished. Raised under the pool's lock, lowered
  // without it; a waiter going to sleep counts itself in `sleepers` first,
  // so the last decrement either sees it or is seen by it.
  std::atomic<long> pending{0};
};

namespace {

// Tiles keep sizeable buffers on the stack and waits nest; 8 MiB is the
// usual main-thread size, far above what any task needs.
constexpr std::size_t kWorkerStack = std::size_t{8} << 20;
// Waking a sleeping thread costs tens of microseconds on a virtual machine,
// and a call's wakes come one after another (the first worker up wakes the
// rest in turn): polling 50 us, an all-thread dgemv of 128 MB found its last
// worker up some 300 us into the call, since shares that end apart had let
// the early threads sleep. An idle thread polls this long first, so
// back-to-back calls find every thread awake.
constexpr auto kPollTime = std::chrono::microseconds(1000);
// Past this much of the poll, a poller yields between looks, so a thread of
// the program that wants the processor gets it.
constexpr auto kSpinTime = std::chrono::microseconds(50);
// Tries of the pool's lock before blocking on it: holders keep it briefly,
// and a blocked thread costs its releaser a wake-up.
constexpr int kLockTries = 200;

// A run of queued calls: one(arg) once, or each(arg, i) for i in [first, end).
// Takers hand the indices out one at a time; the taker of the last one
// unlinks the record (and frees it unless its submitter owns it).
struct Task {
  void (*one)(void *);
  void (*each)(void *, std::size_t);
  void *arg;
  TaskGroup *group;
  std::size_t first, end;
  bool owned_by_submitter;
  Task *next;
};

// One call taken off the queue.
struct Unit {
  void (*one)(void *);
  void (*each)(void *, std::size_t);
  void *arg;
  std::size_t index;
  TaskGroup *group;
};

// Pollers read `queued` and `polling` in a loop: each sits on a cache line
// of its own, away from the lock and the list that every take writes.
struct Pool {
  alignas(64) std::mutex lock;
  std::condition_variable work;      // idle workers sleep here
  std::condition_variable progress;  // waiters sleep here: a task queued or a group done
  Task *head = nullptr;
  Task *tail = nullptr;
  // Queued calls minus reservations (see reserve). Changed under the lock
  // except by reserve; read anywhere by pollers.
  alignas(64) std::atomic<long> queued{0};
  alignas(64) std::atomic<int> polling{0};  // workers polling for work
  alignas(64) std::atomic<int> sleepers{0};  // waiters asleep on `progress`; changed under the lock
  int idle = 0;                              // workers asleep on `work`
  int woken = 0;                             // of those, notified and not yet up
  // The spare: the last worker, one more than the processors less the
  // caller. It never polls and is woken only when the other workers cannot
  // take every queued call, so an apply on every thread finds the same
  // threads on the same processors (and its shares in their caches) call
  // after call, while a group of more tasks than processors still gets it
  // (16 tiles on 15 processors run a fifth faster with it).
  std::condition_variable spare;
  int spare_slot = -1;
  bool spare_idle = false, spare_woken = false;
  // Workers but the spare from their reservation of a call to its end.
  alignas(64) std::atomic<long> busy{0};
  std::atomic<int> workers{0};
  std::atomic<int> slots{0};    // handed to workers as they start
  // An affine apply's offer: polling workers join it without the lock,
  // each with one CAS, instead of queueing on the lock one after another
  // (on 15 threads the last of them started some microseconds into the
  // call). `offer` packs a generation (high half) and the places still
  // open (low half); one apply at a time owns it, the others queue.
  alignas(64) std::atomic<std::uint64_t> offer{0};
  std::atomic<bool> offer_owned{false};
  // Written by the owner before it opens places, read by joiners after.
  void (*offer_fn)(void *, std::size_t) = nullptr;
  void *offer_arg = nullptr;
  alignas(64) std::atomic<std::uint64_t> offer_done{0};  // joiners of this generation finished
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

// A lock guard that tries a while before it blocks.
struct Hold {
  std::unique_lock<std::mutex> lock;
  explicit Hold(Pool *p) : lock(p->lock, std::defer_lock) {
    for (int i = 0; i < kLockTries; ++i) {
      if (lock.try_lock()) return;
      _mm_pause();
    }
    lock.lock();
  }
};

// Polls `ready` for up to kPollTime; true as soon as it holds.
template <class Ready>
bool poll(Ready ready) {
  const auto start = std::chrono::steady_clock::now();
  bool yielding = false;
  for (unsigned i = 1;; ++i) {
    if (ready()) return true;
    if (yielding) sched_yield();
    else _mm_pause();
    if (i % 64 == 0) {
      const auto spent = std::chrono::steady_clock::now() - start;
      if (spent >= kPollTime) return false;
      yielding = spent >= kSpinTime;
    }
  }
}

// Claims one queued call ahead of taking the lock, so a crowd of pollers
// does not pile onto the lock for a single call.
bool reserve(Pool *p) {
  long q = p->queued.load(std::memory_order_relaxed);
  while (q > 0)
    if (p->queued.compare_exchange_weak(q, q - 1, std::memory_order_acquire,
                                        std::memory_order_relaxed))
      return true;
  return false;
}

void unlink(Pool *p, Task *prev, Task *t) {
  (prev != nullptr ? prev->next : p->head) = t->next;
  if (p->tail == t) p->tail = prev;
}

// Takes the next call of the oldest record of `prefer`, else of the oldest
// record. Lock held. Returns a record to free once the lock is dropped.
bool take(Pool *p, const TaskGroup *prefer, Unit &u, Task *&drop) {
  Task *prev = nullptr;
  Task *t = p->head;
  while (t != nullptr && t->group != prefer) {
    prev = t;
    t = t->next;
  }
  if (t == nullptr) {
    prev = nullptr;
    t = p->head;
    if (t == nullptr) return false;
  }
  u = Unit{t->one, t->each, t->arg, t->first, t->group};
  if (++t->first == t->end) {
    unlink(p, prev, t);
    if (!t->owned_by_submitter) drop = t;
  }
  return true;
}

// Whether to wake the spare: when the other workers cannot take every call
// (`waiting` queued beside those running). Counts it as woken. Lock held.
bool should_wake_spare(Pool *p, long waiting) {
  const long others = std::min<long>(p->spare_slot, p->workers.load(std::memory_order_relaxed));
  if (!p->spare_idle || p->spare_woken || waiting + p->busy.load(std::memory_order_seq_cst) <= others) return false;
  p->spare_woken = true;
  return true;
}

// Whether to wake a sleeping worker (not the spare): when more calls wait
// than threads are on their way to them. Counts it as woken. Lock held.
bool should_wake_another(Pool *p) {
  if (p->idle <= p->woken) return false;
  const long coming = p->polling.load(std::memory_order_seq_cst) + p->woken;
  if (p->queued.load(std::memory_order_relaxed) <= coming) return false;
  ++p->woken;
  return true;
}

void finish(Pool *p, TaskGroup *g) {
  // The group's waiter may free it once pending reaches 0: read nothing of
  // it after the decrement.
  if (g->pending.fetch_sub(1, std::memory_order_seq_cst) == 1 &&
      p->sleepers.load(std::memory_order_seq_cst) > 0) {
    // A waiter between its check and its sleep holds the lock: pass it first.
    { Hold hold(p); }
    p->progress.notify_all();
  }
}

// A worker's place in its pool (0, 1, ...); -1 on other threads.
thread_local int worker_slot = -1;

// `counted`: the thread counts in the pool's busy workers, and stops
// counting before its group can see the call done (the group's next call
// must not find it busy).
void run(Pool *p, const Unit &u, bool counted) {
  if (u.one != nullptr) u.one(u.arg);
  else u.each(u.arg, u.index);
  if (counted) p->busy.fetch_sub(1, std::memory_order_seq_cst);
  finish(p, u.group);
}

// Takes and runs one queued call; true if it ran one, or (spread) woke a
// worker instead. Waking costs the waker tens of microseconds: a worker
// pays it before taking a call, so that call stays free for others in the
// meantime, and wakes another each time round while work outnumbers the
// threads on their way to it. Waiters do not spread: a submitter pays for
// one wake-up at most.
bool run_one(Pool *p, const TaskGroup *prefer, bool spread) {
  if (!reserve(p)) return false;
  const bool counted = worker_slot >= 0 && worker_slot != p->spare_slot;
  if (counted) p->busy.fetch_add(1, std::memory_order_seq_cst);
  Unit u;
  Task *drop = nullptr;
  bool got = false, wake = false, wake_spare = false;
  {
    Hold hold(p);
    wake = spread && should_wake_another(p);
    if (!wake) got = take(p, prefer, u, drop);
    // Asked again as each call is taken: a submitter that queued calls
    // before the workers it woke counted themselves busy left it asleep.
    if (got) wake_spare = should_wake_spare(p, p->queued.load(std::memory_order_relaxed));
    // Not taking, or the queue was emptied under the reservation (an apply
    // withdrew its helpers): give the reservation back.
    if (!got) p->queued.fetch_add(1, std::memory_order_relaxed);
  }
  if (!got && counted) p->busy.fetch_sub(1, std::memory_order_seq_cst);
  if (wake_spare) p->spare.notify_one();
  if (wake) {
    p->work.notify_one();
    return true;
  }
  delete drop;
  if (got) run(p, u, counted);
  return got;
}

constexpr std::uint64_t kPlaces = 0xffffffffu;

// Takes a place in the open offer and runs its call; false if none is open.
bool join_offer(Pool *p) {
  std::uint64_t s = p->offer.load(std::memory_order_acquire);
  while ((s & kPlaces) != 0) {
    if (p->offer.compare_exchange_weak(s, s - 1, std::memory_order_acquire, std::memory_order_acquire)) {
      // The owner waits for this thread before it reuses the fields.
      p->offer_fn(p->offer_arg, 0);
      p->offer_done.fetch_add(1, std::memory_order_release);
      return true;
    }
  }
  return false;
}

void *worker_main(void *arg) {
  Pool *p = static_cast<Pool *>(arg);
  worker_slot = p->slots.fetch_add(1, std::memory_order_relaxed);
  const bool spare = worker_slot == p->spare_slot;
  for (;;) {
    if (!spare && join_offer(p)) continue;
    if (run_one(p, nullptr, true)) continue;
    if (!spare) {
      p->polling.fetch_add(1, std::memory_order_seq_cst);
      const bool seen = poll([p] {
        return p->queued.load(std::memory_order_relaxed) > 0 ||
               (p->offer.load(std::memory_order_relaxed) & kPlaces) != 0;
      });
      p->polling.fetch_sub(1, std::memory_order_seq_cst);
      if (seen) continue;
    }
    Hold hold(p);
    if (p->queued.load(std::memory_order_relaxed) > 0) continue;
    if (spare) {
      p->spare_idle = true;
      p->spare.wait(hold.lock);
      p->spare_idle = false;
      p->spare_woken = false;
      continue;
    }
    ++p->idle;
    p->work.wait(hold.lock);
    --p->idle;
    if (p->woken > 0) --p->woken;
  }
  return nullptr;
}

int wanted_workers() {
  const int asked = requested_workers.load(std::memory_order_relaxed);
  const int n = asked > 0 ? asked : std::max<int>(2, static_cast<int>(processor_count()));
  return std::min(n, kMaxThreadsPerCall);
}

void start_workers(Pool *p) {
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return;
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  pthread_attr_setstacksize(&attr, kWorkerStack);
  // A thread that cannot start leaves a smaller pool; waiters run the
  // tasks themselves, so even none at all is correct.
  for (int i = 0, n = p->spare_slot + 1; i < n; ++i) {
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
  fresh->spare_slot = wanted_workers() - 1;  // read by every user of the pool, so set before it is published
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

// Queues the calls of `t` and wakes at most one thread: the woken one
// wakes the next if work remains, so the submitter pays for one wake-up.
void enqueue(Pool *p, Task *t) {
  const long count = static_cast<long>(t->end - t->first);
  bool wake_worker = false, wake_spare = false, wake_waiters = false;
  {
    Hold hold(p);
    t->group->pending.fetch_add(count, std::memory_order_relaxed);
    (p->tail != nullptr ? p->tail->next : p->head) = t;
    p->tail = t;
    const long waiting = p->queued.fetch_add(count, std::memory_order_seq_cst) + count;
    wake_spare = should_wake_spare(p, waiting);
    if (p->polling.load(std::memory_order_seq_cst) == 0) {
      if (p->idle > 0) {
        if (p->woken == 0) {
          ++p->woken;
          wake_worker = true;
        }
      } else {
        // Every worker is busy; waiters may help.
        wake_waiters = p->sleepers.load(std::memory_order_relaxed) > 0;
      }
    }
  }
  if (wake_worker) p->work.notify_one();
  if (wake_spare) p->spare.notify_one();
  if (wake_waiters) p->progress.notify_all();
}

// Takes a submitter-owned record off the queue if it is still there, with
// the calls not handed out yet. Those never run.
void withdraw(Pool *p, Task *t) {
  Hold hold(p);
  if (t->first == t->end) return;  // all handed out, already unlinked
  Task *prev = nullptr;
  for (Task *s = p->head; s != t; s = s->next) prev = s;
  unlink(p, prev, t);
  const long left = static_cast<long>(t->end - t->first);
  t->first = t->end;
  // Reservations made for these calls come back through run_one.
  p->queued.fetch_sub(left, std::memory_order_relaxed);
  t->group->pending.fetch_sub(left, std::memory_order_relaxed);
}

}  // namespace

TaskGroup *group_create() {
  TaskGroup *g = new_record<TaskGroup>();
  return g != nullptr ? g : &inline_group;
}

void group_submit(TaskGroup *g, void (*fn)(void *), void *arg) {
  Pool *p = g == &inline_group ? nullptr : pool();
  Task *t = p != nullptr ? new_record<Task>(fn, nullptr, arg, g, std::size_t{0}, std::size_t{1},
                                            false, nullptr)
                         : nullptr;
  if (t == nullptr) {
    fn(arg);  // no record for it: run it here rather than lose it
    return;
  }
  enqueue(p, t);
}

void group_submit_n(TaskGroup *g, std::size_t n, void (*fn)(void *ctx, std::size_t i), void *ctx) {
  if (n == 0) return;
  Pool *p = g == &inline_group ? nullptr : pool();
  Task *t = p != nullptr
                ? new_record<Task>(nullptr, fn, ctx, g, std::size_t{0}, n, false, nullptr)
                : nullptr;
  if (t == nullptr) {
    for (std::size_t i = 0; i < n; ++i) fn(ctx, i);
    return;
  }
  enqueue(p, t);
}

void group_wait(TaskGroup *g) {
  if (g->pending.load(std::memory_order_acquire) == 0) return;
  Pool *p = pool();
  if (p == nullptr) return;  // unreachable: something was queued on a pool
  // Help rather than block: a wait inside a task would otherwise hold a
  // worker that its own group's tasks may need.
  for (;;) {
    if (g->pending.load(std::memory_order_acquire) == 0) return;
    if (run_one(p, g, false)) continue;
    if (poll([p, g] {
          return g->pending.load(std::memory_order_relaxed) == 0 ||
                 p->queued.load(std::memory_order_relaxed) > 0;
        }))
      continue;
    Hold hold(p);
    p->sleepers.fetch_add(1, std::memory_order_seq_cst);
    if (g->pending.load(std::memory_order_seq_cst) != 0 &&
        p->queued.load(std::memory_order_relaxed) <= 0)
      p->progress.wait(hold.lock);
    p->sleepers.fetch_sub(1, std::memory_order_relaxed);
  }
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

void apply_share(void *arg, std::size_t) {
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
  Pool *p = n > 1 ? pool() : nullptr;
  const std::size_t workers =
      p != nullptr ? static_cast<std::size_t>(p->workers.load(std::memory_order_relaxed)) : 0;
  // The helpers' record lives here: no allocation, and the helpers that
  // have not started when the caller runs out of indices are withdrawn.
  TaskGroup helpers;
  Task record{nullptr, &apply_share, &job, &helpers, 0, std::min(n - 1, workers), true, nullptr};
  if (record.end > 0) enqueue(p, &record);
  fn(ctx, first);
  apply_share(&job, 0);
  if (record.end > 0) withdraw(p, &record);
  group_wait(&helpers);
}

namespace {

// Indices handed out by claim bits: any taker may claim any index, and
// each takes its own first.
struct AffineJob {
  std::atomic<std::uint64_t> taken[kMaxAffine / 64] = {};
  std::size_t n, stride;
  void (*fn)(void *, std::size_t);
  void *ctx;
  // A look before the write: the takers' last sweeps would otherwise each
  // write the shared words once an index.
  bool claim(std::size_t i) {
    const std::uint64_t bit = std::uint64_t{1} << (i % 64);
    if ((taken[i / 64].load(std::memory_order_relaxed) & bit) != 0) return false;
    return (taken[i / 64].fetch_or(bit, std::memory_order_relaxed) & bit) == 0;
  }
  // Its own indices, then the others' from just past its first, so that
  // the takers done early spread over what is left.
  void run_from(std::size_t own) {
    for (std::size_t i = own; i < n; i += stride)
      if (claim(i)) fn(ctx, i);
    const std::size_t start = own < n ? own : 0;
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t i = start + k < n ? start + k : start + k - n;
      if (claim(i)) fn(ctx, i);
    }
  }
};

void affine_share(void *arg, std::size_t) {
  AffineJob *job = static_cast<AffineJob *>(arg);
  // A thread outside the pool (a waiter helping) has no indices of its own.
  const int slot = worker_slot;
  job->run_from(slot >= 0 && static_cast<std::size_t>(slot) + 1 < job->stride ? static_cast<std::size_t>(slot) + 1 : job->n);
}

}  // namespace

void apply_affine(std::size_t n, std::size_t threads, void (*fn)(void *ctx, std::size_t i), void *ctx) {
  if (threads <= 1 || n <= 1) {
    for (std::size_t i = 0; i < n; ++i) fn(ctx, i);
    return;
  }
  Pool *p = n <= kMaxAffine ? pool() : nullptr;
  const std::size_t workers =
      p != nullptr ? static_cast<std::size_t>(p->workers.load(std::memory_order_relaxed)) : 0;
  if (workers == 0 || n > kMaxAffine) return apply(n, fn, ctx);
  AffineJob job;
  job.n = n;
  // Indices follow the caller and the workers but the spare, which takes
  // part only when the others are busy.
  job.stride = (workers > 1 ? workers - 1 : workers) + 1;
  job.fn = fn;
  job.ctx = ctx;
  // The caller claims its first index before any helper exists, so it
  // always takes part.
  job.claim(0);
  const std::size_t wanted = std::min({n - 1, workers, threads - 1});
  // Workers polling already join by the offer; otherwise (some asleep, or
  // another apply holds the offer) the queue wakes them.
  if (static_cast<std::size_t>(p->polling.load(std::memory_order_relaxed)) >= wanted &&
      !p->offer_owned.exchange(true, std::memory_order_acquire)) {
    p->offer_fn = &affine_share;
    p->offer_arg = &job;
    p->offer_done.store(0, std::memory_order_relaxed);
    const std::uint64_t generation = (p->offer.load(std::memory_order_relaxed) >> 32) + 1;
    p->offer.store(generation << 32 | wanted, std::memory_order_release);
    fn(ctx, 0);
    job.run_from(0);
    // Close the places; those taken are joiners to wait for.
    const std::uint64_t left = p->offer.exchange(generation << 32, std::memory_order_acq_rel) & kPlaces;
    const std::uint64_t joined = wanted - left;
    if (p->offer_done.load(std::memory_order_acquire) != joined)
      while (!poll([p, joined] { return p->offer_done.load(std::memory_order_acquire) == joined; }))
        sched_yield();
    p->offer_owned.store(false, std::memory_order_release);
    return;
  }
  TaskGroup helpers;
  Task record{nullptr, &affine_share, &job, &helpers, 0, wanted, true, nullptr};
  enqueue(p, &record);
  fn(ctx, 0);
  job.run_from(0);
  withdraw(p, &record);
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
