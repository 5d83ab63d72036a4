// Complex Level 1 beside the peer, both precisions, unit strides, at
// n = 1e3 (in cache), 1e5 and 1e7 (memory bound). Bytes counted are those a
// routine must move (reads plus writes of whole vectors).
#include <benchmark/benchmark.h>

#include <quelmor/quelmor.h>

#include <cstdlib>
#include <random>
#include <string>

#include "operand.h"
#include "peer.h"

namespace {

template <class C> using R = decltype(C{}.real);

// The seed is also the operand's role: a pair's two cases share memory.
template <class C> qmbench::ReusedOperand<C> data(int n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> d(-1, 1);
  qmbench::ReusedOperand<C> v(static_cast<std::size_t>(n), seed);
  for (int i = 0; i < n; ++i)
    v.data()[i] = {static_cast<R<C>>(d(gen)), static_cast<R<C>>(d(gen))};
  return v;
}

template <class C> using Axpy = void (*)(int, const void *, const void *, int, void *, int);
template <class C> using Axpby = void (*)(int, const void *, const void *, int, const void *, void *, int);
template <class C> using Two = void (*)(int, void *, int, void *, int);
template <class C> using Copy = void (*)(int, const void *, int, void *, int);
template <class C> using Scal = void (*)(int, const void *, void *, int);
template <class C> using RScal = void (*)(int, R<C>, void *, int);
template <class C> using Rot = void (*)(int, void *, int, void *, int, R<C>, R<C>);
template <class C> using Dot = void (*)(int, const void *, int, const void *, int, void *);

void bytes(benchmark::State &st, int n, int vectors, std::size_t elem) {
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations()) * n * vectors * static_cast<int64_t>(elem));
}

// Scalars chosen so that repeated calls keep the data bounded and normal.
template <class C> void axpy(benchmark::State &st, Axpy<C> fn, int n) {
  const auto x = data<C>(n, 1);
  auto y = data<C>(n, 2);
  const C alpha{R<C>(1e-9), R<C>(-1e-9)};
  for (auto _ : st) {
    fn(n, &alpha, x.data(), 1, y.data(), 1);
    benchmark::ClobberMemory();
  }
  bytes(st, n, 3, sizeof(C));
}
template <class C> void axpby(benchmark::State &st, Axpby<C> fn, int n) {
  const auto x = data<C>(n, 1);
  auto y = data<C>(n, 2);
  const C alpha{R<C>(1e-3), R<C>(-1e-3)}, beta{R<C>(0.6), R<C>(0.8)};
  for (auto _ : st) {
    fn(n, &alpha, x.data(), 1, &beta, y.data(), 1);
    benchmark::ClobberMemory();
  }
  bytes(st, n, 3, sizeof(C));
}
// One-vector routines with a complex scalar; Vectors counts the moves.
template <class C, int Vectors> void one(benchmark::State &st, Scal<C> fn, int n, C alpha) {
  auto x = data<C>(n, 3);
  for (auto _ : st) {
    fn(n, &alpha, x.data(), 1);
    benchmark::ClobberMemory();
  }
  bytes(st, n, Vectors, sizeof(C));
}
template <class C> void scal(benchmark::State &st, Scal<C> fn, int n) { one<C, 2>(st, fn, n, {R<C>(0.6), R<C>(0.8)}); }
template <class C> void set(benchmark::State &st, Scal<C> fn, int n) { one<C, 1>(st, fn, n, {R<C>(0.5), R<C>(-0.5)}); }
template <class C> void rscal(benchmark::State &st, RScal<C> fn, int n) {
  auto x = data<C>(n, 3);
  for (auto _ : st) {
    fn(n, R<C>(-1), x.data(), 1);
    benchmark::ClobberMemory();
  }
  bytes(st, n, 2, sizeof(C));
}
// Two-vector routines without a complex scalar: fn(n, X, IncX, Y, 1, extra...).
template <class C, int IncX, int Vectors, class Fn, class... A>
void pair(benchmark::State &st, Fn fn, int n, A... extra) {
  auto x = data<C>(n, 1), y = data<C>(n, 2);
  for (auto _ : st) {
    fn(n, x.data(), IncX, y.data(), 1, extra...);
    benchmark::ClobberMemory();
  }
  bytes(st, n, Vectors, sizeof(C));
}
template <class C> void copy(benchmark::State &st, Copy<C> fn, int n) { pair<C, 1, 2>(st, fn, n); }
// Opposite directions: the reversed copy loop.
template <class C> void copy_rev(benchmark::State &st, Copy<C> fn, int n) { pair<C, -1, 2>(st, fn, n); }
template <class C> void swap(benchmark::State &st, Two<C> fn, int n) { pair<C, 1, 4>(st, fn, n); }
template <class C> void rot(benchmark::State &st, Rot<C> fn, int n) {
  pair<C, 1, 4>(st, fn, n, R<C>(0.6), R<C>(0.8));
}
// Skip elements before each operand: 1 puts double complex vectors 16
// bytes past the boundary, as the heap often does.
template <class C, int Skip = 0> void dot(benchmark::State &st, Dot<C> fn, int n) {
  const auto x = data<C>(n + Skip, 3), y = data<C>(n + Skip, 4);
  C r;
  for (auto _ : st) {
    fn(n, x.data() + Skip, 1, y.data() + Skip, 1, &r);
    benchmark::DoNotOptimize(r);
  }
  bytes(st, n, 2, sizeof(C));
}

// Registered at load time, before main reads --peer: the peer routine
// (cblas_ + peer, none when empty) is looked up when its case runs, and the
// case is skipped when it is absent.
// The two cases of one length run one after the other, on the same memory.
template <class Fn, class Body>
void add(const std::string &name, Fn ours, const std::string &peer, Body body) {
  for (int n : {1000, 100000, 10000000})
    for (bool is_peer : {false, true})
      benchmark::RegisterBenchmark(((is_peer ? "peer/" : "quelmor/") + name).c_str(),
                                   [=](benchmark::State &st) {
                                     Fn fn = ours;
                                     // One peer thread, like this library's Level 1.
                                     if (is_peer) qmbench::peer_threads(1);
                                     if (is_peer)
                                       fn = peer.empty() ? nullptr
                                                         : qmbench::peer_fn<Fn>(("cblas_" + peer).c_str());
                                     if (!fn) return st.SkipWithError("the peer lacks this routine");
                                     body(st, fn, static_cast<int>(st.range(0)));
                                   })
          ->Arg(n);
}

// p is the precision letter, rp the prefix of the routines with a real scalar.
template <class C, class Tab> void add_precision() {
  const std::string p = Tab::p, rp = Tab::rp;
  add<Axpy<C>>(p + "axpy", Tab::axpy, p + "axpy", axpy<C>);
  add<Axpby<C>>(p + "axpby", Tab::axpby, p + "axpby", axpby<C>);
  add<Scal<C>>(p + "scal", Tab::scal, p + "scal", scal<C>);
  add<RScal<C>>(rp + "scal", Tab::rscal, rp + "scal", rscal<C>);
  add<Scal<C>>(p + "set", Tab::set, "", set<C>);
  add<Copy<C>>(p + "copy", Tab::copy, p + "copy", copy<C>);
  add<Copy<C>>(p + "copy_reversed", Tab::copy, p + "copy", copy_rev<C>);
  add<Two<C>>(p + "swap", Tab::swap, p + "swap", swap<C>);
  add<Rot<C>>(rp + "rot", Tab::rot, rp + "rot", rot<C>);
  add<Dot<C>>(p + "dotu_sub", Tab::dotu, p + "dotu_sub", dot<C>);
  add<Dot<C>>(p + "dotc_sub", Tab::dotc, p + "dotc_sub", dot<C>);
  add<Dot<C>>(p + "dotu_sub_skip1", Tab::dotu, p + "dotu_sub", dot<C, 1>);
  add<Dot<C>>(p + "dotc_sub_skip1", Tab::dotc, p + "dotc_sub", dot<C, 1>);
}

// This library's routine of each precision.
template <class C, class S, class D> constexpr auto by_precision(S s, D d) {
  if constexpr (sizeof(C) == sizeof(TVX_ccomplex_t)) return s;
  else return d;
}
template <class C> struct Tab {
  static constexpr const char *p = by_precision<C>("c", "z"), *rp = by_precision<C>("cs", "zd");
  static constexpr auto axpy = by_precision<C>(&cblas_caxpy, &cblas_zaxpy);
  static constexpr auto axpby = by_precision<C>(&ctarvex_caxpby, &ctarvex_zaxpby);
  static constexpr auto scal = by_precision<C>(&cblas_cscal, &cblas_zscal);
  static constexpr auto rscal = by_precision<C>(&cblas_csscal, &cblas_zdscal);
  static constexpr auto set = by_precision<C>(&ctarvex_cset, &ctarvex_zset);
  static constexpr auto copy = by_precision<C>(&cblas_ccopy, &cblas_zcopy);
  static constexpr auto swap = by_precision<C>(&cblas_cswap, &cblas_zswap);
  static constexpr auto rot = by_precision<C>(&cblas_csrot, &cblas_zdrot);
  static constexpr auto dotu = by_precision<C>(&cblas_cdotu_sub, &cblas_zdotu_sub);
  static constexpr auto dotc = by_precision<C>(&cblas_cdotc_sub, &cblas_zdotc_sub);
};

[[maybe_unused]] const bool registered = [] {
  add_precision<TVX_ccomplex_t, Tab<TVX_ccomplex_t>>();
  add_precision<TVX_zcomplex_t, Tab<TVX_zcomplex_t>>();
  return true;
}();

}  // namespace
