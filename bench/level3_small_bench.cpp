// Small GEMM beside the peer, through cblas_?gemm on one thread: square
// products from 2 to 64 (real ones to 96) in the four precisions, as stored
// and with A transposed. The real products up to 31 (64 on the wide sets)
// and the complex ones up to 5 take the paths without workspace, the rest
// the packed one, so the figures cover both sides of each switch.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <complex>
#include <string>
#include <vector>

#include <quelmor/quelmor.h>

#include "peer.h"

namespace {

template <class T>
using GemmFn = void (*)(CBLAS_ORDER, CBLAS_TRANSPOSE, CBLAS_TRANSPOSE, int, int, int, T, const T *,
                        int, const T *, int, T, T *, int);
using CGemmFn = void (*)(CBLAS_ORDER, CBLAS_TRANSPOSE, CBLAS_TRANSPOSE, int, int, int, const void *,
                         const void *, int, const void *, int, const void *, void *, int);
using SetThreadsFn = void (*)(int);

template <class T>
std::vector<T> data(std::size_t n) {
  std::vector<T> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = T(0.01 * (static_cast<int>(i % 17) - 8));
  return v;
}

void one_peer_thread() {
  if (auto set = qmbench::peer_fn<SetThreadsFn>("openblas_set_num_threads")) set(1);
}

template <class T>
void real(benchmark::State &st, GemmFn<T> fn, int n, bool ta) {
  one_peer_thread();
  const auto a = data<T>(static_cast<std::size_t>(n) * n), b = a;
  auto c = data<T>(static_cast<std::size_t>(n) * n);
  for (auto _ : st) {
    fn(CblasColMajor, ta ? CblasTrans : CblasNoTrans, CblasNoTrans, n, n, n, T(1), a.data(), n,
       b.data(), n, T(0.5), c.data(), n);
    benchmark::ClobberMemory();
  }
  st.counters["GFlops"] = benchmark::Counter(2.0 * n * n * n / 1e9, benchmark::Counter::kIsIterationInvariantRate);
}

template <class R>
void complex(benchmark::State &st, CGemmFn fn, int n, bool ta) {
  using C = std::complex<R>;
  one_peer_thread();
  const auto a = data<C>(static_cast<std::size_t>(n) * n), b = a;
  auto c = data<C>(static_cast<std::size_t>(n) * n);
  const C alpha(1, 0.5), beta(0.5, 0);
  for (auto _ : st) {
    fn(CblasColMajor, ta ? CblasConjTrans : CblasNoTrans, CblasNoTrans, n, n, n, &alpha, a.data(), n,
       b.data(), n, &beta, c.data(), n);
    benchmark::ClobberMemory();
  }
  st.counters["GFlops"] = benchmark::Counter(8.0 * n * n * n / 1e9, benchmark::Counter::kIsIterationInvariantRate);
}

// Calls of a microsecond on a shared machine: with --benchmark_repetitions
// the fastest repetition is the figure least disturbed by other work.
double fastest(const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); }

template <class Fn, class Body>
void register_pair(const char *name, Fn ours, std::initializer_list<int> sizes, Body body) {
  const Fn peer = qmbench::peer_fn<Fn>(name);
  for (int ta = 0; ta < 2; ++ta)
    for (int n : sizes) {
      const std::string tail = std::string("/small/") + name + (ta ? "/T" : "/N") + "/" + std::to_string(n);
      for (const auto &[who, fn] : {std::pair{"quelmor", ours}, std::pair{"peer", peer}})
        if (fn)
          benchmark::RegisterBenchmark((who + tail).c_str(), body, fn, n, ta != 0)
              ->Unit(benchmark::kMicrosecond)
              ->ComputeStatistics("min", fastest);
    }
}

[[maybe_unused]] const bool registered = [] {
  register_pair<GemmFn<double>>("cblas_dgemm", cblas_dgemm, {2, 4, 8, 13, 16, 24, 31, 32, 48, 64, 65, 96}, real<double>);
  register_pair<GemmFn<float>>("cblas_sgemm", cblas_sgemm, {2, 4, 8, 13, 16, 24, 31, 32, 48, 64, 65, 96}, real<float>);
  register_pair<CGemmFn>("cblas_zgemm", cblas_zgemm, {2, 3, 5, 6, 8, 16, 32, 64}, complex<double>);
  register_pair<CGemmFn>("cblas_cgemm", cblas_cgemm, {2, 3, 5, 6, 8, 16, 32, 64}, complex<float>);
  return true;
}();

}  // namespace
