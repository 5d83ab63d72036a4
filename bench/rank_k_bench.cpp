// The core engine's serial packed rank-K updates (upper triangle, both
// transposes, symmetric and Hermitian, single and double complex) beside
// the peer's single-threaded ?syrk / ?herk of the same problem. The figure
// is GF/s at 8 real flops per complex multiply-add of the triangle,
// N(N+1)/2·K of them. Linked against the library's objects
// (quelmor_bench_internal): the drivers are internal.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/rank_k_driver.h"
#include "peer.h"

namespace {

// Operands of one update. a holds n·k elements whichever transpose is run, since its leading
// dimension is n untransposed and k transposed. n and k are declared ahead of the vectors because
// the vectors' sizes are computed from those members.
template <class T>
struct Problem {
  int n, k;
  std::vector<T> a, c;
  Problem(int n_, int k_) : n(n_), k(k_), a(std::size_t(n) * k), c(std::size_t(n) * n) {
    // All parts are multiples of 1/8, exact in both precisions: real parts run from -6/8 to 6/8,
    // imaginary parts from -2/8 to 2/8.
    for (std::size_t i = 0; i < a.size(); ++i)
      a[i] = {decltype(T::real)(int(i % 13) - 6) / 8, decltype(T::real)(int(i % 5) - 2) / 8};
    for (auto &x : c) x = {0.25, 0};
  }
};

template <class Body>
void timed(benchmark::State &st, int n, int k, Body body) {
  // One call outside the loop keeps first-use costs, such as cold caches, out of the figure.
  body();
  for (auto _ : st) {
    body();
    benchmark::ClobberMemory();
  }
  // 8 flops times n(n+1)/2·k is 4n(n+1)k: for n = 200 and k = 320 that is 51,456,000 flops, or
  // about 0.0515 GF, per iteration. kIsRate divides the total by the elapsed time.
  st.counters["GF/s"] = benchmark::Counter(4.0 * n * (n + 1.0) * k * double(st.iterations()) * 1e-9,
                                           benchmark::Counter::kIsRate);
}

template <class T, bool Herm>
void bm_ours(benchmark::State &st, CBLAS_TRANSPOSE t, int n, int k) {
  Problem<T> p(n, k);
  const T alpha = {0.5, Herm ? 0 : 0.25}, beta = {1, 0};
  const int lda = t == CblasNoTrans ? n : k;
  timed(st, n, k, [&] {
    if constexpr (Herm)
      qm::core::rank_k<T, true>(CblasUpper, t, n, k, alpha.real, p.a.data(), lda, beta.real, p.c.data(), n);
    else
      qm::core::rank_k<T, false>(CblasUpper, t, n, k, &alpha, p.a.data(), lda, &beta, p.c.data(), n);
  });
}

using Syrk = void (*)(int, int, int, int, int, const void *, const void *, int, const void *, void *, int);
using Herk = void (*)(int, int, int, int, int, double, const void *, int, double, void *, int);
using HerkF = void (*)(int, int, int, int, int, float, const void *, int, float, void *, int);
using Threads = void (*)(int);
using ThreadCount = int (*)();

template <class T, bool Herm>
void bm_peer(benchmark::State &st, void *fn, CBLAS_TRANSPOSE t, int n, int k) {
  const auto set = qmbench::peer_fn<Threads>("openblas_set_num_threads");
  const auto get = qmbench::peer_fn<ThreadCount>("openblas_get_num_threads");
  const int threads = get ? get() : 1;
  // The peer keeps this count after the case ends, so the earlier one is put back below.
  if (set) set(1);
  Problem<T> p(n, k);
  const T alpha = {0.5, Herm ? 0 : 0.25}, beta = {1, 0};
  const int lda = t == CblasNoTrans ? n : k;
  timed(st, n, k, [&] {
    // The Hermitian routines take alpha and beta by value in the real type, so float and double
    // need separate prototypes; a T of 8 bytes is two floats. In CBLAS 102 is column-major and 121
    // the upper triangle.
    if constexpr (!Herm)
      reinterpret_cast<Syrk>(fn)(102, 121, t, n, k, &alpha, p.a.data(), lda, &beta, p.c.data(), n);
    else if constexpr (sizeof(T) == 8)
      reinterpret_cast<HerkF>(fn)(102, 121, t, n, k, alpha.real, p.a.data(), lda, beta.real, p.c.data(), n);
    else
      reinterpret_cast<Herk>(fn)(102, 121, t, n, k, alpha.real, p.a.data(), lda, beta.real, p.c.data(), n);
  });
  if (set) set(threads);
}

template <class T, bool Herm>
void add(const char *ours, const char *peer, CBLAS_TRANSPOSE t, int n, int k) {
  // Gives "N/200/320", joined straight onto the routine name as in "quelmor/csyrkN/200/320". A
  // conjugate transpose is labelled "T" too.
  const std::string s = std::string(t == CblasNoTrans ? "N" : "T") + "/" + std::to_string(n) + "/" + std::to_string(k);
  benchmark::RegisterBenchmark(("quelmor/" + std::string(ours) + s).c_str(), bm_ours<T, Herm>, t, n, k);
  if (void *fn = qmbench::peer_symbol(peer))
    benchmark::RegisterBenchmark(("peer/" + std::string(peer) + s).c_str(), bm_peer<T, Herm>, fn, t, n, k);
}

const bool kRegistered = [] {
  for (int n : {200, 1000})
    for (CBLAS_TRANSPOSE t : {CblasNoTrans, CblasTrans}) {
      // Hermitian updates are defined for the conjugate transpose, not the plain one.
      const CBLAS_TRANSPOSE h = t == CblasNoTrans ? t : CblasConjTrans;
      add<qm::ccomplex, false>("csyrk", "cblas_csyrk", t, n, 320);
      add<qm::ccomplex, true>("cherk", "cblas_cherk", h, n, 320);
      add<qm::zcomplex, false>("zsyrk", "cblas_zsyrk", t, n, 260);
      add<qm::zcomplex, true>("zherk", "cblas_zherk", h, n, 260);
    }
  return true;
}();

}  // namespace
