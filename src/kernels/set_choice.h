// How a kernel record is chosen, the same rule for the real and the complex
// records: once, on first use, the widest set built into the library that
// the processor and the operating system run, the baseline last. A wider
// set's code is reached only after cpu_features() has reported it. Tests
// may put another set in place. Included only by the two choosing units,
// which are built with the QM_HAVE_KERNELS_<isa> flags.
#pragma once

#include <atomic>
#include <cstring>

#include "platform/cpu_features.h"

namespace qm::kernels {

// Sets: static avx512(), avx2() and sse3(), each returning const Set &; the
// wide ones are called only where built in.
template <class Set, class Sets>
struct SetChoice {
  // The widest runnable set, or only the one named `only` if it runs here.
  static const Set *widest(const char *only) {
    const platform::CpuFeatures &f = platform::cpu_features();
    auto wants = [only](const char *name) { return !only || std::strcmp(only, name) == 0; };
#ifdef QM_HAVE_KERNELS_avx512
    if (wants("avx512") && f.avx512f && f.avx512dq && f.avx512vl && f.avx2 && f.fma)
      return &Sets::avx512();
#endif
#ifdef QM_HAVE_KERNELS_avx2
    if (wants("avx2") && f.avx2 && f.fma) return &Sets::avx2();
#endif
    (void)f;
    if (wants("sse3")) return &Sets::sse3();
    return nullptr;
  }

  static const Set &active() {
    if (const Set *t = test_choice.load(std::memory_order_acquire)) return *t;
    static const Set &set = *widest(nullptr);
    return set;
  }

  // Not for use while a driver runs on another thread.
  static void select_for_testing(const Set *set) { test_choice.store(set, std::memory_order_release); }

  static inline std::atomic<const Set *> test_choice{nullptr};
};

}  // namespace qm::kernels
