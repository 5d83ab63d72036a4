// Which complex kernel set the drivers run: chosen once, on first use,
// from what the processor and the operating system offer, by the same test
// as the real sets. A wider set's code is reached only after
// cpu_features() has reported it.
#include <atomic>
#include <cstring>

#include "kernels/complex_contract.h"
#include "kernels/sse3/complex/cset.h"
#include "kernels/wide/csets.h"
#include "platform/cpu_features.h"

namespace qm::kernels {
namespace {

template <class T>
std::atomic<const ComplexKernelSet<T> *> test_choice{nullptr};

// The widest set built into the library that runs here, baseline last.
template <class T>
const ComplexKernelSet<T> *widest(const char *only) {
  const platform::CpuFeatures &f = platform::cpu_features();
  auto wants = [only](const char *name) { return !only || std::strcmp(only, name) == 0; };
#ifdef QM_HAVE_KERNELS_avx512
  if (wants("avx512") && f.avx512f && f.avx512dq && f.avx512vl && f.avx2 && f.fma)
    return &avx512::complex_set<T>();
#endif
#ifdef QM_HAVE_KERNELS_avx2
  if (wants("avx2") && f.avx2 && f.fma) return &avx2::complex_set<T>();
#endif
  (void)f;
  if (wants("sse3")) return &sse3::complex_baseline<T>();
  return nullptr;
}

template <class T>
const ComplexKernelSet<T> &chosen() {
  static const ComplexKernelSet<T> &set = *widest<T>(nullptr);
  return set;
}

}  // namespace

template <class T>
const ComplexKernelSet<T> &active_complex_set() {
  if (const ComplexKernelSet<T> *t = test_choice<T>.load(std::memory_order_acquire)) return *t;
  return chosen<T>();
}

template <class T>
void select_complex_set_for_testing(const ComplexKernelSet<T> *set) {
  test_choice<T>.store(set, std::memory_order_release);
}

template <class T>
const ComplexKernelSet<T> *complex_set_named(const char *isa) {
  return widest<T>(isa);
}

template const ComplexKernelSet<ccomplex> &active_complex_set<ccomplex>();
template const ComplexKernelSet<zcomplex> &active_complex_set<zcomplex>();
template void select_complex_set_for_testing<ccomplex>(const ComplexKernelSet<ccomplex> *);
template void select_complex_set_for_testing<zcomplex>(const ComplexKernelSet<zcomplex> *);
template const ComplexKernelSet<ccomplex> *complex_set_named<ccomplex>(const char *);
template const ComplexKernelSet<zcomplex> *complex_set_named<zcomplex>(const char *);

}  // namespace qm::kernels
