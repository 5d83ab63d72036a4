// zherk and zher2k beside the peer at 1024 and 4096, on one thread and on
// all threads (lower triangle, NoTrans, K = N). Ours runs through the
// internal driver with an explicit thread count, the peer through cblas_?
// after openblas_set_num_threads when it has one. A rank-K update of the
// triangle is N^2 K / 2 complex multiply-adds, 4 N^2 K flops; rank-2K twice that.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <quelmor/quelmor.h>

#include "level3/complex/crank_mt.h"
#include "peer.h"

namespace {

using Z = TVX_zcomplex_t;
using PeerHerk = void (*)(CBLAS_ORDER, CBLAS_UPLO, CBLAS_TRANSPOSE, int, int, double, const void *,
                          int, double, void *, int);
using PeerHer2k = void (*)(CBLAS_ORDER, CBLAS_UPLO, CBLAS_TRANSPOSE, int, int, const void *,
                           const void *, int, const void *, int, double, void *, int);

std::vector<Z> data(std::size_t n) {
  std::vector<Z> v(n);
  for (std::size_t i = 0; i < n; ++i)
    v[i] = {0.01 * (static_cast<int>(i % 17) - 8), 0.01 * (static_cast<int>(i % 13) - 6)};
  return v;
}

using qmbench::peer_threads;

void rate(benchmark::State &st, double flops) {
  st.counters["GFlops"] =
      benchmark::Counter(flops / 1e9, benchmark::Counter::kIsIterationInvariantRate);
}

void zherk(benchmark::State &st, PeerHerk peer, int n, int threads) {
  const auto a = data(static_cast<std::size_t>(n) * n);
  auto c = a;
  if (peer) peer_threads(threads);
  for (auto _ : st) {
    if (peer)
      peer(CblasColMajor, CblasLower, CblasNoTrans, n, n, 1.0, a.data(), n, 0.5, c.data(), n);
    else
      qm::l3c::rank_mt<Z, true, false>(CblasLower, CblasNoTrans, n, n, Z{1, 0}, a.data(), n,
                                       a.data(), n, Z{0.5, 0}, c.data(), n, threads);
    benchmark::ClobberMemory();
  }
  rate(st, 4.0 * n * n * n);
}

void zher2k(benchmark::State &st, PeerHer2k peer, int n, int threads) {
  const auto a = data(static_cast<std::size_t>(n) * n);
  const auto b = data(static_cast<std::size_t>(n) * n + 5);
  auto c = a;
  const Z alpha{1, 0.5};
  if (peer) peer_threads(threads);
  for (auto _ : st) {
    if (peer)
      peer(CblasColMajor, CblasLower, CblasNoTrans, n, n, &alpha, a.data(), n, b.data() + 5, n, 0.5,
           c.data(), n);
    else
      qm::l3c::rank_mt<Z, true, true>(CblasLower, CblasNoTrans, n, n, alpha, a.data(), n,
                                      b.data() + 5, n, Z{0.5, 0}, c.data(), n, threads);
    benchmark::ClobberMemory();
  }
  rate(st, 8.0 * n * n * n);
}

[[maybe_unused]] const bool registered = [] {
  const int all = MORVA_NTHREADS();
  auto hp = qmbench::peer_fn<PeerHerk>("cblas_zherk");
  auto h2p = qmbench::peer_fn<PeerHer2k>("cblas_zher2k");
  for (int threads : {1, all})
    for (int n : {1024, 4096}) {
      const std::string s = "/" + std::to_string(n) + "/threads:" + std::to_string(threads);
      // One pass of a 4096 problem on one thread takes most of a minute.
      const int iters = n == 4096 ? 1 : 0;
      auto reg = [&](const std::string &name, auto fn, auto peer) {
        auto *b = benchmark::RegisterBenchmark(name.c_str(), fn, peer, n, threads)
                      ->Unit(benchmark::kMillisecond)
                      ->UseRealTime();
        if (iters) b->Iterations(iters);
      };
      reg("quelmor/cblas_zherk" + s, zherk, PeerHerk{});
      if (hp) reg("peer/cblas_zherk" + s, zherk, hp);
      reg("quelmor/cblas_zher2k" + s, zher2k, PeerHer2k{});
      if (h2p) reg("peer/cblas_zher2k" + s, zher2k, h2p);
    }
  return true;
}();

}  // namespace
