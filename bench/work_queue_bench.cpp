// The work queue's own cost: an empty group of k tasks (submitted one by one,
// or as one batch), a parallel apply and an affine one of tiny items, the
// time the last helper of an affine apply takes to start, and the split
// DGEMV that sits on the queue, beside the peer.
// "cold" cases let the workers fall asleep between calls (2 ms gap) and
// time each call by hand; the others run back to back.
// Linked against the library's objects (quelmor_bench_internal): the
// queue is internal.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <quelmor/quelmor.h>

#include "peer.h"
#include "platform/work_queue.h"

namespace qp = qm::platform;

namespace {

void nothing(void *) {}

void empty_group(int k) {
  qp::TaskGroup *g = qp::group_create();
  for (int t = 0; t < k; ++t) qp::group_submit(g, &nothing, nullptr);
  qp::group_wait(g);
  qp::group_release(g);
}

void batch_group(int k) {
  qp::TaskGroup *g = qp::group_create();
  qp::group_submit_n(g, static_cast<std::size_t>(k), [](void *, std::size_t) {}, nullptr);
  qp::group_wait(g);
  qp::group_release(g);
}

void tiny_apply(std::size_t n, double *out) {
  qp::apply(n, [out](std::size_t i) { out[i] += 1.0; });
}

// The affine apply of tiny items on every processor, as Level 2's splits
// call it.
void tiny_affine(std::size_t n, double *out) {
  // Read once: it reads a file on every call.
  static const std::size_t threads = std::thread::hardware_concurrency();
  qp::apply_affine(n, threads, [out](std::size_t i) { out[i * 8] += 1.0; });
}

// Runs `call` per iteration; cold runs sleep first and time it by hand.
template <class Call>
void timed(benchmark::State &st, bool cold, Call call) {
  call();  // the pool starts outside the timing
  for (auto _ : st) {
    if (!cold) {
      call();
      continue;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const auto t0 = std::chrono::steady_clock::now();
    call();
    st.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
}

void bm_group(benchmark::State &st, int k, bool cold) {
  timed(st, cold, [k] { empty_group(k); });
}

void bm_batch(benchmark::State &st, int k, bool cold) {
  timed(st, cold, [k] { batch_group(k); });
}

void bm_apply(benchmark::State &st, std::size_t n, bool cold) {
  std::vector<double> out(n * 8);  // a cache line apart
  timed(st, cold, [&] { tiny_apply(n, out.data()); });
  benchmark::DoNotOptimize(out.data());
}

// The latest start of n items of 30 us, one a thread, after the call:
// how long the last helper takes to arrive (least and median over the
// iterations; a loaded machine shows in the median).
void bm_affine_ramp(benchmark::State &st, std::size_t n, bool cold) {
  static const std::size_t threads = std::thread::hardware_concurrency();
  using Clock = std::chrono::steady_clock;
  std::vector<Clock::time_point> start(n);
  std::vector<double> late;
  timed(st, cold, [&] {
    const auto t0 = Clock::now();
    qp::apply_affine(n, threads, [&](std::size_t i) {
      start[i] = Clock::now();
      const auto end = start[i] + std::chrono::microseconds(30);
      while (Clock::now() < end) {
      }
    });
    double most = 0;
    for (auto t : start) most = std::max(most, std::chrono::duration<double, std::micro>(t - t0).count());
    late.push_back(most);
  });
  std::sort(late.begin(), late.end());
  st.counters["late_min_us"] = late.front();
  st.counters["late_med_us"] = late[late.size() / 2];
}

void bm_affine(benchmark::State &st, std::size_t n, bool cold) {
  std::vector<double> out(n * 8);
  timed(st, cold, [&] { tiny_affine(n, out.data()); });
  benchmark::DoNotOptimize(out.data());
}

using GemvFn = void (*)(CBLAS_ORDER, CBLAS_TRANSPOSE, int, int, double, const double *, int,
                        const double *, int, double, double *, int);

void bm_dgemv(benchmark::State &st, GemvFn fn, int n, bool cold) {
  std::vector<double> a(static_cast<std::size_t>(n) * n), x(n), y(n);
  for (std::size_t i = 0; i < a.size(); ++i) a[i] = 0.01 * static_cast<int>(i % 17 - 8);
  for (int i = 0; i < n; ++i) x[i] = y[i] = 0.1 * (i % 7 - 3);
  timed(st, cold, [&] {
    fn(CblasRowMajor, CblasNoTrans, n, n, 1.0001, a.data(), n, x.data(), 1, 0.5, y.data(), 1);
    benchmark::ClobberMemory();
  });
}

template <class Fn, class... Args>
void add(const std::string &name, bool cold, Fn fn, Args... args) {
  auto *b = benchmark::RegisterBenchmark((name + (cold ? "/cold" : "")).c_str(), fn, args..., cold);
  b->Unit(benchmark::kMicrosecond);
  if (cold) b->UseManualTime()->Iterations(400);
  else b->UseRealTime();
}

[[maybe_unused]] const bool registered = [] {
  const auto peer = qmbench::peer_fn<GemvFn>("cblas_dgemv");
  for (bool cold : {false, true}) {
    for (int k : {1, 4, 14, 32})
      add("quelmor/work_queue/empty_group/" + std::to_string(k), cold, bm_group, k);
    for (int k : {4, 14, 32})
      add("quelmor/work_queue/empty_batch/" + std::to_string(k), cold, bm_batch, k);
    add("quelmor/work_queue/apply/32", cold, bm_apply, std::size_t{32});
    for (std::size_t n : {std::size_t{9}, std::size_t{60}})
      add("quelmor/work_queue/affine/" + std::to_string(n), cold, bm_affine, n);
    for (std::size_t n : {std::size_t{9}, std::size_t{15}})
      add("quelmor/work_queue/affine_ramp/" + std::to_string(n), cold, bm_affine_ramp, n);
    add("quelmor/cblas_dgemv/N/row/1000", cold, bm_dgemv, GemvFn{&cblas_dgemv}, 1000);
    if (peer) add("peer/cblas_dgemv/N/row/1000", cold, bm_dgemv, peer, 1000);
  }
  return true;
}();

}  // namespace
