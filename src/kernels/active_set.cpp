// Which kernel set the drivers run: chosen once, on first use, from what
// the processor and the operating system offer. A wider set's code is
// reached only after cpu_features() has reported it.
#include <atomic>
#include <cstring>

#include "kernels/contract.h"
#include "kernels/sse3/set.h"
#include "kernels/wide/sets.h"
#include "platform/cpu_features.h"

namespace qm::kernels {
namespace {

template <class T>
std::atomic<const KernelSet<T> *> test_choice{nullptr};

// The widest set built into the library that runs here, baseline last.
template <class T>
const KernelSet<T> *widest(const char *only) {
  const platform::CpuFeatures &f = platform::cpu_features();
  auto wants = [only](const char *name) { return !only || std::strcmp(only, name) == 0; };
#ifdef QM_HAVE_KERNELS_avx512
  if (wants("avx512") && f.avx512f && f.avx512dq && f.avx512vl && f.avx2 && f.fma)
    return &avx512::kernel_set<T>();
#endif
#ifdef QM_HAVE_KERNELS_avx2
  if (wants("avx2") && f.avx2 && f.fma) return &avx2::kernel_set<T>();
#endif
  (void)f;
  if (wants("sse3")) return &sse3::baseline<T>();
  return nullptr;
}

template <class T>
const KernelSet<T> &chosen() {
  static const KernelSet<T> &set = *widest<T>(nullptr);
  return set;
}

}  // namespace

template <class T>
const KernelSet<T> &active_set() {
  if (const KernelSet<T> *t = test_choice<T>.load(std::memory_order_acquire)) return *t;
  return chosen<T>();
}

template <class T>
void select_set_for_testing(const KernelSet<T> *set) {
  test_choice<T>.store(set, std::memory_order_release);
}

template <class T>
const KernelSet<T> *set_named(const char *isa) {
  return widest<T>(isa);
}

template const KernelSet<float> &active_set<float>();
template const KernelSet<double> &active_set<double>();
template void select_set_for_testing<float>(const KernelSet<float> *);
template void select_set_for_testing<double>(const KernelSet<double> *);
template const KernelSet<float> *set_named<float>(const char *);
template const KernelSet<double> *set_named<double>(const char *);

}  // namespace qm::kernels
