// Which set's records the drivers and routines run: the real and complex
// Level 3 records and the Level 1 and 2 records, each by the rule of
// choice.h over the registry.
#include "sets/choice.h"

#include <array>

#include "sets/names.h"

namespace qm::kernels {
namespace {

// Binds the selection rule of Choice to the three kinds of record and exposes it as plain
// functions per element type. Records adapts a registry entry to the one-parameter template that
// Choice expects, and each kind gets calls for the active set, a set by name and a test override.
// The real and complex calls go through Choice every time, while the vector choice is also
// published in the shared pointer vector_set_in_use. The end of the file lists the names of the
// built sets without asking the processor.
template <class T>
struct Records {
  template <class S>
  struct Real {
    static const KernelSet<T> &get() { return S::template real<T>(); }
  };
  template <class S>
  struct Complex {
    static const ComplexKernelSet<T> &get() { return S::template complex<T>(); }
  };
  template <class S>
  struct Vector {
    static const VectorSet<T> &get() { return S::template vector<T>(); }
  };
};

// Records has internal linkage, so the override and the cached choice inside these Choice types
// belong to this unit; other units reach them only through the functions below.
template <class T>
using RealChoice = sets::Choice<KernelSet<T>, Records<T>::template Real>;
template <class T>
using ComplexChoice = sets::Choice<ComplexKernelSet<T>, Records<T>::template Complex>;
template <class T>
using VectorChoice = sets::Choice<VectorSet<T>, Records<T>::template Vector>;

}  // namespace

template <class T>
const KernelSet<T> &active_set() {
  return RealChoice<T>::active();
}
// A null `set` removes the override, and active_set returns to the automatic choice.
template <class T>
void select_set_for_testing(const KernelSet<T> *set) {
  RealChoice<T>::select_for_testing(set);
}
// Null when no built set has this name or the processor cannot run it; a null `isa` gives the
// widest runnable set.
template <class T>
const KernelSet<T> *set_named(const char *isa) {
  return RealChoice<T>::widest(isa);
}

template <class T>
const ComplexKernelSet<T> &active_complex_set() {
  return ComplexChoice<T>::active();
}
template <class T>
void select_complex_set_for_testing(const ComplexKernelSet<T> *set) {
  ComplexChoice<T>::select_for_testing(set);
}
template <class T>
const ComplexKernelSet<T> *complex_set_named(const char *isa) {
  return ComplexChoice<T>::widest(isa);
}

template <class T>
const VectorSet<T> &choose_vector_set() {
  const VectorSet<T> &s = VectorChoice<T>::active();
  // The release store lets a thread that loads the pointer with acquire see the finished record
  // behind it.
  vector_set_in_use<T>.store(&s, std::memory_order_release);
  return s;
}
template <class T>
void select_vector_set_for_testing(const VectorSet<T> *set) {
  // The override goes into the shared pointer, not into Choice, so active() here still yields the
  // automatic choice. Null is resolved to that set before the store, which keeps the pointer
  // non-null.
  vector_set_in_use<T>.store(set ? set : &VectorChoice<T>::active(), std::memory_order_release);
}
template <class T>
const VectorSet<T> *vector_set_named(const char *isa) {
  return VectorChoice<T>::widest(isa);
}

// The templates are defined in this unit only, so a further element type needs its own
// instantiations here to link.
template const KernelSet<float> &active_set<float>();
template const KernelSet<double> &active_set<double>();
template void select_set_for_testing<float>(const KernelSet<float> *);
template void select_set_for_testing<double>(const KernelSet<double> *);
template const KernelSet<float> *set_named<float>(const char *);
template const KernelSet<double> *set_named<double>(const char *);

template const ComplexKernelSet<ccomplex> &active_complex_set<ccomplex>();
template const ComplexKernelSet<zcomplex> &active_complex_set<zcomplex>();
template void select_complex_set_for_testing<ccomplex>(const ComplexKernelSet<ccomplex> *);
template void select_complex_set_for_testing<zcomplex>(const ComplexKernelSet<zcomplex> *);
template const ComplexKernelSet<ccomplex> *complex_set_named<ccomplex>(const char *);
template const ComplexKernelSet<zcomplex> *complex_set_named<zcomplex>(const char *);

template const VectorSet<float> &choose_vector_set<float>();
template const VectorSet<double> &choose_vector_set<double>();
template const VectorSet<ccomplex> &choose_vector_set<ccomplex>();
template const VectorSet<zcomplex> &choose_vector_set<zcomplex>();
template void select_vector_set_for_testing<float>(const VectorSet<float> *);
template void select_vector_set_for_testing<double>(const VectorSet<double> *);
template void select_vector_set_for_testing<ccomplex>(const VectorSet<ccomplex> *);
template void select_vector_set_for_testing<zcomplex>(const VectorSet<zcomplex> *);
template const VectorSet<float> *vector_set_named<float>(const char *);
template const VectorSet<double> *vector_set_named<double>(const char *);
template const VectorSet<ccomplex> *vector_set_named<ccomplex>(const char *);
template const VectorSet<zcomplex> *vector_set_named<zcomplex>(const char *);

}  // namespace qm::kernels

namespace qm::sets {
namespace {

// The unused argument only lets the compiler deduce the pack. List order is kept: with both wide
// sets built the result is avx512, avx2, sse3, with neither just sse3.
template <class... Sets>
constexpr std::array<const char *, sizeof...(Sets)> names_of(SetList<Sets...>) {
  return {Sets::name...};
}
constexpr auto kBuiltNames = names_of(Registered{});

}  // namespace

std::span<const char *const> built_names() { return kBuiltNames; }

}  // namespace qm::sets
