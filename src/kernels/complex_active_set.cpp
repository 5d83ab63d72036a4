// Which complex kernel set the drivers run (the rule is in set_choice.h).
#include "kernels/complex_contract.h"
#include "kernels/set_choice.h"
#include "kernels/sse3/complex/cset.h"
#include "kernels/wide/csets.h"

namespace qm::kernels {
namespace {

// Ties the shared choice rule to the complex records: SetChoice takes its candidates from these
// three accessors, and the public functions below forward to the same Choice<T>, so a test's
// selection governs what active_complex_set returns.
template <class T>
struct ComplexSets {
  static const ComplexKernelSet<T> &avx512() { return qm::avx512::complex_set<T>(); }
  static const ComplexKernelSet<T> &avx2() { return qm::avx2::complex_set<T>(); }
  static const ComplexKernelSet<T> &sse3() { return qm::sse3::complex_baseline<T>(); }
};
template <class T>
using Choice = SetChoice<ComplexKernelSet<T>, ComplexSets<T>>;

}  // namespace

template <class T>
const ComplexKernelSet<T> &active_complex_set() {
  return Choice<T>::active();
}

// Acts on one element type: ccomplex and zcomplex have distinct Choice types, so a test covering
// both selects twice.
template <class T>
void select_complex_set_for_testing(const ComplexKernelSet<T> *set) {
  Choice<T>::select_for_testing(set);
}

// Check for null before selecting the result: a null passed on restores the chosen set instead of
// failing.
template <class T>
const ComplexKernelSet<T> *complex_set_named(const char *isa) {
  return Choice<T>::widest(isa);
}

// The template bodies are visible only here, so callers link to these instantiations.
template const ComplexKernelSet<ccomplex> &active_complex_set<ccomplex>();
template const ComplexKernelSet<zcomplex> &active_complex_set<zcomplex>();
template void select_complex_set_for_testing<ccomplex>(const ComplexKernelSet<ccomplex> *);
template void select_complex_set_for_testing<zcomplex>(const ComplexKernelSet<zcomplex> *);
template const ComplexKernelSet<ccomplex> *complex_set_named<ccomplex>(const char *);
template const ComplexKernelSet<zcomplex> *complex_set_named<zcomplex>(const char *);

}  // namespace qm::kernels
