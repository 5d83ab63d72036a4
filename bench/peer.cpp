/*
 * Loads at most one shared library with dlopen and resolves routines in it by name with dlsym.
 * Whichever call needs the library first goes through peer_handle(), which settles the path, opens
 * it and reads the library's own thread count; later calls reuse that result. A path given through
 * set_peer_path() therefore counts only before that first call.
 */
#include "peer.h"

#include <dlfcn.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

namespace qmbench {

namespace {
std::string requested;
std::string chosen;
void *handle = nullptr;
// Set on the first attempt even when it fails, so a missing library is not searched for again and
// the null handle stands.
bool tried = false;
int default_threads = 1;

const char *const kCandidates[] = {
    "/usr/lib/x86_64-linux-gnu/openblas-pthread/libopenblas.so.0",
    "/usr/lib/x86_64-linux-gnu/libopenblas.so.0",
    "/usr/lib/x86_64-linux-gnu/openblas-serial/libopenblas.so.0",
};
}  // namespace

void set_peer_path(const std::string &path) { requested = path; }

int peer_default_threads() {
  peer_handle();
  return default_threads;
}

void peer_threads(int threads) {
  using SetThreads = void (*)(int);
  if (auto set = peer_fn<SetThreads>("openblas_set_num_threads")) set(threads);
}

void all_thread_case() {
  peer_threads(peer_default_threads());
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
}

// Benchmarks look their peer routines up while they register, before main
// has seen --peer, so the flag is read from the command line directly.
std::string flag_from_cmdline() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (std::size_t at = 0; at < all.size();) {
    // Arguments end in a NUL: for "prog\0--peer=none\0", at moves from 0 to 5 and the second pass
    // returns "none".
    std::string arg = all.substr(at, all.find('\0', at) - at);
    at += arg.size() + 1;
    if (arg.rfind("--peer=", 0) == 0) return arg.substr(7);
  }
  return {};
}

// The count read before any case can have set one.
static void read_default_threads() {
  using GetThreads = int (*)();
  if (auto get = reinterpret_cast<GetThreads>(dlsym(handle, "openblas_get_num_threads")))
    default_threads = get() > 0 ? get() : 1;
}

void *peer_handle() {
  if (tried) return handle;
  tried = true;
  if (requested.empty()) requested = flag_from_cmdline();
  if (requested == "none") return nullptr;
  if (!requested.empty()) {
    // A requested path that does not open leaves no peer; the candidates are not tried in its
    // place.
    handle = dlopen(requested.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle) chosen = requested;
  } else {
    for (const char *c : kCandidates) {
      handle = dlopen(c, RTLD_NOW | RTLD_LOCAL);
      if (handle) {
        chosen = c;
        break;
      }
    }
  }
  if (handle) read_default_threads();
  return handle;
}

const std::string &peer_name() {
  peer_handle();
  return chosen;
}

void *peer_symbol(const char *name) {
  void *h = peer_handle();
  return h ? dlsym(h, name) : nullptr;
}

}  // namespace qmbench
