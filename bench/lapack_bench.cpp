// DGETRF and DPOTRF (and ZGETRF, ZPOTRF) at 1000 and 4000 beside OpenBLAS's
// LAPACK. Ours is
// reached as an older program reaches it, through the legacy version node.
// Our thread count is the process's (QUELMOR_MAXIMUM_THREADS, read once),
// so one run covers one count: run once with QUELMOR_MAXIMUM_THREADS=1 and
// once without; the peer is set to the same count.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <complex>
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

#include <quelmor/frame.h>

__asm__(".symver dgetrf_, dgetrf_@QUELMOR_LAPACK_LEGACY_1.0");
__asm__(".symver dpotrf_, dpotrf_@QUELMOR_LAPACK_LEGACY_1.0");
extern "C" int dgetrf_(const int *m, const int *n, double *a, const int *lda, int *ipiv,
                       int *info);
extern "C" int dpotrf_(const char *uplo, const int *n, double *a, const int *lda, int *info);
__asm__(".symver zgetrf_, zgetrf_@QUELMOR_LAPACK_LEGACY_1.0");
__asm__(".symver zpotrf_, zpotrf_@QUELMOR_LAPACK_LEGACY_1.0");
extern "C" int zgetrf_(const int *m, const int *n, std::complex<double> *a, const int *lda,
                       int *ipiv, int *info);
extern "C" int zpotrf_(const char *uplo, const int *n, std::complex<double> *a, const int *lda,
                       int *info);

namespace {

using SetThreadsFn = void (*)(int);

// The routines of one precision, ours and the peer's name for them.
template <class T>
struct Routines;
template <>
struct Routines<double> {
  static constexpr auto getrf = &dgetrf_;
  static constexpr auto potrf = &dpotrf_;
  static constexpr const char *names[2] = {"dgetrf", "dpotrf"};
  static constexpr double flops_per_op = 1;
};
template <>
struct Routines<std::complex<double>> {
  static constexpr auto getrf = &zgetrf_;
  static constexpr auto potrf = &zpotrf_;
  static constexpr const char *names[2] = {"zgetrf", "zpotrf"};
  static constexpr double flops_per_op = 4;  // a complex multiply-add is 8 flops
};

void *peer_lapack() {
  static void *h = dlopen("/usr/lib/x86_64-linux-gnu/openblas-pthread/liblapack.so.3",
                          RTLD_NOW | RTLD_LOCAL);
  return h;
}

// A diagonally dominant matrix: positive definite and well pivoted.
template <class T>
std::vector<T> matrix(int n) {
  std::vector<T> a(static_cast<std::size_t>(n) * n);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i)
      a[i + static_cast<std::size_t>(j) * n] = i == j ? T(n) : T(0.5 / (1 + i + j));
  return a;
}

template <class T>
void run(benchmark::State &st, bool cholesky, bool peer, int n) {
  using R = Routines<T>;
  using GetrfFn = std::remove_const_t<decltype(R::getrf)>;
  using PotrfFn = std::remove_const_t<decltype(R::potrf)>;
  const int threads = MORVA_NTHREADS();
  auto getrf = R::getrf;
  auto potrf = R::potrf;
  if (peer) {
    void *h = peer_lapack();
    if (!h) {
      st.SkipWithError("no OpenBLAS LAPACK");
      return;
    }
    const std::string g = std::string(R::names[0]) + "_", p = std::string(R::names[1]) + "_";
    getrf = reinterpret_cast<GetrfFn>(dlsym(h, g.c_str()));
    potrf = reinterpret_cast<PotrfFn>(dlsym(h, p.c_str()));
    if (auto set = reinterpret_cast<SetThreadsFn>(dlsym(h, "openblas_set_num_threads"))) set(threads);
  }
  const auto a0 = matrix<T>(n);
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
  const double flops = R::flops_per_op * (cholesky ? 1.0 / 3 : 2.0 / 3) * n * double(n) * n;
  st.counters["GFLOPS"] = benchmark::Counter(flops * st.iterations() / 1e9, benchmark::Counter::kIsRate);
  st.counters["threads"] = threads;
}

template <class T>
void register_precision() {
  for (bool cholesky : {false, true})
    for (int n : {1000, 4000})
      for (bool peer : {false, true}) {
        char name[64];
        std::snprintf(name, sizeof name, "lapack/%s/%s/%d", Routines<T>::names[cholesky],
                      peer ? "openblas" : "quelmor", n);
        benchmark::RegisterBenchmark(name,
                                     [=](benchmark::State &st) { run<T>(st, cholesky, peer, n); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(n > 1000 ? 2.0 : 0.5);
      }
}

void register_all() {
  register_precision<double>();
  register_precision<std::complex<double>>();
}

const int registered = (register_all(), 0);

}  // namespace
