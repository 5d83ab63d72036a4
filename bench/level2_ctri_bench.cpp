// Complex triangular products and solves beside the peer: ztrmv and ztrsv,
// column-major, lower NoTrans and upper ConjTrans, 1000^2 and 4000^2. Ours
// run on the calling thread; run with OPENBLAS_NUM_THREADS=1 for the peer
// to match.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include <quelmor/quelmor.h>

#include "peer.h"

namespace {

using TrFn = void (*)(CBLAS_ORDER, CBLAS_UPLO, CBLAS_TRANSPOSE, CBLAS_DIAG, int, const void *, int,
                      void *, int);
using Z = TVX_zcomplex_t;

// A well-conditioned triangle (diagonal 2, small off-diagonals) in a full
// array; x is restored every pass so repeated solves do not drift.
void run(benchmark::State &st, TrFn fn, CBLAS_UPLO uplo, CBLAS_TRANSPOSE trans, int n) {
  qmbench::all_thread_case();
  std::vector<Z> a(static_cast<std::size_t>(n) * n), x0(n), x(n);
  for (std::size_t i = 0; i < a.size(); ++i)
    a[i] = Z{0.5 / n * (static_cast<int>(i % 17) - 8) / 8, 0.5 / n * (static_cast<int>(i % 13) - 6) / 6};
  for (int i = 0; i < n; ++i) a[static_cast<std::size_t>(i) * n + i] = Z{2, 0.5};
  for (int i = 0; i < n; ++i) x0[i] = Z{0.1 * (i % 7), -0.1 * (i % 5)};
  for (auto _ : st) {
    std::memcpy(x.data(), x0.data(), sizeof(Z) * n);
    fn(CblasColMajor, uplo, trans, CblasNonUnit, n, a.data(), n, x.data(), 1);
    benchmark::ClobberMemory();
  }
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * 0.5 * n * n * sizeof(Z)));
  st.counters["GFlops"] =
      benchmark::Counter(4.0 * n * n, benchmark::Counter::kIsIterationInvariantRate);
}

[[maybe_unused]] const bool registered = [] {
  struct Case {
    const char *name;
    TrFn ours;
    CBLAS_UPLO uplo;
    CBLAS_TRANSPOSE trans;
  } cases[] = {{"ztrmv/LN", &cblas_ztrmv, CblasLower, CblasNoTrans},
               {"ztrmv/UC", &cblas_ztrmv, CblasUpper, CblasConjTrans},
               {"ztrsv/LN", &cblas_ztrsv, CblasLower, CblasNoTrans},
               {"ztrsv/UC", &cblas_ztrsv, CblasUpper, CblasConjTrans}};
  for (int n : {1000, 4000})
    for (const Case &c : cases) {
      const std::string tail = std::string("/cblas_") + c.name + "/" + std::to_string(n);
      const std::string routine = std::string("cblas_") + std::string(c.name).substr(0, 5);
      auto reg = [&](const std::string &who, TrFn f) {
        benchmark::RegisterBenchmark((who + tail).c_str(), run, f, c.uplo, c.trans, n)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
      };
      reg("quelmor", c.ours);
      if (const auto peer = qmbench::peer_fn<TrFn>(routine.c_str())) reg("peer", peer);
    }
  return true;
}();

}  // namespace
