// One thread's share of the all-thread dgemv N (column-major, n = 4000,
// 15 threads) read two ways: a strip of 267 rows of every column (2 KB
// pieces 32 KB apart, as a cut of y alone gives it) against 267 whole
// columns (one run of memory). Each call takes the next of the 15 shares
// of one 4000 x 4000 matrix, so A comes from memory as in the full call.
// Run with QUELMOR_MAXIMUM_THREADS=1.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include <quelmor/quelmor.h>

namespace {

constexpr int kN = 4000, kShares = 15, kShare = (kN + kShares - 1) / kShares;

void run_share(benchmark::State &st, bool strip) {
  std::vector<double> a(static_cast<std::size_t>(kN) * kN), x(kN, 0.5), y(kN, 0.25);
  for (std::size_t i = 0; i < a.size(); ++i) a[i] = 0.01 * static_cast<double>(static_cast<int>(i % 17) - 8);
  int t = 0;
  for (auto _ : st) {
    const int first = t * kShare, len = std::min(kShare, kN - first);
    if (strip)
      cblas_dgemv(CblasColMajor, CblasNoTrans, len, kN, 1.0, a.data() + first, kN, x.data(), 1, 1.0,
                  y.data() + first, 1);
    else
      cblas_dgemv(CblasColMajor, CblasNoTrans, kN, len, 1.0, a.data() + static_cast<std::size_t>(first) * kN, kN,
                  x.data() + first, 1, 1.0, y.data(), 1);
    benchmark::ClobberMemory();
    t = (t + 1) % kShares;
  }
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations()) * kShare * kN * sizeof(double));
}

[[maybe_unused]] const bool registered = [] {
  benchmark::RegisterBenchmark("share/cblas_dgemv/N/col/strip_267x4000", run_share, true)
      ->Unit(benchmark::kMicrosecond)->UseRealTime();
  benchmark::RegisterBenchmark("share/cblas_dgemv/N/col/columns_4000x267", run_share, false)
      ->Unit(benchmark::kMicrosecond)->UseRealTime();
  return true;
}();

}  // namespace
