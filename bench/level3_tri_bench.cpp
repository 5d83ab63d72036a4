// Real triangular Level 3 beside the peer: dtrsm and dtrmm, square 1024
// and 4096, Side Left and Right, and the tall-skinny M = 8192, N = 64 and
// M = 4096, N = 16 (Side Left) and M = 16, N = 4096 (Side Right), whose
// split dimension gives one or two strips.
// dtrsm runs through dtrsmMT with an explicit thread count; dtrmm takes the
// worker count itself, so its one-thread figures come from a run with
// QUELMOR_MAXIMUM_THREADS=1 (the name carries the count used).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <quelmor/quelmor.h>

#include "peer.h"

namespace {

using TriFn = void (*)(CBLAS_ORDER, CBLAS_SIDE, CBLAS_UPLO, CBLAS_TRANSPOSE, CBLAS_DIAG, int, int,
                       double, const double *, int, double *, int);
using TrsmMtFn = void (*)(CBLAS_SIDE, CBLAS_UPLO, CBLAS_TRANSPOSE, CBLAS_DIAG, int, int, double,
                          const double *, int, double *, int, int);
using SetThreadsFn = void (*)(int);

struct Problem {
  CBLAS_SIDE side;
  int m, n;
};

// A lower triangle with a dominant diagonal, so the solves stay bounded.
std::vector<double> triangle(int k) {
  std::vector<double> a(static_cast<std::size_t>(k) * k, 0.0);
  for (int j = 0; j < k; ++j) {
    a[j + static_cast<std::size_t>(j) * k] = 2.0;
    for (int i = j + 1; i < k; ++i)
      a[i + static_cast<std::size_t>(j) * k] = 0.5 * ((i * 7 + j * 3) % 11 - 5) / k;
  }
  return a;
}

void run(benchmark::State &st, bool solve, bool ours, TriFn peer, Problem p, int threads) {
  const int k = p.side == CblasLeft ? p.m : p.n;
  const auto a = triangle(k);
  std::vector<double> b0(static_cast<std::size_t>(p.m) * p.n);
  for (std::size_t i = 0; i < b0.size(); ++i) b0[i] = static_cast<double>(i % 13) - 6;
  auto b = b0;
  if (!ours)
    if (auto set = qmbench::peer_fn<SetThreadsFn>("openblas_set_num_threads")) set(threads);
  for (auto _ : st) {
    st.PauseTiming();
    b = b0;
    st.ResumeTiming();
    if (ours && solve)
      dtrsmMT(p.side, CblasLower, CblasNoTrans, CblasNonUnit, p.m, p.n, 1.0, a.data(), k, b.data(),
              p.m, threads);
    else if (ours)
      cblas_dtrmm(CblasColMajor, p.side, CblasLower, CblasNoTrans, CblasNonUnit, p.m, p.n, 1.0,
                  a.data(), k, b.data(), p.m);
    else
      peer(CblasColMajor, p.side, CblasLower, CblasNoTrans, CblasNonUnit, p.m, p.n, 1.0, a.data(),
           k, b.data(), p.m);
    benchmark::ClobberMemory();
  }
  const double flops = static_cast<double>(k) * k * (p.side == CblasLeft ? p.n : p.m);
  st.counters["GFlops"] = benchmark::Counter(flops / 1e9, benchmark::Counter::kIsIterationInvariantRate);
}

void register_op(const char *name, bool solve) {
  const auto peer = qmbench::peer_fn<TriFn>(name);
  std::vector<Problem> problems;
  for (int n : {1024, 4096})
    for (CBLAS_SIDE s : {CblasLeft, CblasRight}) problems.push_back({s, n, n});
  problems.push_back({CblasLeft, 8192, 64});
  problems.push_back({CblasLeft, 4096, 16});
  problems.push_back({CblasRight, 16, 4096});
  const int all = MORVA_NTHREADS();
  // TRMM can only use the worker count it reads itself.
  const std::vector<int> counts = solve ? std::vector<int>{1, all} : std::vector<int>{all};
  for (const Problem &p : problems)
    for (int t : counts) {
      const std::string tail = std::string("/") + name + "/" +
                               (p.side == CblasLeft ? "Left/" : "Right/") + std::to_string(p.m) +
                               "x" + std::to_string(p.n) + "/threads:" + std::to_string(t);
      benchmark::RegisterBenchmark(("quelmor" + tail).c_str(), run, solve, true, nullptr, p, t)
          ->Unit(benchmark::kMillisecond)->UseRealTime();
      if (peer)
        benchmark::RegisterBenchmark(("peer" + tail).c_str(), run, solve, false, peer, p, t)
            ->Unit(benchmark::kMillisecond)->UseRealTime();
    }
}

[[maybe_unused]] const bool registered = [] {
  register_op("cblas_dtrsm", true);
  register_op("cblas_dtrmm", false);
  return true;
}();

}  // namespace
