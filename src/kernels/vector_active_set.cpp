// Which vector kernel record the Level 1 and 2 routines run (the rule is in
// set_choice.h).
#include "kernels/set_choice.h"
#include "kernels/sse3/vector_set.h"
#include "kernels/vector_contract.h"
#include "kernels/wide/vector_sets.h"

namespace qm::kernels {
namespace {

// Gives SetChoice the records of one precision through calls, so naming this type reads no record.
template <class T>
struct VectorSets {
  static const VectorSet<T> &avx512() { return qm::avx512::vector_kernels<T>(); }
  static const VectorSet<T> &avx2() { return qm::avx2::vector_kernels<T>(); }
  static const VectorSet<T> &sse3() { return qm::sse3::vector_baseline<T>(); }
};
template <class T>
using Choice = SetChoice<VectorSet<T>, VectorSets<T>>;

}  // namespace

template <class T>
const VectorSet<T> &choose_vector_set() {
  const VectorSet<T> &s = Choice<T>::active();
  // The release store pairs with the acquire load in vector_set(): a thread that sees the pointer
  // also sees the record behind it.
  vector_set_in_use<T>.store(&s, std::memory_order_release);
  return s;
}

template <class T>
void select_vector_set_for_testing(const VectorSet<T> *set) {
  // Only the pointer is kept, so a test's record must outlive its use. Null stores the active
  // choice, not a null pointer.
  vector_set_in_use<T>.store(set ? set : &Choice<T>::active(), std::memory_order_release);
}

template <class T>
const VectorSet<T> *vector_set_named(const char *isa) {
  // A lookup alone: vector_set_in_use stays as it was.
  return Choice<T>::widest(isa);
}

// The template bodies are visible only here, so a further precision needs its own line below to
// link.
#define QM_VECTOR_SET(T)                                                   \
  template const VectorSet<T> &choose_vector_set<T>();                            \
  template void select_vector_set_for_testing<T>(const VectorSet<T> *);    \
  template const VectorSet<T> *vector_set_named<T>(const char *)
QM_VECTOR_SET(float);
QM_VECTOR_SET(double);
QM_VECTOR_SET(ccomplex);
QM_VECTOR_SET(zcomplex);
#undef QM_VECTOR_SET

}  // namespace qm::kernels
