// The complex kernel sets side by side: zgemm and cgemm at n = 1024 on one
// thread through the tile workers on each set this processor runs, and on
// the chosen set with the block size varied, to choose it by measurement.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "kernels/complex_contract.h"
#include "level3/complex/cgemm_mt.h"
#include "sets/names.h"

namespace {

template <class T>
void run(benchmark::State &st, const qm::kernels::ComplexKernelSet<T> *base, int block) {
  const int n = 1024;
  qm::kernels::ComplexKernelSet<T> s = *base;
  if (block) s.block = block;
  qm::kernels::select_complex_set_for_testing<T>(&s);
  std::vector<T> a(static_cast<std::size_t>(n) * n, T{0.01f, -0.02f}), b = a, c = a;
  const T alpha{1, 0.5}, beta{0.5, 0};
  for (auto _ : st) {
    qm::l3c::gemm_mt<T>(111, 111, n, n, n, &alpha, a.data(), n, b.data(), n, &beta, c.data(), n, 1);
    benchmark::ClobberMemory();
  }
  qm::kernels::select_complex_set_for_testing<T>(nullptr);
  st.counters["GFlops"] =
      benchmark::Counter(8.0 * n * n * n / 1e9, benchmark::Counter::kIsIterationInvariantRate);
}

template <class T>
void register_sets(const char *name) {
  const auto &s = qm::kernels::active_complex_set<T>();
  for (int block : {96, 128, 160, 192, 256, 320})
    benchmark::RegisterBenchmark((std::string("cwide_blocks/") + s.isa + "/" + name + "/block:" +
                                  std::to_string(block)).c_str(), run<T>, &s, block)
        ->Unit(benchmark::kMillisecond);
  for (const char *isa : qm::sets::built_names())
    if (const auto *set = qm::kernels::complex_set_named<T>(isa))
      benchmark::RegisterBenchmark((std::string("cwide_sets/") + isa + "/" + name + "/1024/threads:1").c_str(),
                                   run<T>, set, 0)
          ->Unit(benchmark::kMillisecond);
}

[[maybe_unused]] const bool registered = [] {
  register_sets<qm::zcomplex>("zgemm");
  register_sets<qm::ccomplex>("cgemm");
  return true;
}();

}  // namespace
