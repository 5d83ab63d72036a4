// Real symmetric, triangular and band Level 2 beside the peer: dsymv,
// dtrmv, dtrsv and dgbmv (band width 64) at 1000^2 and 4000^2, column-major.
// Each case sets the peer to its count at load; one-thread figures:
// OPENBLAS_NUM_THREADS=1 QUELMOR_MAXIMUM_THREADS=1.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <quelmor/quelmor.h>

#include "peer.h"

namespace {

using SymvFn = void (*)(CBLAS_ORDER, CBLAS_UPLO, int, double, const double *, int, const double *,
                        int, double, double *, int);
using TrxvFn = void (*)(CBLAS_ORDER, CBLAS_UPLO, CBLAS_TRANSPOSE, CBLAS_DIAG, int, const double *,
                        int, double *, int);
using GbmvFn = void (*)(CBLAS_ORDER, CBLAS_TRANSPOSE, int, int, int, int, double, const double *,
                        int, const double *, int, double, double *, int);

constexpr int kBand = 64;  // sub- and super-diagonals of the GBMV matrix

// The cast to int keeps the subtraction signed; values run from -8 to 8 times scale.
std::vector<double> data(std::size_t n, double scale) {
  std::vector<double> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = scale * (static_cast<int>(i % 17) - 8);
  return v;
}

void flops(benchmark::State &st, double per_call) {
  st.counters["GFlops"] = benchmark::Counter(per_call, benchmark::Counter::kIsIterationInvariantRate);
}

void run_symv(benchmark::State &st, SymvFn fn, CBLAS_UPLO uplo, int n) {
  qmbench::all_thread_case();
  const auto a = data(static_cast<std::size_t>(n) * n, 0.01), x = data(n, 0.1);
  auto y = data(n, 0.1);
  for (auto _ : st) {
    fn(CblasColMajor, uplo, n, 1.0001, a.data(), n, x.data(), 1, 0.5, y.data(), 1);
    benchmark::ClobberMemory();
  }
  // Each stored off-diagonal element is used twice, once for its own place and once for its
  // mirror, so the count is that of a full matrix: 2,000,000 flops at n = 1000.
  flops(st, 2.0 * n * n);
}

// A triangle with a dominant diagonal, so repeated solves stay finite.
std::vector<double> triangle(int n) {
  // Off-diagonal entries are at most 0.8 / n in size, so those of a row sum to less than 0.8
  // against a diagonal of 1. The whole square is filled, so one matrix serves both values of uplo.
  auto a = data(static_cast<std::size_t>(n) * n, 0.1 / n);
  for (int j = 0; j < n; ++j) a[j + static_cast<std::size_t>(j) * n] = 1.0;
  return a;
}

void run_trxv(benchmark::State &st, TrxvFn fn, CBLAS_UPLO uplo, CBLAS_TRANSPOSE trans, int n) {
  qmbench::all_thread_case();
  const auto a = triangle(n);
  auto x = data(n, 0.1);
  const auto x0 = x;
  int calls = 0;
  for (auto _ : st) {
    fn(CblasColMajor, uplo, trans, CblasNonUnit, n, a.data(), n, x.data(), 1);
    // The routine overwrites x with its result, so each call starts from the last one's output.
    // The restore is inside the timed loop but cheap: at n = 1000, one copy of 1000 doubles for 64
    // calls that each read about 500,000 elements.
    if (++calls % 64 == 0) x = x0;  // keeps x in range
    benchmark::ClobberMemory();
  }
  flops(st, 1.0 * n * n);
}

void run_gbmv(benchmark::State &st, GbmvFn fn, CBLAS_TRANSPOSE trans, int n) {
  qmbench::all_thread_case();
  // Band storage keeps one row per diagonal: 64 below, 64 above and the main one give 129. Column
  // j of the matrix is column j of this array, so the buffer is 129 * n, not n * n.
  const int lda = 2 * kBand + 1;
  const auto a = data(static_cast<std::size_t>(lda) * n, 0.01), x = data(n, 0.1);
  auto y = data(n, 0.1);
  for (auto _ : st) {
    fn(CblasColMajor, trans, n, n, kBand, kBand, 1.0001, a.data(), lda, x.data(), 1, 0.5, y.data(), 1);
    benchmark::ClobberMemory();
  }
  flops(st, 2.0 * n * lda);
}

// The options are passed to the runner after the function pointer, so their order must follow its
// parameters: uplo, n for run_symv; uplo, trans, n for run_trxv; trans, n for run_gbmv.
template <class Fn, class Run, class... Opt>
void both(const std::string &tail, const char *name, Fn ours, Run run, Opt... opt) {
  const auto peer = qmbench::peer_fn<Fn>(name);
  benchmark::RegisterBenchmark(("quelmor" + tail).c_str(), run, ours, opt...)
      ->Unit(benchmark::kMicrosecond)->UseRealTime();
  if (peer)
    benchmark::RegisterBenchmark(("peer" + tail).c_str(), run, peer, opt...)
        ->Unit(benchmark::kMicrosecond)->UseRealTime();
}

[[maybe_unused]] const bool registered = [] {
  for (int n : {1000, 4000}) {
    const std::string size = "/" + std::to_string(n);
    for (CBLAS_UPLO u : {CblasUpper, CblasLower}) {
      const std::string up = u == CblasUpper ? "/U" : "/L";
      both("/cblas_dsymv" + up + size, "cblas_dsymv", &cblas_dsymv, run_symv, u, n);
      for (CBLAS_TRANSPOSE t : {CblasNoTrans, CblasTrans}) {
        // Yields a part such as /UN, so a full name reads quelmor/cblas_dtrmv/UN/1000.
        const std::string tr = up + (t == CblasNoTrans ? "N" : "T");
        both("/cblas_dtrmv" + tr + size, "cblas_dtrmv", &cblas_dtrmv, run_trxv, u, t, n);
        both("/cblas_dtrsv" + tr + size, "cblas_dtrsv", &cblas_dtrsv, run_trxv, u, t, n);
      }
    }
    for (CBLAS_TRANSPOSE t : {CblasNoTrans, CblasTrans})
      both(std::string("/cblas_dgbmv") + (t == CblasNoTrans ? "/N" : "/T") + size, "cblas_dgbmv",
           &cblas_dgbmv, run_gbmv, t, n);
  }
  return true;
}();

}  // namespace
