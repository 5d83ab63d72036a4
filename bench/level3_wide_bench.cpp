// The kernel sets side by side: dgemm and sgemm at n = 1024 on one thread
// through the tile workers on each set this processor runs, and on the
// chosen set with MC/KC/NC varied, to choose them by measurement.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "kernels/contract.h"
#include "level3/gemm/gemm_mt.h"

namespace {

template <class T>
void run(benchmark::State &st, const qm::kernels::KernelSet<T> *base, int mc, int kc, int nc) {
  const int n = 1024;
  qm::kernels::KernelSet<T> s = *base;
  if (mc) s.mc = mc, s.kc = kc, s.nc = nc;
  qm::kernels::select_set_for_testing<T>(&s);
  std::vector<T> a(static_cast<std::size_t>(n) * n, T(0.01)), b = a, c = a;
  for (auto _ : st) {
    qm::l3::gemm_mt<T>(111, 111, n, n, n, T(1), a.data(), n, b.data(), n, T(0.5), c.data(), n, 1);
    benchmark::ClobberMemory();
  }
  qm::kernels::select_set_for_testing<T>(nullptr);
  st.counters["GFlops"] =
      benchmark::Counter(2.0 * n * n * n / 1e9, benchmark::Counter::kIsIterationInvariantRate);
}

template <class T>
void register_sizes(const char *name) {
  const auto &s = qm::kernels::active_set<T>();
  for (int mc : {s.mr * 4, s.mr * 8, s.mr * 12, s.mr * 16})
    for (int kc : {128, 256, 384, 512, 768})
      for (int nc : {1024, 2048, 4096}) {
        const std::string label = std::string("wide_blocks/") + s.isa + "/" + name + "/mc:" +
                                  std::to_string(mc) + "/kc:" + std::to_string(kc) + "/nc:" + std::to_string(nc);
        benchmark::RegisterBenchmark(label.c_str(), run<T>, &s, mc, kc, nc)->Unit(benchmark::kMillisecond);
      }
  for (const char *isa : {"sse3", "avx2", "avx512"})
    if (const auto *set = qm::kernels::set_named<T>(isa))
      benchmark::RegisterBenchmark((std::string("wide_sets/") + isa + "/" + name + "/1024/threads:1").c_str(),
                                   run<T>, set, 0, 0, 0)
          ->Unit(benchmark::kMillisecond);
}

[[maybe_unused]] const bool registered = [] {
  register_sizes<double>("dgemm");
  register_sizes<float>("sgemm");
  return true;
}();

}  // namespace
