// The generated double kernels on full 60-row blocks: TVX_dpKBmm at a few
// depths and the 60^3 block kernel. Counter "tsc/madd" is time-stamp
// counter ticks per multiply-add (close to core cycles when the clock is
// steady). Linked against the library's objects (quelmor_bench_internal):
// the kernels are internal. No peer has these kernels.
#include <benchmark/benchmark.h>
#include <x86intrin.h>

#include <vector>

#include "kernels/sse3/gen_real/dpkbmm.h"
#include "kernels/sse3/gen_real/full_blocks.h"

namespace {

void run(benchmark::State &st, TVX_mmkern_t<double> *kern, int K) {
  const int M = 60, N = 60;
  // As in the engines' work blocks, the imaginary plane of A is followed by
  // its real plane, where the kernels' hints run on.
  std::vector<double> A(std::size_t(2 * M * K), 0.5), B(std::size_t(N * K), 0.25), C(std::size_t(M * N), 1.0);
  unsigned long long ticks = 0;
  for (auto _ : st) {
    const unsigned long long t0 = __rdtsc();
    kern(M, N, K, 1.0, A.data(), K, B.data(), K, -1.0, C.data(), M);
    ticks += __rdtsc() - t0;
    benchmark::DoNotOptimize(C.data());
  }
  const double madds = double(st.iterations()) * M * N * K;
  st.counters["tsc/madd"] = double(ticks) / madds;
  st.counters["madd/s"] = benchmark::Counter(madds, benchmark::Counter::kIsRate);
}

void dpKBmm(benchmark::State &st) { run(st, &TVX_dpKBmm, int(st.range(0))); }
BENCHMARK(dpKBmm)->Name("quelmor/TVX_dpKBmm/M:60/N:60")->ArgName("K")->Arg(8)->Arg(33)->Arg(60);

void full60(benchmark::State &st) { run(st, &TVX_dJIK60x60x60TN60x60x0_a1_bX, 60); }
BENCHMARK(full60)->Name("quelmor/TVX_dJIK60x60x60TN60x60x0_a1_bX");

}  // namespace
