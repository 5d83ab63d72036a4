// dsyrk, dsymm and dsyr2k beside the peer at 1024 and 4096, on one thread
// and on all threads. Ours runs the internal drivers with an explicit
// thread count (the CBLAS front ends read MORVA_NTHREADS once per process),
// the peer its cblas_ routines after openblas_set_num_threads.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <quelmor/frame.h>
#include <quelmor/level3.h>

#include "level3/symm/symm_tile.h"
#include "level3/syrk/rank_update.h"
#include "peer.h"

namespace {

using SyrkFn = void (*)(CBLAS_ORDER, CBLAS_UPLO, CBLAS_TRANSPOSE, int, int, double, const double *,
                        int, double, double *, int);
using Syr2kFn = void (*)(CBLAS_ORDER, CBLAS_UPLO, CBLAS_TRANSPOSE, int, int, double,
                         const double *, int, const double *, int, double, double *, int);
using SymmFn = void (*)(CBLAS_ORDER, CBLAS_SIDE, CBLAS_UPLO, int, int, double, const double *, int,
                        const double *, int, double, double *, int);
using SetThreadsFn = void (*)(int);

enum Op { syrk, symm, syr2k };

std::vector<double> data(std::size_t n) {
  std::vector<double> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = 0.01 * (static_cast<int>(i % 17) - 8);
  return v;
}

void run(benchmark::State &st, Op op, bool peer, int n, int threads) {
  const auto a = data(static_cast<std::size_t>(n) * n), b = data(static_cast<std::size_t>(n) * n);
  auto c = data(static_cast<std::size_t>(n) * n);
  const auto peer_syrk = qmbench::peer_fn<SyrkFn>("cblas_dsyrk");
  const auto peer_syr2k = qmbench::peer_fn<Syr2kFn>("cblas_dsyr2k");
  const auto peer_symm = qmbench::peer_fn<SymmFn>("cblas_dsymm");
  if (peer)
    if (auto set = qmbench::peer_fn<SetThreadsFn>("openblas_set_num_threads")) set(threads);
  for (auto _ : st) {
    if (op == syrk) {
      if (peer) peer_syrk(CblasColMajor, CblasUpper, CblasNoTrans, n, n, 1.0, a.data(), n, 0.5, c.data(), n);
      else qm::l3::syrk_mt<double>(CblasUpper, CblasNoTrans, n, n, 1.0, a.data(), n, 0.5, c.data(), n, threads);
    } else if (op == syr2k) {
      if (peer)
        peer_syr2k(CblasColMajor, CblasLower, CblasNoTrans, n, n, 1.0, a.data(), n, b.data(), n, 0.5, c.data(), n);
      else
        qm::l3::syr2k_mt<double>(CblasLower, CblasNoTrans, n, n, 1.0, a.data(), n, b.data(), n, 0.5,
                                 c.data(), n, threads);
    } else {
      if (peer)
        peer_symm(CblasColMajor, CblasLeft, CblasUpper, n, n, 1.0, a.data(), n, b.data(), n, 0.5, c.data(), n);
      else
        qm::l3::symm_mt<double>(CblasLeft, CblasUpper, n, n, 1.0, a.data(), n, b.data(), n, 0.5,
                                c.data(), n, threads);
    }
    benchmark::ClobberMemory();
  }
  // Useful flops: N^3 for SYRK, 2N^3 for SYMM and SYR2K.
  const double flops = (op == syrk ? 1.0 : 2.0) * n * double(n) * n;
  st.counters["GFlops"] = benchmark::Counter(flops / 1e9, benchmark::Counter::kIsIterationInvariantRate);
}

[[maybe_unused]] const bool registered = [] {
  const char *names[] = {"dsyrk", "dsymm", "dsyr2k"};
  const bool have_peer = qmbench::peer_fn<SyrkFn>("cblas_dsyrk") != nullptr;
  for (Op op : {syrk, symm, syr2k})
    for (int n : {1024, 4096})
      for (int threads : {1, MORVA_NTHREADS()}) {
        const std::string tail = std::string("/") + names[op] + "/" + std::to_string(n) +
                                 "/threads:" + std::to_string(threads);
        for (bool peer : {false, true}) {
          if (peer && !have_peer) continue;
          benchmark::RegisterBenchmark(((peer ? "peer" : "quelmor") + tail).c_str(), run, op, peer, n, threads)
              ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(n > 2048 && threads == 1 ? 1 : 3);
        }
      }
  return true;
}();

}  // namespace
