// Complex triangular Level 3 beside the peer: ztrsm and ztrmm, square 1024
// (Side Left and Right) and 4096 (Side Left, one iteration), one thread
// and all. Ours runs through the internal drivers with an explicit thread
// count; the peer through its CBLAS routine with its own thread setting.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <quelmor/quelmor.h>

#include "kernels/complex_contract.h"
#include "level3/tri/ctri.h"
#include "peer.h"

namespace {

using Z = TVX_zcomplex_t;
using TriFn = void (*)(CBLAS_ORDER, CBLAS_SIDE, CBLAS_UPLO, CBLAS_TRANSPOSE, CBLAS_DIAG, int, int,
                       const void *, const void *, int, void *, int);
using SetThreadsFn = void (*)(int);

// Both timed functions here time an in-place triangular solve or multiply, restoring the
// right-hand side outside the timed region and turning a flop count into a rate. Everything is
// registered during static initialisation: register_op binds problems, thread counts and an
// optional peer pointer to run, while register_panels binds a grid of panel widths to run_panel.
// run compares two libraries on one matrix, whereas run_panel stays with the internal drivers and
// selects a modified kernel set until its loop ends.
struct Problem {
  CBLAS_SIDE side;
  int m, n;
};

// A lower triangle with a dominant diagonal, so the solves stay bounded.
std::vector<Z> triangle(int k) {
  std::vector<Z> a(static_cast<std::size_t>(k) * k, Z{0, 0});
  for (int j = 0; j < k; ++j) {
    a[j + static_cast<std::size_t>(j) * k] = Z{2.0, 0.5};
    // Dividing by k stops the off-diagonal sum of a column from growing with the order. For k =
    // 1024, i = 1, j = 0 the entry is 0.5 * (7 - 5) / 1024 = 1/1024 real and -0.25/1024 imaginary.
    for (int i = j + 1; i < k; ++i)
      a[i + static_cast<std::size_t>(j) * k] =
          Z{0.5 * ((i * 7 + j * 3) % 11 - 5) / k, 0.25 * ((i + j) % 5 - 2) / k};
  }
  return a;
}

void run(benchmark::State &st, bool solve, bool ours, TriFn peer, Problem p, int threads) {
  // A multiplies from the left with order m or from the right with order n, so k is both its order
  // and its leading dimension.
  const int k = p.side == CblasLeft ? p.m : p.n;
  const auto a = triangle(k);
  std::vector<Z> b0(static_cast<std::size_t>(p.m) * p.n);
  for (std::size_t i = 0; i < b0.size(); ++i) b0[i] = Z{double(i % 13) - 6, double(i % 5) - 2};
  auto b = b0;
  const Z alpha{1, 0};
  // The setting outlives this run, so each peer run sets its own count. If the symbol is not
  // found, the peer keeps the count it already has.
  if (!ours)
    if (auto set = qmbench::peer_fn<SetThreadsFn>("openblas_set_num_threads")) set(threads);
  for (auto _ : st) {
    st.PauseTiming();
    // The routines overwrite b, so without this copy each iteration would work on the previous
    // result, and with a diagonal near 2 the values would shrink or grow steadily.
    b = b0;
    st.ResumeTiming();
    if (ours && solve)
      qm::ctri::trsm_mt<Z>(p.side, CblasLower, CblasNoTrans, CblasNonUnit, p.m, p.n, &alpha,
                           a.data(), k, b.data(), p.m, threads);
    else if (ours)
      qm::ctri::trmm_mt<Z>(p.side, CblasLower, CblasNoTrans, CblasNonUnit, p.m, p.n, &alpha,
                           a.data(), k, b.data(), p.m, threads);
    else
      peer(CblasColMajor, p.side, CblasLower, CblasNoTrans, CblasNonUnit, p.m, p.n, &alpha,
           a.data(), k, b.data(), p.m);
    benchmark::ClobberMemory();
  }
  // k*k/2 complex multiply-adds per free position, 8 real flops each.
  const double flops = 4.0 * k * k * (p.side == CblasLeft ? p.n : p.m);
  // The library multiplies this by the iteration count and divides by the elapsed time. A 1024
  // square problem counts 4 * 1024^3, about 4.29 GFlop per iteration.
  st.counters["GFlops"] = benchmark::Counter(flops / 1e9, benchmark::Counter::kIsIterationInvariantRate);
}

void register_op(const char *name, bool solve) {
  const auto peer = qmbench::peer_fn<TriFn>(name);
  const Problem problems[] = {{CblasLeft, 1024, 1024}, {CblasRight, 1024, 1024},
                              {CblasLeft, 4096, 4096}};
  for (const Problem &p : problems)
    for (int t : {1, MORVA_NTHREADS()}) {
      const std::string tail = std::string("/") + name + "/" +
                               (p.side == CblasLeft ? "Left/" : "Right/") + std::to_string(p.m) +
                               "x" + std::to_string(p.n) + "/threads:" + std::to_string(t);
      auto reg = [&](const std::string &who, bool ours) {
        // The arguments are stored by value with the benchmark, which runs long after this
        // function's locals are gone.
        auto *b = benchmark::RegisterBenchmark((who + tail).c_str(), run, solve, ours, peer, p, t);
        // Wall time is needed because the default CPU time covers the calling thread alone and
        // would overstate the rate of a threaded run.
        b->Unit(benchmark::kMillisecond)->UseRealTime();
        // A 4096 problem is 64 times the work of a 1024 one.
        if (p.m >= 4096) b->Iterations(1);
      };
      reg("quelmor", true);
      // A failed lookup leaves the peer out, since run calls the pointer without a check.
      if (peer) reg("peer", false);
    }
}

// Ours on the chosen set with the triangular panel varied (one thread,
// 1024), to choose each set's trsm_panel and trmm_panel by measurement (a
// wide set's TRMM at 1024 walks half the trmm_panel: ctri::trmm_depth).
template <class T>
void run_panel(benchmark::State &st, bool solve, Problem p, int panel) {
  qm::kernels::ComplexKernelSet<T> s = qm::kernels::active_complex_set<T>();
  s.trsm_panel = s.trmm_panel = panel;
  // The selection takes the address of a local, so it has to be undone before this function
  // returns.
  qm::kernels::select_complex_set_for_testing<T>(&s);
  const int k = p.side == CblasLeft ? p.m : p.n;
  std::vector<T> a(static_cast<std::size_t>(k) * k, T{0, 0});
  for (int j = 0; j < k; ++j) {
    a[j + static_cast<std::size_t>(j) * k] = T{2, 0.5};
    // A column's off-diagonal entries sum to less than 0.56 in modulus, against about 2.06 on the
    // diagonal.
    for (int i = j + 1; i < k; ++i) a[i + static_cast<std::size_t>(j) * k] = T{0.5f / k, -0.25f / k};
  }
  std::vector<T> b0(static_cast<std::size_t>(p.m) * p.n);
  // The casts are to float because brace initialisation rejects narrowing a double variable into a
  // float part, while float widens to double freely.
  for (std::size_t i = 0; i < b0.size(); ++i) b0[i] = T{float(i % 13) - 6, float(i % 5) - 2};
  auto b = b0;
  const T alpha{1, 0};
  for (auto _ : st) {
    st.PauseTiming();
    b = b0;
    st.ResumeTiming();
    if (solve)
      qm::ctri::trsm_mt<T>(p.side, CblasLower, CblasNoTrans, CblasNonUnit, p.m, p.n, &alpha,
                           a.data(), k, b.data(), p.m, 1);
    else
      qm::ctri::trmm_mt<T>(p.side, CblasLower, CblasNoTrans, CblasNonUnit, p.m, p.n, &alpha,
                           a.data(), k, b.data(), p.m, 1);
    benchmark::ClobberMemory();
  }
  qm::kernels::select_complex_set_for_testing<T>(nullptr);
  const double flops = 4.0 * k * k * (p.side == CblasLeft ? p.n : p.m);
  st.counters["GFlops"] = benchmark::Counter(flops / 1e9, benchmark::Counter::kIsIterationInvariantRate);
}

template <class T>
void register_panels(const char *prec) {
  for (bool solve : {true, false})
    for (CBLAS_SIDE side : {CblasLeft, CblasRight})
      for (int panel : {48, 64, 96, 128, 192, 256})
        benchmark::RegisterBenchmark((std::string("ctri_panels/") + prec + (solve ? "trsm/" : "trmm/") +
                                      (side == CblasLeft ? "Left" : "Right") +
                                      "/1024/panel:" + std::to_string(panel)).c_str(),
                                     run_panel<T>, solve, Problem{side, 1024, 1024}, panel)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
}

[[maybe_unused]] const bool registered = [] {
  register_op("cblas_ztrsm", true);
  register_op("cblas_ztrmm", false);
  register_panels<qm::zcomplex>("z");
  register_panels<qm::ccomplex>("c");
  return true;
}();

}  // namespace
