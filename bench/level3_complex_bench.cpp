// Complex Level 3 beside the peer: zgemm and cgemm at 256, 1024 and 4096,
// zhemm at 1024, on one thread and on all threads; plus the SSE multiply
// and add rates, the ceilings of the baseline complex kernels (a complex
// multiply-add is four multiplies and four adds, 8 flops, in both).
// Ours runs through the internal drivers with an explicit thread count,
// the peer through cblas_? after openblas_set_num_threads when it has one.
#include <benchmark/benchmark.h>
#include <pmmintrin.h>

#include <string>
#include <type_traits>
#include <vector>

#include <quelmor/quelmor.h>

#include "level3/complex/cgemm_mt.h"
#include "level3/complex/csymm_mt.h"
#include "peer.h"

namespace {

using PeerGemm = void (*)(CBLAS_ORDER, CBLAS_TRANSPOSE, CBLAS_TRANSPOSE, int, int, int,
                          const void *, const void *, int, const void *, int, const void *, void *,
                          int);
using PeerHemm = void (*)(CBLAS_ORDER, CBLAS_SIDE, CBLAS_UPLO, int, int, const void *,
                          const void *, int, const void *, int, const void *, void *, int);

// The real and imaginary ramps have periods 17 and 13, giving values within 0.08 and 0.06 of zero.
// The member type is taken from T so that the casts satisfy the braces for both float and double
// elements.
template <class T>
std::vector<T> data(std::size_t n) {
  std::vector<T> v(n);
  for (std::size_t i = 0; i < n; ++i)
    v[i] = {static_cast<decltype(T{}.real)>(0.01 * (static_cast<int>(i % 17) - 8)),
            static_cast<decltype(T{}.real)>(0.01 * (static_cast<int>(i % 13) - 6))};
  return v;
}

using qmbench::peer_threads;

// Square n x n operands, alpha (1, 0.5), beta (0.5, 0); call(a, b, c,
// alpha, beta) runs one product; 8 n^3 flops each.
template <class T, class Call>
void square(benchmark::State &st, int n, int threads, bool peer, Call call) {
  // All three matrices start with the same contents but are separate copies, so writing c leaves
  // the inputs alone.
  const auto a = data<T>(static_cast<std::size_t>(n) * n), b = a;
  auto c = a;
  // Beta 0.5 halves the old c on every pass, so c settles near twice alpha A B and stays bounded
  // however long the case runs.
  const T alpha{1, 0.5}, beta{0.5, 0};
  // Only the peer needs its count set beforehand; our drivers get theirs as an argument in each
  // call. This happens ahead of the loop, so it is not timed.
  if (peer) peer_threads(threads);
  for (auto _ : st) {
    call(a.data(), b.data(), c.data(), &alpha, &beta);
    benchmark::ClobberMemory();
  }
  // Here the count is divided by 1e9, so the counter is in units of 1e9 flops: about 8.59 per call
  // at n = 1024 and 550 at n = 4096.
  st.counters["GFlops"] = benchmark::Counter(8.0 * n * n * n / 1e9,
                                             benchmark::Counter::kIsIterationInvariantRate);
}

// The peer pointer also selects the side: null runs our driver, anything else runs the peer. It
// converts to the bool that square uses to decide on the thread setting, so the two choices cannot
// disagree.
template <class T>
void gemm(benchmark::State &st, PeerGemm peer, int n, int threads) {
  square<T>(st, n, threads, peer, [&](const T *a, const T *b, T *c, const T *al, const T *be) {
    if (peer) peer(CblasColMajor, CblasNoTrans, CblasNoTrans, n, n, n, al, a, n, b, n, be, c, n);
    else qm::l3c::gemm_mt<T>(CblasNoTrans, CblasNoTrans, n, n, n, al, a, n, b, n, be, c, n, threads);
  });
}

// With A on the left and everything n x n, this does the same 8 n^3 flops as a GEMM, so it can
// share the count in square. Only the upper triangle of A is referenced.
void zhemm(benchmark::State &st, PeerHemm peer, int n, int threads) {
  using T = TVX_zcomplex_t;
  square<T>(st, n, threads, peer, [&](const T *a, const T *b, T *c, const T *al, const T *be) {
    if (peer) peer(CblasColMajor, CblasLeft, CblasUpper, n, n, al, a, n, b, n, be, c, n);
    else qm::l3c::symm_mt<T, true>(CblasLeft, CblasUpper, n, n, al, a, n, b, n, be, c, n, threads);
  });
}

// Eight independent multiply-add chains of one SSE width: the rate the
// one-column kernels (four multiplies and four adds per step) can reach.
template <class V, V (*Set1)(std::remove_cvref_t<decltype(V{}[0])>), V (*Add)(V, V), V (*Mul)(V, V)>
void ceiling(benchmark::State &st) {
  V a0 = Set1(0), a1 = a0, a2 = a0, a3 = a0, a4 = a0, a5 = a0, a6 = a0, a7 = a0;
  const V x = Set1(1.0000001), y = Set1(0.9999999);
  constexpr int kInner = 1 << 12;
  for (auto _ : st) {
    for (int r = 0; r < kInner; ++r) {
      __asm__("" : "+x"(a0), "+x"(a1), "+x"(a2), "+x"(a3));
      a0 = Add(a0, Mul(x, y)), a1 = Add(a1, Mul(x, y)), a2 = Add(a2, Mul(x, y));
      a3 = Add(a3, Mul(x, y)), a4 = Add(a4, Mul(x, a0)), a5 = Add(a5, Mul(x, a1));
      a6 = Add(a6, Mul(x, a2)), a7 = Add(a7, Mul(x, a3));
    }
  }
  // Using the totals after the loop keeps the compiler from dropping the additions that build them
  // as dead code.
  for (V v : {a0, a1, a2, a3, a4, a5, a6, a7}) benchmark::DoNotOptimize(v);
  // Vector size over element size: 2 lanes for __m128d and 4 for __m128.
  constexpr int lanes = sizeof(V) / sizeof(V{}[0]);
  st.counters["GFlops"] = benchmark::Counter(kInner * 8.0 * 2 * lanes / 1e9,
                                             benchmark::Counter::kIsIterationInvariantRate);
}

// The ceiling template takes its operations as function-pointer template arguments. These wrappers
// give it ordinary functions, with a double or float parameter to match the element type it
// derives from V.
__m128d set1d(double v) { return _mm_set1_pd(v); }
__m128d addd(__m128d a, __m128d b) { return _mm_add_pd(a, b); }
__m128d muld(__m128d a, __m128d b) { return _mm_mul_pd(a, b); }
__m128 set1f(float v) { return _mm_set1_ps(v); }
__m128 addf(__m128 a, __m128 b) { return _mm_add_ps(a, b); }
__m128 mulf(__m128 a, __m128 b) { return _mm_mul_ps(a, b); }

[[maybe_unused]] const bool registered = [] {
  benchmark::RegisterBenchmark("ceiling/sse_complex_double/threads:1",
                               ceiling<__m128d, set1d, addd, muld>)->UseRealTime();
  benchmark::RegisterBenchmark("ceiling/sse_complex_float/threads:1",
                               ceiling<__m128, set1f, addf, mulf>)->UseRealTime();
  // Read once at registration, so the count in a case's name is the one passed to its runner.
  const int all = MORVA_NTHREADS();
  for (int threads : {1, all}) {
    const std::string t = "/threads:" + std::to_string(threads);
    for (int n : {256, 1024, 4096}) {
      if (threads == 1 && n == 4096) continue;  // minutes per run; 1024 shows the rate
      const std::string s = "/" + std::to_string(n) + t;
      // One lookup per routine; a null result skips the peer's registration and leaves ours.
      auto zp = qmbench::peer_fn<PeerGemm>("cblas_zgemm");
      auto cp = qmbench::peer_fn<PeerGemm>("cblas_cgemm");
      // The lambda fixes the element type and gives the pointer parameter a concrete type, so the
      // bare nullptr registered for our side converts to a null PeerGemm when the case runs. It
      // captures nothing; its n is the registered argument, not the loop variable.
      auto zgemm = [](benchmark::State &st, PeerGemm p, int n, int th) { gemm<TVX_zcomplex_t>(st, p, n, th); };
      auto cgemm = [](benchmark::State &st, PeerGemm p, int n, int th) { gemm<TVX_ccomplex_t>(st, p, n, th); };
      benchmark::RegisterBenchmark(("quelmor/cblas_zgemm" + s).c_str(), zgemm, nullptr, n, threads)
          ->Unit(benchmark::kMillisecond)->UseRealTime();
      if (zp)
        benchmark::RegisterBenchmark(("peer/cblas_zgemm" + s).c_str(), zgemm, zp, n, threads)
            ->Unit(benchmark::kMillisecond)->UseRealTime();
      benchmark::RegisterBenchmark(("quelmor/cblas_cgemm" + s).c_str(), cgemm, nullptr, n, threads)
          ->Unit(benchmark::kMillisecond)->UseRealTime();
      if (cp)
        benchmark::RegisterBenchmark(("peer/cblas_cgemm" + s).c_str(), cgemm, cp, n, threads)
            ->Unit(benchmark::kMillisecond)->UseRealTime();
    }
    auto hp = qmbench::peer_fn<PeerHemm>("cblas_zhemm");
    // Not a template, so zhemm is registered directly, again with nullptr to select our driver.
    benchmark::RegisterBenchmark(("quelmor/cblas_zhemm/1024" + t).c_str(), zhemm, nullptr, 1024,
                                 threads)->Unit(benchmark::kMillisecond)->UseRealTime();
    if (hp)
      benchmark::RegisterBenchmark(("peer/cblas_zhemm/1024" + t).c_str(), zhemm, hp, 1024, threads)
          ->Unit(benchmark::kMillisecond)->UseRealTime();
  }
  return true;
}();

}  // namespace
