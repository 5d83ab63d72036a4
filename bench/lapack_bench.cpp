// DGETRF and DPOTRF at 1000 and 4000 beside OpenBLAS's LAPACK. Ours is
// reached as an older program reaches it, through the legacy version node.
// Our thread count is the process's (QUELMOR_MAXIMUM_THREADS, read once),
// so one run covers one count: run once with QUELMOR_MAXIMUM_THREADS=1 and
// once without; the peer is set to the same count.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstdio>
#include <vector>

#include <quelmor/frame.h>

__asm__(".symver dgetrf_, dgetrf_@QUELMOR_LAPACK_LEGACY_1.0");
__asm__(".symver dpotrf_, dpotrf_@QUELMOR_LAPACK_LEGACY_1.0");
extern "C" int dgetrf_(const int *m, const int *n, double *a, const int *lda, int *ipiv,
                       int *info);
extern "C" int dpotrf_(const char *uplo, const int *n, double *a, const int *lda, int *info);

namespace {

using GetrfFn = decltype(&dgetrf_);
using PotrfFn = decltype(&dpotrf_);
using SetThreadsFn = void (*)(int);

void *peer_lapack() {
  static void *h = dlopen("/usr/lib/x86_64-linux-gnu/openblas-pthread/liblapack.so.3",
                          RTLD_NOW | RTLD_LOCAL);
  return h;
}

// A diagonally dominant matrix: positive definite and well pivoted.
std::vector<double> matrix(int n) {
  std::vector<double> a(static_cast<std::size_t>(n) * n);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i)
      a[i + static_cast<std::size_t>(j) * n] = i == j ? n : 0.5 / (1 + i + j);
  return a;
}

void run(benchmark::State &st, bool cholesky, bool peer, int n) {
  const int threads = MORVA_NTHREADS();
  auto getrf = &dgetrf_;
  auto potrf = &dpotrf_;
  if (peer) {
    void *h = peer_lapack();
    if (!h) {
      st.SkipWithError("no OpenBLAS LAPACK");
      return;
    }
    getrf = reinterpret_cast<GetrfFn>(dlsym(h, "dgetrf_"));
    potrf = reinterpret_cast<PotrfFn>(dlsym(h, "dpotrf_"));
    if (auto set = reinterpret_cast<SetThreadsFn>(dlsym(h, "openblas_set_num_threads"))) set(threads);
  }
  const auto a0 = matrix(n);
  std::vector<int> ipiv(n);
  for (auto _ : st) {
    st.PauseTiming();
    auto a = a0;
    st.ResumeTiming();
    int info = 0;
    if (cholesky) potrf("L", &n, a.data(), &n, &info);
    else getrf(&n, &n, a.data(), &n, ipiv.data(), &info);
    benchmark::DoNotOptimize(a.data());
  }
  const double flops = (cholesky ? 1.0 / 3 : 2.0 / 3) * n * double(n) * n;
  st.counters["GFLOPS"] = benchmark::Counter(flops * st.iterations() / 1e9, benchmark::Counter::kIsRate);
  st.counters["threads"] = threads;
}

void register_all() {
  for (bool cholesky : {false, true})
    for (int n : {1000, 4000})
      for (bool peer : {false, true}) {
        char name[64];
        std::snprintf(name, sizeof name, "lapack/%s/%s/%d", cholesky ? "dpotrf" : "dgetrf",
                      peer ? "openblas" : "quelmor", n);
        benchmark::RegisterBenchmark(name, [=](benchmark::State &st) { run(st, cholesky, peer, n); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(n > 1000 ? 2.0 : 0.5);
      }
}

const int registered = (register_all(), 0);

}  // namespace
