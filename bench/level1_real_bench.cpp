// Real Level 1 beside the peer: axpy, dot, nrm2 and scal at 1e3 (in cache),
// 1e5 (outer caches) and 1e7 (memory) elements. Bytes counted are those the
// routine must move: axpy 3n, dot 2n, nrm2 n, scal 2n elements.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <string>

#include <quelmor/level1_real.h>

#include "operand.h"
#include "peer.h"

namespace {

// The seed is also the operand's role: a pair's two cases share memory.
template <class T> qmbench::ReusedOperand<T> data(std::size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<T> d(T(-1), T(1));
  qmbench::ReusedOperand<T> v(n, seed);
  for (std::size_t i = 0; i < n; ++i) v.data()[i] = d(gen);
  return v;
}

template <class T> using AxpyFn = void (*)(int, T, const T *, int, T *, int);
template <class T> using DotFn = T (*)(int, const T *, int, const T *, int);
template <class T> using Nrm2Fn = T (*)(int, const T *, int);
template <class T> using ScalFn = void (*)(int, T, T *, int);

// This library's routine of each precision and the peer's symbol name.
template <class T, class S, class D> constexpr auto by_precision(S s, D d) {
  if constexpr (sizeof(T) == 4) return s;
  else return d;
}
template <class T> struct Routines {
  static constexpr AxpyFn<T> axpy = by_precision<T>(cblas_saxpy, cblas_daxpy);
  static constexpr DotFn<T> dot = by_precision<T>(cblas_sdot, cblas_ddot);
  static constexpr Nrm2Fn<T> nrm2 = by_precision<T>(cblas_snrm2, cblas_dnrm2);
  static constexpr ScalFn<T> scal = by_precision<T>(cblas_sscal, cblas_dscal);
  static constexpr const char *names[] = {by_precision<T>("cblas_saxpy", "cblas_daxpy"),
                                          by_precision<T>("cblas_sdot", "cblas_ddot"),
                                          by_precision<T>("cblas_snrm2", "cblas_dnrm2"),
                                          by_precision<T>("cblas_sscal", "cblas_dscal")};
};

// The peer runs on one thread, like this library's Level 1 (set in the
// case itself: the peer is loaded before any environment set here counts).
template <class Fn> Fn pick(bool peer, Fn ours, const char *name) {
  if (!peer) return ours;
  qmbench::peer_threads(1);
  return qmbench::peer_fn<Fn>(name);
}

template <class T> void bm_axpy(benchmark::State &st, bool peer) {
  auto fn = pick(peer, Routines<T>::axpy, Routines<T>::names[0]);
  if (!fn) return st.SkipWithError("no peer");
  const int n = int(st.range(0));
  auto x = data<T>(n, 1), y = data<T>(n, 2);
  for (auto _ : st) {
    fn(n, T(1e-3), x.data(), 1, y.data(), 1);
    benchmark::ClobberMemory();
  }
  st.SetBytesProcessed(int64_t(st.iterations()) * 3 * n * int64_t(sizeof(T)));
}

template <class T> void bm_dot(benchmark::State &st, bool peer) {
  auto fn = pick(peer, Routines<T>::dot, Routines<T>::names[1]);
  if (!fn) return st.SkipWithError("no peer");
  const int n = int(st.range(0));
  auto x = data<T>(n, 3), y = data<T>(n, 4);
  for (auto _ : st) benchmark::DoNotOptimize(fn(n, x.data(), 1, y.data(), 1));
  st.SetBytesProcessed(int64_t(st.iterations()) * 2 * n * int64_t(sizeof(T)));
}

template <class T> void bm_nrm2(benchmark::State &st, bool peer) {
  auto fn = pick(peer, Routines<T>::nrm2, Routines<T>::names[2]);
  if (!fn) return st.SkipWithError("no peer");
  const int n = int(st.range(0));
  auto x = data<T>(n, 5);
  for (auto _ : st) benchmark::DoNotOptimize(fn(n, x.data(), 1));
  st.SetBytesProcessed(int64_t(st.iterations()) * n * int64_t(sizeof(T)));
}

template <class T> void bm_scal(benchmark::State &st, bool peer) {
  auto fn = pick(peer, Routines<T>::scal, Routines<T>::names[3]);
  if (!fn) return st.SkipWithError("no peer");
  const int n = int(st.range(0));
  auto x = data<T>(n, 6);
  for (auto _ : st) {
    fn(n, T(0.9999999), x.data(), 1);
    benchmark::ClobberMemory();
  }
  st.SetBytesProcessed(int64_t(st.iterations()) * 2 * n * int64_t(sizeof(T)));
}

// The two cases of one length run one after the other, on the same memory.
void add(const char *name, void (*f)(benchmark::State &, bool)) {
  for (int n : {1000, 100000, 10000000})
    for (bool peer : {false, true})
      benchmark::RegisterBenchmark((std::string(peer ? "peer/" : "quelmor/") + name).c_str(),
                                   [f, peer](benchmark::State &st) { f(st, peer); })
          ->Arg(n);
}

[[maybe_unused]] const bool kRegistered = [] {
  add("daxpy", bm_axpy<double>);
  add("saxpy", bm_axpy<float>);
  add("ddot", bm_dot<double>);
  add("sdot", bm_dot<float>);
  add("dnrm2", bm_nrm2<double>);
  add("snrm2", bm_nrm2<float>);
  add("dscal", bm_scal<double>);
  add("sscal", bm_scal<float>);
  return true;
}();

}  // namespace
