// The full-block no-copy complex kernels (single 40^3, double 32^3): one
// complex block product as the no-copy drivers form it after the first K
// block, four real calls (Im·Im into Re with beta -1, Im·Re into Im with +1,
// Re·Re into Re with -1, Re·Im into Im with +1), for each transpose case.
// Beside it the peer's complex GEMM of the same block. The figure is
// "cycles/cmac": time-stamp-counter cycles per complex multiply-add.
// Linked against the library's objects (quelmor_bench_internal): the
// kernels are internal.
#include <benchmark/benchmark.h>
#include <x86intrin.h>

#include <string>
#include <vector>

#include "kernels/sse3/nocopy_cplx/nocopy.h"
#include "peer.h"

namespace {

namespace qs = qm::sse3;

// Interleaved operands with a leading dimension a little above the block,
// as a block inside a larger matrix has.
template <class T>
struct Block {
  static constexpr int nb = qs::kNoCopyBlock<T>;
  static constexpr int ld = nb + 4;
  std::vector<T> a, b, c;
  Block() : a(2 * ld * nb), b(2 * ld * nb), c(2 * ld * nb) {
    for (std::size_t i = 0; i < a.size(); ++i) {
      a[i] = T(1e-3) * T(int(i % 13) - 6);
      b[i] = T(1e-3) * T(int(i % 7) - 3);
      c[i] = T(0.25);
    }
  }
};

template <class T, class Body>
void timed(benchmark::State &st, Body body) {
  constexpr double cmacs = double(Block<T>::nb) * Block<T>::nb * Block<T>::nb;
  body();
  const unsigned long long t0 = __rdtsc();
  for (auto _ : st) {
    body();
    benchmark::ClobberMemory();
  }
  const double cycles = double(__rdtsc() - t0);
  st.counters["cycles/cmac"] = cycles / (double(st.iterations()) * cmacs);
  st.SetItemsProcessed(static_cast<int64_t>(st.iterations() * cmacs));
}

template <class T>
void bm_ours(benchmark::State &st, int cs) {
  Block<T> m;
  constexpr int nb = Block<T>::nb, ld = Block<T>::ld;
  const auto &set = qs::kNoCopy<T>[cs];
  const auto bx = set.full[static_cast<int>(qs::NoCopyVariant::a1_bX)];
  const auto b1 = set.full[static_cast<int>(qs::NoCopyVariant::a1_b1)];
  const T *a = m.a.data(), *b = m.b.data();
  T *c = m.c.data();
  timed<T>(st, [&] {
    bx(nb, nb, nb, T(1), a + 1, ld, b + 1, ld, T(-1), c, ld);
    b1(nb, nb, nb, T(1), a + 1, ld, b, ld, T(1), c + 1, ld);
    bx(nb, nb, nb, T(1), a, ld, b, ld, T(-1), c, ld);
    b1(nb, nb, nb, T(1), a, ld, b + 1, ld, T(1), c + 1, ld);
  });
}

using CGemm = void (*)(int, int, int, int, int, int, const void *, const void *, int, const void *,
                       int, const void *, void *, int);

using Threads = void (*)(int);
using ThreadCount = int (*)();

// One block is one thread's work; the peer is shared with benchmarks that
// want its threads, so its count is set for this case alone.
template <class T>
void bm_peer(benchmark::State &st, CGemm fn, int cs) {
  const auto set = qmbench::peer_fn<Threads>("openblas_set_num_threads");
  const auto get = qmbench::peer_fn<ThreadCount>("openblas_get_num_threads");
  const int threads = get ? get() : 1;
  if (set) set(1);
  Block<T> m;
  constexpr int nb = Block<T>::nb, ld = Block<T>::ld;
  const T one[2] = {1, 0};
  const int ta = cs & 2 ? 112 : 111, tb = cs & 1 ? 112 : 111;
  timed<T>(st, [&] {
    fn(102, ta, tb, nb, nb, nb, one, m.a.data(), ld, m.b.data(), ld, one, m.c.data(), ld);
  });
  if (set) set(threads);
}

const bool kRegistered = [] {
  const char *cases[] = {"NN", "NT", "TN", "TT"};
  const auto cg = qmbench::peer_fn<CGemm>("cblas_cgemm");
  const auto zg = qmbench::peer_fn<CGemm>("cblas_zgemm");
  for (int cs = 0; cs < 4; ++cs) {
    const std::string c = cases[cs];
    benchmark::RegisterBenchmark(("quelmor/nocopy_c40/" + c).c_str(), bm_ours<float>, cs);
    if (cg) benchmark::RegisterBenchmark(("peer/cgemm40/" + c).c_str(), bm_peer<float>, cg, cs);
    benchmark::RegisterBenchmark(("quelmor/nocopy_z32/" + c).c_str(), bm_ours<double>, cs);
    if (zg) benchmark::RegisterBenchmark(("peer/zgemm32/" + c).c_str(), bm_peer<double>, zg, cs);
  }
  return true;
}();

}  // namespace
