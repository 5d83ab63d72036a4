// The core engine's no-copy, real-split and small-K GEMM algorithms (c and
// z), called directly, in GF/s (8·M·N·K real operations per product); beside
// each, the peer's complex GEMM of the same shape on one thread. Linked
// against the library's objects (quelmor_bench_internal): the algorithms
// are internal.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/nocopy_gemm.h"
#include "core/real_split.h"
#include "core/small_k.h"
#include "peer.h"

namespace {

// Times internal complex GEMM algorithms through their common function type, each on one shape and
// pair of scalars, with the peer's GEMM on the same problem. The registration table ties
// algorithm, shape and scalars together, and both sides of a comparison take them from the same
// entry. Each case then allocates operands for its shape, runs once untimed and enters the
// measured loop.
struct Shape {
  int m, n, k;
};

template <class T>
struct Operands {
  using R = qm::core::real_t<T>;
  std::vector<T> a, b, c;
  // Packed column-major sizes: A is m by k, B is k by n and C is m by n. The callers pass m, k and
  // m as leading dimensions, so a change here must be matched in both calls.
  explicit Operands(Shape s)
      : a(std::size_t(s.m) * s.k), b(std::size_t(s.k) * s.n), c(std::size_t(s.m) * s.n) {
    for (std::size_t i = 0; i < a.size(); ++i)
      a[i] = {R(int(i % 13) - 6) / 64, R(int(i % 5) - 2) / 32};
    for (std::size_t i = 0; i < b.size(); ++i)
      b[i] = {R(int(i % 7) - 3) / 16, R(int(i % 11) - 5) / 64};
    for (auto &x : c) x = {R(0.25), R(-0.5)};
  }
};

template <class Body>
void timed(benchmark::State &st, Shape s, Body body) {
  // Runs before the measured loop, so memory the algorithm touches for the first time is not
  // charged to it.
  body();
  for (auto _ : st) {
    body();
    benchmark::ClobberMemory();
  }
  // Work of one call, which the flag multiplies by the iterations. For 160x160x120 it is 8 *
  // 3,072,000 operations, about 0.0246 GF; starting from a double keeps the product out of int.
  st.counters["GF/s"] = benchmark::Counter(8e-9 * double(s.m) * s.n * s.k,
                                           benchmark::Counter::kIsIterationInvariantRate);
}

template <class T>
void bm_ours(benchmark::State &st, TVX_mmalg_t<T> *alg, Shape s, T alpha, T beta) {
  Operands<T> o(s);
  timed(st, s, [&] {
    alg(CblasNoTrans, CblasNoTrans, s.m, s.n, s.k, &alpha, o.a.data(), s.m, o.b.data(), s.k, &beta,
        o.c.data(), s.m);
  });
}

using CGemm = void (*)(int, int, int, int, int, int, const void *, const void *, int, const void *,
                       int, const void *, void *, int);
using Threads = void (*)(int);
using ThreadCount = int (*)();

template <class T>
void bm_peer(benchmark::State &st, CGemm fn, Shape s, T alpha, T beta) {
  const auto set = qmbench::peer_fn<Threads>("openblas_set_num_threads");
  const auto get = qmbench::peer_fn<ThreadCount>("openblas_get_num_threads");
  // Read before the switch to one thread and put back after the loop, so later cases see the
  // earlier setting.
  const int threads = get ? get() : 1;
  if (set) set(1);
  Operands<T> o(s);
  timed(st, s, [&] {
    // The CBLAS values of CblasColMajor and CblasNoTrans, passed as plain ints because CGemm
    // declares them so.
    fn(102, 111, 111, s.m, s.n, s.k, &alpha, o.a.data(), s.m, o.b.data(), s.k, &beta, o.c.data(),
       s.m);
  });
  if (set) set(threads);
}

template <class T>
void register_precision(const std::string &p, CGemm peer, TVX_mmalg_t<T> *nocopy,
                        TVX_mmalg_t<T> *jit, TVX_mmalg_t<T> *jki) {
  const T one{1, 0}, cplx{0.5, -1}, zero{0, 0};
  struct Case {
    const char *name;
    TVX_mmalg_t<T> *alg;
    Shape s;
    T alpha, beta;
  };
  // Only real_split has a zero beta, so its C is overwritten; the other cases add to C on every
  // call.
  const Case cases[] = {{"nocopy_plain", nocopy, {160, 160, 120}, one, one},
                        {"nocopy_twin", nocopy, {160, 160, 320}, cplx, one},
                        {"real_split", jit, {500, 500, 500}, cplx, zero},
                        {"small_k", jki, {2000, 40, 4}, cplx, one}};
  for (const Case &c : cases) {
    const std::string shape =
        std::to_string(c.s.m) + "x" + std::to_string(c.s.n) + "x" + std::to_string(c.s.k);
    benchmark::RegisterBenchmark(("quelmor/" + p + "_" + c.name + "/" + shape).c_str(), bm_ours<T>,
                                 c.alg, c.s, c.alpha, c.beta);
    // The peer's name holds precision and shape but not the algorithm, so the shape is what pairs
    // it with the entry above. Two cases of one shape would give two peer entries of the same
    // name.
    if (peer)
      benchmark::RegisterBenchmark(("peer/" + p + "gemm_1thread/" + shape).c_str(), bm_peer<T>,
                                   peer, c.s, c.alpha, c.beta);
  }
}

const bool kRegistered = [] {
  register_precision<qm::ccomplex>("c", qmbench::peer_fn<CGemm>("cblas_cgemm"), &TVX_cNCmmJIK,
                                   &TVX_cmmJITcp, &TVX_cmmJKI);
  register_precision<qm::zcomplex>("z", qmbench::peer_fn<CGemm>("cblas_zgemm"), &TVX_zNCmmJIK,
                                   &TVX_zmmJITcp, &TVX_zmmJKI);
  return true;
}();

}  // namespace
