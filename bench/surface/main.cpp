// Every CBLAS routine, in each precision and form, timed for this library
// and for a peer BLAS side by side: a quick map of where either is slower.
//   quelmor_surface [--peer=PATH|none] [--levels=123] [--n3=600] [--n2=2000]
//                   [--n1=100000] [--band=16] [Google Benchmark flags]
// Cases are "quelmor/l3/dgemm/NT/600" and "peer/l3/dgemm/NT/600", one after
// the other; the counter best_ms is the fastest single call, the output
// reset before each.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <quelmor/quelmor.h>

#include "peer.h"
#include "surface/cases.h"
#include "surface/workload.h"

namespace {

using qmsurface::Case;
using qmsurface::Sizes;

// Our routines are looked up by name as the peer's are, in the library
// that holds the one this program links against.
void *our_handle() {
  static void *h = [] {
    Dl_info info{};
    void *known = reinterpret_cast<void *>(&cblas_dgemm);
    return dladdr(known, &info) && info.dli_fname ? dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD)
                                                  : nullptr;
  }();
  return h;
}

// With more than one core to run on, the peer's workers keep spinning for
// a while after its calls; a case waits for them to go idle.
bool settle_between_cases() {
  cpu_set_t set;
  return sched_getaffinity(0, sizeof set, &set) != 0 || CPU_COUNT(&set) > 1;
}

void run(benchmark::State &st, const Case &c, void *fn, Sizes sizes) {
  static const bool settle = settle_between_cases();
  if (settle) std::this_thread::sleep_for(std::chrono::milliseconds(200));
  qmsurface::Workload work(c, sizes);
  double best = 1e30;
  for (auto _ : st) {
    work.reset();
    const auto t0 = std::chrono::steady_clock::now();
    work.call(fn);
    const std::chrono::duration<double> t = std::chrono::steady_clock::now() - t0;
    st.SetIterationTime(t.count());
    best = std::min(best, t.count());
  }
  st.counters["best_ms"] = best * 1e3;
}

std::string name(const char *who, const Case &c, const Sizes &s) {
  std::string out = std::string(who) + "/l" + std::to_string(c.level) + "/" + c.name + "/";
  if (!c.form.empty()) out += (c.level == 1 ? "inc:" : "") + c.form + "/";
  out += std::to_string(c.level == 3 ? s.n3 : c.level == 2 ? s.n2 : s.n1);
  if (qmsurface::banded(c.op)) out += "/band:" + std::to_string(s.band);
  return out;
}

// "--key=value" flags of this program; the rest go to Google Benchmark.
bool take(const char *arg, const char *key, std::string &value) {
  const std::size_t n = std::strlen(key);
  if (std::strncmp(arg, key, n) != 0 || arg[n] != '=') return false;
  value = arg + n + 1;
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  Sizes sizes;
  std::string levels = "123", v;
  std::vector<char *> rest;
  for (int i = 0; i < argc; ++i) {
    if (take(argv[i], "--peer", v)) qmbench::set_peer_path(v);
    else if (take(argv[i], "--levels", v)) levels = v;
    else if (take(argv[i], "--n3", v)) sizes.n3 = std::stoi(v);
    else if (take(argv[i], "--n2", v)) sizes.n2 = std::stoi(v);
    else if (take(argv[i], "--n1", v)) sizes.n1 = std::stoi(v);
    else if (take(argv[i], "--band", v)) sizes.band = std::stoi(v);
    else rest.push_back(argv[i]);
  }
  if (!our_handle()) {
    std::fprintf(stderr, "cannot find the library's own handle\n");
    return 1;
  }
  static std::vector<Case> cases = qmsurface::surface_cases(levels);
  for (const Case &c : cases) {
    void *ours = dlsym(our_handle(), c.symbol.c_str());
    void *peer = qmbench::peer_symbol(c.symbol.c_str());
    for (auto [who, fn] : {std::pair{"quelmor", ours}, std::pair{"peer", peer}}) {
      if (!fn) {
        if (who[0] == 'q' || qmbench::peer_handle())
          std::fprintf(stderr, "%s lacks %s\n", who, c.symbol.c_str());
        continue;
      }
      benchmark::RegisterBenchmark(name(who, c, sizes).c_str(), run, c, fn, sizes)
          ->Unit(benchmark::kMillisecond)->UseManualTime();
    }
  }
  int n = static_cast<int>(rest.size());
  benchmark::Initialize(&n, rest.data());
  const std::string &peer = qmbench::peer_name();
  benchmark::AddCustomContext("peer", peer.empty() ? "none" : peer);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
