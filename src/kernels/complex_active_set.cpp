// Which complex kernel set the drivers run: chosen once, on first use.
#include <atomic>

#include "kernels/complex_contract.h"
#include "kernels/sse3/complex/cset.h"
#include "platform/cpu_features.h"

namespace qm::kernels {
namespace {

template <class T>
std::atomic<const ComplexKernelSet<T> *> test_choice{nullptr};

template <class T>
const ComplexKernelSet<T> &chosen() {
  // A wider set would be overlaid here when cpu_features() reports it.
  static const ComplexKernelSet<T> &set = []() -> const ComplexKernelSet<T> & {
    (void)platform::cpu_features();
    return sse3::complex_baseline<T>();
  }();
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

template const ComplexKernelSet<ccomplex> &active_complex_set<ccomplex>();
template const ComplexKernelSet<zcomplex> &active_complex_set<zcomplex>();
template void select_complex_set_for_testing<ccomplex>(const ComplexKernelSet<ccomplex> *);
template void select_complex_set_for_testing<zcomplex>(const ComplexKernelSet<zcomplex> *);

}  // namespace qm::kernels
