// The complex kernel sets side by side: zgemm and cgemm at n = 1024 on one
// thread through the tile workers on each set this processor runs, and on
// the chosen set with the block size varied, to choose it by measurement.
// Also zherk, zher2k and zsyrk at n = K = 1024 on one thread, each
// triangle and transpose, beside the peer (4 N^2 K flops a rank-K update
// of the triangle, twice that for rank-2K).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <quelmor/quelmor.h>

#include "kernels/complex_contract.h"
#include "level3/complex/cgemm_mt.h"
#include "level3/complex/crank_mt.h"
#include "peer.h"
#include "sets/names.h"

namespace {

// Two families of benchmarks are registered during static initialisation, matrix products on
// chosen kernel sets and triangular rank updates. register_sets passes run a pointer to a set,
// which run copies, adjusts and selects for the length of its loop. register_rank passes rank an
// untyped peer pointer, or null for the internal driver, with a kind code that decides the driver
// instantiation, the pointer type and the flop count. The name, the kind and the transpose
// therefore have to be chosen together.
template <class T>
void run(benchmark::State &st, const qm::kernels::ComplexKernelSet<T> *base, int block) {
  const int n = 1024;
  // Work on a copy, since the same base set is shared by other registered benchmarks.
  qm::kernels::ComplexKernelSet<T> s = *base;
  // Zero keeps the set's own block size.
  if (block) s.block = block;
  qm::kernels::select_complex_set_for_testing<T>(&s);
  std::vector<T> a(static_cast<std::size_t>(n) * n, T{0.01f, -0.02f}), b = a, c = a;
  // With beta at 0.5, c can be updated again and again without a reset. Each entry of the scaled
  // product is about -0.10 - 0.56i, so c settles near twice that instead of growing.
  const T alpha{1, 0.5}, beta{0.5, 0};
  for (auto _ : st) {
    qm::l3c::gemm_mt<T>(111, 111, n, n, n, &alpha, a.data(), n, b.data(), n, &beta, c.data(), n, 1);
    benchmark::ClobberMemory();
  }
  // Drop the selection before s, whose address it was given, goes out of scope.
  qm::kernels::select_complex_set_for_testing<T>(nullptr);
  st.counters["GFlops"] =
      benchmark::Counter(8.0 * n * n * n / 1e9, benchmark::Counter::kIsIterationInvariantRate);
}

template <class T>
void register_sets(const char *name) {
  // This is a reference because its address is stored in the registrations and read after this
  // function has returned; a local copy would be gone by then.
  const auto &s = qm::kernels::active_complex_set<T>();
  for (int block : {96, 128, 160, 192, 256, 320})
    benchmark::RegisterBenchmark((std::string("cwide_blocks/") + s.isa + "/" + name + "/block:" +
                                  std::to_string(block)).c_str(), run<T>, &s, block)
        ->Unit(benchmark::kMillisecond);
  // A name whose lookup gives null is skipped. The block argument of 0 leaves each set as it was
  // built.
  for (const char *isa : qm::sets::built_names())
    if (const auto *set = qm::kernels::complex_set_named<T>(isa))
      benchmark::RegisterBenchmark((std::string("cwide_sets/") + isa + "/" + name + "/1024/threads:1").c_str(),
                                   run<T>, set, 0)
          ->Unit(benchmark::kMillisecond);
}

using Z = qm::zcomplex;
using PeerHerk = void (*)(CBLAS_ORDER, CBLAS_UPLO, CBLAS_TRANSPOSE, int, int, double, const void *,
                          int, double, void *, int);
using PeerSyrk = void (*)(CBLAS_ORDER, CBLAS_UPLO, CBLAS_TRANSPOSE, int, int, const void *,
                          const void *, int, const void *, void *, int);
using PeerHer2k = void (*)(CBLAS_ORDER, CBLAS_UPLO, CBLAS_TRANSPOSE, int, int, const void *,
                           const void *, int, const void *, int, double, void *, int);

// kind: 0 zherk, 1 zher2k, 2 zsyrk; peer null runs ours on one thread.
void rank(benchmark::State &st, void *peer, int kind, CBLAS_UPLO uplo, CBLAS_TRANSPOSE trans) {
  const int n = 1024;
  std::vector<Z> a(static_cast<std::size_t>(n) * n), b = a;
  // The different periods make a and b distinct, so the rank-2K update gets two different inputs.
  // The first elements are -0.08 - 0.06i and -0.05 - 0.03i.
  for (std::size_t i = 0; i < a.size(); ++i) {
    a[i] = {0.01 * (static_cast<int>(i % 17) - 8), 0.01 * (static_cast<int>(i % 13) - 6)};
    b[i] = {0.01 * (static_cast<int>(i % 11) - 5), 0.01 * (static_cast<int>(i % 7) - 3)};
  }
  auto c = a;
  // A Hermitian rank-K update takes a real alpha, so kind 0 drops the imaginary part and matches
  // the 1.0 handed to the peer. Beta is real for every kind.
  const Z alpha{1, kind == 0 ? 0 : 0.5}, beta{0.5, 0};
  if (peer) qmbench::peer_threads(1);
  for (auto _ : st) {
    // The single-matrix updates pass a as both inputs. In the peer branches kind must name the
    // routine that was looked up, because the cast calls it through that signature unchecked.
    if (!peer && kind == 0)
      qm::l3c::rank_mt<Z, true, false>(uplo, trans, n, n, alpha, a.data(), n, a.data(), n, beta, c.data(), n, 1);
    else if (!peer && kind == 1)
      qm::l3c::rank_mt<Z, true, true>(uplo, trans, n, n, alpha, a.data(), n, b.data(), n, beta, c.data(), n, 1);
    else if (!peer)
      qm::l3c::rank_mt<Z, false, false>(uplo, trans, n, n, alpha, a.data(), n, a.data(), n, beta, c.data(), n, 1);
    else if (kind == 0)
      reinterpret_cast<PeerHerk>(peer)(CblasColMajor, uplo, trans, n, n, 1.0, a.data(), n, 0.5, c.data(), n);
    else if (kind == 1)
      reinterpret_cast<PeerHer2k>(peer)(CblasColMajor, uplo, trans, n, n, &alpha, a.data(), n, b.data(), n, 0.5,
                                        c.data(), n);
    else
      reinterpret_cast<PeerSyrk>(peer)(CblasColMajor, uplo, trans, n, n, &alpha, a.data(), n, &beta, c.data(), n);
    benchmark::ClobberMemory();
  }
  // At n = 1024 this is about 8.59 GFlop per iteration for zher2k and 4.29 for the other two.
  st.counters["GFlops"] = benchmark::Counter((kind == 1 ? 8.0 : 4.0) * n * n * n / 1e9,
                                             benchmark::Counter::kIsIterationInvariantRate);
}

void register_rank() {
  // The order must match the kind codes in rank, as the loop index serves as both.
  const char *names[] = {"zherk", "zher2k", "zsyrk"};
  for (int kind = 0; kind < 3; ++kind)
    for (CBLAS_UPLO uplo : {CblasUpper, CblasLower})
      for (bool t : {false, true}) {
        // The Hermitian routines accept the conjugate transpose and zsyrk the plain one, so the
        // "T" in the label stands for either.
        const CBLAS_TRANSPOSE trans = !t ? CblasNoTrans : kind == 2 ? CblasTrans : CblasConjTrans;
        const std::string s = std::string(names[kind]) + "/" + (uplo == CblasUpper ? "U" : "L") +
                              (t ? "T" : "N") + "/1024/threads:1";
        benchmark::RegisterBenchmark(("cwide_rank/quelmor/" + s).c_str(), rank, nullptr, kind, uplo, trans)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        const std::string cblas = std::string("cblas_") + names[kind];
        // The check also keeps labels honest: rank reads a null pointer as a request for the
        // internal driver, which would then be timed under the peer's name.
        if (void *fn = qmbench::peer_symbol(cblas.c_str()))
          benchmark::RegisterBenchmark(("cwide_rank/peer/" + s).c_str(), rank, fn, kind, uplo, trans)
              ->Unit(benchmark::kMillisecond)
              ->UseRealTime();
      }
}

[[maybe_unused]] const bool registered = [] {
  register_sets<qm::zcomplex>("zgemm");
  register_sets<qm::ccomplex>("cgemm");
  register_rank();
  return true;
}();

}  // namespace
