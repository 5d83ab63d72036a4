// Which kernel set the drivers run: chosen once, on first use.
#include <atomic>

#include "kernels/contract.h"
#include "kernels/sse3/set.h"
#include "platform/cpu_features.h"

namespace qm::kernels {
namespace {

template <class T>
std::atomic<const KernelSet<T> *> test_choice{nullptr};

template <class T>
const KernelSet<T> &chosen() {
  // A wider set would be overlaid here when cpu_features() reports it
  // (e.g. avx2 && fma); only the baseline exists so far.
  static const KernelSet<T> &set = [] () -> const KernelSet<T> & {
    (void)platform::cpu_features();
    return sse3::baseline<T>();
  }();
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

template const KernelSet<float> &active_set<float>();
template const KernelSet<double> &active_set<double>();
template void select_set_for_testing<float>(const KernelSet<float> *);
template void select_set_for_testing<double>(const KernelSet<double> *);

}  // namespace qm::kernels
