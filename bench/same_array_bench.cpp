// The same-array product C := A·A^T of cblas_zgemm/cblas_cgemm at n = 1024:
// the core's threaded rank-K road (the baseline set's route) beside the
// wide rank-K engine each wide set keeps, and the peer's ?gemm on the same
// arguments, on one thread and on all threads.
#include <benchmark/benchmark.h>

#include <quelmor/cblas.h>

#include <string>
#include <vector>

#include "core/ptsyrk.h"
#include "frame/threads.h"
#include "kernels/complex_contract.h"
#include "level3/complex/crank_mt.h"
#include "matrix/syreflect.h"
#include "peer.h"

namespace {

using SetThreadsFn = void (*)(int);
// T does not appear in the prototype: cgemm and zgemm share it, as complex scalars go by address.
template <class T>
using PeerGemm = void (*)(int, int, int, int, int, int, const void *, const void *, int, const void *, int,
                          const void *, void *, int);

enum class Route { core, wide, peer };

template <class T>
void run(benchmark::State &st, Route route, const char *peer_name, int threads) {
  const int n = 1024;
  std::vector<T> a(static_cast<std::size_t>(n) * n), c(a.size());
  // 97 and 89 share no factor, so a pair of real and imaginary parts repeats only after 8633
  // elements, more than eight columns.
  for (std::size_t i = 0; i < a.size(); ++i)
    a[i] = T{0.001f * static_cast<float>(i % 97), -0.002f * static_cast<float>(i % 89)};
  // With beta zero the product replaces c, so iterations do not build on each other.
  const T alpha{1, 0.5}, beta{0, 0};
  PeerGemm<T> peer = nullptr;
  if (route == Route::peer) {
    peer = qmbench::peer_fn<PeerGemm<T>>(peer_name);
    // The peer cases are registered without looking the routine up, so its absence shows here, as
    // a skipped benchmark.
    if (!peer) {
      st.SkipWithError("no peer");
      return;
    }
    if (auto set = qmbench::peer_fn<SetThreadsFn>("openblas_set_num_threads")) set(threads);
  }
  for (auto _ : st) {
    switch (route) {
      case Route::core:
        qm::core::ptsyrk_on<T>(threads, CblasUpper, CblasNoTrans, n, n, &alpha, a.data(), n, &beta, c.data(), n);
        // The update is asked for the upper triangle alone; the reflection supplies the other
        // half, which ?gemm writes as well.
        qm::matrix::syreflect<T>(CblasUpper, n, c.data(), n);
        break;
      case Route::wide:
        qm::l3c::rank_mt<T, false, false>(CblasUpper, CblasNoTrans, n, n, alpha, a.data(), n, a.data(), n, beta,
                                          c.data(), n, threads);
        qm::matrix::syreflect<T>(CblasUpper, n, c.data(), n);
        break;
      case Route::peer:
        peer(CblasColMajor, CblasNoTrans, CblasTrans, n, n, n, &alpha, a.data(), n, a.data(), n, &beta, c.data(),
             n);
        break;
    }
    benchmark::ClobberMemory();
  }
  // As a GEMM of the same shape, so the figures compare with ?gemm's.
  st.counters["GFlops"] =
      benchmark::Counter(8.0 * n * n * n / 1e9, benchmark::Counter::kIsIterationInvariantRate);
}

template <class T>
void register_one(const char *name, const char *peer_name) {
  const int all = static_cast<int>(getHardwareInfo()->processors.load());
  for (int threads : {1, all}) {
    const std::string t = "/1024/threads:" + std::to_string(threads);
    benchmark::RegisterBenchmark(("same_array/core_road/" + std::string(name) + t).c_str(), run<T>, Route::core,
                                 peer_name, threads)
        ->Unit(benchmark::kMillisecond)->UseRealTime();
    // The name carries the isa of the kernel set that is active at registration, so results from
    // different sets stay apart.
    benchmark::RegisterBenchmark((std::string("same_array/") + qm::kernels::active_complex_set<T>().isa +
                                  "_rank_k/" + name + t).c_str(),
                                 run<T>, Route::wide, peer_name, threads)
        ->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark(("same_array/peer/" + std::string(name) + t).c_str(), run<T>, Route::peer,
                                 peer_name, threads)
        ->Unit(benchmark::kMillisecond)->UseRealTime();
  }
}

// Initialised before main, because the cases have to be registered by the time main runs them.
[[maybe_unused]] const bool registered = [] {
  getHardwareInfo();
  register_one<qm::zcomplex>("zgemm", "cblas_zgemm");
  register_one<qm::ccomplex>("cgemm", "cblas_cgemm");
  return true;
}();

}  // namespace
