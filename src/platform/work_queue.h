// The process-wide work queue: task groups and a parallel apply over one
// pool of worker threads, started on first use and never torn down (a
// default error callback may call exit from any thread).
//
// A thread that waits runs queued tasks meanwhile (its own group's first,
// else any), so waiting inside a task (a GEMM inside a SYRK half) never
// deadlocks, however small the pool. Tasks may wait on groups but must not
// block on anything else another task provides.
//
// After fork() the child starts a fresh pool on its first use; groups and
// tasks in flight at the fork do not carry over.
//
// Idle workers and waiters poll for up to a millisecond before they sleep,
// so back-to-back calls find them awake; a submit wakes at most one
// sleeper, and the first worker up wakes the others while work remains.
//
// Groups and task records use plain allocation, not the workspace switch:
// tests counting workspace allocations see only their routine's buffers.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace qm::platform {

struct TaskGroup;

// Never null: a group that cannot be allocated runs its tasks on the
// submitting thread instead.
TaskGroup *group_create();
// Queues fn(arg). Allowed from inside a task of the same group.
void group_submit(TaskGroup *g, void (*fn)(void *), void *arg);
// Queues fn(ctx, i) for i in [0, n) as n tasks of g, under one lock and one
// wake-up: cheaper than n submits. Allowed where group_submit is.
void group_submit_n(TaskGroup *g, std::size_t n, void (*fn)(void *ctx, std::size_t i), void *ctx);
// Returns when every task submitted so far (and those they submitted) has
// run. May be called more than once.
void group_wait(TaskGroup *g);
// Releases a group after its last wait.
void group_release(TaskGroup *g);

// Runs fn(ctx, i) for i in [0, n); the caller takes part. Returns when all ran.
void apply(std::size_t n, void (*fn)(void *ctx, std::size_t i), void *ctx);

// The most indices apply_affine hands out by their owners.
inline constexpr std::size_t kMaxAffine = 256;

// apply on at most `threads` threads (the caller one of them) for work that
// re-reads the same data call after call: index i goes first to the same
// pool thread each time, so that thread finds its part in its own caches;
// a thread done with its own takes the others'. Beyond kMaxAffine indices
// it is apply.
void apply_affine(std::size_t n, std::size_t threads, void (*fn)(void *ctx, std::size_t i), void *ctx);

// Submits a copy of a closure; the copy is destroyed after it runs.
template <class F>
void group_async(TaskGroup *g, F f) {
  struct Box {
    F f;
    static void run(void *p) {
      Box *b = static_cast<Box *>(p);
      b->f();
      delete b;
    }
  };
  Box *box = new (std::nothrow) Box{std::move(f)};
  if (box == nullptr) {
    // No memory for the closure: run it here rather than lose the work.
    f();
    return;
  }
  group_submit(g, &Box::run, box);
}

template <class F>
void apply(std::size_t n, F &&f) {
  using Fn = std::remove_reference_t<F>;
  apply(n, [](void *ctx, std::size_t i) { (*static_cast<Fn *>(ctx))(i); },
        const_cast<void *>(static_cast<const void *>(&f)));
}

template <class F>
void apply_affine(std::size_t n, std::size_t threads, F &&f) {
  using Fn = std::remove_reference_t<F>;
  apply_affine(n, threads, [](void *ctx, std::size_t i) { (*static_cast<Fn *>(ctx))(i); },
               const_cast<void *>(static_cast<const void *>(&f)));
}

}  // namespace qm::platform
