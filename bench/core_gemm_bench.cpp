// The core engine's serial complex GEMM (TVX_cgemm, TVX_zgemm) on square
// products, in GF/s (8·n³ real operations), beside the peer's complex GEMM
// of the same shape on one thread. Linked against the library's objects
// (quelmor_bench_internal): the dispatchers are internal.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/gemm.h"
#include "peer.h"

namespace {

// Times the serial complex GEMM of the core engine on square products and, where the peer has the
// routine, the same product through the peer. A static initialiser registers the cases before main
// runs them. Each case fills its own operands and hands the call to the timing helper. Beta is 1,
// so C carries over from call to call while A and B stay fixed.
template <class T>
struct Operands {
  using R = qm::core::real_t<T>;
  std::vector<T> a, b, c;
  explicit Operands(int n) : a(std::size_t(n) * n), b(a.size()), c(a.size()) {
    for (std::size_t i = 0; i < a.size(); ++i) {
      // Small integers over powers of two, exact in either precision: i = 0 gives (-6/64, -2/32).
      a[i] = {R(int(i % 13) - 6) / 64, R(int(i % 5) - 2) / 32};
      b[i] = {R(int(i % 7) - 3) / 16, R(int(i % 11) - 5) / 64};
      c[i] = {R(0.25), R(-0.5)};
    }
  }
};

template <class Body>
void timed(benchmark::State &st, int n, Body body) {
  // One untimed call first, so that first-use costs stay out of the figure.
  body();
  for (auto _ : st) {
    body();
    benchmark::ClobberMemory();
  }
  // The value is for one call; the flag scales it by the iteration count. At n = 1024 a call
  // counts about 8.59 GF.
  st.counters["GF/s"] =
      benchmark::Counter(8e-9 * double(n) * n * n, benchmark::Counter::kIsIterationInvariantRate);
}

template <class T>
void bm_ours(benchmark::State &st, int n, CBLAS_TRANSPOSE tb) {
  Operands<T> o(n);
  const T alpha{0.5, -1}, beta{1, 0};
  timed(st, n, [&] {
    qm::core::gemm<T>(CblasNoTrans, tb, n, n, n, &alpha, o.a.data(), n, o.b.data(), n, &beta, o.c.data(), n);
  });
}

using CGemm = void (*)(int, int, int, int, int, int, const void *, const void *, int, const void *, int,
                       const void *, void *, int);
using Threads = void (*)(int);
using ThreadCount = int (*)();

template <class T>
void bm_peer(benchmark::State &st, CGemm fn, int n, CBLAS_TRANSPOSE tb) {
  const auto set = qmbench::peer_fn<Threads>("openblas_set_num_threads");
  const auto get = qmbench::peer_fn<ThreadCount>("openblas_get_num_threads");
  // Kept for the restore at the end, since the setting outlives this case. Without a getter, 1 is
  // restored.
  const int threads = get ? get() : 1;
  if (set) set(1);
  Operands<T> o(n);
  const T alpha{0.5, -1}, beta{1, 0};
  timed(st, n, [&] {
    fn(CblasColMajor, CblasNoTrans, tb, n, n, n, &alpha, o.a.data(), n, o.b.data(), n, &beta, o.c.data(), n);
  });
  if (set) set(threads);
}

template <class T>
void register_precision(const std::string &p, CGemm peer) {
  for (CBLAS_TRANSPOSE tb : {CblasNoTrans, CblasTrans})
    for (int n : {64, 256, 1024}) {
      // Gives names such as NT/256. The operands are square, so n is B's leading dimension under
      // either transpose.
      const std::string shape = std::string(tb == CblasNoTrans ? "NN/" : "NT/") + std::to_string(n);
      benchmark::RegisterBenchmark(("quelmor/TVX_" + p + "gemm/" + shape).c_str(), bm_ours<T>, n, tb);
      if (peer)
        benchmark::RegisterBenchmark(("peer/" + p + "gemm_1thread/" + shape).c_str(), bm_peer<T>, peer, n,
                                     tb);
    }
}

const bool kRegistered = [] {
  register_precision<qm::ccomplex>("c", qmbench::peer_fn<CGemm>("cblas_cgemm"));
  register_precision<qm::zcomplex>("z", qmbench::peer_fn<CGemm>("cblas_zgemm"));
  return true;
}();

}  // namespace
