// Benchmarks of this library beside a peer BLAS.
//   quelmor_bench [--peer=PATH|none] [Google Benchmark flags]
// Each routine is registered twice, "quelmor/..." and "peer/...", when a
// peer is loaded.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "peer.h"

int main(int argc, char **argv) {
  std::vector<char *> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--peer=", 7) == 0) qmbench::set_peer_path(argv[i] + 7);
    else rest.push_back(argv[i]);
  }
  int n = static_cast<int>(rest.size());
  benchmark::Initialize(&n, rest.data());
  const std::string &peer = qmbench::peer_name();
  benchmark::AddCustomContext("peer", peer.empty() ? "none" : peer);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
