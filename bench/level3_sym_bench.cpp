// ?syrk, ?symm and ?syr2k (d and s) beside the peer at 256 to 4096, on
// one thread and on all threads. Ours runs the internal drivers with an
// explicit thread count (the CBLAS front ends read MORVA_NTHREADS once per
// process), the peer its cblas_ routines after openblas_set_num_threads.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <quelmor/frame.h>
#include <quelmor/level3.h>

#include "level3/symm/symm_tile.h"
#include "level3/syrk/rank_update.h"
#include "peer.h"

namespace {

// One templated run times all three symmetric operations in both precisions, choosing the
// operation by enum and the library by flag. register_precision crosses operations, sizes and
// thread counts during static initialisation, and peer_name turns the element type into the symbol
// to look up. These aliases give the looked-up addresses their types, so they must match the C
// signatures exactly; the compiler cannot check them.
template <class T>
using SyrkFn = void (*)(CBLAS_ORDER, CBLAS_UPLO, CBLAS_TRANSPOSE, int, int, T, const T *, int, T,
                        T *, int);
// Unlike SyrkFn, this takes a second input matrix with its own leading dimension.
template <class T>
using Syr2kFn = void (*)(CBLAS_ORDER, CBLAS_UPLO, CBLAS_TRANSPOSE, int, int, T, const T *, int,
                         const T *, int, T, T *, int);
// A side argument comes before the triangle here, and there is no transpose.
template <class T>
using SymmFn = void (*)(CBLAS_ORDER, CBLAS_SIDE, CBLAS_UPLO, int, int, T, const T *, int,
                        const T *, int, T, T *, int);
using SetThreadsFn = void (*)(int);

// The values index the names array in register_precision, so both must keep the same order.
enum Op { syrk, symm, syr2k };

template <class T>
std::vector<T> data(std::size_t n) {
  std::vector<T> v(n);
  // The remainder is cast to int before subtracting, because an unsigned 0 - 8 would wrap. Values
  // run from -0.08 to 0.08 with period 17.
  for (std::size_t i = 0; i < n; ++i) v[i] = T(0.01) * T(static_cast<int>(i % 17) - 8);
  return v;
}

template <class T>
std::string peer_name(const char *op) {
  // The element size picks the letter, so double with "syrk" gives cblas_dsyrk.
  return std::string("cblas_") + (sizeof(T) == sizeof(double) ? "d" : "s") + op;
}

template <class T>
void run(benchmark::State &st, Op op, bool peer, int n, int threads) {
  const auto a = data<T>(static_cast<std::size_t>(n) * n), b = data<T>(static_cast<std::size_t>(n) * n);
  auto c = data<T>(static_cast<std::size_t>(n) * n);
  const auto peer_syrk = qmbench::peer_fn<SyrkFn<T>>(peer_name<T>("syrk").c_str());
  const auto peer_syr2k = qmbench::peer_fn<Syr2kFn<T>>(peer_name<T>("syr2k").c_str());
  const auto peer_symm = qmbench::peer_fn<SymmFn<T>>(peer_name<T>("symm").c_str());
  if (peer)
    if (auto set = qmbench::peer_fn<SetThreadsFn>("openblas_set_num_threads")) set(threads);
  // Halving C on each pass keeps it bounded, so it needs no reset between iterations.
  const T one = 1, half = 0.5;
  for (auto _ : st) {
    // Each operation uses the same triangle and side for both libraries, which keeps the pair
    // comparable: upper for syrk and symm, lower for syr2k.
    if (op == syrk) {
      if (peer) peer_syrk(CblasColMajor, CblasUpper, CblasNoTrans, n, n, one, a.data(), n, half, c.data(), n);
      else qm::l3::syrk_mt<T>(CblasUpper, CblasNoTrans, n, n, one, a.data(), n, half, c.data(), n, threads);
    } else if (op == syr2k) {
      if (peer)
        peer_syr2k(CblasColMajor, CblasLower, CblasNoTrans, n, n, one, a.data(), n, b.data(), n, half, c.data(), n);
      else
        qm::l3::syr2k_mt<T>(CblasLower, CblasNoTrans, n, n, one, a.data(), n, b.data(), n, half,
                            c.data(), n, threads);
    } else {
      if (peer)
        peer_symm(CblasColMajor, CblasLeft, CblasUpper, n, n, one, a.data(), n, b.data(), n, half, c.data(), n);
      else
        qm::l3::symm_mt<T>(CblasLeft, CblasUpper, n, n, one, a.data(), n, b.data(), n, half,
                           c.data(), n, threads);
    }
    benchmark::ClobberMemory();
  }
  // Useful flops: N^3 for SYRK, 2N^3 for SYMM and SYR2K.
  const double flops = (op == syrk ? 1.0 : 2.0) * n * double(n) * n;
  // The product is formed in double, since 4096^3 overflows an int. That size counts about 68.7
  // GFlop for syrk and 137.4 for the others.
  st.counters["GFlops"] = benchmark::Counter(flops / 1e9, benchmark::Counter::kIsIterationInvariantRate);
}

template <class T>
void register_precision() {
  const char *names[] = {"syrk", "symm", "syr2k"};
  const char letter = sizeof(T) == sizeof(double) ? 'd' : 's';
  const bool have_peer = qmbench::peer_fn<SyrkFn<T>>(peer_name<T>("syrk").c_str()) != nullptr;
  for (Op op : {syrk, symm, syr2k})
    for (int n : {256, 1024, 2048, 4096})
      for (int threads : {1, MORVA_NTHREADS()}) {
        const std::string tail = std::string("/") + letter + names[op] + "/" + std::to_string(n) +
                                 "/threads:" + std::to_string(threads);
        for (bool peer : {false, true}) {
          if (peer && !have_peer) continue;
          // Iteration counts are fixed to bound the running time: 50 at 256, one at 4096 on a
          // single thread, and 3 otherwise.
          benchmark::RegisterBenchmark(((peer ? "peer" : "quelmor") + tail).c_str(), run<T>, op, peer, n, threads)
              ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(n > 2048 && threads == 1 ? 1 : n < 1024 ? 50 : 3);
        }
      }
}

[[maybe_unused]] const bool registered = [] {
  register_precision<double>();
  register_precision<float>();
  return true;
}();

}  // namespace
