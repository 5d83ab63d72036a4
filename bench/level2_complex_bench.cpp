// Complex GEMV, HEMV, HPMV and GER beside the peer: zgemv N and C, cgemv N,
// zhemv L and U, chemv L, zhpmv L and U, zgerc, zgeru and cgerc,
// column-major, 1000^2 and 4000^2. HEMV, HPMV and GER share large products
// out over the threads (GEMV stays on the calling thread); the peer's
// thread count follows OPENBLAS_NUM_THREADS and ours
// QUELMOR_MAXIMUM_THREADS, so run once with both set to 1 and once without
// for the two figures.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <quelmor/quelmor.h>

#include "peer.h"

namespace {

using GemvFn = void (*)(CBLAS_ORDER, CBLAS_TRANSPOSE, int, int, const void *, const void *, int,
                        const void *, int, const void *, void *, int);
using HemvFn = void (*)(CBLAS_ORDER, CBLAS_UPLO, int, const void *, const void *, int, const void *,
                        int, const void *, void *, int);
using HpmvFn = void (*)(CBLAS_ORDER, CBLAS_UPLO, int, const void *, const void *, const void *, int,
                        const void *, void *, int);
using GercFn = void (*)(CBLAS_ORDER, int, int, const void *, const void *, int, const void *, int,
                        void *, int);

// Real parts repeat every 17 elements and imaginary parts every 13, so a pair recurs only after
// 221. With scale 0.1, element 0 is (-0.8, -0.6). The casts to the member type are needed because
// braces reject narrowing a computed double to float.
template <class C>
std::vector<C> data(std::size_t n, double scale) {
  std::vector<C> v(n);
  for (std::size_t i = 0; i < n; ++i)
    v[i] = C{static_cast<decltype(C::real)>(scale * (static_cast<int>(i % 17) - 8)),
             static_cast<decltype(C::real)>(scale * (static_cast<int>(i % 13) - 6))};
  return v;
}

template <class C> void bytes(benchmark::State &st, double n, double passes) {
  // Here passes is the share of a full n x n matrix that one call moves: 1 for GEMV, 0.5 when a
  // single triangle is read, 2 when A is read and written back. With 16-byte elements and n = 1000
  // that is 16, 8 and 32 MB per call. The product is formed in double and cast once at the end, so
  // the half is not truncated.
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * n * n * sizeof(C) * passes));
  st.counters["GFlops"] = benchmark::Counter(8.0 * n * n / passes, benchmark::Counter::kIsIterationInvariantRate);
}

// The routines take matrices, vectors and scalars as void pointers, so the compiler cannot tell
// whether C matches fn. The registration below has to pair each routine with the right element
// type; a wrong pair would compile and misread the buffers.
template <class C> void run_gemv(benchmark::State &st, GemvFn fn, CBLAS_TRANSPOSE trans, int n) {
  qmbench::all_thread_case();
  const auto a = data<C>(static_cast<std::size_t>(n) * n, 0.01);
  const auto x = data<C>(n, 0.1);
  auto y = data<C>(n, 0.1);
  // Float literals let the same braces initialise float and double members without narrowing. Both
  // scalars are passed by address, as CBLAS does for complex types.
  const C alpha{1.0001f, 0.0f}, beta{0.5f, 0.0f};
  for (auto _ : st) {
    fn(CblasColMajor, trans, n, n, &alpha, a.data(), n, x.data(), 1, &beta, y.data(), 1);
    benchmark::ClobberMemory();
  }
  bytes<C>(st, n, 1);
}

template <class C> void run_hemv(benchmark::State &st, HemvFn fn, CBLAS_UPLO uplo, int n) {
  qmbench::all_thread_case();
  // The array is a full square, though only the triangle named by uplo is referenced. The filler
  // also puts imaginary parts on the diagonal; HEMV takes the diagonal as real, so they do not
  // affect the result.
  const auto a = data<C>(static_cast<std::size_t>(n) * n, 0.01);
  const auto x = data<C>(n, 0.1);
  auto y = data<C>(n, 0.1);
  const C alpha{1.0001f, 0.0f}, beta{0.5f, 0.0f};
  for (auto _ : st) {
    fn(CblasColMajor, uplo, n, &alpha, a.data(), n, x.data(), 1, &beta, y.data(), 1);
    benchmark::ClobberMemory();
  }
  bytes<C>(st, n, 0.5);  // one triangle read
}

// The packed triangle: n(n+1)/2 stored elements.
template <class C> void run_hpmv(benchmark::State &st, HpmvFn fn, CBLAS_UPLO uplo, int n) {
  qmbench::all_thread_case();
  // For n = 1000 this is 500,500 elements. Multiplying before halving keeps the count exact, since
  // one of n and n + 1 is even. Packed storage has no leading dimension, hence the shorter call
  // below.
  const auto a = data<C>(static_cast<std::size_t>(n) * (n + 1) / 2, 0.01);
  const auto x = data<C>(n, 0.1);
  auto y = data<C>(n, 0.1);
  const C alpha{1.0001f, 0.0f}, beta{0.5f, 0.0f};
  for (auto _ : st) {
    fn(CblasColMajor, uplo, n, &alpha, a.data(), x.data(), 1, &beta, y.data(), 1);
    benchmark::ClobberMemory();
  }
  bytes<C>(st, n, 0.5);
}

template <class C> void run_gerc(benchmark::State &st, GercFn fn, int n) {
  qmbench::all_thread_case();
  auto a = data<C>(static_cast<std::size_t>(n) * n, 0.01);
  const auto x = data<C>(n, 0.1);
  const auto y = data<C>(n, 0.1);
  C alpha{1e-9f, 0.0f};
  for (auto _ : st) {
    fn(CblasColMajor, n, n, &alpha, x.data(), 1, y.data(), 1, a.data(), n);
    // Only the real part needs flipping because the imaginary part is zero.
    alpha.real = -alpha.real;  // keeps A from drifting
    benchmark::ClobberMemory();
  }
  bytes<C>(st, n, 2);  // A read and written
}

// Registers our routine, then the peer's if the lookup finds one. Fn is deduced from ours and
// reused for the lookup, so both pointers have the type that reg expects. The name strings are
// temporaries that live just until reg returns, which is enough because the library keeps its own
// copy.
template <class Fn, class Reg>
void both(const std::string &tail, const char *peer_name, Fn ours, Reg reg) {
  reg(("quelmor" + tail).c_str(), ours);
  if (const auto peer = qmbench::peer_fn<Fn>(peer_name)) reg(("peer" + tail).c_str(), peer);
}

[[maybe_unused]] const bool registered = [] {
  for (int n : {1000, 4000}) {
    const std::string s = "/" + std::to_string(n);
    // Works in two steps: the outer call fixes the operation and the element type, and the lambda
    // it returns registers one function under one name. The tag's value is ignored; only its type
    // is used. The returned lambda captures by value because it outlives the outer call's
    // parameters.
    auto gemv = [n](CBLAS_TRANSPOSE t, auto tag) {
      using C = decltype(tag);
      return [n, t](const char *name, GemvFn f) {
        benchmark::RegisterBenchmark(name, run_gemv<C>, f, t, n)->Unit(benchmark::kMicrosecond)->UseRealTime();
      };
    };
    // The explicit GemvFn conversion makes both deduce the alias as Fn.
    both("/cblas_zgemv/N" + s, "cblas_zgemv", GemvFn(&cblas_zgemv), gemv(CblasNoTrans, TVX_zcomplex_t{}));
    both("/cblas_zgemv/C" + s, "cblas_zgemv", GemvFn(&cblas_zgemv), gemv(CblasConjTrans, TVX_zcomplex_t{}));
    both("/cblas_cgemv/N" + s, "cblas_cgemv", GemvFn(&cblas_cgemv), gemv(CblasNoTrans, TVX_ccomplex_t{}));
    auto hemv = [n](CBLAS_UPLO u, auto tag) {
      using C = decltype(tag);
      return [n, u](const char *name, HemvFn f) {
        benchmark::RegisterBenchmark(name, run_hemv<C>, f, u, n)->Unit(benchmark::kMicrosecond)->UseRealTime();
      };
    };
    both("/cblas_zhemv/L" + s, "cblas_zhemv", HemvFn(&cblas_zhemv), hemv(CblasLower, TVX_zcomplex_t{}));
    both("/cblas_zhemv/U" + s, "cblas_zhemv", HemvFn(&cblas_zhemv), hemv(CblasUpper, TVX_zcomplex_t{}));
    both("/cblas_chemv/L" + s, "cblas_chemv", HemvFn(&cblas_chemv), hemv(CblasLower, TVX_ccomplex_t{}));
    auto hpmv = [n](CBLAS_UPLO u) {
      return [n, u](const char *name, HpmvFn f) {
        benchmark::RegisterBenchmark(name, run_hpmv<TVX_zcomplex_t>, f, u, n)->Unit(benchmark::kMicrosecond)->UseRealTime();
      };
    };
    both("/cblas_zhpmv/L" + s, "cblas_zhpmv", HpmvFn(&cblas_zhpmv), hpmv(CblasLower));
    both("/cblas_zhpmv/U" + s, "cblas_zhpmv", HpmvFn(&cblas_zhpmv), hpmv(CblasUpper));
    auto ger = [n](auto tag) {
      using C = decltype(tag);
      return [n](const char *name, GercFn f) {
        benchmark::RegisterBenchmark(name, run_gerc<C>, f, n)->Unit(benchmark::kMicrosecond)->UseRealTime();
      };
    };
    both("/cblas_zgerc" + s, "cblas_zgerc", GercFn(&cblas_zgerc), ger(TVX_zcomplex_t{}));
    // GERU has the same signature as GERC, so it shares the pointer type and the runner.
    both("/cblas_zgeru" + s, "cblas_zgeru", GercFn(&cblas_zgeru), ger(TVX_zcomplex_t{}));
    both("/cblas_cgerc" + s, "cblas_cgerc", GercFn(&cblas_cgerc), ger(TVX_ccomplex_t{}));
  }
  return true;
}();

}  // namespace
