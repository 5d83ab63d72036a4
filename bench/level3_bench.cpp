// Real GEMM beside the peer: sgemm and dgemm, square 64 to 4096 and skinny
// shapes (M or N = 16, K = 4096), on one thread and on all threads; plus the
// machine's SSE2 multiply-add rate, the ceiling of the baseline kernels, and
// its AVX2 and AVX-512 double FMA rates, the ceilings of the wide sets (the
// fraction of peak is a GEMM's GFlops over the widest ceiling).
// Ours runs through sgemmMT/dgemmMT with an explicit thread count, the peer
// through cblas_?gemm after openblas_set_num_threads when it has one.
#include <benchmark/benchmark.h>
#include <immintrin.h>

#include <string>
#include <thread>
#include <vector>

#include <quelmor/quelmor.h>

#include "peer.h"

namespace {

template <class T>
using GemmFn = void (*)(CBLAS_ORDER, CBLAS_TRANSPOSE, CBLAS_TRANSPOSE, int, int, int, T, const T *,
                        int, const T *, int, T, T *, int);
template <class T>
using GemmMtFn = void (*)(CBLAS_TRANSPOSE, CBLAS_TRANSPOSE, int, int, int, T, const T *, int,
                          const T *, int, T, T *, int, int);
using SetThreadsFn = void (*)(int);

int all_threads() { return MORVA_NTHREADS(); }

template <class T>
std::vector<T> data(std::size_t n, T scale) {
  std::vector<T> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = scale * T(static_cast<int>(i % 17) - 8);
  return v;
}

struct Shape {
  int m, n, k;
};

template <class T>
void run(benchmark::State &st, GemmMtFn<T> ours, GemmFn<T> peer, Shape s, int threads) {
  const auto a = data<T>(static_cast<std::size_t>(s.m) * s.k, T(0.01));
  const auto b = data<T>(static_cast<std::size_t>(s.k) * s.n, T(0.01));
  auto c = data<T>(static_cast<std::size_t>(s.m) * s.n, T(0.01));
  if (peer) {
    if (auto set = qmbench::peer_fn<SetThreadsFn>("openblas_set_num_threads")) set(threads);
  }
  for (auto _ : st) {
    if (ours)
      ours(CblasNoTrans, CblasNoTrans, s.m, s.n, s.k, T(1), a.data(), s.m, b.data(), s.k, T(0.5),
           c.data(), s.m, threads);
    else
      peer(CblasColMajor, CblasNoTrans, CblasNoTrans, s.m, s.n, s.k, T(1), a.data(), s.m, b.data(),
           s.k, T(0.5), c.data(), s.m);
    benchmark::ClobberMemory();
  }
  st.counters["GFlops"] = benchmark::Counter(2.0 * s.m * s.n * s.k / 1e9,
                                             benchmark::Counter::kIsIterationInvariantRate);
}

template <class T>
void register_gemm(const char *name, GemmMtFn<T> ours) {
  const auto peer = qmbench::peer_fn<GemmFn<T>>(name);
  std::vector<Shape> shapes;
  for (int n = 64; n <= 4096; n *= 2) shapes.push_back({n, n, n});
  shapes.push_back({16, 4096, 4096});
  shapes.push_back({4096, 16, 4096});
  for (const Shape &s : shapes)
    for (int threads : {1, all_threads()}) {
      const std::string tail = std::string("/") + name + "/" + std::to_string(s.m) + "x" +
                               std::to_string(s.n) + "x" + std::to_string(s.k) + "/threads:" +
                               std::to_string(threads);
      auto *ours_b = benchmark::RegisterBenchmark(("quelmor" + tail).c_str(), run<T>, ours, nullptr, s, threads);
      ours_b->Unit(benchmark::kMillisecond);
      // One thread is timed by its CPU time, which other work on a shared
      // machine does not inflate; all threads by the wall clock.
      if (threads > 1) ours_b->UseRealTime();
      if (peer) {
        auto *peer_b = benchmark::RegisterBenchmark(("peer" + tail).c_str(), run<T>, nullptr, peer, s, threads);
        peer_b->Unit(benchmark::kMillisecond);
        if (threads > 1) peer_b->UseRealTime();
      }
    }
}

// Independent SSE2 multiplies and adds, eight chains deep enough to hide
// the add latency: the most the 4x2 double kernel (one mulpd and one addpd
// per two multiply-adds) can reach on one core.
void sse2_ceiling(benchmark::State &st) {
  __m128d a[12];
  for (int i = 0; i < 12; ++i) a[i] = _mm_set1_pd(0.0);
  const __m128d x = _mm_set1_pd(1.0 + 1e-9), y = _mm_set1_pd(0.999999999);
  constexpr int kInner = 1 << 12;
  for (auto _ : st) {
    for (int r = 0; r < kInner; ++r) {
      // The empty asm keeps the products from being hoisted out of the loop.
      __m128d p = x;
      __asm__("" : "+x"(p));
#pragma GCC unroll 12
      for (int i = 0; i < 12; ++i) a[i] = _mm_add_pd(a[i], _mm_mul_pd(p, y));
    }
  }
  for (__m128d v : a) benchmark::DoNotOptimize(v);
  // Each lane of each chain: one multiply and one add = 2 flops; 2 lanes; 12 chains.
  st.counters["GFlops"] = benchmark::Counter(kInner * 12 * 4 / 1e9, benchmark::Counter::kIsIterationInvariantRate);
}

// Independent double FMA chains (more than the FMA latency times the ports)
// in one vector width: the peak multiply-add rate of one core for it. The
// chains and the two operands stay in registers: 12 of AVX2's 16 (16
// chains there spilled to the stack and measured a third below what the
// GEMM kernels reach), 16 of AVX-512's 32. A macro, since each body needs
// its own target and intrinsics.
#define QM_FMA_CEILING(NAME, TARGET, V, FMA, SPLAT, LANES, CHAINS)                           \
  __attribute__((target(TARGET))) void NAME(benchmark::State &st) {                          \
    constexpr int kChains = CHAINS, kInner = 1 << 12;                                        \
    V a[kChains];                                                                            \
    for (int i = 0; i < kChains; ++i) a[i] = SPLAT(0.0);                                     \
    const V y = SPLAT(0.999999999);                                                          \
    for (auto _ : st) {                                                                      \
      for (int r = 0; r < kInner; ++r) {                                                     \
        V p = SPLAT(1.0 + 1e-9);                                                             \
        __asm__("" : "+v"(p));                                                               \
        _Pragma("GCC unroll 16") for (int i = 0; i < kChains; ++i) a[i] = FMA(p, y, a[i]);   \
      }                                                                                      \
    }                                                                                        \
    for (V v : a) benchmark::DoNotOptimize(v);                                               \
    st.counters["GFlops"] = benchmark::Counter(kInner * kChains * LANES * 2 / 1e9,           \
                                               benchmark::Counter::kIsIterationInvariantRate); \
  }
QM_FMA_CEILING(avx2_ceiling, "avx2,fma", __m256d, _mm256_fmadd_pd, _mm256_set1_pd, 4, 12)
QM_FMA_CEILING(avx512_ceiling, "avx512f", __m512d, _mm512_fmadd_pd, _mm512_set1_pd, 8, 16)
#undef QM_FMA_CEILING

[[maybe_unused]] const bool registered = [] {
  benchmark::RegisterBenchmark("ceiling/sse2_mul_add/threads:1", sse2_ceiling);
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"))
    benchmark::RegisterBenchmark("ceiling/avx2_fma/threads:1", avx2_ceiling);
  if (__builtin_cpu_supports("avx512f"))
    benchmark::RegisterBenchmark("ceiling/avx512_fma/threads:1", avx512_ceiling);
  register_gemm<double>("cblas_dgemm", dgemmMT);
  register_gemm<float>("cblas_sgemm", sgemmMT);
  return true;
}();

}  // namespace
