// How a kernel record is chosen, the same rule for every record: once, on
// first use, the first set of the registry (widest first) that the
// processor and the operating system run. Tests may put another set in
// place. Included only by the choosing units, which are built with the
// QM_HAVE_KERNELS_<isa> flags.
#pragma once

#include <atomic>
#include <cstring>

#include "platform/cpu_features.h"
#include "sets/registry.h"

namespace qm::sets {

// Of: a template Of<Entry>::get() returning the entry's record of type Rec.
template <class Rec, template <class> class Of>
struct Choice {
  // The widest runnable set, or only the one named `only` if it runs here.
  static const Rec *widest(const char *only) { return first(Registered{}, only); }

  static const Rec &active() {
    if (const Rec *t = test_choice.load(std::memory_order_acquire)) return *t;
    static const Rec &set = *widest(nullptr);
    return set;
  }

  // Not for use while a driver runs on another thread.
  static void select_for_testing(const Rec *set) { test_choice.store(set, std::memory_order_release); }

  static inline std::atomic<const Rec *> test_choice{nullptr};

 private:
  template <class... Sets>
  static const Rec *first(SetList<Sets...>, const char *only) {
    const platform::CpuFeatures &f = platform::cpu_features();
    const Rec *r = nullptr;
    auto wants = [only](const char *name) { return !only || std::strcmp(only, name) == 0; };
    (void)((wants(Sets::name) && Sets::runs(f) && (r = &Of<Sets>::get(), true)) || ...);
    return r;
  }
};

}  // namespace qm::sets
