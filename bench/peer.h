// A peer BLAS loaded by path (Debian's OpenBLAS, the reference BLAS ...)
// for side-by-side figures. Benchmarks look their routines up by name.
#pragma once

#include <string>

namespace qmbench {

// The peer chosen with --peer=PATH, or the first Debian OpenBLAS found;
// null handle when there is none.
void *peer_handle();
const std::string &peer_name();

// A routine of the peer, cast to the caller's prototype; null when absent.
template <class Fn>
Fn peer_fn(const char *name);

void *peer_symbol(const char *name);
template <class Fn>
Fn peer_fn(const char *name) {
  return reinterpret_cast<Fn>(peer_symbol(name));
}

// Sets the peer's worker count (OpenBLAS's openblas_set_num_threads; no-op
// for a peer without it). The count set stays until the next call, so a
// case that compares one thread sets it in its own body.
void peer_threads(int threads);

// The peer's worker count as it stood when it was loaded (its own default,
// or OPENBLAS_NUM_THREADS); 1 for a peer that cannot tell. A case that
// compares all threads sets it back in its own body (all_thread_case),
// whatever an earlier case set.
int peer_default_threads();

// The start of a case on all threads: sets the peer's count back to its
// default and lets the workers of the case before go idle first (the peer's
// keep spinning for about 100 ms after a call), so a case does not start
// beside them.
void all_thread_case();

// Called by main with the --peer flag's value (empty when not given).
void set_peer_path(const std::string &path);

}  // namespace qmbench
