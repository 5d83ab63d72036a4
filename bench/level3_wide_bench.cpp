// The kernel sets side by side: dgemm and sgemm at n = 1024 on one thread
// through the tile workers on each set this processor runs, and on the
// chosen set with MC/KC/NC varied, to choose them by measurement.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kernels/contract.h"
#include "level3/blocking.h"
#include "level3/gemm/gemm_mt.h"
#include "sets/names.h"

namespace {

template <class T>
void run(benchmark::State &st, const qm::kernels::KernelSet<T> *base, int mc, int kc, int nc) {
  const int n = 1024;
  qm::kernels::KernelSet<T> s = *base;
  if (mc) s.mc = mc, s.kc = kc, s.nc = nc;
  qm::kernels::select_set_for_testing<T>(&s);
  std::vector<T> a(static_cast<std::size_t>(n) * n, T(0.01)), b = a, c = a;
  for (auto _ : st) {
    qm::l3::gemm_mt<T>(111, 111, n, n, n, T(1), a.data(), n, b.data(), n, T(0.5), c.data(), n, 1);
    benchmark::ClobberMemory();
  }
  qm::kernels::select_set_for_testing<T>(nullptr);
  st.counters["GFlops"] =
      benchmark::Counter(2.0 * n * n * n / 1e9, benchmark::Counter::kIsIterationInvariantRate);
}

// The parts of one tile worker apart, on the chosen set: the block-panel
// kernels on panels already packed (MC x KC block, KC x NC panel, so the
// A block sits in L2 as in a GEMM), and the packers of each transpose
// case, in GB/s of the panel they write.
template <class T>
void kernels_only(benchmark::State &st) {
  const auto &s = qm::kernels::active_set<T>();
  const int mb = s.mc, kb = s.kc, nb = s.nc;
  std::vector<T> ap(s.a_panel_elems(mb, kb) + 64, T(0.01)), bp(s.b_panel_elems(kb, nb) + 64, T(0.01));
  std::vector<T> c(static_cast<std::size_t>(mb) * nb, T(0));
  auto up = [](T *p) { return reinterpret_cast<T *>((reinterpret_cast<std::uintptr_t>(p) + 63) & ~std::uintptr_t(63)); };
  for (auto _ : st) {
    qm::l3::block_times_panel<T>(s, s.unaligned_c, false, up(ap.data()), up(bp.data()), c.data(), mb, mb, nb,
                                 kb, T(1));
    benchmark::ClobberMemory();
  }
  st.counters["GFlops"] =
      benchmark::Counter(2.0 * mb * nb * kb / 1e9, benchmark::Counter::kIsIterationInvariantRate);
}

template <class T>
void packer(benchmark::State &st, bool b_side, bool tran) {
  const auto &s = qm::kernels::active_set<T>();
  const int n = 1024, rows = b_side ? s.kc : s.mc, cols = b_side ? s.nc : s.kc;
  std::vector<T> src(static_cast<std::size_t>(n) * n, T(0.5));
  std::vector<T> panel((b_side ? s.b_panel_elems(rows, cols) : s.a_panel_elems(rows, cols)) + 64);
  T *p = reinterpret_cast<T *>((reinterpret_cast<std::uintptr_t>(panel.data()) + 63) & ~std::uintptr_t(63));
  for (auto _ : st) {
    if (b_side) s.pack_b[tran][0](rows, cols, src.data(), n, p, T(2));
    else s.pack_a[tran][0](rows, cols, src.data(), n, p);
    benchmark::ClobberMemory();
  }
  st.counters["GB/s"] = benchmark::Counter(double(rows) * cols * sizeof(T) / 1e9,
                                           benchmark::Counter::kIsIterationInvariantRate);
}

template <class T>
void register_sizes(const char *name) {
  const auto &s = qm::kernels::active_set<T>();
  for (int mc : {s.mr * 4, s.mr * 8, s.mr * 12, s.mr * 16})
    for (int kc : {128, 256, 384, 512, 768})
      for (int nc : {1024, 2048, 4096}) {
        const std::string label = std::string("wide_blocks/") + s.isa + "/" + name + "/mc:" +
                                  std::to_string(mc) + "/kc:" + std::to_string(kc) + "/nc:" + std::to_string(nc);
        benchmark::RegisterBenchmark(label.c_str(), run<T>, &s, mc, kc, nc)->Unit(benchmark::kMillisecond);
      }
  for (const char *isa : qm::sets::built_names())
    if (const auto *set = qm::kernels::set_named<T>(isa))
      benchmark::RegisterBenchmark((std::string("wide_sets/") + isa + "/" + name + "/1024/threads:1").c_str(),
                                   run<T>, set, 0, 0, 0)
          ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark((std::string("wide_kernels/") + s.isa + "/" + name + "/threads:1").c_str(),
                               kernels_only<T>);
  for (int side = 0; side < 2; ++side)
    for (int tran = 0; tran < 2; ++tran)
      benchmark::RegisterBenchmark((std::string("wide_pack/") + s.isa + "/" + name + (side ? "/pack_b" : "/pack_a") +
                                    (tran ? "_T" : "_N") + "/threads:1").c_str(),
                                   packer<T>, side == 1, tran == 1);
}

[[maybe_unused]] const bool registered = [] {
  register_sizes<double>("dgemm");
  register_sizes<float>("sgemm");
  return true;
}();

}  // namespace
