// cblas_zgemm with a zero beta at n = 64 and 256 beside the peer: the
// product alone, where a pass over C before the kernels would show. Run
// with QUELMOR_MAXIMUM_THREADS and the peer's thread count set alike;
// --peer= may name any library with cblas_zgemm (an older build of this
// one too, for a before/after figure in one run).
#include <benchmark/benchmark.h>

#include <quelmor/level3_complex.h>

#include <vector>

#include "peer.h"

namespace {

using PeerGemm = void (*)(CBLAS_ORDER, CBLAS_TRANSPOSE, CBLAS_TRANSPOSE, int, int, int,
                          const void *, const void *, int, const void *, int, const void *, void *,
                          int);
using T = TVX_zcomplex_t;

void zgemm_beta0(benchmark::State &st, PeerGemm peer, int n) {
  qmbench::all_thread_case();
  const std::size_t nn = static_cast<std::size_t>(n) * n;
  std::vector<T> a(nn), b(nn), c(nn);
  for (std::size_t i = 0; i < nn; ++i) {
    a[i] = {0.01 * static_cast<int>(i % 17) - 0.08, 0.01 * static_cast<int>(i % 13) - 0.06};
    b[i] = {a[i].imag, a[i].real};
  }
  const T alpha{1, 0.5}, beta{0, 0};
  for (auto _ : st) {
    (peer ? peer : cblas_zgemm)(CblasColMajor, CblasNoTrans, CblasNoTrans, n, n, n, &alpha,
                                a.data(), n, b.data(), n, &beta, c.data(), n);
    benchmark::ClobberMemory();
  }
  st.counters["GFlops"] = benchmark::Counter(8.0 * n * n * n / 1e9,
                                             benchmark::Counter::kIsIterationInvariantRate);
}

const bool registered = [] {
  const auto peer = qmbench::peer_fn<PeerGemm>("cblas_zgemm");
  for (int n : {64, 256}) {
    benchmark::RegisterBenchmark("quelmor/zgemm_beta0", zgemm_beta0, nullptr, n)->Arg(n);
    if (peer) benchmark::RegisterBenchmark("peer/zgemm_beta0", zgemm_beta0, peer, n)->Arg(n);
  }
  return true;
}();

}  // namespace
