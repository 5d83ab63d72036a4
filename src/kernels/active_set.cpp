// Which real kernel set the drivers run (the rule is in set_choice.h).
#include "kernels/contract.h"
#include "kernels/set_choice.h"
#include "kernels/sse3/set.h"
#include "kernels/wide/sets.h"

namespace qm::kernels {
namespace {

// Supplies one real kernel record per element type by handing three set accessors to SetChoice,
// which does the choosing; the public templates below only forward to it. The accessors are
// functions, so naming a set here runs none of its code until SetChoice calls it.
template <class T>
struct RealSets {
  static const KernelSet<T> &avx512() { return qm::avx512::kernel_set<T>(); }
  static const KernelSet<T> &avx2() { return qm::avx2::kernel_set<T>(); }
  static const KernelSet<T> &sse3() { return qm::sse3::baseline<T>(); }
};
template <class T>
using Choice = SetChoice<KernelSet<T>, RealSets<T>>;

}  // namespace

template <class T>
const KernelSet<T> &active_set() {
  return Choice<T>::active();
}

template <class T>
void select_set_for_testing(const KernelSet<T> *set) {
  Choice<T>::select_for_testing(set);
}

template <class T>
const KernelSet<T> *set_named(const char *isa) {
  return Choice<T>::widest(isa);
}

// The template bodies exist only in this unit, so both element types are instantiated here; a
// caller using another T would fail at link time.
template const KernelSet<float> &active_set<float>();
template const KernelSet<double> &active_set<double>();
template void select_set_for_testing<float>(const KernelSet<float> *);
template void select_set_for_testing<double>(const KernelSet<double> *);
template const KernelSet<float> *set_named<float>(const char *);
template const KernelSet<double> *set_named<double>(const char *);

}  // namespace qm::kernels
