// Complex Level 1 beside the peer: zaxpy, zdotc_sub and dznrm2 at unit
// stride, n = 1e3 (in cache), 1e5 and 1e7 (memory bound).
#include <benchmark/benchmark.h>

#include <quelmor/quelmor.h>

#include <random>
#include <string>
#include <vector>

#include "peer.h"

namespace {

using Zaxpy = void (*)(int, const void *, const void *, int, void *, int);
using Zdot = void (*)(int, const void *, int, const void *, int, void *);
using Znrm2 = double (*)(int, const void *, int);

std::vector<TVX_zcomplex_t> data(int n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> d(-1, 1);
  std::vector<TVX_zcomplex_t> v(static_cast<std::size_t>(n));
  for (auto &e : v) e = {d(gen), d(gen)};
  return v;
}

void bytes(benchmark::State &st, int n, int vectors) {
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations()) * n * vectors * 16);
}

void zaxpy(benchmark::State &st, Zaxpy fn) {
  const int n = static_cast<int>(st.range(0));
  const auto x = data(n, 1);
  auto y = data(n, 2);
  const TVX_zcomplex_t alpha{1e-9, -1e-9};  // keeps y bounded over many calls
  for (auto _ : st) {
    fn(n, &alpha, x.data(), 1, y.data(), 1);
    benchmark::ClobberMemory();
  }
  bytes(st, n, 3);
}

void zdotc(benchmark::State &st, Zdot fn) {
  const int n = static_cast<int>(st.range(0));
  const auto x = data(n, 3), y = data(n, 4);
  TVX_zcomplex_t r;
  for (auto _ : st) {
    fn(n, x.data(), 1, y.data(), 1, &r);
    benchmark::DoNotOptimize(r);
  }
  bytes(st, n, 2);
}

void dznrm2(benchmark::State &st, Znrm2 fn) {
  const int n = static_cast<int>(st.range(0));
  const auto x = data(n, 5);
  for (auto _ : st) benchmark::DoNotOptimize(fn(n, x.data(), 1));
  bytes(st, n, 1);
}

// Registered at load time, before main reads --peer: the peer routine is
// looked up when its case runs, and the case is skipped when it is absent.
template <class Fn, class Body>
void add(const char *name, Fn ours, Body body) {
  const std::string base = name;
  auto reg = [&](const std::string &who, bool peer) {
    benchmark::RegisterBenchmark((who + "/" + base).c_str(),
                                 [=](benchmark::State &st) {
                                   Fn fn = peer ? qmbench::peer_fn<Fn>(("cblas_" + base).c_str()) : ours;
                                   if (!fn) return st.SkipWithError("the peer lacks this routine");
                                   body(st, fn);
                                 })
        ->Arg(1000)
        ->Arg(100000)
        ->Arg(10000000);
  };
  reg("quelmor", false);
  reg("peer", true);
}

[[maybe_unused]] const bool registered = [] {
  add<Zaxpy>("zaxpy", &cblas_zaxpy, zaxpy);
  add<Zdot>("zdotc_sub", &cblas_zdotc_sub, zdotc);
  add<Znrm2>("dznrm2", &cblas_dznrm2, dznrm2);
  return true;
}();

}  // namespace
