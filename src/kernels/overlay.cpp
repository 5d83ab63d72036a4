// The overlays of every record, compiled once with the baseline's flags.
#include "kernels/complex_contract.h"
#include "kernels/contract.h"
#include "kernels/vector_contract.h"

namespace qm::kernels {

// The wide record may be partly filled: a slot it leaves null or zero keeps the entry of base, so
// a complete base gives a complete result. Both arguments are only read.
template <class T>
KernelSet<T> overlay(const KernelSet<T> &base, const KernelSet<T> &wide) {
  return overlay_record(base, wide);
}
template <class T>
ComplexKernelSet<T> overlay(const ComplexKernelSet<T> &base, const ComplexKernelSet<T> &wide) {
  // The walk finds for_each_slot through the record's own type, so the same one-line body serves
  // the complex record.
  return overlay_record(base, wide);
}
template <class T>
VectorKernels<T> overlay(const VectorKernels<T> &base, const VectorKernels<T> &wide) {
  return overlay_record(base, wide);
}
// This record takes the complex element and its real type as separate parameters; both are deduced
// from the arguments.
template <class C, class R>
ComplexVectorKernels<C, R> overlay(const ComplexVectorKernels<C, R> &base, const ComplexVectorKernels<C, R> &wide) {
  return overlay_record(base, wide);
}

// The template bodies stand in this source file, so callers elsewhere link against these
// instantiations, and a further element type needs its own line here.
template KernelSet<float> overlay(const KernelSet<float> &, const KernelSet<float> &);
template KernelSet<double> overlay(const KernelSet<double> &, const KernelSet<double> &);
template ComplexKernelSet<ccomplex> overlay(const ComplexKernelSet<ccomplex> &, const ComplexKernelSet<ccomplex> &);
template ComplexKernelSet<zcomplex> overlay(const ComplexKernelSet<zcomplex> &, const ComplexKernelSet<zcomplex> &);
template VectorKernels<float> overlay(const VectorKernels<float> &, const VectorKernels<float> &);
template VectorKernels<double> overlay(const VectorKernels<double> &, const VectorKernels<double> &);
template ComplexVectorKernels<ccomplex, float> overlay(const ComplexVectorKernels<ccomplex, float> &,
                                                       const ComplexVectorKernels<ccomplex, float> &);
template ComplexVectorKernels<zcomplex, double> overlay(const ComplexVectorKernels<zcomplex, double> &,
                                                        const ComplexVectorKernels<zcomplex, double> &);

}  // namespace qm::kernels
