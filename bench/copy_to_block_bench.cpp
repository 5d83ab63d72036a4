// The copy-to-block complex GEMM of the core engine (single complex, blocks
// of 80; double complex, blocks of 52), both loop orders, on square
// problems with the whole K in one call, beside the peer's single-threaded
// complex GEMM of the same problem. The figure is GF/s at 8 real flops per
// complex multiply-add. Linked against the library's objects
// (quelmor_bench_internal): the algorithms are internal.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/copy_to_block.h"
#include "peer.h"

namespace {

template <class T>
struct Problem {
  int n;
  std::vector<T> a, b, c;
  explicit Problem(int n_) : n(n_), a(std::size_t(n) * n), b(a.size()), c(a.size()) {
    for (std::size_t i = 0; i < a.size(); ++i) {
      a[i] = {decltype(T::real)(int(i % 13) - 6) / 8, decltype(T::real)(int(i % 5) - 2) / 8};
      b[i] = {decltype(T::real)(int(i % 7) - 3) / 8, decltype(T::real)(int(i % 11) - 5) / 8};
      c[i] = {0.25, -0.5};
    }
  }
};

template <class T, class Body>
void timed(benchmark::State &st, int n, Body body) {
  body();
  for (auto _ : st) {
    body();
    benchmark::ClobberMemory();
  }
  st.counters["GF/s"] = benchmark::Counter(8.0 * n * n * double(n) * double(st.iterations()) * 1e-9,
                                           benchmark::Counter::kIsRate);
}

template <class T>
void bm_ours(benchmark::State &st, TVX_mmalg_t<T> *alg, int n) {
  Problem<T> p(n);
  const T alpha = {0.5, 0.25}, beta = {1, 0};
  timed<T>(st, n, [&] {
    if (alg(CblasNoTrans, CblasNoTrans, n, n, n, &alpha, p.a.data(), n, p.b.data(), n, &beta, p.c.data(), n) != 0)
      st.SkipWithError("declined");
  });
}

using CGemm = void (*)(int, int, int, int, int, int, const void *, const void *, int, const void *, int,
                       const void *, void *, int);
using Threads = void (*)(int);
using ThreadCount = int (*)();

template <class T>
void bm_peer(benchmark::State &st, CGemm fn, int n) {
  const auto set = qmbench::peer_fn<Threads>("openblas_set_num_threads");
  const auto get = qmbench::peer_fn<ThreadCount>("openblas_get_num_threads");
  const int threads = get ? get() : 1;
  if (set) set(1);
  Problem<T> p(n);
  const T alpha = {0.5, 0.25}, beta = {1, 0};
  timed<T>(st, n, [&] { fn(102, 111, 111, n, n, n, &alpha, p.a.data(), n, p.b.data(), n, &beta, p.c.data(), n); });
  if (set) set(threads);
}

const bool kRegistered = [] {
  const auto cg = qmbench::peer_fn<CGemm>("cblas_cgemm");
  const auto zg = qmbench::peer_fn<CGemm>("cblas_zgemm");
  for (int n : {256, 1024}) {
    const std::string s = "/" + std::to_string(n);
    benchmark::RegisterBenchmark(("quelmor/cmmJIK" + s).c_str(), bm_ours<qm::ccomplex>, TVX_cmmJIK, n);
    benchmark::RegisterBenchmark(("quelmor/cmmIJK" + s).c_str(), bm_ours<qm::ccomplex>, TVX_cmmIJK, n);
    if (cg) benchmark::RegisterBenchmark(("peer/cgemm_1thread" + s).c_str(), bm_peer<qm::ccomplex>, cg, n);
    benchmark::RegisterBenchmark(("quelmor/zmmJIK" + s).c_str(), bm_ours<qm::zcomplex>, TVX_zmmJIK, n);
    benchmark::RegisterBenchmark(("quelmor/zmmIJK" + s).c_str(), bm_ours<qm::zcomplex>, TVX_zmmIJK, n);
    if (zg) benchmark::RegisterBenchmark(("peer/zgemm_1thread" + s).c_str(), bm_peer<qm::zcomplex>, zg, n);
  }
  return true;
}();

}  // namespace
