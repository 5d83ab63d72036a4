// Real GEMV and GER beside the peer: sgemv and dgemv, no-trans and trans,
// both orders, 1000^2 and 4000^2; dger both orders.
// Each case sets the peer to its count at load; one-thread figures:
// QUELMOR_MAXIMUM_THREADS=1 OPENBLAS_NUM_THREADS=1.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <quelmor/quelmor.h>

#include "peer.h"

namespace {

// One pointer type serves both our routine and the peer's, so the same runner times either and
// only the function called differs.
template <class T>
using GemvFn = void (*)(CBLAS_ORDER, CBLAS_TRANSPOSE, int, int, T, const T *, int, const T *, int,
                        T, T *, int);
template <class T>
using GerFn = void (*)(CBLAS_ORDER, int, int, T, const T *, int, const T *, int, T *, int);

// Fills with a repeating ramp of -8 to 8 times scale: with scale 0.01, element 0 is -0.08, element
// 8 is 0 and element 16 is 0.08. The remainder is cast to int before 8 is taken off, since the
// subtraction would wrap in size_t.
template <class T>
std::vector<T> data(std::size_t n, T scale) {
  std::vector<T> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = scale * T(static_cast<int>(i % 17) - 8);
  return v;
}

template <class T>
void run_gemv(benchmark::State &st, GemvFn<T> fn, CBLAS_ORDER order, CBLAS_TRANSPOSE trans, int n) {
  qmbench::all_thread_case();
  const auto a = data<T>(static_cast<std::size_t>(n) * n, T(0.01));
  const auto x = data<T>(n, T(0.1));
  auto y = data<T>(n, T(0.1));
  for (auto _ : st) {
    // Each call feeds y back in. With A and x fixed and beta 0.5, the old y halves every pass, so
    // y settles near twice alpha A x instead of growing with the number of passes.
    fn(order, trans, n, n, T(1.0001), a.data(), n, x.data(), 1, T(0.5), y.data(), 1);
    benchmark::ClobberMemory();
  }
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations()) * n * n * sizeof(T));
  st.counters["GFlops"] = benchmark::Counter(2.0 * n * n, benchmark::Counter::kIsIterationInvariantRate);
}

template <class T>
void run_ger(benchmark::State &st, GerFn<T> fn, CBLAS_ORDER order, int n) {
  qmbench::all_thread_case();
  auto a = data<T>(static_cast<std::size_t>(n) * n, T(0.01));
  const auto x = data<T>(n, T(0.1));
  const auto y = data<T>(n, T(0.1));
  // The sign flips after each call, so every second update cancels the one before it up to
  // rounding. A single update moves an element by at most 1e-9 * 0.8 * 0.8 = 6.4e-10.
  T alpha = T(1e-9);
  for (auto _ : st) {
    fn(order, n, n, alpha, x.data(), 1, y.data(), 1, a.data(), n);
    alpha = -alpha;  // keeps A from drifting
    benchmark::ClobberMemory();
  }
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations()) * n * n * sizeof(T) * 2);
  st.counters["GFlops"] = benchmark::Counter(2.0 * n * n, benchmark::Counter::kIsIterationInvariantRate);
}

const char *order_name(CBLAS_ORDER o) { return o == CblasRowMajor ? "row" : "col"; }

template <class T>
void register_gemv(const char *name, GemvFn<T> ours) {
  const auto peer = qmbench::peer_fn<GemvFn<T>>(name);
  for (CBLAS_TRANSPOSE trans : {CblasNoTrans, CblasTrans})
    for (CBLAS_ORDER order : {CblasColMajor, CblasRowMajor})
      for (int n : {1000, 4000}) {
        const std::string tail = std::string("/") + name + (trans == CblasNoTrans ? "/N/" : "/T/") +
                                 order_name(order) + "/" + std::to_string(n);
        // Gives names such as quelmor/cblas_sgemv/N/col/1000. Wall time is used because the
        // calling thread's CPU time would leave out work done on other threads.
        benchmark::RegisterBenchmark(("quelmor" + tail).c_str(), run_gemv<T>, ours, order, trans, n)
            ->Unit(benchmark::kMicrosecond)->UseRealTime();
        // A null lookup result leaves our case standing alone.
        if (peer)
          benchmark::RegisterBenchmark(("peer" + tail).c_str(), run_gemv<T>, peer, order, trans, n)
              ->Unit(benchmark::kMicrosecond)->UseRealTime();
      }
}

void register_ger() {
  const auto peer = qmbench::peer_fn<GerFn<double>>("cblas_dger");
  for (CBLAS_ORDER order : {CblasColMajor, CblasRowMajor})
    for (int n : {1000, 4000}) {
      const std::string tail = std::string("/cblas_dger/") + order_name(order) + "/" + std::to_string(n);
      benchmark::RegisterBenchmark(("quelmor" + tail).c_str(), run_ger<double>, &cblas_dger, order, n)
          ->Unit(benchmark::kMicrosecond)->UseRealTime();
      if (peer)
        benchmark::RegisterBenchmark(("peer" + tail).c_str(), run_ger<double>, peer, order, n)
            ->Unit(benchmark::kMicrosecond)->UseRealTime();
    }
}

// The initialiser runs for its side effect: it registers the cases during static initialisation,
// and the bool itself is never read.
[[maybe_unused]] const bool registered = [] {
  register_gemv<float>("cblas_sgemv", &cblas_sgemv);
  register_gemv<double>("cblas_dgemv", &cblas_dgemv);
  register_ger();
  return true;
}();

}  // namespace
